// Keyboard and mouse state of the frame: the event lists the input devices fill through
// their callbacks, the pointer position, the key queries and the key names.
// Key codes are DirectInput scan codes; 240 is the left mouse button, 241 the right one,
// 255 no key (platform/handrix/Handrix.h names them).
#pragma once
#include <cstdint>
#include "app/FrameInput.h"
#include "app/String260.h"

// Zero-terminated scan-code lists of this frame, by keyboard event type.
extern unsigned char KeyEvents0[256];  // released
extern unsigned char KeyEvents1[256];  // repeated while held (a held Shift is here every frame)
extern unsigned char KeyEvents2[256];  // went down
extern unsigned char KeyEvents3[256];  // held down
// Mouse lists by event type: byte 0 left, byte 1 right, bit 7 set when the event happened.
extern unsigned char MouseEvents0[8];  // released (the click)
extern unsigned char MouseEvents1[8];  // repeated while held
extern unsigned char MouseEvents2[8];  // went down
extern unsigned char MouseEvents3[8];  // held
extern unsigned char MouseEvents4[8];  // double click
extern unsigned char KeyState[256];    // the keyboard's state buffer
extern int32_t MouseState[3];          // dx, dy, wheel since the previous frame
extern unsigned char MouseButtons[8];  // the mouse's button block
extern int32_t CursorX, CursorY;       // pointer in screen pixels
extern int32_t WheelPos;               // accumulated wheel movement

// The event callbacks: each copies the buffer into its list (at most the list's size) and
// returns 0.
int OnKeyEvent0(unsigned char* buffer, int length);
int OnKeyEvent1(unsigned char* buffer, int length);
int OnKeyEvent2(unsigned char* buffer, int length);
int OnKeyEvent3(unsigned char* buffer, int length);
int OnMouseEvent0(unsigned char* buffer, int length);
int OnMouseEvent1(unsigned char* buffer, int length);
int OnMouseEvent2(unsigned char* buffer, int length);
int OnMouseEvent3(unsigned char* buffer, int length);
int OnMouseEvent4(unsigned char* buffer, int length);

// Empties the four key lists, KeyState, the five mouse lists and the button block.
void ClearInputLists();
// Empties the lists and also the mouse movement (start-up and device reset).
void ClearInputState();
// CursorX += dx, CursorY += dy (clamped to [0, ScreenWidth - 32] x [0, ScreenHeight - 32]),
// WheelPos += wheel, from MouseState (the previous frame's movement).
void MoveCursorByMouse();
// Registers the callbacks on the devices: keyboard types 0, 2, 3, 1; mouse 0, 2, 1, 3, 4.
struct HandrixDevice;
void RegisterInputCallbacks(HandrixDevice* keyboard, HandrixDevice* mouse);

// Copies this frame's lists, movement, pointer and wheel into the record the frame hands down.
void CaptureFrameInput(FrameInput& out);

// True when code occurs among the first max bytes of list before its first zero byte.
bool FindKeyCode(int code, const unsigned char* list, int max);

class InputState {
 public:
  virtual ~InputState();
  // Went down this frame (240/241: bit 7 of byte 0/1 of MouseEvents2; else KeyEvents2).
  int IsPressed(int code);
  // Held this frame (MouseEvents3 / KeyEvents3).
  int IsDown(int code);
  // The display name of a key code ("Escape", "LMB", "?"); empty for unnamed codes.
  String260 KeyName(int code);
};
