// A hidden SDL window with a windowed device on it, and pixel read-back, for the drawing tests.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/d3d8/D3D8GL.h"
#include "platform/d3d8/D3D8Linux.h"
#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/D3D8Linux.h"

// Gives a drawing test its own device: SetUp opens window and device, the test clears, draws and
// reads pixels back through the helpers, and TearDown checks GL's error state and the device's
// last reference before the window closes. The drawing and reading helpers work on dev_, so they
// need a SetUp that ran to its end. Colours are compared as 0xRRGGBB, the top byte masked off or
// ignored.
class GLTest : public ::testing::Test {
 protected:
  static constexpr UINT kW = 64, kH = 64;

  void SetUp() override {
    // A skip leaves dev_ and window_ null, which is why TearDown tests them first.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // The window size is read here, so a derived fixture must set it before this SetUp runs.
    dev_ = D3D8_CreateHiddenDeviceInWindow(kW, kH, windowW_, windowH_, &window_);
    ASSERT_NE(dev_, nullptr) << SDL_GetError();
  }

  void TearDown() override {
    // Nothing the device did may have been refused by GL.
    if (dev_) { EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)); }
    // Release returns the references left: 0 means the test kept none.
    if (dev_) { EXPECT_EQ(dev_->Release(), 0u); }
    dev_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  DWORD Pixel(UINT x, UINT y) {
    DWORD p = 0;
    EXPECT_EQ(D3D8_ReadBackBuffer(dev_, x, y, 1, 1, &p), D3D_OK);
    return p & 0x00FFFFFF;
  }
  std::vector<DWORD> Pixels() {
    std::vector<DWORD> p(kW * kH);
    EXPECT_EQ(D3D8_ReadBackBuffer(dev_, 0, 0, kW, kH, p.data()), D3D_OK);
    for (auto& v : p) v &= 0x00FFFFFF;
    return p;
  }
  static int R(DWORD c) { return int((c >> 16) & 255); }
  static int G(DWORD c) { return int((c >> 8) & 255); }
  static int B(DWORD c) { return int(c & 255); }

  // A screen-space quad of one colour (pre-transformed vertices, triangle strip).
  struct RhwVertex {
    float x, y, z, rhw;
    DWORD color;
  };
  void DrawRect(float x0, float y0, float x1, float y1, DWORD color, float z = 0.5f) {
    // Top left, top right, bottom left, bottom right: the strip order that makes two triangles.
    RhwVertex v[4] = {{x0, y0, z, 1, color}, {x1, y0, z, 1, color}, {x0, y1, z, 1, color}, {x1, y1, z, 1, color}};
    dev_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(RhwVertex)), D3D_OK);
  }
  void Clear(DWORD color) {
    ASSERT_EQ(dev_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, color, 1.0f, 0), D3D_OK);
  }
  void SetIdentityTransforms() {
    D3DMATRIX id{};
    id._11 = id._22 = id._33 = id._44 = 1;
    dev_->SetTransform(D3DTS_WORLD, &id);
    dev_->SetTransform(D3DTS_VIEW, &id);
    dev_->SetTransform(D3DTS_PROJECTION, &id);
  }

  // A window of another size puts the device on its off-screen buffer.
  int windowW_ = int(kW), windowH_ = int(kH);
  SDL_Window* window_ = nullptr;
  IDirect3DDevice8* dev_ = nullptr;
};

inline bool Near(DWORD a, DWORD b, int tol = 2) {
  for (int s = 0; s < 24; s += 8) {
    // 0x80 against 0x82 gives -2, which the default tolerance still accepts.
    int d = int((a >> s) & 255) - int((b >> s) & 255);
    if (d > tol || d < -tol) return false;
  }
  return true;
}
// On failure `actual` is evaluated again for the message, so pass a value without side effects.
#define EXPECT_COLOR_NEAR(actual, expected, tol) \
  EXPECT_TRUE(Near(actual, expected, tol)) << std::hex << "actual 0x" << (actual) << " expected 0x" << (expected)
