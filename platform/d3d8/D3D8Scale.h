// Bilinear scaling of 32-bit pictures (four 8-bit channels), sampled as GL_LINEAR samples a
// texture with clamped edges: destination pixel centres map to (x + 0.5) * src / dst - 0.5.
// Used by Present to fit a back buffer of another size to the window on the CPU, which the
// software renderer's own scaling copy does several times slower.
#pragma once
#include <cstdint>
#include <vector>

class D3D8Scaler {
 public:
  // src: sw x sh pixels, rows of sw; dst: dw x dh pixels, rows of dw. Buffers are kept between
  // calls of the same sizes (no allocation per frame).
  void Scale(const uint32_t* src, int sw, int sh, uint32_t* dst, int dw, int dh);
  // The output rows [first, first + count) only, into dst (its row 0 is output row `first`), so
  // a picture can be scaled a strip at a time through a small buffer: strips of one picture in
  // order, the first one starting at row 0.
  void ScaleRows(const uint32_t* src, int sw, int sh, uint32_t* dst, int dw, int dh, int first, int count);

 private:
  void Prepare(int sw, int sh, int dw, int dh);
  // The slot holding source row `row` scaled across, filled if needed without touching `keep`.
  int ScaledRow(const uint32_t* src, int row, int keep);

  int sw_ = 0, sh_ = 0, dw_ = 0, dh_ = 0;
  std::vector<int> x0_, x1_, y0_, y1_;
  std::vector<uint32_t> wx_, wy_;   // weight of the second tap, 0..255
  std::vector<uint16_t> wx4_;       // wx_ once per channel, for four channels mixed at once
  std::vector<uint32_t> rows_[2];   // two source rows scaled across
  int rowOf_[2] = {-1, -1};
  const uint32_t* rowsFrom_ = nullptr;  // the picture rows_ were scaled from
};
