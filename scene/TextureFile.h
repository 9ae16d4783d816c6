// Reads a texture file whole and turns it into a Direct3D texture. Besides plain image
// files it reads the game's own texture file: the int32 0xAEE, the letters "TBN", then an
// image file whose every byte is stored complemented.
#pragma once
#include <vector>
#include "platform/d3d8/d3d8.h"

class TextureRef;

class TextureFile {
 public:
  enum { PLAIN = 1, TBN = 0xAEE, HEADER_SIZE = 7 };
  enum : long { MAX_FILE_SIZE = 64L << 20 };  // no texture file of the game comes near

  TextureFile() = default;
  ~TextureFile() { Free(); }

  bool SetDevice(IDirect3DDevice8* device);
  bool Read(const char* path);
  bool Invert();
  void Free();
  // Reads `path` into a new raw texture held by `ref` (named after the path).
  bool CreateTexture(const char* path, TextureRef& ref);

  int Kind() const { return kind; }
  const unsigned char* Bytes() const { return bytes.data(); }
  int Size() const { return (int)bytes.size(); }

 private:
  int kind = PLAIN;
  std::vector<unsigned char> bytes;
  IDirect3DDevice8* device = nullptr;
  int complemented = -1;  // 1 while an own file's payload is still complemented
};
