/*
 * Turns a WAV file on disk into an in-memory segment object. The path is converted to UTF-8, the
 * whole file is read and parsed, and the sample bytes are copied into a new DirectMusicSegment,
 * which is handed out through the interface asked for. A file that cannot be read, parsed or
 * played is reported on stderr and gives E_FAIL. The loader keeps no state between calls.
 */
#include "platform/dmusic/DirectMusicLoader.h"
#include "platform/dmusic/DirectMusicSegment.h"
#include "platform/dsound/RiffWave.h"
#include <cstdio>
#include <new>

HRESULT DirectMusicLoader::QueryInterface(REFIID riid, void** ppv) {
  IDirectMusicLoader8* self = this;
  return QueryFrom(riid, ppv, {{IID_IUnknown, self}, {IID_IDirectMusicLoader8, self}});
}

std::string DirectMusicLoader::ToUtf8(const char16_t* text) {
  std::string out;
  if (!text) return out;
  for (const char16_t* p = text; *p; ++p) {
    uint32_t c = *p;
    // Looking at p[1] stays inside the string, because *p is not the terminator. The pair D83D
    // DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, and the extra increment skips its second
    // half.
    if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(p[1]) - 0xDC00);
      ++p;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

HRESULT DirectMusicLoader::LoadObjectFromFile(REFCLSID classId, REFIID iid, const char16_t* path, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!path || !*path) return E_INVALIDARG;
  if (classId != CLSID_DirectMusicSegment) return REGDB_E_CLASSNOTREG;
  std::string name = ToUtf8(path);
  std::vector<uint8_t> file;
  if (!ReadWholeFile(name.c_str(), &file)) {
    std::fprintf(stderr, "sound: cannot read \"%s\"\n", name.c_str());
    return E_FAIL;
  }
  RiffWave wave;
  const char* why = nullptr;
  if (!ParseRiffWave(file.data(), file.size(), &wave, &why)) {
    std::fprintf(stderr, "sound: \"%s\" is damaged: %s\n", name.c_str(), why);
    return E_FAIL;
  }
  // Requiring at least one whole sample frame means the trimming below cannot leave an empty
  // sound.
  if (!IsPlayablePcm(wave.format) || wave.dataSize < wave.format.nBlockAlign) {
    std::fprintf(stderr, "sound: \"%s\" is not 8- or 16-bit PCM sound\n", name.c_str());
    return E_FAIL;
  }
  // Drops a trailing partial frame: 1003 bytes with 4-byte frames become 1000.
  uint32_t size = wave.dataSize - wave.dataSize % wave.format.nBlockAlign;
  std::vector<uint8_t> pcm(file.begin() + wave.dataOffset, file.begin() + wave.dataOffset + size);
  DirectMusicSegment* segment = new (std::nothrow) DirectMusicSegment(wave.format, std::move(pcm));
  if (!segment) return E_OUTOFMEMORY;
  HRESULT hr = segment->QueryInterface(iid, object);
  // Drops the creating reference on both paths: after a successful query the caller's reference
  // keeps the segment alive, after a failed one the segment is destroyed.
  segment->Release();
  return hr;
}
