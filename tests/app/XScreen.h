// Reads what the X server shows (kept apart: the X headers' macros clash with the tests').
#pragma once

// The 0xRRGGBB colour of a pixel of the root window of the display (null: $DISPLAY);
// 0xDEADBEEF when the display cannot be read.
unsigned long ScreenPixelOf(const char* display, int x, int y);

// Presses and releases a key (an X keysym such as 0xff1b, Escape) on the display through
// the XTEST extension, as a real keyboard would; false when that is not available.
bool FakeKeyPress(const char* display, unsigned long keysym);

#include <string>
#include <sys/types.h>

// A private X server (Xvfb, 1024 x 768 x 24) for one test, so no other test's window takes
// the focus or covers the screen; stopped by the destructor.
class PrivateDisplay {
 public:
  PrivateDisplay();
  ~PrivateDisplay();
  const std::string& Name() const { return name_; }  // ":N", empty when Xvfb did not start

 private:
  pid_t pid_ = -1;
  std::string name_;
};
