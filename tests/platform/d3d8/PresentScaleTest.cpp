// A back buffer of another size than its window: the bilinear scaling Present does on the CPU,
// checked against GL_LINEAR's sampling done in floating point, and the picture reaching the
// window the right way up, a still picture not scaled again and a changed one shown; scaled a
// strip at a time, the picture is the same.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/d3d8/D3D8GL.h"
#include "platform/d3d8/D3D8Linux.h"
#include "platform/d3d8/D3D8Scale.h"
#include "platform/d3d8/d3d8.h"
#include "tests/platform/d3d8/BandPicture.h"

namespace {

// GL_LINEAR with clamped edges, one channel, in doubles.
double Reference(const std::vector<uint32_t>& src, int sw, int sh, double u, double v, int shift) {
  auto at = [&](int x, int y) {
    x = std::min(std::max(x, 0), sw - 1);
    y = std::min(std::max(y, 0), sh - 1);
    return double((src[size_t(y) * size_t(sw) + size_t(x)] >> shift) & 255);
  };
  double fx = std::floor(u), fy = std::floor(v), ax = u - fx, ay = v - fy;
  int x = int(fx), y = int(fy);
  return (at(x, y) * (1 - ax) + at(x + 1, y) * ax) * (1 - ay) + (at(x, y + 1) * (1 - ax) + at(x + 1, y + 1) * ax) * ay;
}

}  // namespace

TEST(PresentScale, BilinearMatchesLinearFilteringWithClampedEdges) {
  struct Case {
    int sw, sh, dw, dh;
  } cases[] = {{800, 600, 1024, 768}, {640, 480, 1024, 768}, {7, 5, 23, 11}, {64, 48, 40, 30}, {3, 3, 3, 3}, {1, 1, 5, 4}};
  D3D8Scaler scaler;
  for (const Case& c : cases) {
    std::vector<uint32_t> src(size_t(c.sw) * size_t(c.sh)), dst(size_t(c.dw) * size_t(c.dh), 0xDEADBEEF);
    uint32_t seed = 12345;
    for (auto& p : src) {
      seed = seed * 1103515245u + 12345u;
      p = seed ^ (seed >> 13);
    }
    scaler.Scale(src.data(), c.sw, c.sh, dst.data(), c.dw, c.dh);
    int worst = 0;
    for (int y = 0; y < c.dh; ++y)
      for (int x = 0; x < c.dw; ++x) {
        double u = (x + 0.5) * c.sw / c.dw - 0.5, v = (y + 0.5) * c.sh / c.dh - 0.5;
        for (int shift = 0; shift < 32; shift += 8) {
          double want = Reference(src, c.sw, c.sh, u, v, shift);
          int got = int((dst[size_t(y) * size_t(c.dw) + size_t(x)] >> shift) & 255);
          worst = std::max(worst, int(std::lround(std::fabs(got - want))));
        }
      }
    // Weights in 256ths: within two steps of the exact value.
    EXPECT_LE(worst, 2) << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh;
    // Scaled a strip of three rows at a time through a small buffer, the picture is the same.
    std::vector<uint32_t> strips(dst.size()), strip(size_t(c.dw) * 3);
    for (int y = 0; y < c.dh; y += 3) {
      const int rows = std::min(3, c.dh - y);
      scaler.ScaleRows(src.data(), c.sw, c.sh, strip.data(), c.dw, c.dh, y, rows);
      std::copy(strip.begin(), strip.begin() + rows * c.dw, strips.begin() + ptrdiff_t(y) * c.dw);
    }
    EXPECT_TRUE(strips == dst) << "strips of " << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh;
  }
}

TEST(PresentScale, ScaledPictureReachesTheWindowTheRightWayUp) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
  SDL_Window* window = nullptr;
  IDirect3DDevice8* dev = D3D8_CreateHiddenDeviceInWindow(40, 30, 64, 48, &window);
  ASSERT_NE(dev, nullptr) << SDL_GetError();
  for (const BandFrame& f : kBandFrames) {
    const PresentCounts c = PresentBandFrame(dev, f.bandLeft);
    ASSERT_EQ(c.result, D3D_OK);
    EXPECT_EQ(c.scaled, 1u);
    EXPECT_EQ(c.asImages, 0u) << "a hidden window keeps the GL way";
    EXPECT_EQ(c.unchanged, f.unchanged ? 1u : 0u) << "band at " << f.bandLeft;
    // The window's back buffer holds the picture copied to it; GL counts its rows from the
    // bottom.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    std::vector<uint32_t> px(64 * 48);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, 64, 48, GL_BGRA, GL_UNSIGNED_BYTE, px.data());
    auto at = [&](int x, int yFromTop) { return px[size_t(47 - yFromTop) * 64 + size_t(x)] & 0xFFFFFF; };
    const bool left = f.bandLeft == 0;
    EXPECT_EQ(at(5, 5), left ? 0x00FF00u : 0xFF0000u) << "top left, band at " << f.bandLeft;
    EXPECT_EQ(at(58, 5), left ? 0xFF0000u : 0x00FF00u) << "top right, band at " << f.bandLeft;
    EXPECT_EQ(at(32, 5), 0xFF0000u) << "top middle";
    EXPECT_EQ(at(32, 40), 0x0000FFu) << "bottom";
    EXPECT_EQ(at(5, 40), 0x0000FFu) << "bottom left";
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  EXPECT_EQ(dev->Release(), 0u);
  SDL_DestroyWindow(window);
  // The video subsystem stays up until the program ends: quitting it unloads Mesa's GL driver,
  // which keeps two small blocks of its own linked only from its static data, and once that is
  // unmapped the leak checker at exit takes them for leaks. Nothing of this test's is left.
}
