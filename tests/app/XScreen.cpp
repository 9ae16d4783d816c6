#include "tests/app/XScreen.h"

#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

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

namespace {
double Seconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}
}  // namespace

bool WaitForPixel(const char* display, int x, int y, bool (*ok)(unsigned long), double seconds,
                  unsigned long* last) {
  double end = Seconds() + seconds;
  unsigned long pixel = 0xDEADBEEF;
  for (;;) {
    pixel = ScreenPixelOf(display, x, y);
    if (ok(pixel) || Seconds() > end) break;
    usleep(20000);
  }
  if (last) *last = pixel;
  return ok(pixel);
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
  if (pipe(fds) != 0) {
    error_ = std::string("pipe: ") + std::strerror(errno);
    return;
  }
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    // The server ends with the test program, also when that is killed or crashes: the kernel
    // sends it SIGTERM when its parent goes (the test's thread that started it; every test
    // starts its display on the thread that runs it). A parent gone before the request was
    // made is caught by the check after it.
    if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) _exit(126);
    std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  if (pid_ < 0) {
    error_ = std::string("fork: ") + std::strerror(errno);
    close(fds[0]);
    return;
  }
  // Xvfb writes the display number and a newline once it listens (maybe in more than one
  // write); end of file when it failed. The pipe stays open while the server runs: a write
  // into a closed pipe would end it.
  pipe_ = fds[0];
  std::string number;
  char c = 0;
  while (read(pipe_, &c, 1) == 1 && c != '\n') number += c;
  if (c != '\n' || number.empty()) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) pid_ = -1;
    error_ = pid_ < 0 && WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "Xvfb is not installed"
                                                                        : "Xvfb did not report a display";
    return;
  }
  std::string name = ":" + number;
  // The server must also accept a client, polled up to a generous limit on a busy machine.
  double end = Seconds() + 30;
  while (Seconds() < end) {
    if (Display* d = XOpenDisplay(name.c_str())) {
      XCloseDisplay(d);
      name_ = name;
      return;
    }
    usleep(50000);
  }
  error_ = "Xvfb on " + name + " accepts no connection";
}

PrivateDisplay::~PrivateDisplay() {
  if (pipe_ >= 0) close(pipe_);
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}
