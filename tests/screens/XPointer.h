// The pointer and the whole screen of a display through XTEST and Xlib (kept apart from the
// test: the X headers' macros clash with others).
#pragma once
#include <cstdint>
#include <string>

// Moves the pointer by (dx, dy) as a real mouse would; false without XTEST.
bool FakeRelativeMotion(const char* display, int dx, int dy);
// Presses and releases a mouse button (1 left); false without XTEST.
bool FakeClick(const char* display, int button);
// A hash of the root window's pixels; 0 when it cannot be read.
uint64_t ScreenHash(const char* display);
