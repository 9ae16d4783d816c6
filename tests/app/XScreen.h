// Reads what the X server shows (kept apart: the X headers' macros clash with the tests').
#pragma once

// The 0xRRGGBB colour of a pixel of the root window of the display (null: $DISPLAY);
// 0xDEADBEEF when the display cannot be read.
unsigned long ScreenPixelOf(const char* display, int x, int y);

// Polls a pixel of the display until ok(pixel) holds, up to `seconds`; the last pixel read goes
// to *last (0xDEADBEEF when the display could not be opened at all). For a screen that is
// drawn by another thread or process: never read it once after a fixed delay.
bool WaitForPixel(const char* display, int x, int y, bool (*ok)(unsigned long pixel), double seconds,
                  unsigned long* last);
inline bool IsLit(unsigned long pixel) { return pixel != 0 && pixel != 0xDEADBEEF; }
inline bool IsBlack(unsigned long pixel) { return pixel == 0; }

// Presses and releases a key (an X keysym such as 0xff1b, Escape) on the display through
// the XTEST extension, as a real keyboard would; false when that is not available.
bool FakeKeyPress(const char* display, unsigned long keysym);

#include <string>
#include <sys/types.h>

// A private X server (Xvfb, 1024 x 768 x 24) for one test, so no other test's window takes
// the focus or covers the screen; stopped by the destructor, and by the kernel when the test
// program ends any other way (killed, crashed). The name is set only once the server accepts
// connections; otherwise it is empty and Error() says why.
class PrivateDisplay {
 public:
  PrivateDisplay();
  ~PrivateDisplay();
  const std::string& Name() const { return name_; }  // ":N", empty when Xvfb did not start
  const std::string& Error() const { return error_; }
  pid_t ServerPid() const { return pid_; }  // -1 when Xvfb did not start

 private:
  pid_t pid_ = -1;
  int pipe_ = -1;
  std::string name_;
  std::string error_;
};
