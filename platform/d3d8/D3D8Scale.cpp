/*
 * Resizes pictures of 32-bit pixels with two-tap linear filtering along each axis, in integer
 * arithmetic. Prepare tabulates, per output column and row, the two source positions and their
 * weight, and does so again only when a size changes. ScaleRows stretches the source rows it needs
 * sideways into two cached rows, then mixes those vertically. A picture can be made in bands,
 * since the cached rows carry over between calls.
 */
#include "platform/d3d8/D3D8Scale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Taps and the second tap's weight (0..256) along one axis.
void Axis(int src, int dst, std::vector<int>* t0, std::vector<int>* t1, std::vector<uint32_t>* w) {
  t0->resize(size_t(dst));
  t1->resize(size_t(dst));
  w->resize(size_t(dst));
  const double step = double(src) / double(dst);
  for (int i = 0; i < dst; ++i) {
    // Pixel centres are aligned. From 2 pixels to 4, output 0 gives u = -0.25, whose taps -1 and 0
    // both clamp to 0; output 1 gives u = 0.25, taps 0 and 1 with weight 64.
    double u = (i + 0.5) * step - 0.5;
    double f = std::floor(u);
    int a = int(f);
    uint32_t weight = uint32_t(std::lround((u - f) * 256.0));
    int b = a + 1;
    // A fraction that rounds up to 256 is the next pixel exactly. Moving the tap keeps stored
    // weights within 0 to 255 and lets ScaleRows copy such rows.
    if (weight == 256) {
      a = b;
      weight = 0;
    }
    (*t0)[size_t(i)] = std::min(std::max(a, 0), src - 1);
    (*t1)[size_t(i)] = std::min(std::max(b, 0), src - 1);
    (*w)[size_t(i)] = weight;
  }
}

// Both channel pairs of two pixels mixed at once: (a * (256 - w) + b * w) / 256.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t w) {
  // Two channels share a word, 16 bits apart. The largest sum, 255 * 256 + 128 = 65408, cannot
  // carry into the neighbour. The 128 rounds to nearest.
  const uint32_t v = 256 - w;
  uint32_t rb = (((a & 0x00FF00FFu) * v + (b & 0x00FF00FFu) * w + 0x00800080u) >> 8) & 0x00FF00FFu;
  uint32_t ag = (((a >> 8) & 0x00FF00FFu) * v + ((b >> 8) & 0x00FF00FFu) * w + 0x00800080u) & 0xFF00FF00u;
  return rb | ag;
}

#if defined(__SSE2__)
// Four pixels of a and b mixed as Mix does, channel by channel in 16-bit lanes (a * v + b * w +
// 128 stays below 65536), with the 16-bit weights w of pixels 0-1 in wLow and 2-3 in wHigh.
inline __m128i Mix4(__m128i a, __m128i b, __m128i wLow, __m128i wHigh) {
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256), half = _mm_set1_epi16(128);
  const __m128i low = _mm_add_epi16(
      _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_sub_epi16(full, wLow)),
                    _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wLow)),
      half);
  const __m128i high = _mm_add_epi16(
      _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_sub_epi16(full, wHigh)),
                    _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), wHigh)),
      half);
  // Sums may exceed 32767, so the shift must be the logical one.
  return _mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8));
}
#endif

}  // namespace

void D3D8Scaler::Prepare(int sw, int sh, int dw, int dh) {
  if (sw == sw_ && sh == sh_ && dw == dw_ && dh == dh_) return;
  sw_ = sw, sh_ = sh, dw_ = dw, dh_ = dh;
  Axis(sw, dw, &x0_, &x1_, &wx_);
  Axis(sh, dh, &y0_, &y1_, &wy_);
  // Each weight is repeated for the four channels of its pixel, ready to load as 16-bit lanes.
  wx4_.resize(wx_.size() * 4);
  for (size_t i = 0; i < wx_.size(); ++i) std::fill_n(wx4_.begin() + std::ptrdiff_t(i * 4), 4, uint16_t(wx_[i]));
  for (auto& r : rows_) r.assign(size_t(dw), 0);
  // -1 marks a slot as empty; rows stretched for the old sizes must not be reused.
  rowOf_[0] = rowOf_[1] = -1;
}

int D3D8Scaler::ScaledRow(const uint32_t* src, int row, int keep) {
  for (int s = 0; s < 2; ++s)
    if (rowOf_[s] == row) return s;
  // keep names the slot the caller still needs, or -1 for none; the other one is overwritten.
  const int slot = keep == 0 ? 1 : 0;
  const uint32_t* __restrict in = src + size_t(row) * size_t(sw_);
  uint32_t* __restrict out = rows_[slot].data();
  const int* __restrict x0 = x0_.data();
  const int* __restrict x1 = x1_.data();
  const uint32_t* __restrict wx = wx_.data();
  int x = 0;
#if defined(__SSE2__)
  const uint16_t* w4 = wx4_.data();
  for (; x + 4 <= dw_; x += 4) {
    const __m128i a = _mm_set_epi32(int(in[x0[x + 3]]), int(in[x0[x + 2]]), int(in[x0[x + 1]]), int(in[x0[x]]));
    const __m128i b = _mm_set_epi32(int(in[x1[x + 3]]), int(in[x1[x + 2]]), int(in[x1[x + 1]]), int(in[x1[x]]));
    const __m128i wLow = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w4 + size_t(x) * 4));
    const __m128i wHigh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w4 + size_t(x) * 4 + 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), Mix4(a, b, wLow, wHigh));
  }
#endif
  // Finishes the last 0 to 3 pixels, or the whole row without SSE2, with the same rounding.
  for (; x < dw_; ++x) out[x] = Mix(in[x0[x]], in[x1[x]], wx[x]);
  rowOf_[slot] = row;
  return slot;
}

void D3D8Scaler::Scale(const uint32_t* src, int sw, int sh, uint32_t* dst, int dw, int dh) {
  ScaleRows(src, sw, sh, dst, dw, dh, 0, dh);
}

void D3D8Scaler::ScaleRows(const uint32_t* src, int sw, int sh, uint32_t* dst, int dw, int dh, int first,
                           int count) {
  // Comparing count with dh - first avoids the overflow that first + count could cause.
  if (!src || !dst || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || first < 0 || count <= 0 || count > dh - first)
    return;
  Prepare(sw, sh, dw, dh);
  // New pixels in the same buffer are noticed only through first == 0, so a picture has to begin
  // with its top band.
  if (first == 0 || src != rowsFrom_) rowOf_[0] = rowOf_[1] = -1;  // a new picture
  rowsFrom_ = src;
  for (int y = first; y < first + count; ++y) {
    // Each source row is scaled across once and kept while the next rows of the output use it.
    const int r0 = y0_[size_t(y)], r1 = y1_[size_t(y)];
    // If r1 is already cached, its slot is protected while r0 is loaded; s0 is then protected
    // while r1 is loaded.
    const int holdsR1 = rowOf_[0] == r1 ? 0 : (rowOf_[1] == r1 ? 1 : -1);
    const int s0 = ScaledRow(src, r0, holdsR1);
    const int s1 = ScaledRow(src, r1, s0);
    const uint32_t* __restrict a = rows_[s0].data();
    const uint32_t* __restrict b = rows_[s1].data();
    const uint32_t w = wy_[size_t(y)];
    // dst points at the first row of the band, not of the whole picture.
    uint32_t* __restrict out = dst + size_t(y - first) * size_t(dw);
    if (w == 0) {
      std::copy(a, a + dw, out);
    } else {
      int x = 0;
#if defined(__SSE2__)
      const __m128i w8 = _mm_set1_epi16(short(w));
      for (; x + 4 <= dw; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         Mix4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x)), w8, w8));
#endif
      for (; x < dw; ++x) out[x] = Mix(a[x], b[x], w);
    }
  }
}
