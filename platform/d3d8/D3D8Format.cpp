/*
 * Pairs ten Direct3D texel formats with the OpenGL formats that take their bytes unconverted, and
 * converts single texels in software through 0xAARRGGBB. Going from one format to another is a
 * read followed by a write. The three switches cover the same formats and must be extended
 * together; for a format outside them the description is null, the reader gives 0 and the writer
 * leaves dst untouched.
 */
#include "platform/d3d8/D3D8Format.h"

#include <cstring>

namespace {
const D3D8FormatInfo kA8R8G8B8 = {4, GL_RGBA, GL_BGRA, GL_UNSIGNED_BYTE, true};
// The texel has a fourth byte, but the GL_RGB internal format drops it, so sampling gives alpha 1
// whatever that byte holds.
const D3D8FormatInfo kX8R8G8B8 = {4, GL_RGB, GL_BGRA, GL_UNSIGNED_BYTE, false};
const D3D8FormatInfo kR5G6B5 = {2, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false};  // GL_RGB5 would keep 5 bits of green
// With GL_BGRA the _REV types put blue in the lowest bits and alpha in the highest, which is how
// these 16-bit words are laid out.
const D3D8FormatInfo kA1R5G5B5 = {2, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, true};
const D3D8FormatInfo kX1R5G5B5 = {2, GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false};
const D3D8FormatInfo kA4R4G4B4 = {2, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, true};
const D3D8FormatInfo kX4R4G4B4 = {2, GL_RGB4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false};
const D3D8FormatInfo kA8 = {1, GL_ALPHA8, GL_ALPHA, GL_UNSIGNED_BYTE, true};
const D3D8FormatInfo kL8 = {1, GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE, false};
const D3D8FormatInfo kA8L8 = {2, GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, true};

DWORD Expand(DWORD v, int bits) {
  // Replicates the top bits so that the maximum maps to 255.
  if (bits == 0) return 0;
  // One copy fills the low bits only for widths of 4 to 8: the 5-bit value 16 becomes 128, then
  // 128 | 4 = 132.
  v <<= (8 - bits);
  return v | (v >> bits);
}
}  // namespace

const D3D8FormatInfo* D3D8_FormatInfo(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8: return &kA8R8G8B8;
    case D3DFMT_X8R8G8B8: return &kX8R8G8B8;
    case D3DFMT_R5G6B5: return &kR5G6B5;
    case D3DFMT_A1R5G5B5: return &kA1R5G5B5;
    case D3DFMT_X1R5G5B5: return &kX1R5G5B5;
    case D3DFMT_A4R4G4B4: return &kA4R4G4B4;
    case D3DFMT_X4R4G4B4: return &kX4R4G4B4;
    case D3DFMT_A8: return &kA8;
    case D3DFMT_L8: return &kL8;
    case D3DFMT_A8L8: return &kA8L8;
    default: return nullptr;
  }
}

DWORD D3D8_TexelToARGB(D3DFORMAT format, const BYTE* src) {
  DWORD v = 0;
  switch (format) {
    case D3DFMT_A8R8G8B8: std::memcpy(&v, src, 4); return v;
    case D3DFMT_X8R8G8B8: std::memcpy(&v, src, 4); return v | 0xFF000000u;
    case D3DFMT_R5G6B5: {
      WORD w; std::memcpy(&w, src, 2);
      return 0xFF000000u | Expand((w >> 11) & 31, 5) << 16 | Expand((w >> 5) & 63, 6) << 8 | Expand(w & 31, 5);
    }
    case D3DFMT_A1R5G5B5:
    case D3DFMT_X1R5G5B5: {
      WORD w; std::memcpy(&w, src, 2);
      DWORD a = (format == D3DFMT_X1R5G5B5 || (w & 0x8000)) ? 0xFFu : 0u;
      return a << 24 | Expand((w >> 10) & 31, 5) << 16 | Expand((w >> 5) & 31, 5) << 8 | Expand(w & 31, 5);
    }
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4: {
      WORD w; std::memcpy(&w, src, 2);
      DWORD a = format == D3DFMT_X4R4G4B4 ? 0xFFu : Expand((w >> 12) & 15, 4);
      return a << 24 | Expand((w >> 8) & 15, 4) << 16 | Expand((w >> 4) & 15, 4) << 8 | Expand(w & 15, 4);
    }
    case D3DFMT_A8: return DWORD(src[0]) << 24;
    case D3DFMT_L8: return 0xFF000000u | DWORD(src[0]) * 0x010101u;
    case D3DFMT_A8L8: return DWORD(src[1]) << 24 | DWORD(src[0]) * 0x010101u;
    default: return 0;
  }
}

// Low bits are cut off, not rounded. Expand keeps the original bits on top, so a 16-bit colour
// read and written back is unchanged.
void D3D8_ARGBToTexel(D3DFORMAT format, DWORD argb, BYTE* dst) {
  DWORD a = argb >> 24, r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
  WORD w = 0;
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: std::memcpy(dst, &argb, 4); return;
    case D3DFMT_R5G6B5: w = WORD((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)); break;
    case D3DFMT_A1R5G5B5:
    case D3DFMT_X1R5G5B5: w = WORD((a >= 128 ? 0x8000 : 0) | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)); break;
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4: w = WORD((a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4)); break;
    case D3DFMT_A8: dst[0] = BYTE(a); return;
    // The weights add up to 256, so a grey keeps its value: 200 in all three channels gives 51200
    // >> 8 = 200.
    case D3DFMT_L8: dst[0] = BYTE((r * 77 + g * 150 + b * 29) >> 8); return;
    case D3DFMT_A8L8: dst[0] = BYTE((r * 77 + g * 150 + b * 29) >> 8); dst[1] = BYTE(a); return;
    default: return;
  }
  std::memcpy(dst, &w, 2);
}
