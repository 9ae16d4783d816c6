// Key and mouse events pushed into SDL reach the game's event lists through the input
// devices, with the game's timing of repeats and double clicks.
#include "app/Globals.h"
#include "app/InputState.h"
#include "platform/handrix/Handrix.h"
#include "platform/win32/win32.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <cstring>

namespace {

// The tests' own clock, moved by hand so that a repeat or double-click limit is crossed by a
// chosen amount. It is not reset between tests, so a test may rely on differences but not on the
// starting value.
DWORD g_clock = 100000;
DWORD FakeNow() { return g_clock; }

// Each test gets fresh devices, but the key and mouse lists they fill are globals that outlive the
// fixture, so SetUp clears those as well.
class HandrixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Events still queued from an earlier test would otherwise count as input of this one.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Handrix_SetTimeSource(FakeNow);
    ASSERT_EQ(CreateHandrix(nullptr, &input_), S_OK);
    ASSERT_EQ(input_->CreateKeyboard(&keyboard_), S_OK);
    ASSERT_EQ(input_->CreateMouse(&mouse_), S_OK);
    EXPECT_EQ(keyboard_->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), S_OK);
    EXPECT_LT(keyboard_->SetCooperativeLevel(nullptr, DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), 0);
    ClearInputState();
    RegisterInputCallbacks(keyboard_, mouse_);
    keyboard_->Acquire();
    mouse_->Acquire();
  }
  // The devices go before the object that created them, and SDL's event subsystem goes last
  // because the devices are fed from it.
  void TearDown() override {
    mouse_->Release();
    keyboard_->Release();
    input_->Release();
    Handrix_SetTimeSource(nullptr);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  // One frame of input as the frame loop runs it.
  void Frame() {
    // Emptying the lists first makes an entry stand for this frame alone: a release seen in one
    // frame is gone in the next, while a held key has to be reported again.
    ClearInputLists();
    keyboard_->ProcessInput(KeyState, nullptr);
    mouse_->ProcessInput(MouseState, MouseButtons);
  }
  // SDL copies a pushed event into its queue, so a local that dies on return is enough here and in
  // the helpers below.
  static void Key(SDL_Scancode sc, bool down, Uint16 mod = 0) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  static void Button(Uint8 button, bool down) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
  static void Motion(int dx, int dy) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    SDL_PushEvent(&e);
  }
  // Counts wheel notches, positive away from the user. The devices report 120 for each, so 2
  // arrives as 240.
  static void Wheel(int y) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
  }

  Handrix* input_ = nullptr;
  HandrixDevice* keyboard_ = nullptr;
  HandrixDevice* mouse_ = nullptr;
};

}  // namespace

// Extended keys have the code of their plain counterpart plus 128: Return is 28 and keypad Enter
// 28 + 128 = 156, keypad divide is 53 + 128 = 181.
TEST(HandrixCodes, ScancodesBecomeDirectInputCodes) {
  const struct { SDL_Scancode sc; int dik; } cases[] = {
      {SDL_SCANCODE_ESCAPE, 1},    {SDL_SCANCODE_1, 2},      {SDL_SCANCODE_0, 11},     {SDL_SCANCODE_RETURN, 28},
      {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_A, 0x1E},  {SDL_SCANCODE_D, 0x20},   {SDL_SCANCODE_W, 0x11},
      {SDL_SCANCODE_S, 0x1F},      {SDL_SCANCODE_M, 0x32},   {SDL_SCANCODE_SPACE, 57}, {SDL_SCANCODE_LCTRL, 29},
      {SDL_SCANCODE_F1, 59},       {SDL_SCANCODE_F12, 88},   {SDL_SCANCODE_LEFT, 203}, {SDL_SCANCODE_DELETE, 211},
      {SDL_SCANCODE_RALT, 184},    {SDL_SCANCODE_KP_DIVIDE, 181}, {SDL_SCANCODE_GRAVE, 41},
  };
  for (const auto& c : cases) EXPECT_EQ(Handrix_ScancodeToDik(c.sc), c.dik) << SDL_GetScancodeName(c.sc);
}

TEST_F(HandrixTest, KeyGoesDownIsHeldRepeatsAndIsReleased) {
  Key(SDL_SCANCODE_A, true);
  Frame();
  // Made once and asked again after later frames, so it must read the shared input state and not a
  // copy taken here.
  InputState in;
  EXPECT_TRUE(in.IsPressed(0x1E));
  EXPECT_TRUE(in.IsDown(0x1E));
  EXPECT_FALSE(FindKeyCode(0x1E, KeyEvents1, 255));  // the first press is no repeat
  EXPECT_EQ(KeyState[0x1E], 0x80);

  // The 100 has to stay below HANDRIX_KEY_REPEAT_DELAY, or the key would already be in the repeat
  // list.
  g_clock += 100;
  Frame();  // still held: held, not pressed again
  EXPECT_FALSE(in.IsPressed(0x1E));
  EXPECT_TRUE(in.IsDown(0x1E));
  EXPECT_FALSE(FindKeyCode(0x1E, KeyEvents1, 255));

  g_clock += HANDRIX_KEY_REPEAT_DELAY;
  Frame();
  EXPECT_TRUE(FindKeyCode(0x1E, KeyEvents1, 255));
  // One tick after a repeat is too soon for the next. The step after it brings the distance to the
  // interval plus one.
  g_clock += 1;
  Frame();
  EXPECT_FALSE(FindKeyCode(0x1E, KeyEvents1, 255));
  g_clock += HANDRIX_KEY_REPEAT_INTERVAL;
  Frame();
  EXPECT_TRUE(FindKeyCode(0x1E, KeyEvents1, 255));

  Key(SDL_SCANCODE_A, false);
  Frame();
  EXPECT_TRUE(FindKeyCode(0x1E, KeyEvents0, 255));
  EXPECT_FALSE(in.IsDown(0x1E));
  // No new event comes in, so the release must have been reported for one frame and no longer.
  Frame();
  EXPECT_FALSE(FindKeyCode(0x1E, KeyEvents0, 255));
}

TEST_F(HandrixTest, HeldShiftIsInTheRepeatListEveryFrameAndQuickTapsAreNotLost) {
  Key(SDL_SCANCODE_LSHIFT, true);
  Frame();
  EXPECT_TRUE(FindKeyCode(42, KeyEvents1, 255));
  // 16 is far below the repeat delay, so Shift (code 42) is listed because it is held and not
  // because a repeat fell due.
  g_clock += 16;
  Frame();
  EXPECT_TRUE(FindKeyCode(42, KeyEvents1, 255));

  // Down and up inside one frame: both reported, and the key is not left held.
  Key(SDL_SCANCODE_RETURN, true);
  Key(SDL_SCANCODE_RETURN, false);
  Frame();
  // KeyEvents2 holds presses, KeyEvents0 releases and KeyEvents3 held keys. Looking just at the
  // key's final state would miss this tap altogether.
  EXPECT_TRUE(FindKeyCode(28, KeyEvents2, 255));
  EXPECT_TRUE(FindKeyCode(28, KeyEvents0, 255));
  EXPECT_FALSE(FindKeyCode(28, KeyEvents3, 255));
}

TEST_F(HandrixTest, EventsPumpedByTheMessageLoopStillReachTheDevices) {
  Key(SDL_SCANCODE_ESCAPE, true);
  Motion(7, -3);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {}  // the message loop takes the SDL events first
  Frame();
  EXPECT_TRUE(FindKeyCode(1, KeyEvents2, 255));
  EXPECT_EQ(MouseState[0], 7);
  EXPECT_EQ(MouseState[1], -3);
}

TEST_F(HandrixTest, MouseMovementWheelButtonsAndDoubleClick) {
  // Movements within a frame add up: 5 - 1 = 4 across and 2 + 10 = 12 down.
  Motion(5, 2);
  Motion(-1, 10);
  Wheel(2);
  Button(SDL_BUTTON_LEFT, true);
  Frame();
  EXPECT_EQ(MouseState[0], 4);
  EXPECT_EQ(MouseState[1], 12);
  EXPECT_EQ(MouseState[2], 240);
  // The index is the button, 0 for left and 1 for right. The lists mean released (0), repeated
  // (1), pressed (2), held (3) and double-clicked (4), with 0x80 as the set mark.
  EXPECT_EQ(MouseEvents2[0], 0x80);
  EXPECT_EQ(MouseEvents3[0], 0x80);
  EXPECT_EQ(MouseEvents4[0], 0);
  EXPECT_EQ(MouseButtons[0], 0x80);

  g_clock += 20;
  Frame();  // no movement this frame
  EXPECT_EQ(MouseState[0], 0);
  EXPECT_EQ(MouseEvents2[0], 0);
  EXPECT_EQ(MouseEvents3[0], 0x80);

  g_clock += 50;
  Button(SDL_BUTTON_LEFT, false);
  Frame();
  EXPECT_EQ(MouseEvents0[0], 0x80);  // the click
  EXPECT_EQ(MouseEvents3[0], 0);

  g_clock += 100;
  // This left press comes 20 + 50 + 100 = 170 after the first one. The right button goes down in
  // the same frame but has no earlier press, so the history must be kept per button.
  Button(SDL_BUTTON_LEFT, true);
  Button(SDL_BUTTON_RIGHT, true);
  Frame();
  EXPECT_EQ(MouseEvents4[0], 0x80);  // second press within the double-click time
  EXPECT_EQ(MouseEvents2[0], 0x80);
  EXPECT_EQ(MouseEvents4[1], 0);
  EXPECT_EQ(MouseEvents2[1], 0x80);

  g_clock += HANDRIX_BUTTON_REPEAT_DELAY;
  Frame();
  EXPECT_EQ(MouseEvents1[0], 0x80);  // repeated while held
  Button(SDL_BUTTON_LEFT, false);
  Button(SDL_BUTTON_RIGHT, false);
  Frame();
  // Measured from the release just handled, the gap is one tick over the limit, and from the last
  // press it is longer still.
  g_clock += HANDRIX_DOUBLE_CLICK_TIME + 1;
  Button(SDL_BUTTON_LEFT, true);
  Frame();
  EXPECT_EQ(MouseEvents4[0], 0);  // too late for a double click
}

TEST_F(HandrixTest, UnacquiredDevicesReportNothing) {
  mouse_->Unacquire();
  keyboard_->Unacquire();
  // A leftover value is planted so that the zero below proves the frame overwrote it and did not
  // merely leave it alone.
  MouseState[0] = 55;
  Key(SDL_SCANCODE_A, true);
  Motion(9, 9);
  Frame();
  EXPECT_FALSE(FindKeyCode(0x1E, KeyEvents2, 255));
  EXPECT_EQ(MouseState[0], 0);
}
