// A back buffer of another size than its shown window, with the software renderer: Present
// scales the picture into an X image of its own and puts it into the window, the right way up;
// a still picture is put again without scaling, a changed one is shown. Read from the screen of
// a private X server, where no other test's window covers this one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/d3d8/D3D8GL.h"
#include "platform/d3d8/D3D8Linux.h"
#include "platform/d3d8/d3d8.h"
#include "tests/app/ProcessWait.h"
#include "tests/app/XScreen.h"

namespace {

// Polls a pixel of the screen until it is `want`, up to a generous limit; the last one read.
unsigned long PixelBecomes(const char* display, int x, int y, unsigned long want) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(Patience(30));
  unsigned long got = ScreenPixelOf(display, x, y);
  while (got != want && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    got = ScreenPixelOf(display, x, y);
  }
  return got;
}

}  // namespace

TEST(WindowImage, ScaledPictureIsPutIntoTheWindowTheRightWayUp) {
  PrivateDisplay x;
  ASSERT_FALSE(x.Name().empty()) << "the test's own X server did not start: " << x.Error();
  const char* display = x.Name().c_str();
  setenv("DISPLAY", display, 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("image", 0, 0, 64, 48, SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  D3DPRESENT_PARAMETERS pp = {};
  pp.BackBufferWidth = 40;
  pp.BackBufferHeight = 30;
  pp.BackBufferFormat = D3DFMT_X8R8G8B8;
  pp.BackBufferCount = 1;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.Windowed = TRUE;
  pp.EnableAutoDepthStencil = TRUE;
  pp.AutoDepthStencilFormat = D3DFMT_D24S8;
  pp.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  IDirect3DDevice8* dev = nullptr;
  ASSERT_TRUE(SUCCEEDED(D3D8_CreateDeviceForWindow(window, &pp, &dev)) && dev) << SDL_GetError();
  D3D8_SetFramePacing(dev, false);
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!renderer || !std::strstr(renderer, "llvmpipe")) {
    dev->Release();
    SDL_DestroyWindow(window);
    GTEST_SKIP() << "not the software renderer (" << (renderer ? renderer : "none") << "): Present keeps the GL way";
  }
  // Red top half, blue bottom half, a green band at the left of the top half; later frames
  // the same (a still screen, not scaled again) and then with the band at the right.
  auto draw = [&](LONG bandLeft) {
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1, 0);
    D3DRECT top{0, 0, 40, 15}, band{bandLeft, 0, bandLeft + 10, 15};
    dev->Clear(1, &top, D3DCLEAR_TARGET, 0xFFFF0000, 1, 0);
    dev->Clear(1, &band, D3DCLEAR_TARGET, 0xFF00FF00, 1, 0);
  };
  struct Frame {
    LONG bandLeft;
    bool unchanged;
  } frames[] = {{0, false}, {0, true}, {30, false}, {30, true}, {0, false}};
  for (const Frame& f : frames) {
    draw(f.bandLeft);
    D3D8Stats before, after;
    D3D8_GetStats(dev, &before);
    ASSERT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    D3D8_GetStats(dev, &after);
    EXPECT_EQ(after.presentsAsImages - before.presentsAsImages, 1u) << "band at " << f.bandLeft;
    EXPECT_EQ(after.presentsUnchanged - before.presentsUnchanged, f.unchanged ? 1u : 0u) << "band at " << f.bandLeft;
    const bool left = f.bandLeft == 0;
    EXPECT_EQ(PixelBecomes(display, 5, 5, left ? 0x00FF00 : 0xFF0000), left ? 0x00FF00u : 0xFF0000u)
        << "top left, band at " << f.bandLeft;
    EXPECT_EQ(PixelBecomes(display, 58, 5, left ? 0xFF0000 : 0x00FF00), left ? 0xFF0000u : 0x00FF00u)
        << "top right, band at " << f.bandLeft;
    EXPECT_EQ(PixelBecomes(display, 32, 40, 0x0000FF), 0x0000FFu) << "bottom";
  }
  EXPECT_EQ(dev->Release(), 0u);
  SDL_DestroyWindow(window);
}
