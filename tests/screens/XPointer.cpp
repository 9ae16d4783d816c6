/*
 * Sends fake pointer input to an X display and hashes its root window. Each call opens its own
 * connection and closes it again, so nothing is kept between calls. The two input functions share
 * one helper that looks up the XTEST entry point at run time, so the program needs no link to
 * libXtst.
 */
#include "tests/screens/XPointer.h"

#include "tests/app/ProcessWait.h"

#include <dlfcn.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

template <class F>
bool WithXtst(const char* display, const char* symbol, F call) {
  void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
  if (!xtst) return false;
  void* fn = dlsym(xtst, symbol);
  Display* d = XOpenDisplay(display);
  bool ok = fn && d && call(d, fn);
  if (d) {
    XSync(d, False);
    XCloseDisplay(d);
  }
  dlclose(xtst);
  return ok;
}

}  // namespace

bool FakeRelativeMotion(const char* display, int dx, int dy) {
  return WithXtst(display, "XTestFakeRelativeMotionEvent", [&](Display* d, void* fn) {
    using Motion = int (*)(Display*, int, int, unsigned long);
    return reinterpret_cast<Motion>(fn)(d, dx, dy, 0) != 0;
  });
}

bool FakeClick(const char* display, int button) {
  return WithXtst(display, "XTestFakeButtonEvent", [&](Display* d, void* fn) {
    using Button = int (*)(Display*, unsigned int, int, unsigned long);
    auto press = reinterpret_cast<Button>(fn);
    bool ok = press(d, button, True, 0) != 0;
    // Without this the press could wait in Xlib's buffer through the pause and reach the server
    // together with the release.
    XSync(d, False);
    Pace(0.08);  // held for a frame or two of the game's, however slow its build
    // The release is sent even if the press failed, so no button stays down.
    return press(d, button, False, 0) != 0 && ok;
  });
}

uint64_t ScreenHash(const char* display) {
  Display* d = XOpenDisplay(display);
  if (!d) return 0;
  XWindowAttributes a;
  XGetWindowAttributes(d, DefaultRootWindow(d), &a);
  XImage* image = XGetImage(d, DefaultRootWindow(d), 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  uint64_t h = 1469598103934665603ull;
  if (image) {
    for (int y = 0; y < a.height; y += 3)
      for (int x = 0; x < a.width; x += 3) h = (h ^ (XGetPixel(image, x, y) & 0xFFFFFF)) * 1099511628211ull;
    XDestroyImage(image);
  }
  XCloseDisplay(d);
  return h;
}
