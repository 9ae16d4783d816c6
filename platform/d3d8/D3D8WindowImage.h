// A window-sized picture put straight into the game's X window through shared memory. With a
// software GL renderer the driver itself shows each frame by putting an image into the window;
// a scaled back buffer is scaled into this image instead, which saves the copies into a GL
// texture, into the window's GL buffer and into the driver's image. Open fails (and Present
// keeps the GL way) for a window that is not an X11 window, an X server without shared memory
// or a visual other than 24-bit blue-green-red pixels.
#pragma once
#include <cstdint>

struct SDL_Window;

class D3D8WindowImage {
 public:
  D3D8WindowImage() = default;
  ~D3D8WindowImage();
  D3D8WindowImage(const D3D8WindowImage&) = delete;
  D3D8WindowImage& operator=(const D3D8WindowImage&) = delete;

  // An image of w x h pixels for the window; true when it is ready (kept while the size stays).
  bool Open(SDL_Window* window, int w, int h);
  // The image's pixels, rows of Width() from the top, 0xXXRRGGBB; waits until the server has
  // read the last image shown, so they can be written.
  uint32_t* Pixels();
  // Puts the image into the window (the server reads it after this returns).
  bool Show();
  void Close();
  int Width() const { return w_; }
  int Height() const { return h_; }

 private:
  struct Impl;
  Impl* impl_ = nullptr;
  SDL_Window* window_ = nullptr;
  int w_ = 0, h_ = 0;
  bool failed_ = false;  // this window cannot take images: not tried again
};
