// BMP: 1, 4, 8, 16, 24 and 32 bits, plain or with bit-field masks, bottom-up or top-down.
// Every offset and row is checked against the file's size.
#include <cstring>

#include "platform/d3dx8/D3DXImageDecoder.h"

namespace {

uint32_t U32(const BYTE* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint32_t U16(const BYTE* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

// A channel from a pixel through a mask, scaled to 0..255.
DWORD Channel(uint32_t v, uint32_t mask) {
  // A zero mask has to leave here, since the loop below would never find a set bit and the
  // division would be by zero.
  if (!mask) return 0;
  int shift = 0;
  while (!(mask & 1u)) {
    mask >>= 1;
    ++shift;
  }
  uint32_t c = (v >> shift) & mask;
  // Adding half the mask rounds to nearest: with mask 0x03E0 the reduced mask is 31, and a raw 16
  // gives (4080 + 15) / 31 = 132. The product is 64-bit because a mask may span all 32 bits.
  return DWORD((uint64_t(c) * 255 + mask / 2) / mask);
}

}  // namespace

bool D3DX_DecodeBmp(const BYTE* data, size_t size, D3DXDecodedImage* out) {
  // 26 bytes is the 14-byte file header plus the smallest info header, so the reads below and size
  // - 14 cannot run out of range.
  if (size < 26 || data[0] != 'B' || data[1] != 'M') return false;
  const uint32_t pixelOffset = U32(data + 10);
  const uint32_t headerSize = U32(data + 14);
  if (headerSize < 12 || headerSize > size - 14) return false;
  // 64-bit, so that negating a height of -2147483648 does not overflow.
  int64_t width, height;
  uint32_t planes, bits, compression = 0, colors = 0;
  const BYTE* h = data + 14;
  if (headerSize == 12) {
    width = U16(h + 4);
    height = int16_t(U16(h + 6));
    planes = U16(h + 8);
    bits = U16(h + 10);
  } else {
    if (headerSize < 40) return false;
    width = int32_t(U32(h + 4));
    height = int32_t(U32(h + 8));
    planes = U16(h + 12);
    bits = U16(h + 14);
    compression = U32(h + 16);
    colors = U32(h + 32);
  }
  if (planes != 1 || width <= 0 || height == 0) return false;
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (!D3DX_ImageSizeOk(uint64_t(width), uint64_t(height))) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  // Masks: BI_RGB defaults, BI_BITFIELDS from after the 40-byte header or inside a V4/V5 one.
  uint32_t rm = 0, gm = 0, bm = 0, am = 0;
  if (compression == 3) {
    if (bits != 16 && bits != 32) return false;
    if (headerSize >= 52) {
      rm = U32(h + 40);
      gm = U32(h + 44);
      bm = U32(h + 48);
      if (headerSize >= 56) am = U32(h + 52);
    } else {
      if (size - 14 - headerSize < 12) return false;
      rm = U32(h + 40);
      gm = U32(h + 44);
      bm = U32(h + 48);
    }
  } else if (compression != 0) {
    return false;  // run-length and embedded formats are not read
  } else if (bits == 16) {
    rm = 0x7C00;
    gm = 0x03E0;
    bm = 0x001F;
  } else if (bits == 32) {
    rm = 0x00FF0000;
    gm = 0x0000FF00;
    bm = 0x000000FF;
  }
  // Palette for the indexed depths.
  std::vector<DWORD> palette;
  if (bits <= 8) {
    const uint32_t maxColors = 1u << bits;
    // A count of zero means the full table for this depth.
    uint32_t n = colors ? colors : maxColors;
    if (n > maxColors) return false;
    const size_t entry = headerSize == 12 ? 3 : 4;
    const size_t palOffset = 14 + size_t(headerSize);
    if (palOffset + n * entry > size) return false;
    // Sized for every index the bits can express, so a pixel pointing past a short table gets
    // opaque black instead of reading out of bounds.
    palette.resize(maxColors, 0xFF000000u);
    for (uint32_t i = 0; i < n; ++i) {
      const BYTE* e = data + palOffset + i * entry;
      palette[i] = 0xFF000000u | DWORD(e[2]) << 16 | DWORD(e[1]) << 8 | e[0];
    }
  }
  // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4 words, so 16
  // bytes.
  const uint64_t stride = ((uint64_t(width) * bits + 31) / 32) * 4;
  // The offset is compared first so that the subtraction cannot wrap.
  if (pixelOffset > size || stride * uint64_t(height) > size - pixelOffset) return false;
  const UINT w = UINT(width), hgt = UINT(height);
  out->argb.resize(size_t(w) * hgt);
  for (UINT y = 0; y < hgt; ++y) {
    // Output is top first, so for a bottom-up file row 0 comes from the last stored row.
    const BYTE* row = data + pixelOffset + stride * (topDown ? y : hgt - 1 - y);
    DWORD* dst = out->argb.data() + size_t(y) * w;
    for (UINT x = 0; x < w; ++x) {
      switch (bits) {
        // The leftmost pixel sits in the highest bit, or in the high nibble at 4 bits.
        case 1: dst[x] = palette[(row[x / 8] >> (7 - x % 8)) & 1]; break;
        case 4: dst[x] = palette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 15]; break;
        case 8: dst[x] = palette[row[x]]; break;
        case 24: dst[x] = 0xFF000000u | DWORD(row[3 * x + 2]) << 16 | DWORD(row[3 * x + 1]) << 8 | row[3 * x]; break;
        default: {
          uint32_t v = bits == 16 ? U16(row + 2 * x) : U32(row + 4 * x);
          // Without an alpha mask the pixel is opaque, and the top byte of a plain 32-bit pixel is
          // ignored.
          DWORD a = am ? Channel(v, am) : 0xFFu;
          dst[x] = a << 24 | Channel(v, rm) << 16 | Channel(v, gm) << 8 | Channel(v, bm);
        }
      }
    }
  }
  out->width = w;
  out->height = hgt;
  out->hasAlpha = am != 0;
  out->format = D3DXIFF_BMP;
  return true;
}
