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
#include "tests/platform/d3d8/BandPicture.h"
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
  IDirect3DDevice8* dev = D3D8_CreateDeviceInWindow(40, 30, window);
  ASSERT_NE(dev, nullptr) << SDL_GetError();
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!renderer || !std::strstr(renderer, "llvmpipe")) {
    dev->Release();
    SDL_DestroyWindow(window);
    GTEST_SKIP() << "not the software renderer (" << (renderer ? renderer : "none") << "): Present keeps the GL way";
  }
  for (const BandFrame& f : kBandFrames) {
    const PresentCounts c = PresentBandFrame(dev, f.bandLeft);
    ASSERT_EQ(c.result, D3D_OK);
    EXPECT_EQ(c.asImages, 1u) << "band at " << f.bandLeft;
    EXPECT_EQ(c.unchanged, f.unchanged ? 1u : 0u) << "band at " << f.bandLeft;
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
