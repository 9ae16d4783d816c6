/*
 * Builds and runs a form whose texts come from one menu section and whose button handlers come
 * from the screen deriving from it. A message box, when it takes the input, shuts the form out of
 * both mouse and keys. Otherwise the password tick decides whether the two password boxes get
 * input and are drawn, and box focus decides whether Tab and Enter go to the buttons or to the
 * text. The arrows' handlers are expected to move the portrait and racket numbers, which DrawForm
 * uses to pick one picture from each set. ReleaseForm empties the form and may be repeated.
 */
#include "screens/ProfileForm.h"
#include "app/Globals.h"
#include "app/MenuData.h"
#include "gui/Button.h"
#include "gui/EditBox.h"
#include "gui/Label.h"
#include "gui/MsgBox.h"
#include "gui/Picture.h"
#include "platform/handrix/Handrix.h"
#include "platform/vistrel/Vistrel.h"
#include "screens/InterfaceManager.h"
#include "screens/MenuLook.h"
#include "screens/RingMenu.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Gives back null when the box cannot be created, after deleting it. Both rectangles are scaled
// here, so callers pass design units; textRect starts at 0,0 and has the size of the box.
EditBox* MakeEditBox(const char* section, const FloatRect& designRect, const FloatRect& textRect, bool password,
                     const char* placeholder) {
  EditBoxProperty p;
  p.device = Renderer ? Renderer->GetDevice() : nullptr;
  p.rect = designRect.Scale(ScaleX, ScaleY);
  p.textRect = textRect.Scale(ScaleX, ScaleY);
  char hint[260] = "";
  if (GetMenuString(section, "HintText", hint)) {
    p.hasHint = 1;
    p.HintText = String260(hint);
  }
  GetMenuString(section, "FontName", p.face.GetText());
  int size = 0;
  GetMenuInt(section, "FontSize", &size);
  p.size = static_cast<int>(size * ScaleX);
  unsigned enable = 0xFFFFFFFF, disable = 0xFFFFFFFF;
  GetMenuColor(section, "ColorEnable", &enable);
  GetMenuColor(section, "ColorDisable", &disable);
  // The section's enabled colour serves both the focused text and the caret, the disabled colour
  // the text of a box without focus.
  p.focusedColor = enable;
  p.normalColor = disable;
  p.caretColor = enable;
  if (password) {
    p.passwordMode = 1;
    p.passwordChar = '*';
    // The placeholder is a real text in the box, not a separate overlay, which is why the form
    // later compares the text with it to see whether it still stands there.
    p.initialText = String260(placeholder);
    p.defaultText = String260(placeholder);
  }
  auto* box = new EditBox;
  if (!box->Create(p)) {
    delete box;
    return nullptr;
  }
  return box;
}

FloatRect R(float l, float t, float r, float b) { return FloatRect().Set(l, t, r, b); }

template <class T>
void Drop(T*& p) {
  delete p;
  p = nullptr;
}

}  // namespace

bool ProfileForm::CreateForm(const char* section, const char* backgroundFile, const Callbacks& cb) {
  // Clears an earlier form first, so the call can be repeated. On a false return the controls
  // already made stay in their fields until ReleaseForm deletes them.
  ReleaseForm();
  std::string s = section;
  background = MakeBackground(backgroundFile);
  // Has the same rectangle as enableLabel below, so hovering over the check box lights up the
  // wording beside it.
  halo = MakePicture("but_halo001.tga", R(447, 421, 630, 462), true);
  namePanel = MakeNamePanel((s + ".NamePanel").c_str(), R(301, 44, 726, 109));
  nameLabel = MakeLabel((s + ".LabelName").c_str(), R(406, 211, 621, 249));
  depLabel = MakeLabel((s + ".LabelDep").c_str(), R(385, 358, 639, 397));
  if (!background || !halo || !namePanel || !nameLabel || !depLabel) return false;
  static const float headerRects[3][4] = {{104, 141, 358, 191}, {384, 141, 640, 191}, {666, 141, 921, 191}};
  for (int i = 0; i < 3; ++i) {
    headers[i] = MakeLabel((s + ".Labels.Property").c_str(),
                           R(headerRects[i][0], headerRects[i][1], headerRects[i][2], headerRects[i][3]));
    if (!headers[i]) return false;
    char key[96], text[260] = "";
    std::snprintf(key, sizeof key, "%s.Labels.Lab%d", section, i + 1);
    GetMenuString(key, "Caption", text);
    headers[i]->caption = String260(text);
  }
  for (int i = 0; i < 7; ++i) {
    char file[64];
    // File numbers start at 1, as PortraitNumber does: portraits[0] is we001.jpg and belongs to
    // number 1.
    std::snprintf(file, sizeof file, "we\\we00%d.jpg", i + 1);
    // All portraits share one rectangle and are loaded up front, so stepping just changes which
    // one is drawn.
    portraits[i] = MakePicture(file, R(124, 227, 336, 438), false);
    if (!portraits[i]) return false;
  }
  for (int i = 0; i < RacketCount; ++i) {
    char file[64];
    // The two-digit field follows a fixed 0, so the first racket is raket_prew001.jpg and the
    // seventh raket_prew007.jpg.
    std::snprintf(file, sizeof file, "raket\\raket_prew0%02d.jpg", i + 1);
    rackets[i] = MakePicture(file, R(686, 227, 900, 438), false);
    if (!rackets[i]) return false;
  }
  portraitPrev = MakeFacedButton(nullptr, nullptr, R(131, 474, 203, 548), nullptr, "arrow_halo001.tga", "arrow_halo001.tga");
  portraitNext = MakeFacedButton(nullptr, nullptr, R(258, 474, 329, 548), nullptr, "arrow_halo002.tga", "arrow_halo002.tga");
  racketPrev = MakeFacedButton(nullptr, nullptr, R(697, 474, 764, 548), nullptr, "arrow_halo001.tga", "arrow_halo001.tga");
  racketNext = MakeFacedButton(nullptr, nullptr, R(820, 474, 890, 548), nullptr, "arrow_halo002.tga", "arrow_halo002.tga");
  if (!portraitPrev || !portraitNext || !racketPrev || !racketNext) return false;
  portraitPrev->OnClick = cb.portraitPrev;
  portraitNext->OnClick = cb.portraitNext;
  racketPrev->OnClick = cb.racketPrev;
  racketNext->OnClick = cb.racketNext;
  for (int i = 0; i < 2; ++i) {
    placeholder_[i][0] = 0;
    // Read before the boxes are made, because MakeEditBox needs the texts. They are kept in the
    // form for the later comparisons and for resetting.
    GetMenuString((s + (i == 0 ? ".EditPassword" : ".EditPassword2")).c_str(), "Text", placeholder_[i]);
  }
  nameBox = MakeEditBox((s + ".EditName").c_str(), R(430, 272, 593, 303), R(0, 0, 163, 31), false, "");
  passwordBox = MakeEditBox((s + ".EditPassword").c_str(), R(545, 490, 659, 520), R(0, 0, 114, 30), true, placeholder_[0]);
  confirmBox = MakeEditBox((s + ".EditPassword2").c_str(), R(545, 553, 659, 585), R(0, 0, 114, 30), true, placeholder_[1]);
  if (!nameBox || !passwordBox || !confirmBox) return false;
  checkBox = MakeFacedButton(nullptr, (s + ".BPassword").c_str(), R(389, 421, 430, 461), "chbc001.tga", nullptr, nullptr);
  if (!checkBox) return false;
  checkBox->caption = String260("");
  enableLabel = MakeLabel((s + ".LabelEnable").c_str(), R(447, 421, 630, 462));
  passwordLabel = MakeLabel((s + ".LabelPassword").c_str(), R(355, 484, 502, 527));
  confirmLabel = MakeLabel((s + ".LabelConfirm").c_str(), R(355, 548, 502, 590));
  if (!enableLabel || !passwordLabel || !confirmLabel) return false;
  // Set again on each build, so colours left by an earlier section cannot carry over when the
  // lookups below find nothing.
  enabledColor_ = 0xFFFFFFFF;
  disabledColor_ = 0xFF808080;
  GetMenuColor((s + ".LabelEnable").c_str(), "Color", &enabledColor_);
  GetMenuColor((s + ".LabelEnable").c_str(), "ColorDisable", &disabledColor_);
  apply = MakeOkButton((s + ".Buttons.Property").c_str(), (s + ".Buttons.But1").c_str());
  back = MakeBackButton((s + ".Buttons.Property").c_str(), (s + ".Buttons.But2").c_str());
  if (!apply || !back) return false;
  apply->OnClick = cb.apply;
  back->OnClick = cb.back;
  apply->OnMouseOver = back->OnMouseOver = cb.hover;
  apply->selected = 1;
  Button* group[2] = {apply, back};
  // Installs the two basic buttons. A screen with more buttons has to set its own group after
  // CreateForm, or this call would replace it.
  SetButtonGroup(group, 2);
  // Comes last because it recolours three labels, which must exist, with the two colours read
  // above.
  SetPasswordTicked(false);
  return true;
}

// Keeps the count within the four slots: 6 becomes 4 and -1 becomes 0. Unused slots are nulled.
// The group borrows the buttons and does not delete them.
void ProfileForm::SetButtonGroup(Button* const* group, int count) {
  groupCount_ = count < 0 ? 0 : count > 4 ? 4 : count;
  for (int i = 0; i < 4; ++i) group_[i] = i < groupCount_ ? group[i] : nullptr;
}

void ProfileForm::ResetPasswordBoxes() {
  EditBox* boxes[2] = {passwordBox, confirmBox};
  for (int i = 0; i < 2; ++i)
    if (boxes[i]) {
      boxes[i]->text = String260(placeholder_[i]);
      boxes[i]->focused = 0;
      // The text was assigned directly, so it has to be fitted to the box again, as is done after
      // Clear in ProcessMouse.
      boxes[i]->FitText();
    }
}

// One changed box is enough for true, and a box that does not exist counts as unchanged.
bool ProfileForm::PasswordTyped() const {
  return (passwordBox && std::strcmp(passwordBox->text.GetText(), placeholder_[0]) != 0) ||
         (confirmBox && std::strcmp(confirmBox->text.GetText(), placeholder_[1]) != 0);
}

void ProfileForm::SetPasswordTicked(bool on) {
  passwordTicked_ = on ? 1 : 0;
  ColourPasswordTexts();
}

// Gives the three labels one colour in all their states, so they look active or grey purely by the
// tick.
void ProfileForm::ColourPasswordTexts() {
  unsigned c = passwordTicked_ ? enabledColor_ : disabledColor_;
  for (Label* l : {enableLabel, passwordLabel, confirmLabel})
    if (l) l->enabledColor = l->disabledColor = l->selectedColor = c;
}

// Wraps at both ends: 7 + 1 = 8 becomes 1, and 1 - 1 = 0 becomes 7. An overshoot is not carried
// over, since 6 + 3 = 9 also becomes 1, so it suits steps of one.
void ProfileForm::StepPortrait(int step) {
  PlayClickSound();
  PortraitNumber += step;
  if (PortraitNumber < 1) PortraitNumber = 7;
  if (PortraitNumber > 7) PortraitNumber = 1;
}

void ProfileForm::StepRacket(int step) {
  PlayClickSound();
  RacketNumber += step;
  // Wraps like the portrait, but against RacketCount, which also sizes the racket array.
  if (RacketNumber < 1) RacketNumber = RacketCount;
  if (RacketNumber > RacketCount) RacketNumber = 1;
}

void ProfileForm::Refuse(const char* key) {
  char text[260] = "";
  GetMenuString(key, "Caption", text);
  // Without a message box the refusal passes silently.
  if (MMsgBox) MMsgBox->Show(StarsToLineBreaks(String260(text)), 0);
}

int ProfileForm::ProcessMouse(const FrameInput& input, Hint* hint) {
  if (FeedMsgBox(input, hint, true)) return 1;
  // A password box taking the focus drops its placeholder.
  EditBox* boxes[2] = {passwordBox, confirmBox};
  // Runs before the boxes see this call's mouse input, so a box focused by a click below loses its
  // placeholder on the next call.
  for (int i = 0; i < 2; ++i)
    if (boxes[i] && boxes[i]->focused && std::strcmp(boxes[i]->text.GetText(), placeholder_[i]) == 0) {
      boxes[i]->Clear();
      boxes[i]->FitText();
    }
  for (Control* c : {static_cast<Control*>(apply), static_cast<Control*>(back), static_cast<Control*>(nameBox)})
    if (c) c->ProcessMouse(input, hint);
  if (checkBox) checkBox->ProcessMouse(input, hint);
  if (passwordTicked_) {
    if (passwordBox) passwordBox->ProcessMouse(input, hint);
    if (confirmBox) confirmBox->ProcessMouse(input, hint);
  }
  for (Button* arrow : {portraitNext, portraitPrev, racketNext, racketPrev})
    if (arrow) arrow->ProcessMouse(input, hint);
  // Starts at 2 because the first two group entries, Apply and Back, had their mouse input above;
  // starting at 0 would feed them twice.
  for (int i = 2; i < groupCount_; ++i)
    if (group_[i]) group_[i]->ProcessMouse(input, hint);
  float x = static_cast<float>(input.CursorX), y = static_cast<float>(input.CursorY);
  // Strict on all four sides, so a cursor exactly on an edge does not count.
  bool onCheck = checkBox && x > checkBox->rect.left && x < checkBox->rect.right && y > checkBox->rect.top &&
                 y < checkBox->rect.bottom;
  // The form does the toggling itself; CreateForm gives the check box no click handler.
  if (onCheck && LeftButton(input.MouseEvents2)) {
    if (toggleWithMoveSound_) PlayMoveSound();
    else PlayClickSound();
    SetPasswordTicked(!passwordTicked_);
    // Once unticked, the password boxes get no more input. If one kept its focus, ProcessKeys
    // would go on treating the form as being typed in and withhold Tab and Enter from the buttons.
    if (!passwordTicked_) {
      if (passwordBox) passwordBox->focused = 0;
      if (confirmBox) confirmBox->focused = 0;
    }
  }
  ColourPasswordTexts();
  haloShown_ = onCheck ? 1 : 0;
  return 1;
}

void ProfileForm::ProcessKeys(const FrameInput& input) {
  if (FeedMsgBox(input, nullptr, false)) return;
  // While a box has the focus, Tab and Enter skip the button group and go on to the boxes.
  bool typing = (nameBox && nameBox->focused) || (passwordBox && passwordBox->focused) ||
                (confirmBox && confirmBox->focused);
  if (!typing && groupCount_ > 0) {
    if (input.Pressed(DIK_TAB)) {
      int at = FocusedIndex(group_, groupCount_);
      // With no focused button the index is -1, so (-1 + 1) % 2 = 0 picks Apply. From the last of
      // two, (1 + 1) % 2 = 0 goes back to the first.
      FocusOnly(group_, groupCount_, (at + 1) % groupCount_);
      PlayMoveSound();
    }
    if (EnterPressed(input)) {
      int at = FocusedIndex(group_, groupCount_);
      if (at >= 0 && group_[at]->OnClick) group_[at]->OnClick(group_[at], 0, 0);
      // Ends the call after Enter, whether or not a handler ran, so neither the boxes nor the Esc
      // test follow a handler that may have changed the form.
      return;
    }
  }
  if (nameBox) nameBox->ProcessKeys(input);
  if (passwordTicked_) {
    if (passwordBox) passwordBox->ProcessKeys(input);
    if (confirmBox) confirmBox->ProcessKeys(input);
  }
  // Outside the typing test, so Esc works while a box is being edited; the boxes see the keys
  // first.
  if (input.Pressed(DIK_ESCAPE)) OnEscape();
}

void ProfileForm::DrawForm() {
  if (background) background->Draw(1);
  if (halo && haloShown_) halo->Draw(1);
  if (namePanel) namePanel->Draw(1);
  if (apply) apply->Draw(1);
  if (back) back->Draw(1);
  if (nameLabel) nameLabel->Draw(1);
  if (nameBox) nameBox->Draw(1);
  // The picture is the tick itself, so an unticked box is simply not drawn, although it still
  // takes the mouse.
  if (checkBox && passwordTicked_) checkBox->Draw(1);
  if (depLabel) depLabel->Draw(1);
  if (passwordTicked_) {
    if (passwordBox) passwordBox->Draw(1);
    if (confirmBox) confirmBox->Draw(1);
  }
  // The number is a public field, so its range is tested before it becomes an index: 3 draws
  // portraits[2].
  if (PortraitNumber >= 1 && PortraitNumber <= 7 && portraits[PortraitNumber - 1]) portraits[PortraitNumber - 1]->Draw(1);
  if (portraitPrev) portraitPrev->Draw(1);
  if (portraitNext) portraitNext->Draw(1);
  if (RacketNumber >= 1 && RacketNumber <= RacketCount && rackets[RacketNumber - 1]) rackets[RacketNumber - 1]->Draw(1);
  if (racketPrev) racketPrev->Draw(1);
  if (racketNext) racketNext->Draw(1);
  for (Label* h : headers)
    if (h) h->Draw(1);
  // Drawn with or without the tick; unticked they stay visible in the disabled colour while the
  // password boxes disappear.
  for (Label* l : {enableLabel, passwordLabel, confirmLabel})
    if (l) l->Draw(1);
}

void ProfileForm::ReleaseForm() {
  Drop(background);
  Drop(halo);
  // The list holds addresses of the fields, so Drop nulls the fields themselves. A list of plain
  // pointers would hold copies.
  for (Label** l : {&namePanel, &nameLabel, &depLabel, &enableLabel, &passwordLabel, &confirmLabel}) Drop(*l);
  for (Label*& h : headers) Drop(h);
  for (EditBox** e : {&nameBox, &passwordBox, &confirmBox}) Drop(*e);
  for (Button** b : {&apply, &back, &checkBox, &portraitPrev, &portraitNext, &racketPrev, &racketNext}) Drop(*b);
  for (Picture*& p : portraits) Drop(p);
  for (Picture*& p : rackets) Drop(p);
  // The group still holds the addresses of deleted buttons, and a count of 0 keeps the input code
  // from using them.
  groupCount_ = 0;
}
