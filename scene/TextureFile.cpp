#include "scene/TextureFile.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "platform/d3dx8/D3DXLinux.h"
#include "scene/FileBytes.h"
#include "scene/TextureRef.h"

bool TextureFile::SetDevice(IDirect3DDevice8* dev) {
  Free();
  device = dev;
  return dev != nullptr;
}

void TextureFile::Free() {
  bytes.clear();
  bytes.shrink_to_fit();
  kind = PLAIN;
  complemented = -1;
}

bool TextureFile::Invert() {
  if (bytes.empty() || complemented == 0) return false;
  if (kind == PLAIN) return true;
  for (size_t i = HEADER_SIZE; i < bytes.size(); ++i) bytes[i] = (unsigned char)(255 - bytes[i]);
  complemented = 0;
  return true;
}

bool TextureFile::Read(const char* path) {
  complemented = 0;
  bytes.clear();
  if (!path || !*path) return false;
  if (ReadGameFile(path, bytes, MAX_FILE_SIZE) != FILE_READ_OK || bytes.size() < HEADER_SIZE) {
    bytes.clear();
    return false;
  }
  kind = PLAIN;
  int32_t code;
  std::memcpy(&code, bytes.data(), 4);
  if (code == TBN && bytes[4] == 'T' && bytes[5] == 'B' && bytes[6] == 'N') {
    complemented = 1;
    kind = TBN;
    Invert();
  }
  return true;
}

bool TextureFile::CreateTexture(const char* path, TextureRef& ref) {
  ref.Release();
  if (!Read(path)) return false;
  const unsigned char* image = bytes.data();
  UINT length = (UINT)bytes.size();
  if (kind == TBN) {
    image += HEADER_SIZE;
    length -= HEADER_SIZE;
  }
  // The texels are made when the texture is first drawn or locked, from the file read again
  // then, so a picture of a screen never shown costs neither its file nor its texels.
  auto reread = [file = std::string(path)](std::vector<BYTE>* out) {
    TextureFile again;
    if (!again.Read(file.c_str())) return false;
    out->swap(again.bytes);
    if (again.kind == TBN) out->erase(out->begin(), out->begin() + HEADER_SIZE);
    return true;
  };
  IDirect3DTexture8* tex = nullptr;
  bool ok = length != 0 && device &&
            SUCCEEDED(D3DX_CreateTextureFromRereadableFile(device, image, length, reread, &tex)) && tex;
  std::vector<unsigned char>().swap(bytes);  // the file is not needed any more
  if (!ok) return false;
  ref.texture = tex;
  ref.name.Assign(path);
  return true;
}
