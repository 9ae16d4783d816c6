#include "tests/app/XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

unsigned long ScreenPixelOf(const char* display, int x, int y) {
  Display* d = XOpenDisplay(display);
  if (!d) return 0xDEADBEEF;
  XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
  unsigned long pixel = image ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0xDEADBEEF;
  if (image) XDestroyImage(image);
  XCloseDisplay(d);
  return pixel;
}
