/*
 * Draws the career ladder and starts the next match from it. Create builds the pictures, labels
 * and buttons, and from then on the frame's input passes through ProcessMouse and ProcessKeys in
 * one order: the open points dialog first, then the intro messages, then an open message box, and
 * only then the three buttons. OnPlay asks NextOpponent who may be played and switches to the
 * match screen. The result comes back through two shared values, the profile's CompanyProgress and
 * the global CompanyMatch, which ProcessMouse turns into a won message and AfterMessage clears.
 */
#include "screens/Company.h"
#include "app/Globals.h"
#include "app/MatchEntry.h"
#include "app/MenuData.h"
#include "app/PlayerInfo.h"
#include "app/Settings.h"
#include "gui/Button.h"
#include "gui/DialogSound.h"
#include "gui/Label.h"
#include "gui/MsgBox.h"
#include "gui/Picture.h"
#include "platform/handrix/Handrix.h"
#include "screens/InterfaceManager.h"
#include "screens/MenuLook.h"
#include "screens/Profiles.h"
#include "screens/SelectGame.h"
#include "screens/SelectPoint.h"

#include <cstdio>

int CompanyIntroStep = 0;
Company* MCompany = nullptr;

// The middle triples run backwards, which makes the snake: opponents 0 to 2 go down column 0,
// opponents 3 to 5 go up column 1. Opponent 3, for example, has slot 5, the bottom of column 1.
const int Company::CompanyLadderOrder[12] = {0, 1, 2, 5, 4, 3, 6, 7, 8, 11, 10, 9};

namespace {

// Nulling the pointer lets Release run again on an object that is already empty, as Create and the
// destructor both call it.
template <class T>
void Drop(T*& p) {
  delete p;
  p = nullptr;
}

String260 Message(const char* key) {
  char text[260] = "";
  GetMenuString(key, "Caption", text);
  return String260(StarsToLineBreaks(text));
}

bool MsgBoxOpen() { return MMsgBox && MMsgBox->open; }

// Clamped to 0..12, so the tests for 0 (nothing won yet) and 12 (ladder finished) hold even for a
// profile with a value outside that range. Without a profile it counts as 0.
int Progress() {
  int p = PlayerProfil ? PlayerProfil->CompanyProgress : 0;
  return p < 0 ? 0 : p > 12 ? 12 : p;
}

}  // namespace

// Slot 5 gives column 5 / 3 = 1 and row 5 % 3 = 2, so left is 376, top 518, right 469 and bottom
// 611. The division must stay an integer one, or the columns would shift by thirds.
void Company::SlotRect(int slot, float* left, float* top, float* right, float* bottom) {
  *left = 197.0f + 179.0f * static_cast<float>(slot / 3);
  *top = 210.0f + 154.0f * static_cast<float>(slot % 3);
  *right = *left + 93.0f;
  *bottom = *top + 93.0f;
}

// With rank 2 the limit is 6: progress 5 gives opponent 6, progress 6 gives 0. The rank test comes
// before the cap, so 12 is returned for a finished ladder only when the rank is above 4.
int Company::NextOpponent(int progress, int rang) {
  if (progress < 0) progress = 0;
  if (progress >= 3 * rang) return 0;
  int n = progress + 1;
  return n > 12 ? 12 : n;
}

bool Company::Create() {
  Release();
  background = MakeBackground("company001.jpg");
  namePanel = MakeNamePanel("Interface.Company.NamePanel", FloatRect().Set(322, 42, 708, 110));
  if (!background || !namePanel) return false;
  for (int i = 0; i < 12; ++i) {
    float l, t, r, b;
    // The picture number follows the opponent index and the place follows the ladder order. Both
    // pictures of an opponent share one rectangle, so Draw can swap them freely.
    SlotRect(CompanyLadderOrder[i], &l, &t, &r, &b);
    char file[64];
    std::snprintf(file, sizeof file, "opp\\opp0%02d.jpg", i + 1);
    portraits[i] = MakePicture(file, FloatRect().Set(l, t, r, b), false);
    std::snprintf(file, sizeof file, "opp\\b_opp0%02d.jpg", i + 1);
    dimmed[i] = MakePicture(file, FloatRect().Set(l, t, r, b), false);
    if (!portraits[i] || !dimmed[i]) return false;
  }
  const float columns[4][2] = {{162, 325}, {341, 505}, {520, 683}, {698, 862}};
  for (int i = 0; i < 4; ++i) {
    rankLabels[i] = MakeLabel("Interface.Company.Rang", FloatRect().Set(columns[i][0], 154, columns[i][1], 192));
    if (!rankLabels[i]) return false;
    char key[8], text[260] = "";
    std::snprintf(key, sizeof key, "Rang%d", i + 1);
    GetMenuString("Interface.Company.Rangs", key, text);
    rankLabels[i]->caption = String260(text);
  }
  buttons[0] = MakeOkButton("Interface.Company.Buttons.Property", "Interface.Company.Buttons.But1");
  buttons[1] = MakeBackButton("Interface.Company.Buttons.Property", "Interface.Company.Buttons.But2");
  buttons[2] = MakeMenuButton("Interface.Company.BPoint", "Interface.Company.BPoint",
                              FloatRect().Set(383, 663, 642, 718), OnPoints, true);
  if (!buttons[0] || !buttons[1] || !buttons[2]) return false;
  buttons[0]->OnClick = OnPlay;
  buttons[1]->OnClick = OnBack;
  for (Button* b : buttons) b->OnMouseOver = OnHover;
  FocusOnly(buttons, 3, 0);
  // Index 0 holds the Play button's texts for a career without a win, index 1 those for one under
  // way. ProcessMouse picks between them.
  const char* play[2] = {"Interface.Company.Buttons.But1", "Interface.Company.Buttons.But3"};
  for (int i = 0; i < 2; ++i) {
    char text[260] = "", hint[260] = "";
    GetMenuString(play[i], "Caption", text);
    GetMenuString(play[i], "HintText", hint);
    playCaption_[i] = String260(text);
    playHint_[i] = String260(hint);
  }
  wonMessage_ = Message(Progress() == 12 ? "Interface.MsgBox.Msg8" : "Interface.MsgBox.Msg6");
  // A 2 must survive, because ProcessMouse has yet to show the won message for it. A 1 left by a
  // match that was started but not won is dropped here.
  if (CompanyMatch != 2) CompanyMatch = 0;
  CompanyIntroStep = 0;
  return true;
}

void Company::Draw(int flag) {
  if (!background) return;
  background->Draw(flag);
  namePanel->Draw(flag);
  for (Button* b : buttons) b->Draw(flag);
  int next = PlayerProfil ? PlayerProfil->CompanyProgress : 0;
  // Uses the stored progress without the clamp: at 12 no index matches, so the whole ladder is
  // drawn dimmed.
  for (int i = 0; i < 12; ++i) (i == next ? portraits[i] : dimmed[i])->Draw(flag);
  for (Label* l : rankLabels) l->Draw(flag);
  if (MMsgBox) MMsgBox->Draw(flag);
}

// Runs after the message box has had its input, and acts only once the box has closed. Clearing
// CompanyMatch stops ProcessMouse from showing the won message again in the next frame. With all
// twelve beaten, closing a box here also leaves the ladder.
void Company::AfterMessage() {
  if (MsgBoxOpen()) return;
  CompanyMatch = 0;
  if (Progress() == 12) NextScreen = ScreenSingleGame;
}

// Step 1 waits for the box on screen to close, then puts up the second message and moves to step
// 2. When that one closes too, the step returns to 0 and the buttons get input again.
void Company::StepIntro() {
  if (MsgBoxOpen()) return;
  if (CompanyIntroStep == 1) {
    if (MMsgBox) MMsgBox->Show(Message("Interface.MsgBox.Msg18"), 2);
    CompanyIntroStep = 2;
  } else {
    CompanyIntroStep = 0;
  }
}

int Company::ProcessMouse(const FrameInput& input, Hint* hint) {
  int fresh = Progress() == 0 ? 0 : 1;
  buttons[0]->caption = playCaption_[fresh];
  buttons[0]->HintText = playHint_[fresh];
  if (MSelectPoint && MSelectPoint->open) {
    MSelectPoint->ProcessMouse(input, hint);
    return 1;
  }
  // The text is chosen again at this point because progress may differ from what it was when
  // Create ran.
  if (CompanyMatch == 2 && MMsgBox && !MMsgBox->open) {
    wonMessage_ = Message(Progress() == 12 ? "Interface.MsgBox.Msg8" : "Interface.MsgBox.Msg6");
    MMsgBox->Show(wonMessage_, 1);
  }
  if (CompanyIntroStep) {
    if (MMsgBox) MMsgBox->ProcessMouse(input, hint);
    StepIntro();
    return 1;
  }
  if (MsgBoxOpen()) {
    MMsgBox->ProcessMouse(input, hint);
    AfterMessage();
    return 1;
  }
  for (Button* b : buttons) b->ProcessMouse(input, hint);
  return 1;
}

void Company::ProcessKeys(const FrameInput& input) {
  if (MSelectPoint && MSelectPoint->open) {
    MSelectPoint->ProcessKeys(input);
    return;
  }
  if (CompanyIntroStep) {
    if (MMsgBox) MMsgBox->ProcessKeys(input);
    StepIntro();
    return;
  }
  if (MsgBoxOpen()) {
    MMsgBox->ProcessKeys(input);
    AfterMessage();
    return;
  }
  int focus = FocusedIndex(buttons, 3);
  if (input.Pressed(DIK_TAB)) {
    // If no button has the focus and the index is -1, Tab lands on button 0. Enter in the same
    // frame then acts on the newly focused button.
    focus = (focus + 1) % 3;
    FocusOnly(buttons, 3, focus);
    PlayDialogSound();
  }
  if (EnterPressed(input)) {
    if (focus >= 0 && buttons[focus]->OnClick) buttons[focus]->OnClick(buttons[focus], 0, 0);
  } else if (input.Pressed(DIK_ESCAPE)) {
    OnBack(buttons[1], 0, 0);
  }
}

void Company::OnPlay(Control*, float, float) {
  PlayClickSound();
  if (!PlayerProfil) return;
  int n = NextOpponent(PlayerProfil->CompanyProgress, PlayerProfil->Rang);
  if (!n) {
    if (MMsgBox) MMsgBox->Show(Message("Interface.MsgBox.Msg9"), 1);
    return;
  }
  // The opponent is stored before the screen changes, and CompanyMatch becomes 1 only on this
  // path, so a refused Play leaves no match pending.
  StoreNextOpponent(n);
  NextScreen = ScreenStartMatch;
  CompanyMatch = 1;
}

void Company::OnBack(Control*, float, float) {
  PlayClickSound();
  NextScreen = ScreenSingleGame;
}

void Company::OnPoints(Control*, float, float) {
  PlayClickSound();
  if (MSelectPoint) MSelectPoint->Show();
}

void Company::OnHover(Control* control, float x, float y) {
  static float lastX = 0, lastY = 0;
  if (MCompany) HoverFocus(control, MCompany->buttons, 3, x, y, &lastX, &lastY);
}

void Company::Release() {
  Drop(background);
  Drop(namePanel);
  for (Picture*& p : portraits) Drop(p);
  for (Picture*& p : dimmed) Drop(p);
  for (Label*& l : rankLabels) Drop(l);
  for (Button*& b : buttons) Drop(b);
}
