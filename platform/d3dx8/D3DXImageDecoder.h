// Image file decoding for the texture loaders: every decoder reads only inside the bytes it is
// given and answers false for damaged or unsupported data.
#pragma once
#include <vector>

#include "platform/d3dx8/d3dx8.h"

struct D3DXDecodedImage {
  UINT width = 0;
  UINT height = 0;
  bool hasAlpha = false;
  D3DXIMAGE_FILEFORMAT format = D3DXIFF_BMP;
  std::vector<DWORD> argb;  // width x height, rows top first, 0xAARRGGBB
};

// Largest image accepted (either side, and in pixels), so a hostile header cannot ask for
// an absurd allocation.
constexpr UINT kD3DXMaxImageSide = 16384;
constexpr uint64_t kD3DXMaxImagePixels = 64ull * 1024 * 1024;
inline bool D3DX_ImageSizeOk(uint64_t w, uint64_t h) {
  return w > 0 && h > 0 && w <= kD3DXMaxImageSide && h <= kD3DXMaxImageSide && w * h <= kD3DXMaxImagePixels;
}

bool D3DX_DecodeImage(const BYTE* data, size_t size, D3DXDecodedImage* out);
bool D3DX_DecodePng(const BYTE* data, size_t size, D3DXDecodedImage* out);
bool D3DX_DecodeJpeg(const BYTE* data, size_t size, D3DXDecodedImage* out);
bool D3DX_DecodeTga(const BYTE* data, size_t size, D3DXDecodedImage* out);
bool D3DX_DecodeBmp(const BYTE* data, size_t size, D3DXDecodedImage* out);
