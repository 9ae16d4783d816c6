/*
 * Picks a decoder from the leading bytes of a buffer and returns that decoder's answer unchanged.
 * Each length test precedes its byte comparison, so short input is not read past its end.
 */
#include "platform/d3dx8/D3DXImageDecoder.h"

#include <cstring>

bool D3DX_DecodeImage(const BYTE* data, size_t size, D3DXDecodedImage* out) {
  if (!data || !out) return false;
  static const BYTE kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return D3DX_DecodePng(data, size, out);
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return D3DX_DecodeJpeg(data, size, out);
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return D3DX_DecodeBmp(data, size, out);
  // TGA has no signature: its header is checked field by field.
  return D3DX_DecodeTga(data, size, out);
}
