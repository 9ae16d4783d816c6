// The edit box: key tables of the three layouts, the frame's walk through the pressed and
// repeat lists, masks, password display, the width and capacity limits, focus and caret.
#include <string>

#include "GuiFixture.h"
#include "gui/EditBox.h"
#include "gui/KeyboardLayout.h"

using guitest::KeyFrame;
using guitest::MouseFrame;
using guitest::Rect;
using guitest::SendKeys;
using guitest::SendMouse;

namespace {

TEST(EditBoxKeys, TablesOfTheThreeLayouts) {
  struct Case {
    unsigned short layout;
    int scan;
    bool shift;
    int code;
  } cases[] = {
      {1033, 16, false, 'q'}, {1033, 16, true, 'Q'},  {1033, 8, true, '7'},   {1033, 3, true, '@'},
      {1033, 2, false, '1'},  {1033, 11, true, ')'},  {1033, 40, true, '"'},  {1033, 53, true, '?'},
      {1033, 57, true, ' '},  {1033, 26, true, '{'},  {1033, 44, false, 'z'}, {1033, 12, false, 0},
      {1031, 21, false, 'z'}, {1031, 44, false, 'y'}, {1031, 44, true, 'Y'},  {1031, 26, false, 252},
      {1031, 26, true, 220},  {1031, 39, false, 246}, {1031, 40, true, 196},  {2055, 21, false, 'z'},
      {3079, 39, true, 214},  {5127, 44, false, 'y'}, {1040, 21, false, 'y'}, {1049, 16, false, 233},
      {1049, 16, true, 201},  {1049, 52, false, 254}, {1049, 53, false, '/'}, {1049, 51, true, 193},
      {1049, 44, false, 255}, {1049, 40, true, 221},  {1049, 2, true, '!'},   {1049, 57, false, ' '},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EditBox::KeyCode(c.layout, c.scan, c.shift), c.code)
        << "layout " << c.layout << " scan " << c.scan << " shift " << c.shift;
  struct Special {
    int scan, code;
  } specials[] = {{1, 27}, {14, 8}, {199, 336}, {207, 335}, {203, 337}, {205, 339}, {211, 346},
                  {12, 0}, {13, 0}, {71, 0},    {59, 0},    {200, 0}};
  for (unsigned short layout : {1033, 1031, 1049})
    for (const Special& s : specials) EXPECT_EQ(EditBox::KeyCode(layout, s.scan, false), s.code) << s.scan;
}

struct Box {
  EditBox box;
  int leaves = 0;
};
Box* gBox = nullptr;
void OnLeave(Control*) { ++gBox->leaves; }

EditBoxProperty Props(IDirect3DDevice8* device, float width = 400) {
  EditBoxProperty p;
  p.device = device;
  p.rect = Rect(100, 100, 100 + width, 130);
  p.textRect = Rect(0, 0, width, 30);
  p.size = 18;
  p.onLeave = OnLeave;
  return p;
}

class EditBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!guitest::Env::Get().device) GTEST_SKIP() << "no OpenGL display available";
    SetKeyboardLanguageOverride(1033);
    gBox = &b;
  }
  void TearDown() override { SetKeyboardLanguageOverride(0); }
  void Make(EditBoxProperty p) {
    ASSERT_TRUE(b.box.Create(p));
    b.box.focused = 1;
  }
  void Type(KeyFrame k) { SendKeys(b.box, k); }
  std::string Text() { return b.box.text.GetText(); }
  IDirect3DDevice8* device() { return guitest::Env::Get().device; }
  Box b;
};

TEST_F(EditBoxTest, OneFrameWalksPressedThenRepeatedKeysWithShiftFromTheRepeatList) {
  Make(Props(device()));
  Type(KeyFrame().Press({35, 18, 58}).Repeat({42, 38, 38}));  // h e CapsLock | Shift l l
  EXPECT_EQ(Text(), "HELL");                                    // Shift applies to the whole frame
  Type(KeyFrame().Press({24}));
  EXPECT_EQ(Text(), "HELLo");
  Type(KeyFrame().Press({14, 203, 203, 211, 30}));  // Backspace, Left, Left, Delete, a
  EXPECT_EQ(Text(), "HEaL");
  EXPECT_EQ(b.box.Caret(), 3);
  Type(KeyFrame().Press({199, 31, 207, 32}));  // Home s End d
  EXPECT_EQ(Text(), "sHEaLd");
  Type(KeyFrame().Press({30, 12, 30}));  // the minus key has no character: the frame ends there
  EXPECT_EQ(Text(), "sHEaLda");
}

TEST_F(EditBoxTest, LayoutFollowsTheKeyboard) {
  Make(Props(device()));
  SetKeyboardLanguageOverride(1031);
  Type(KeyFrame().Press({21, 44, 26}));
  SetKeyboardLanguageOverride(1049);
  Type(KeyFrame().Press({16}).Repeat({54}));
  EXPECT_EQ(Text(), "zy\xFC\xC9");
  EXPECT_EQ(b.box.Layout(), 1049);
}

TEST_F(EditBoxTest, MasksLimitLengthAndKind) {
  struct Case {
    const char* mask;
    const char* initial;
    std::initializer_list<int> keys;  // one frame
    const char* text;
    const char* keptMask;
  } cases[] = {
      {"99", "", {2, 30, 3}, "1", "99"},        // the refused A ends the frame
      {"AAA", "", {30, 2, 48}, "a", "AAA"},     // digits refused
      {"XX", "", {30, 2, 48}, "a1", "XX"},      // full at two
      {"####", "", {2, 3, 4, 5, 6}, "1234", "####"},
      {"9A9", "", {2, 30, 3}, "1a2", ""},       // mixed letters: no mask at all
      {"####", "12a", {}, "", "####"},          // an initial text breaking the mask is dropped
      {"XX", "abc", {}, "ab", "XX"},            // and one longer than the mask is cut
      {"Z", "", {2, 30}, "1a", ""},
  };
  for (const Case& c : cases) {
    EditBoxProperty p = Props(device());
    p.mask = c.mask;
    p.initialText = c.initial;
    Make(p);
    Type(KeyFrame().Press(c.keys));
    EXPECT_EQ(Text(), c.text) << "mask " << c.mask;
    EXPECT_STREQ(b.box.Mask(), c.keptMask) << "mask " << c.mask;
  }
}

TEST_F(EditBoxTest, PasswordModeHidesAllButTheDefaultText) {
  EditBoxProperty p = Props(device());
  p.passwordMode = 1;
  p.defaultText = "Pass";
  Make(p);
  b.box.text = "abc";
  EXPECT_STREQ(b.box.DisplayText(), "***");
  b.box.text = "Pass";
  EXPECT_STREQ(b.box.DisplayText(), "Pass");
  p.passwordMode = 0;
  Make(p);
  b.box.text = "abc";
  EXPECT_STREQ(b.box.DisplayText(), "abc");
}

TEST_F(EditBoxTest, TextStopsShortOfTheRightEdgeAndAtItsCapacity) {
  Make(Props(device(), 60));
  for (int i = 0; i < 20; ++i) Type(KeyFrame().Press({50}));  // m m m ...
  int n = static_cast<int>(b.box.text.Length());
  EXPECT_GT(n, 1);
  EXPECT_LT(n, 20);
  EXPECT_EQ(b.box.Caret(), n);
  EXPECT_LT(b.box.CaretLine()[0].x, 160.0f);

  // A rectangle far wider than 259 narrow characters: the text still ends at 259.
  Make(Props(device(), 100000));
  for (int frame = 0; frame < 40; ++frame) Type(KeyFrame().Press({52, 52, 52, 52, 52, 52, 52, 52}));
  EXPECT_EQ(b.box.text.Length(), EditBox::kMaxLength);
  Type(KeyFrame().Press({14}));
  EXPECT_EQ(b.box.text.Length(), EditBox::kMaxLength - 1);
}

TEST_F(EditBoxTest, CaretNeverPointsPastATextTheOwnerShortened) {
  Make(Props(device()));
  b.box.text = "abcdef";
  Type(KeyFrame().Press({207}));  // End
  EXPECT_EQ(b.box.Caret(), 6);
  b.box.text = "ab";  // owners write the text directly
  Type(KeyFrame().Press({14}));
  EXPECT_EQ(Text(), "a");
  EXPECT_EQ(b.box.Caret(), 1);
  b.box.text = "\x01\xB8\x90";  // bytes no key gives still measure
  Type(KeyFrame().Press({207, 30}));
  EXPECT_EQ(Text(), "\x01\xB8\x90" "a");
}

TEST_F(EditBoxTest, FocusIsLeftByEnterEscAndAPressElsewhere) {
  Make(Props(device()));
  Type(KeyFrame().Press({30, 28, 31}));  // a Enter s: Enter ends the frame
  EXPECT_EQ(Text(), "a");
  EXPECT_EQ(b.box.focused, 0);
  EXPECT_EQ(b.leaves, 1);
  Type(KeyFrame().Press({30}));  // unfocused: keys are ignored
  EXPECT_EQ(Text(), "a");

  SendMouse(b.box, MouseFrame::At(150, 115).Press());
  EXPECT_EQ(b.box.focused, 1);
  Type(KeyFrame().Press({1}));  // Esc
  EXPECT_EQ(b.box.focused, 0);
  EXPECT_EQ(b.leaves, 1);

  b.box.focused = 1;
  SendMouse(b.box, MouseFrame::At(700, 700));  // the pointer resting elsewhere keeps the focus
  EXPECT_EQ(b.box.focused, 1);
  SendMouse(b.box, MouseFrame::At(700, 700).Press());
  EXPECT_EQ(b.box.focused, 0);
  EXPECT_EQ(b.leaves, 2);
  SendMouse(b.box, MouseFrame::At(700, 700).Press());  // not focused: no second leave
  EXPECT_EQ(b.leaves, 2);
  SendMouse(b.box, MouseFrame::At(150, 115).Press().Double());
  EXPECT_EQ(b.box.focused, 1);
  b.box.Move(10, 0);
  EXPECT_EQ(b.box.focused, 0);
  EXPECT_EQ(b.leaves, 2);
}

TEST_F(EditBoxTest, CaretBlinks) {
  EditBoxProperty p = Props(device());
  p.caretColor = 0xFFFF0000;
  Make(p);
  b.box.FitText();
  auto after = [&](double seconds) {
    Timer& t = b.box.CaretTimer();
    t.LastMark -= static_cast<int64_t>(seconds / t.SecondsPerTick);
    b.box.Draw(1);
    return b.box.LastCaretColor();
  };
  b.box.Draw(1);  // the first draw builds the glyphs; keep that time out of the phases
  b.box.CaretTimer().Restart();
  EXPECT_EQ(after(0.3), 0xFFFF0000u);
  EXPECT_EQ(after(0.3), 0xFF010101u);  // 0.6 s
  EXPECT_EQ(after(0.2), 0xFF010101u);  // 0.8 s: the phase starts again
  EXPECT_EQ(after(0.1), 0xFFFF0000u);
  b.box.focused = 0;
  b.box.Draw(1);
  EXPECT_EQ(b.box.LastCaretColor(), 0u);
}

}  // namespace
