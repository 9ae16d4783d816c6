// The input system: keyboard and mouse devices that report their events per frame through
// callbacks, with DirectInput key codes.
//
// Event types (the same numbers for both devices):
//   0 released this frame, 1 repeated while held (typematic; held Shift, Ctrl and Alt are
//   reported in every frame), 2 went down this frame, 3 held down this frame,
//   4 double click (mouse only).
// A key event buffer is a zero-terminated list of DirectInput scan codes (at most 255 codes).
// A mouse event buffer holds one byte per button (0 left, 1 right, 2 middle), bit 7 set when
// the event happened to that button; its length is 8.
//
// ProcessInput pumps the window system's events itself (Win32_PumpEvents), so input also
// arrives while the start-up runs frames before the message loop.
#pragma once
#include "platform/com/com.h"

// Callback of one event type: (buffer, length) -> 0.
typedef int (*HandrixEventCallback)(unsigned char* buffer, int length);

#define HANDRIX_EVENT_UP 0
#define HANDRIX_EVENT_REPEAT 1
#define HANDRIX_EVENT_DOWN 2
#define HANDRIX_EVENT_HELD 3
#define HANDRIX_EVENT_DOUBLECLICK 4

#define DISCL_EXCLUSIVE 0x1
#define DISCL_NONEXCLUSIVE 0x2
#define DISCL_FOREGROUND 0x4
#define DISCL_BACKGROUND 0x8

struct HandrixDevice {
  virtual ULONG Release() = 0;
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
  virtual HRESULT Acquire() = 0;
  virtual HRESULT Unacquire() = 0;
  virtual HRESULT SetEventCallback(int type, HandrixEventCallback callback) = 0;
  // Keyboard: state = 256 bytes (bit 7 set for each key that is down), extra unused.
  // Mouse: state = three int32 (dx, dy, wheel since the previous call), extra = 8 bytes
  // (bit 7 set for each button that is down).
  // Fires the callbacks of the types that have events this frame (types 2, 3, 1 and 0 of
  // the keyboard whenever their list is not empty; for the mouse likewise with type 4).
  virtual HRESULT ProcessInput(void* state, void* extra) = 0;
 protected:
  ~HandrixDevice() = default;
};

struct Handrix {
  virtual ULONG Release() = 0;
  virtual HRESULT CreateKeyboard(HandrixDevice** device) = 0;
  virtual HRESULT CreateMouse(HandrixDevice** device) = 0;
 protected:
  ~Handrix() = default;
};

HRESULT CreateHandrix(HINSTANCE instance, Handrix** object);

// DirectInput key codes (documented values) the game names.
#define DIK_ESCAPE 0x01
#define DIK_1 0x02
#define DIK_0 0x0B
#define DIK_MINUS 0x0C
#define DIK_EQUALS 0x0D
#define DIK_BACK 0x0E
#define DIK_TAB 0x0F
#define DIK_Q 0x10
#define DIK_W 0x11
#define DIK_E 0x12
#define DIK_P 0x19
#define DIK_RETURN 0x1C
#define DIK_LCONTROL 0x1D
#define DIK_A 0x1E
#define DIK_S 0x1F
#define DIK_D 0x20
#define DIK_L 0x26
#define DIK_LSHIFT 0x2A
#define DIK_BACKSLASH 0x2B
#define DIK_Z 0x2C
#define DIK_M 0x32
#define DIK_RSHIFT 0x36
#define DIK_MULTIPLY 0x37
#define DIK_LMENU 0x38
#define DIK_SPACE 0x39
#define DIK_CAPITAL 0x3A
#define DIK_F1 0x3B
#define DIK_F4 0x3E
#define DIK_F10 0x44
#define DIK_NUMLOCK 0x45
#define DIK_SCROLL 0x46
#define DIK_NUMPAD7 0x47
#define DIK_SUBTRACT 0x4A
#define DIK_ADD 0x4E
#define DIK_NUMPAD0 0x52
#define DIK_DECIMAL 0x53
#define DIK_F11 0x57
#define DIK_F12 0x58
#define DIK_NUMPADENTER 0x9C
#define DIK_RCONTROL 0x9D
#define DIK_DIVIDE 0xB5
#define DIK_RMENU 0xB8
#define DIK_HOME 0xC7
#define DIK_UP 0xC8
#define DIK_PRIOR 0xC9
#define DIK_LEFT 0xCB
#define DIK_RIGHT 0xCD
#define DIK_END 0xCF
#define DIK_DOWN 0xD0
#define DIK_NEXT 0xD1
#define DIK_INSERT 0xD2
#define DIK_DELETE 0xD3
// The game's own codes for the mouse buttons in key bindings, and "no key".
#define KEY_LMB 240
#define KEY_RMB 241
#define KEY_NONE 255

// The DirectInput code of an SDL scancode (0 when the key has none).
int Handrix_ScancodeToDik(int sdlScancode);

// Replaces the millisecond clock of the repeat and double-click timing (null: the system's).
void Handrix_SetTimeSource(DWORD (*now)());
// Timing of the generated events, in milliseconds.
enum {
  HANDRIX_KEY_REPEAT_DELAY = 500,
  HANDRIX_KEY_REPEAT_INTERVAL = 33,
  HANDRIX_BUTTON_REPEAT_DELAY = 400,
  HANDRIX_BUTTON_REPEAT_INTERVAL = 50,
  HANDRIX_DOUBLE_CLICK_TIME = 500,
};
