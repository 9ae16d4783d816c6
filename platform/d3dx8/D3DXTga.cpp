// TGA: colour-mapped, true-colour and grey images, plain or run-length encoded, 8 to 32 bits,
// either origin, with alpha from 16- and 32-bit pixels. Every read is checked against the end.
#include "platform/d3dx8/D3DXImageDecoder.h"

namespace {

// Decodes a TGA file into top-down, left-to-right ARGB pixels. The header is validated first, then
// the identification field is skipped, the colour map is loaded or skipped, and the pixel data is
// unpacked in file order, with Reader marking the remaining bytes. A last pass reorders rows and
// columns by the descriptor. out is written only in that last step, so a failed decode leaves it
// unchanged.
struct Reader {
  const BYTE* p;
  const BYTE* end;
  bool Has(size_t n) const { return size_t(end - p) >= n; }
};

// Repeats the top bits in the low ones so the full range is reached: 31 becomes 248 | 7 = 255, and
// 16 becomes 132.
DWORD Expand5(DWORD v) { return (v << 3) | (v >> 2); }

// One pixel of `bytes` bytes (1 to 4) to ARGB.
DWORD PixelToArgb(const BYTE* s, UINT bits, bool grey, bool alpha16) {
  switch (bits) {
    case 8: return grey ? 0xFF000000u | DWORD(s[0]) * 0x010101u : DWORD(s[0]);
    case 15:
    case 16: {
      DWORD w = DWORD(s[0]) | DWORD(s[1]) << 8;
      // Bit 15 counts as alpha only if the caller says so; otherwise the pixel is opaque.
      DWORD a = (bits == 16 && alpha16) ? ((w & 0x8000) ? 0xFFu : 0u) : 0xFFu;
      return a << 24 | Expand5((w >> 10) & 31) << 16 | Expand5((w >> 5) & 31) << 8 | Expand5(w & 31);
    }
    case 24: return 0xFF000000u | DWORD(s[2]) << 16 | DWORD(s[1]) << 8 | s[0];
    case 32: return DWORD(s[3]) << 24 | DWORD(s[2]) << 16 | DWORD(s[1]) << 8 | s[0];
    default: return 0;
  }
}

}  // namespace

bool D3DX_DecodeTga(const BYTE* data, size_t size, D3DXDecodedImage* out) {
  if (size < 18) return false;
  const BYTE idLength = data[0], mapType = data[1], type = data[2];
  const UINT mapFirst = data[3] | data[4] << 8, mapLength = data[5] | data[6] << 8, mapBits = data[7];
  const UINT width = data[12] | data[13] << 8, height = data[14] | data[15] << 8, bits = data[16];
  const BYTE desc = data[17];
  const bool rle = type >= 9;
  // Run-length types are the plain ones plus 8, so 10 becomes 2, true-colour.
  const UINT base = rle ? type - 8u : type;
  if (base < 1 || base > 3 || (type > 3 && type < 9) || type > 11 || mapType > 1) return false;
  if (!D3DX_ImageSizeOk(width, height)) return false;
  const bool mapped = base == 1, grey = base == 3;
  if (mapped && (mapType != 1 || bits != 8)) return false;
  if (grey && bits != 8) return false;
  if (!mapped && !grey && bits != 15 && bits != 16 && bits != 24 && bits != 32) return false;
  const UINT alphaBits = desc & 0x0F;
  Reader r{data + 18, data + size};
  if (!r.Has(idLength)) return false;
  r.p += idLength;
  // The colour map (read for mapped images, skipped otherwise).
  std::vector<DWORD> palette;
  if (mapType == 1) {
    if (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32) return false;
    // Rounds up to whole bytes, so 15-bit entries take 2.
    const UINT entry = (mapBits + 7) / 8;
    if (!r.Has(size_t(mapLength) * entry)) return false;
    if (mapped) {
      palette.resize(mapLength);
      for (UINT i = 0; i < mapLength; ++i) palette[i] = PixelToArgb(r.p + size_t(i) * entry, mapBits, false, true);
    }
    r.p += size_t(mapLength) * entry;
  }
  const UINT bpp = (bits + 7) / 8;
  const size_t count = size_t(width) * height;
  // Enough data must follow for the pixels claimed (a run packet gives at most 128 pixels)
  // before anything is allocated for them.
  const size_t left = size_t(r.end - r.p);
  // For runs the limit is what the remaining bytes could expand to, with 128 added for the
  // division's remainder: 8 bytes at 3 bytes per pixel allow 8 / 4 * 128 + 128 = 384 pixels.
  if (rle ? count > left / (1 + bpp) * 128 + 128 : count * bpp > left) return false;
  std::vector<DWORD> pixels(count);
  auto convert = [&](const BYTE* s, DWORD* dst) -> bool {
    if (mapped) {
      UINT idx = s[0];
      // The map may start at an index above 0, stored as palette[0]. Testing the lower bound first
      // keeps the unsigned subtraction from wrapping.
      if (idx < mapFirst || idx - mapFirst >= palette.size()) return false;
      *dst = palette[idx - mapFirst];
    } else {
      *dst = PixelToArgb(s, bits, grey, alphaBits > 0);
    }
    return true;
  };
  if (!rle) {
    if (!r.Has(count * bpp)) return false;
    for (size_t i = 0; i < count; ++i)
      if (!convert(r.p + i * bpp, &pixels[i])) return false;
  } else {
    size_t i = 0;
    while (i < count) {
      if (!r.Has(1)) return false;
      const BYTE head = *r.p++;
      // The low seven bits hold the count less one: 0x83 is a run of 4 pixels.
      const size_t n = size_t(head & 0x7F) + 1;
      // A packet may cross from one row to the next but not pass the end of the image.
      if (n > count - i) return false;
      if (head & 0x80) {
        if (!r.Has(bpp)) return false;
        DWORD v;
        if (!convert(r.p, &v)) return false;
        r.p += bpp;
        for (size_t k = 0; k < n; ++k) pixels[i++] = v;
      } else {
        if (!r.Has(n * bpp)) return false;
        for (size_t k = 0; k < n; ++k, r.p += bpp)
          if (!convert(r.p, &pixels[i++])) return false;
      }
    }
  }
  // Stored bottom row first unless the descriptor says top first; right to left if bit 4.
  const bool topFirst = (desc & 0x20) != 0, rightToLeft = (desc & 0x10) != 0;
  out->argb.resize(count);
  for (UINT y = 0; y < height; ++y) {
    // In a bottom-first image of height 4, output row 0 comes from stored row 3.
    const DWORD* src = pixels.data() + size_t(topFirst ? y : height - 1 - y) * width;
    DWORD* dst = out->argb.data() + size_t(y) * width;
    for (UINT x = 0; x < width; ++x) dst[x] = src[rightToLeft ? width - 1 - x : x];
  }
  bool alpha = (bits == 32) || (bits == 16 && alphaBits > 0);
  // For mapped images the map's entry size decides, since the pixels are only indices.
  if (mapped) alpha = mapBits == 32 || mapBits == 16;
  out->width = width;
  out->height = height;
  out->hasAlpha = alpha;
  out->format = D3DXIFF_TGA;
  return true;
}
