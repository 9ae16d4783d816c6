#include "scene/TextureFile.h"
#include <cstdio>
#include <cstring>
#include "platform/d3dx8/d3dx8.h"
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
  IDirect3DTexture8* tex = nullptr;
  if (length == 0 || !device ||
      FAILED(D3DXCreateTextureFromFileInMemory(device, image, length, &tex)) || !tex)
    return false;
  ref.texture = tex;
  ref.name.Assign(path);
  return true;
}
