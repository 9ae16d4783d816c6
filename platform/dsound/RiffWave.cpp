/*
 * Locates the format and the samples of a RIFF/WAVE image in memory and loads such images from
 * disk. ParseRiffWave walks the chunks, notes the first "fmt " and the first "data" payload, and
 * decodes the format only after the walk. It copies no samples: dataOffset is an index into the
 * caller's image, which must be kept for as long as the offset is used. IsPlayablePcm is a
 * separate, stricter test, because the parser also accepts formats other than PCM.
 */
#include "platform/dsound/RiffWave.h"
#include "platform/win32/Path.h"
#include <sys/stat.h>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Built byte by byte, so the pointer needs no alignment and the host's byte order does not matter.
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

bool Fail(const char** error, const char* text) {
  if (error) *error = text;
  return false;
}

}  // namespace

bool ParseRiffWave(const uint8_t* data, size_t size, RiffWave* out, const char** error) {
  if (!data || !out) return Fail(error, "no data");
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    return Fail(error, "not a RIFF/WAVE file");
  uint32_t riffSize = Le32(data + 4);
  if (riffSize < 4 || riffSize > size - 8) return Fail(error, "RIFF chunk runs past the end of the file");
  const size_t end = 8 + size_t(riffSize);

  const uint8_t* fmt = nullptr;
  uint32_t fmtSize = 0;
  bool haveData = false;
  size_t pos = 12;
  while (pos < end) {
    if (end - pos < 8) return Fail(error, "truncated chunk header");
    uint32_t chunkSize = Le32(data + pos + 4);
    // Compared with the room left instead of added to pos, so a huge size cannot wrap around; the
    // check above keeps the subtraction from going below zero.
    if (chunkSize > end - pos - 8) return Fail(error, "chunk runs past the end of the file");
    const uint8_t* body = data + pos + 8;
    if (!fmt && std::memcmp(data + pos, "fmt ", 4) == 0) {
      fmt = body;
      fmtSize = chunkSize;
    } else if (!haveData && std::memcmp(data + pos, "data", 4) == 0) {
      // Written during the walk, so out may be partly filled when a later check fails; use it only
      // after a true result.
      out->dataOffset = pos + 8;
      out->dataSize = chunkSize;
      haveData = true;
    }
    // Chunks are padded to an even size; a missing pad byte at the very end is tolerated.
    size_t next = pos + 8 + chunkSize + (chunkSize & 1);
    // An odd chunk of 5 bytes at 12 puts the next one at 12 + 8 + 5 + 1 = 26.
    if (next > end) next = end;
    pos = next;
  }
  if (!fmt) return Fail(error, "no fmt chunk");
  if (fmtSize < 16) return Fail(error, "fmt chunk shorter than 16 bytes");
  WAVEFORMATEX f{};
  f.wFormatTag = Le16(fmt);
  f.nChannels = Le16(fmt + 2);
  f.nSamplesPerSec = Le32(fmt + 4);
  f.nAvgBytesPerSec = Le32(fmt + 8);
  f.nBlockAlign = Le16(fmt + 12);
  f.wBitsPerSample = Le16(fmt + 14);
  f.cbSize = 0;
  out->formatExtra.clear();
  if (f.wFormatTag != WAVE_FORMAT_PCM) {
    if (fmtSize < 18) return Fail(error, "fmt chunk lacks its extra size");
    f.cbSize = Le16(fmt + 16);
    if (f.cbSize > fmtSize - 18) return Fail(error, "fmt extra bytes run past the chunk");
    out->formatExtra.assign(fmt + 18, fmt + 18 + f.cbSize);
  }
  if (!haveData) return Fail(error, "no data chunk");
  out->format = f;
  return true;
}

bool IsPlayablePcm(const WAVEFORMATEX& f) {
  if (f.wFormatTag != WAVE_FORMAT_PCM) return false;
  if (f.nChannels != 1 && f.nChannels != 2) return false;
  if (f.wBitsPerSample != 8 && f.wBitsPerSample != 16) return false;
  // Stereo 16-bit needs 2 * 16 / 8 = 4 bytes a frame.
  if (f.nBlockAlign != f.nChannels * f.wBitsPerSample / 8) return false;
  if (f.nSamplesPerSec < 100 || f.nSamplesPerSec > 200000) return false;
  return f.nAvgBytesPerSec == f.nSamplesPerSec * f.nBlockAlign;
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>* bytes) {
  bytes->clear();
  if (!path || !*path) return false;
  FILE* f = OpenGameFile(path, "rb");
  if (!f) return false;
  // Only a regular file of a sensible size: a folder opens as a file here and reports an
  // enormous size, and nothing the sound layers read is near this limit.
  struct stat st;
  bool ok = ::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
            uint64_t(st.st_size) <= kMaxSoundFileBytes;
  if (ok) {
    try {
      bytes->resize(size_t(st.st_size));
      // An empty file succeeds with no bytes, while a short read counts as failure.
      ok = bytes->empty() || std::fread(bytes->data(), 1, bytes->size(), f) == bytes->size();
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  std::fclose(f);
  if (!ok) {
    bytes->clear();
    bytes->shrink_to_fit();
  }
  return ok;
}
