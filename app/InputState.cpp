/*
 * Keeps the keyboard and mouse state in global arrays that device callbacks fill and key queries
 * read. Each callback replaces one whole list, so a list holds only the last buffer delivered for
 * its event type. MoveCursorByMouse adds the raw movement to the pointer, and CaptureFrameInput
 * copies lists, movement and pointer into one record. The queries of InputState read the globals
 * directly, so their answers change as soon as a callback or a clear runs.
 */
#include "app/InputState.h"
#include "app/Globals.h"
#include "platform/handrix/Handrix.h"

#include <cstring>

unsigned char KeyEvents0[256];
unsigned char KeyEvents1[256];
unsigned char KeyEvents2[256];
unsigned char KeyEvents3[256];
unsigned char MouseEvents0[8];
unsigned char MouseEvents1[8];
unsigned char MouseEvents2[8];
unsigned char MouseEvents3[8];
unsigned char MouseEvents4[8];
unsigned char KeyState[256];
int32_t MouseState[3];
unsigned char MouseButtons[8];
int32_t CursorX, CursorY;
int32_t WheelPos;

namespace {

int CopyInto(unsigned char* list, size_t size, const unsigned char* buffer, int length) {
  // The list is cleared first, so a shorter buffer leaves no codes of the previous one behind and
  // the zero after the last code ends the list. A null buffer or a length of zero or less just
  // empties it.
  std::memset(list, 0, size);
  // The sign is tested before the cast, because a negative length would turn into a huge size_t.
  // Longer input is cut to the list's size: 300 bytes for a key list copy 256.
  if (buffer && length > 0) std::memcpy(list, buffer, static_cast<size_t>(length) < size ? length : size);
  return 0;
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

int OnKeyEvent0(unsigned char* b, int n) { return CopyInto(KeyEvents0, sizeof KeyEvents0, b, n); }
int OnKeyEvent1(unsigned char* b, int n) { return CopyInto(KeyEvents1, sizeof KeyEvents1, b, n); }
int OnKeyEvent2(unsigned char* b, int n) { return CopyInto(KeyEvents2, sizeof KeyEvents2, b, n); }
int OnKeyEvent3(unsigned char* b, int n) { return CopyInto(KeyEvents3, sizeof KeyEvents3, b, n); }
int OnMouseEvent0(unsigned char* b, int n) { return CopyInto(MouseEvents0, sizeof MouseEvents0, b, n); }
int OnMouseEvent1(unsigned char* b, int n) { return CopyInto(MouseEvents1, sizeof MouseEvents1, b, n); }
int OnMouseEvent2(unsigned char* b, int n) { return CopyInto(MouseEvents2, sizeof MouseEvents2, b, n); }
int OnMouseEvent3(unsigned char* b, int n) { return CopyInto(MouseEvents3, sizeof MouseEvents3, b, n); }
int OnMouseEvent4(unsigned char* b, int n) { return CopyInto(MouseEvents4, sizeof MouseEvents4, b, n); }

// MouseState, the pointer and the wheel position stay as they are; ClearInputState is the call
// that drops the movement too.
void ClearInputLists() {
  std::memset(KeyEvents0, 0, sizeof KeyEvents0);
  std::memset(KeyEvents1, 0, sizeof KeyEvents1);
  std::memset(KeyEvents2, 0, sizeof KeyEvents2);
  std::memset(KeyEvents3, 0, sizeof KeyEvents3);
  std::memset(KeyState, 0, sizeof KeyState);
  std::memset(MouseEvents0, 0, sizeof MouseEvents0);
  std::memset(MouseEvents1, 0, sizeof MouseEvents1);
  std::memset(MouseEvents2, 0, sizeof MouseEvents2);
  std::memset(MouseEvents3, 0, sizeof MouseEvents3);
  std::memset(MouseEvents4, 0, sizeof MouseEvents4);
  std::memset(MouseButtons, 0, sizeof MouseButtons);
}

void ClearInputState() {
  ClearInputLists();
  std::memset(MouseState, 0, sizeof MouseState);
}

void MoveCursorByMouse() {
  // The margin of 32 pixels keeps the pointer's origin inside the screen. While the screen size is
  // still 0 the limit becomes 0 rather than -32, so Clamp never gets a range whose upper end is
  // below its lower one.
  int maxX = ScreenWidth - 32 > 0 ? ScreenWidth - 32 : 0;
  int maxY = ScreenHeight - 32 > 0 ? ScreenHeight - 32 : 0;
  // 64-bit sums, so no movement can overflow past the clamp.
  long long x = static_cast<long long>(CursorX) + MouseState[0];
  long long y = static_cast<long long>(CursorY) + MouseState[1];
  // The sum is first narrowed to -1..maxX + 1, which fits an int, and then clamped. With
  // ScreenWidth 1024 maxX is 992: from 980 a movement of 50 gives 1030, narrowed to 993 and
  // clamped to 992.
  CursorX = Clamp(static_cast<int>(x < -1 ? -1 : (x > maxX + 1LL ? maxX + 1LL : x)), 0, maxX);
  CursorY = Clamp(static_cast<int>(y < -1 ? -1 : (y > maxY + 1LL ? maxY + 1LL : y)), 0, maxY);
  // The wheel has no limits; it accumulates until other code changes it.
  WheelPos += MouseState[2];
}

// Either device may be null and is then skipped, so its lists receive nothing from here.
void RegisterInputCallbacks(HandrixDevice* keyboard, HandrixDevice* mouse) {
  if (keyboard) {
    keyboard->SetEventCallback(0, OnKeyEvent0);
    keyboard->SetEventCallback(2, OnKeyEvent2);
    keyboard->SetEventCallback(3, OnKeyEvent3);
    keyboard->SetEventCallback(1, OnKeyEvent1);
  }
  if (mouse) {
    mouse->SetEventCallback(0, OnMouseEvent0);
    mouse->SetEventCallback(2, OnMouseEvent2);
    mouse->SetEventCallback(1, OnMouseEvent1);
    mouse->SetEventCallback(3, OnMouseEvent3);
    mouse->SetEventCallback(4, OnMouseEvent4);
  }
}

bool FindKeyCode(int code, const unsigned char* list, int max) {
  if (!list) return false;
  // The first zero byte ends the search, so code 0 is never found. The limit max matters when a
  // list is completely full and has no terminator.
  for (int i = 0; i < max && list[i]; ++i)
    if (list[i] == code) return true;
  return false;
}

InputState::~InputState() {}

int InputState::IsPressed(int code) {
  // Mouse buttons are not in the key lists: their two codes are answered from bit 7 of the
  // button's byte, as 1 or 0. The other codes are looked up in the scan-code list.
  if (code == KEY_LMB) return (MouseEvents2[0] & 0x80) != 0;
  if (code == KEY_RMB) return (MouseEvents2[1] & 0x80) != 0;
  return FindKeyCode(code, KeyEvents2, 255);
}

// Same split as IsPressed, but on the lists for held input, so it stays true for as long as the
// devices keep reporting the key or button.
int InputState::IsDown(int code) {
  if (code == KEY_LMB) return (MouseEvents3[0] & 0x80) != 0;
  if (code == KEY_RMB) return (MouseEvents3[1] & 0x80) != 0;
  return FindKeyCode(code, KeyEvents3, 255);
}

String260 InputState::KeyName(int code) {
  // Entries after 88 are not written out and are therefore null, which sends those codes on to the
  // second table. An empty string is different: such a code ends the lookup with an empty name.
  static const char* const names[256] = {
      // 0..15
      "", "Escape", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "=", "", "Tab",
      // 16..31
      "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "[", "]", "Enter", "LCtrl", "A", "S",
      // 32..47
      "D", "F", "G", "H", "J", "K", "L", ";", "'", "~", "LShift", "\\", "Z", "X", "C", "V",
      // 48..63
      "B", "N", "M", ",", ".", "/", "RShift", "*", "LAlt", "Space", "Caps Lock", "F1", "F2", "F3", "F4", "F5",
      // 64..79
      "F6", "F7", "F8", "F9", "F10", "", "", "Num7", "Num8", "Num9", "-", "Num4", "Num5", "Num6", "+", "Num1",
      // 80..87
      "Num2", "Num3", "Num0", ".", "", "", "", "F11",
      // 88
      "F12",
  };
  static const struct { int code; const char* name; } high[] = {
      {156, "Enter"}, {157, "RCtrl"}, {181, "/"},     {184, "RAlt"},   {199, "Home"},   {200, "Up"},
      {201, "PgUp"},  {203, "Left"},  {205, "Right"}, {207, "End"},    {208, "Down"},   {209, "PgDown"},
      {210, "Insert"}, {211, "Delete"}, {240, "LMB"}, {241, "RMB"},    {255, "?"},
  };
  // Code 57 is found here as "Space"; 200 has a null entry and is found below as "Up". The range
  // test comes first, so a negative code or one above 255 never indexes the table.
  if (code >= 0 && code < 256 && names[code]) return String260(names[code]);
  for (const auto& h : high)
    if (h.code == code) return String260(h.name);
  return String260();
}

// The copy sizes are those of the record's own arrays. The record is a snapshot: callbacks that
// run later do not change it. KeyState and MouseButtons are not part of it.
void CaptureFrameInput(FrameInput& out) {
  std::memcpy(out.KeyEvents0, KeyEvents0, sizeof(out.KeyEvents0));
  std::memcpy(out.KeyEvents1, KeyEvents1, sizeof(out.KeyEvents1));
  std::memcpy(out.KeyEvents2, KeyEvents2, sizeof(out.KeyEvents2));
  std::memcpy(out.KeyEvents3, KeyEvents3, sizeof(out.KeyEvents3));
  std::memcpy(out.MouseEvents0, MouseEvents0, sizeof(out.MouseEvents0));
  std::memcpy(out.MouseEvents1, MouseEvents1, sizeof(out.MouseEvents1));
  std::memcpy(out.MouseEvents2, MouseEvents2, sizeof(out.MouseEvents2));
  std::memcpy(out.MouseEvents3, MouseEvents3, sizeof(out.MouseEvents3));
  std::memcpy(out.MouseEvents4, MouseEvents4, sizeof(out.MouseEvents4));
  std::memcpy(out.MouseState, MouseState, sizeof(out.MouseState));
  out.CursorX = CursorX;
  out.CursorY = CursorY;
  out.WheelPos = WheelPos;
}
