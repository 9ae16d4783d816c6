// The input of one frame, as screens, dialogs, controls and the match read it: the key and
// mouse event lists, the mouse movement, the pointer and the wheel. The frame loop fills one
// record after the input devices have delivered their events and hands it down by const
// reference; nothing below the shell reads the device lists directly. Tests build their own
// records to script a frame.
#pragma once
#include <cstdint>
#include <cstring>

// Event types of the keyboard and mouse callbacks (the number of each list).
enum InputEventType : int {
  InputReleased = 0,     // released this frame (for the mouse: the click)
  InputRepeat = 1,       // repeated while held
  InputPressed = 2,      // went down this frame
  InputHeld = 3,         // held down this frame
  InputDoubleClick = 4,  // mouse only
};

// Key codes beyond the keyboard's scan codes.
constexpr int KeyMouseLeft = 240;
constexpr int KeyMouseRight = 241;
constexpr int KeyNone = 255;

struct FrameInput {
  // How far screens and controls read the lists.
  static constexpr int KeyListLength = 50;
  static constexpr int MouseListLength = 8;

  // Zero-terminated scan-code lists, by keyboard event type.
  unsigned char KeyEvents0[256];  // released
  unsigned char KeyEvents1[256];  // repeated while held
  unsigned char KeyEvents2[256];  // went down
  unsigned char KeyEvents3[256];  // held down
  // Mouse lists by event type: byte 0 left, byte 1 right, bit 7 set when the event happened.
  unsigned char MouseEvents0[8];  // released (the click)
  unsigned char MouseEvents1[8];  // repeated while held
  unsigned char MouseEvents2[8];  // went down
  unsigned char MouseEvents3[8];  // held
  unsigned char MouseEvents4[8];  // double click
  int32_t MouseState[3];          // dx, dy, wheel since the previous frame
  int32_t CursorX, CursorY;       // pointer in screen pixels
  int32_t WheelPos;               // accumulated wheel movement

  FrameInput() { Clear(); }
  void Clear() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

  // The list of a keyboard or mouse event type (InputEventType).
  const unsigned char* KeyList(int type) const {
    switch (type) {
      case InputReleased: return KeyEvents0;
      case InputRepeat: return KeyEvents1;
      case InputPressed: return KeyEvents2;
      default: return KeyEvents3;
    }
  }
  const unsigned char* MouseList(int type) const {
    switch (type) {
      case InputReleased: return MouseEvents0;
      case InputRepeat: return MouseEvents1;
      case InputPressed: return MouseEvents2;
      case InputHeld: return MouseEvents3;
      default: return MouseEvents4;
    }
  }
  // True when the key (or 240/241, a mouse button) has an event of this type this frame.
  bool Has(int type, int code) const {
    if (code == KeyMouseLeft || code == KeyMouseRight) {
      if (type > InputDoubleClick) return false;
      return (MouseList(type)[code - KeyMouseLeft] & 0x80) != 0;
    }
    if (code <= 0 || code >= KeyNone) return false;
    const unsigned char* list = KeyList(type);
    for (int i = 0; i < 256 && list[i]; ++i)
      if (list[i] == code) return true;
    return false;
  }
  bool Pressed(int code) const { return Has(InputPressed, code); }
  bool Down(int code) const { return Has(InputHeld, code); }

  // Scripting helpers for tests and tools: add a key code to a list, set a mouse button.
  void AddKey(int type, int code) {
    unsigned char* list = const_cast<unsigned char*>(KeyList(type));
    for (int i = 0; i < 255; ++i)
      if (list[i] == 0) { list[i] = static_cast<unsigned char>(code); list[i + 1] = 0; return; }
  }
  void SetMouse(int type, int button /*0 left, 1 right*/) {
    const_cast<unsigned char*>(MouseList(type))[button & 1] |= 0x80;
  }
};
