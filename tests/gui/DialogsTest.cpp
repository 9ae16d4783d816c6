// The modal dialogs: the yes/no question's keyboard and mouse focus, the NewChamp flavour,
// the message box and the input box, their sounds, and a dialog taking all input while open.
#include <string>

#include "GuiFixture.h"
#include "gui/DialogSound.h"
#include "gui/InputBox.h"
#include "gui/MsgBox.h"
#include "gui/YesNo.h"
#include "sound/tonbrel/ITonbrelSound.h"

using guitest::KeyFrame;
using guitest::MouseFrame;
using guitest::Rect;
using guitest::SendKeys;
using guitest::SendMouse;

namespace {

// Replaces the real sound object behind SoundMove, so a test can count the sounds a dialog plays
// and see the last volume it was given.
struct CountingSound : ITonbrelSound {
  HRESULT QueryInterface(REFIID, void** out) override {
    *out = this;
    return S_OK;
  }
  // The counts are fixed because the object is a member of the fixture: its lifetime follows the
  // test, and no Release may delete it.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT Init(HWND) override { return S_OK; }
  HRESULT Load(const char*) override { return S_OK; }
  HRESULT SetMute(BOOL) override { return S_OK; }
  HRESULT Play() override {
    ++plays;
    return S_OK;
  }
  HRESULT SetVolume(long v) override {
    volume = v;
    return S_OK;
  }
  HRESULT IsPlaying() override { return S_FALSE; }
  HRESULT Stop() override { return S_OK; }
  int plays = 0;
  long volume = 0;
};

class DialogTest : public ::testing::Test {
 protected:
  // The skip returns at once, so without a device the sound globals stay untouched and the test
  // body does not run.
  void SetUp() override {
    if (!guitest::Env::Get().device) GTEST_SKIP() << "no OpenGL display available";
    SoundMove = &sound;
    GameSoundOn = 1;
    // An unusual value, so that finding it in sound.volume shows the dialog passed the global
    // setting on; the field starts at 0.
    GameSoundVolume = -1234;
  }
  // SoundMove points into this fixture, which dies with the test; left set, it would dangle for
  // whatever runs next.
  void TearDown() override { SoundMove = nullptr; }
  CountingSound sound;
};

// Centres of the yes/no buttons (design space = screen at 1024 x 768).
const int kYesX = 412, kNoX = 610, kButtonY = 437;

// The dialog opens with No chosen. Each focus move plays one sound and so does the closing answer:
// Right, Right, Enter goes No, Yes, No and then closes, giving answer 2 and three sounds. Esc
// answers No even while Yes has the focus.
TEST_F(DialogTest, YesNoKeysMoveTheFocusAndAnswer) {
  YesNo q;
  ASSERT_TRUE(q.Create());
  struct Case {
    const char* what;
    std::vector<KeyFrame> frames;
    int answer;
    int sounds;
  } cases[] = {
      {"Enter at once answers No", {KeyFrame().Press({28})}, 2, 1},
      {"Tab, Enter answers Yes", {KeyFrame().Press({15}), KeyFrame().Press({28})}, 1, 2},
      {"Tab, Esc answers No", {KeyFrame().Press({15}), KeyFrame().Press({1})}, 2, 2},
      {"Right, Right, Enter", {KeyFrame().Press({205}), KeyFrame().Press({205}), KeyFrame().Press({156})}, 2, 3},
      {"Left, Space", {KeyFrame().Press({203}), KeyFrame().Press({57})}, 1, 2},
      {"Space answers No", {KeyFrame().Press({57})}, 2, 1},
  };
  for (const Case& c : cases) {
    // The same dialog serves all cases, so Show has to put the answer back to 2 after a case that
    // ended with 1.
    q.Show("Quit?");
    // Raised by hand, so the check for 0 after the last key proves that closing the dialog cleared
    // it.
    YesNoOpen = 1;
    sound.plays = 0;
    EXPECT_EQ(YesNoAnswer, 2) << c.what;
    for (const KeyFrame& k : c.frames) {
      // Checked before each frame: only the last one may close the dialog.
      EXPECT_EQ(q.open, 1) << c.what;
      SendKeys(q, k);
    }
    EXPECT_EQ(q.open, 0) << c.what;
    EXPECT_EQ(YesNoOpen, 0) << c.what;
    EXPECT_EQ(YesNoAnswer, c.answer) << c.what;
    EXPECT_EQ(sound.plays, c.sounds) << c.what;
  }
  EXPECT_EQ(sound.volume, -1234);
}

TEST_F(DialogTest, KeysAreReadOnlyUpToTheListLength) {
  // Dialogs read a key list up to FrameInput::KeyListLength: a key behind that is not a key.
  KeyFrame late;
  for (int i = 0; i < FrameInput::KeyListLength; ++i) late.pressed[i] = 2;  // "1", no meaning here
  late.pressed[FrameInput::KeyListLength] = 28;
  YesNo q;
  ASSERT_TRUE(q.Create());
  q.Show("Quit?");
  SendKeys(q, late);
  EXPECT_EQ(q.open, 1);
  MsgBox box;
  ASSERT_TRUE(box.Create());
  box.Show("Hello", 0);
  SendKeys(box, late);
  EXPECT_EQ(box.open, 1);
  // The same Enter one slot earlier, in the last place that is read, now closes the box. This
  // shows the limit is exact and that the box was not simply deaf to the key.
  late.pressed[FrameInput::KeyListLength - 1] = 28;
  SendKeys(box, late);
  EXPECT_EQ(box.open, 0);
}

TEST_F(DialogTest, YesNoMouseFocusesByMovementAndAnswersByClick) {
  YesNo q;
  ASSERT_TRUE(q.Create());
  q.Show("Delete profile?");
  // No is chosen at first, so reaching Yes changes the answer and plays the first sound before
  // anything is clicked.
  SendMouse(q, MouseFrame::At(kYesX, kButtonY));
  EXPECT_EQ(YesNoAnswer, 1);
  EXPECT_EQ(q.yes->selected, 1);
  EXPECT_EQ(q.no->selected, 0);
  EXPECT_EQ(sound.plays, 1);
  SendMouse(q, MouseFrame::At(kYesX, kButtonY));  // resting: no sound, no hover colour
  EXPECT_EQ(sound.plays, 1);
  EXPECT_EQ(q.yes->enabled, 0);
  SendMouse(q, MouseFrame::At(kYesX + 1, kButtonY));  // moving on the chosen one: no new sound
  EXPECT_EQ(sound.plays, 1);
  SendMouse(q, MouseFrame::At(kNoX, kButtonY));
  EXPECT_EQ(YesNoAnswer, 2);
  EXPECT_EQ(sound.plays, 2);
  SendMouse(q, MouseFrame::At(kYesX, kButtonY));
  SendMouse(q, MouseFrame::At(kYesX, kButtonY).Click());
  EXPECT_EQ(q.open, 0);
  EXPECT_EQ(YesNoAnswer, 1);
  EXPECT_EQ(SendMouse(q, MouseFrame::At(kYesX, kButtonY).Click()), 1);  // closed: ignores the mouse
}

YesNo* gAsked = nullptr;
// Neither 0 nor 1, so a callback that never came cannot pass for an answer.
int gConfirm = -1;
void OnNewChampAnswer(YesNo* dialog, int answer) {
  gAsked = dialog;
  gConfirm = answer;
}

// The owner is told 1 for Yes and 0 for No, unlike YesNoAnswer, which uses 1 and 2.
TEST_F(DialogTest, NewChampFlavourReportsToItsOwner) {
  YesNo q;
  ASSERT_TRUE(q.CreateNewChamp());
  // The callback is a static member, shared by all YesNo objects, so it is cleared again at the
  // end of the test.
  YesNo::NewChampAnswer = OnNewChampAnswer;
  struct Case {
    std::vector<KeyFrame> frames;
    int confirm;
  } cases[] = {
      {{KeyFrame().Press({28})}, 0},
      {{KeyFrame().Press({15}), KeyFrame().Press({28})}, 1},
      {{KeyFrame().Press({15}), KeyFrame().Press({1})}, 0},
  };
  for (const Case& c : cases) {
    q.Show("New championship?");
    gAsked = nullptr;
    gConfirm = -1;
    for (KeyFrame k : c.frames) q.ProcessKeysNewChamp(ToInput(k));
    EXPECT_EQ(q.open, 0);
    EXPECT_EQ(gAsked, &q);
    EXPECT_EQ(gConfirm, c.confirm);
  }
  q.Show("Again?");
  // Clicks Yes with no earlier hover frame. The last key case left gConfirm at 0, so a 1
  // afterwards must come from this click.
  MouseFrame m = MouseFrame::At(kYesX, kButtonY).Click();
  q.ProcessMouseNewChamp(ToInput(m), nullptr);
  EXPECT_EQ(q.open, 0);
  EXPECT_EQ(gConfirm, 1);
  YesNo::NewChampAnswer = nullptr;
}

TEST_F(DialogTest, MsgBoxLayoutByKindAndClosing) {
  MsgBox box;
  ASSERT_TRUE(box.Create());
  EXPECT_EQ(box.open, 0);
  // The asterisk in the caption is turned into a line break.
  box.Show("Two*lines", 0);
  EXPECT_STREQ(box.text->caption.GetText(), "Two\nlines");
  EXPECT_EQ(box.text->alignment, 5u);
  EXPECT_FLOAT_EQ(box.text->rect.left, 356);
  // Shown again while still open: the new kind must replace the alignment and text rectangle of
  // the previous one.
  box.Show("Referee", 1);
  EXPECT_EQ(MsgBoxKind, 1);
  EXPECT_EQ(box.text->alignment, 4u);
  EXPECT_FLOAT_EQ(box.text->rect.left, 438);
  EXPECT_FLOAT_EQ(box.text->rect.right, 736);
  // Enter, keypad Enter and Space each close the box, whereas Tab and Esc do not; the yes/no
  // dialog, by contrast, takes Esc as No.
  for (int key : {28, 156, 57}) {
    box.Show("x", 2);
    SendKeys(box, KeyFrame().Press({15, 1}));  // other keys leave it open
    EXPECT_EQ(box.open, 1);
    SendKeys(box, KeyFrame().Press({key}));
    EXPECT_EQ(box.open, 0) << key;
  }
  box.Show("x", 0);
  // The key closings above may have played sounds too, so the count restarts for the single click.
  sound.plays = 0;
  SendMouse(box, MouseFrame::At(511, 444).Click());
  EXPECT_EQ(box.open, 0);
  EXPECT_EQ(sound.plays, 1);
  // Without the sound object the dialog still works, silently.
  SoundMove = nullptr;
  box.Show("x", 0);
  SendMouse(box, MouseFrame::At(511, 444).Click());
  EXPECT_EQ(box.open, 0);
}

TEST_F(DialogTest, InputBoxTakesTextAndClosesOnlyFromOk) {
  InputBox in;
  ASSERT_TRUE(in.Create());
  // Leftover text, to show that Show empties the edit box.
  in.edit->text = "old";
  in.Show("Password:");
  EXPECT_EQ(in.open, 1);
  EXPECT_STREQ(in.edit->text.GetText(), "");
  EXPECT_EQ(in.edit->focused, 1);
  SendMouse(in, MouseFrame::At(900, 50));  // the pointer elsewhere does not take the focus away
  SendKeys(in, KeyFrame().Press({25, 30, 31, 31}));
  EXPECT_STREQ(in.edit->text.GetText(), "pass");
  EXPECT_STREQ(in.edit->DisplayText(), "****");
  // The first Enter only ends the editing: focus goes, the dialog stays open.
  SendKeys(in, KeyFrame().Press({28}));  // OK not selected: the edit box takes the Enter
  EXPECT_EQ(in.open, 1);
  EXPECT_EQ(in.edit->focused, 0);
  SendMouse(in, MouseFrame::At(512, 515).Press());
  SendMouse(in, MouseFrame::At(512, 515).Click());
  EXPECT_EQ(in.open, 0);
  // Closing keeps the typed text for the caller to read; the asterisks exist only in DisplayText.
  EXPECT_STREQ(in.edit->text.GetText(), "pass");
}

// A screen hands the input to its open dialog only (the rule every screen follows).
void OnBehind(Control*, float, float) { FAIL() << "the control behind the dialog got the mouse"; }

TEST_F(DialogTest, AnOpenDialogTakesAllInput) {
  MsgBox box;
  ASSERT_TRUE(box.Create());
  ButtonProperty bp;
  bp.device = guitest::Env::Get().device;
  // The click at (511, 444) falls inside this rectangle as well, so the button would fire if it
  // were given the mouse.
  bp.rect = Rect(400, 400, 600, 500);  // under the OK button
  bp.OnClick = OnBehind;
  Button behind;
  ASSERT_TRUE(behind.Create(bp));
  box.Show("Modal", 0);
  MouseFrame m = MouseFrame::At(511, 444).Click();
  KeyFrame k = KeyFrame().Press({28});
  // The receiver is picked once per frame. Although the click closes the box, the same click is
  // not passed on to the button behind.
  auto frame = [&] {
    if (box.open) {
      SendMouse(box, m);
      SendKeys(box, k);
    } else {
      SendMouse(behind, m);
    }
  };
  // Run just once: a second frame would find the box closed and send the click to the button.
  frame();
  EXPECT_EQ(box.open, 0);
}

}  // namespace
