/*
 * Checks how device input becomes key codes and a cursor position. The event callbacks fill global
 * lists of codes ended by a zero, InputState answers its queries from them, and MoveCursorByMouse
 * adds the global mouse movement to the global cursor. These globals outlive a test, so the
 * starting values that matter are set first.
 */
#include "app/Globals.h"
#include "app/InputState.h"

#include <gtest/gtest.h>
#include <cstring>

TEST(InputState, KeyNames) {
  InputState input;
  const struct { int code; const char* name; } cases[] = {
      {1, "Escape"}, {2, "1"},     {11, "0"},       {14, ""},      {15, "Tab"},   {16, "Q"},    {28, "Enter"},
      {29, "LCtrl"}, {41, "~"},    {43, "\\"},      {50, "M"},     {57, "Space"}, {58, "Caps Lock"},
      {59, "F1"},    {68, "F10"},  {69, ""},        {74, "-"},     {78, "+"},     {83, "."},    {84, ""},
      {87, "F11"},   {88, "F12"},  {156, "Enter"},  {157, "RCtrl"}, {181, "/"},   {184, "RAlt"}, {199, "Home"},
      {200, "Up"},   {202, ""},    {209, "PgDown"}, {211, "Delete"}, {212, ""},   {240, "LMB"}, {241, "RMB"},
      {255, "?"},    {0, ""},      {-5, ""},        {300, ""},
  };
  // Two keys may share a name (28 and 156 are both Enter). Codes without a name and codes outside
  // the byte range, such as -5 and 300, give an empty text.
  for (const auto& c : cases) EXPECT_STREQ(input.KeyName(c.code).GetText(), c.name) << c.code;
}

TEST(InputState, QueriesReadTheirListsUpToTheFirstZero) {
  std::memset(KeyEvents2, 0, sizeof KeyEvents2);
  std::memset(KeyEvents3, 0, sizeof KeyEvents3);
  std::memset(MouseEvents2, 0, sizeof MouseEvents2);
  std::memset(MouseEvents3, 0, sizeof MouseEvents3);
  unsigned char list[8] = {30, 57, 0, 28, 0};
  EXPECT_TRUE(FindKeyCode(57, list, 255));
  EXPECT_FALSE(FindKeyCode(28, list, 255));  // after the terminator
  EXPECT_FALSE(FindKeyCode(57, list, 1));    // beyond max

  unsigned char down[3] = {28, 0};
  OnKeyEvent2(down, 1);
  unsigned char held[3] = {17, 28, 0};
  OnKeyEvent3(held, 2);
  // The mouse callbacks take button bytes, not codes: 0x80 in byte 0 becomes code 240, in byte 1
  // code 241.
  unsigned char left[8] = {0x80, 0};
  OnMouseEvent2(left, 8);
  unsigned char right[8] = {0, 0x80};
  OnMouseEvent3(right, 8);
  InputState input;
  EXPECT_TRUE(input.IsPressed(28));
  // 17 stands only in the list filled by OnKeyEvent3, which IsDown reads and IsPressed does not.
  EXPECT_FALSE(input.IsPressed(17));
  EXPECT_TRUE(input.IsDown(17));
  EXPECT_TRUE(input.IsPressed(240));
  EXPECT_FALSE(input.IsPressed(241));
  EXPECT_TRUE(input.IsDown(241));
  EXPECT_FALSE(input.IsDown(240));

  // A callback never writes past its list, and a shorter event list leaves no stale codes.
  unsigned char many[400];
  std::memset(many, 5, sizeof many);
  OnKeyEvent0(many, 400);
  EXPECT_EQ(KeyEvents0[255], 5);
  OnKeyEvent0(down, 1);
  EXPECT_EQ(KeyEvents0[1], 0);
  ClearInputLists();
  EXPECT_FALSE(input.IsPressed(28));
  EXPECT_FALSE(input.IsDown(241));
}

TEST(InputState, CursorStaysOnScreenHoweverFarTheMouseMoves) {
  ScreenWidth = 1024;
  ScreenHeight = 768;
  CursorX = 500;
  CursorY = 300;
  WheelPos = 0;
  const struct { int dx, dy, x, y; } moves[] = {
      {10, -20, 510, 280}, {100000, 0, 992, 280}, {0, 2147483647, 992, 736}, {-2147483647 - 1, -5000, 0, 0}, {31, 32, 31, 32},
  };
  // The rows build on each other, as the cursor stays where the last one left it. The limits lie
  // 32 short of the screen: 1024 - 32 = 992 and 768 - 32 = 736. In the third row 280 + 2147483647
  // does not fit an int, so a plain sum would overflow before it could be clamped.
  for (const auto& m : moves) {
    MouseState[0] = m.dx;
    MouseState[1] = m.dy;
    MouseState[2] = 120;
    MoveCursorByMouse();
    EXPECT_EQ(CursorX, m.x);
    EXPECT_EQ(CursorY, m.y);
  }
  // Five moves of 120 each add up to 600.
  EXPECT_EQ(WheelPos, 600);
}
