#include "tests/app/XScreen.h"

#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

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

bool FakeKeyPress(const char* display, unsigned long keysym) {
  // libXtst is loaded at run time: only this helper needs it.
  void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
  if (!xtst) return false;
  using FakeKey = int (*)(Display*, unsigned int, int, unsigned long);
  auto fake = reinterpret_cast<FakeKey>(dlsym(xtst, "XTestFakeKeyEvent"));
  Display* d = XOpenDisplay(display);
  bool ok = false;
  if (fake && d) {
    KeyCode code = XKeysymToKeycode(d, keysym);
    ok = code != 0 && fake(d, code, True, 0) && fake(d, code, False, 100);
    XSync(d, False);
  }
  if (d) XCloseDisplay(d);
  dlclose(xtst);
  return ok;
}

PrivateDisplay::PrivateDisplay() {
  int fds[2];
  if (pipe(fds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char buf[32] = {0};
  ssize_t n = read(fds[0], buf, sizeof buf - 1);
  close(fds[0]);
  if (n > 0) name_ = ":" + std::string(buf, std::strcspn(buf, "\n"));
}

PrivateDisplay::~PrivateDisplay() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}
