// Whether someone can answer a message box: a desktop with a window manager. A bare X server
// (a test or CI run under Xvfb) has none, and a box there would wait for ever.
#include "platform/win32/DesktopUser.h"

#include <cstdlib>

#ifdef WIN32_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

bool Win32_DesktopHasUser() {
  if (std::getenv("WAYLAND_DISPLAY")) return true;
  const char* name = std::getenv("DISPLAY");
  if (!name || !name[0]) return false;
#ifdef WIN32_HAVE_X11
  Display* display = XOpenDisplay(name);
  if (!display) return false;
  bool managed = false;
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check != None) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
      managed = count == 1;
      XFree(data);
    }
  }
  XCloseDisplay(display);
  return managed;
#else
  return true;
#endif
}
