// Reads what the X server shows (kept apart: the X headers' macros clash with the tests').
#pragma once

// The 0xRRGGBB colour of a pixel of the root window of the display (null: $DISPLAY);
// 0xDEADBEEF when the display cannot be read.
unsigned long ScreenPixelOf(const char* display, int x, int y);
