/*
 * Lets the player rebind the match controls and set two speed sliders, working on a copy until
 * Apply. Shaw fills CurrentKeyBindings and the sliders from the profile, and Apply writes them
 * back through the same RowElement table. A click focuses a key field in ProcessMouse; ProcessKeys
 * then takes the next accepted key or button as that row's binding and clears it from the other
 * rows. ProcessMouse has to run before ProcessKeys in a frame, since it sets ignoreLeftPress_,
 * which keeps the focusing click from being captured.
 */
#include "screens/ControlMenu.h"
#include "app/Globals.h"
#include "app/InputState.h"
#include "app/MenuData.h"
#include "app/PlayerInfo.h"
#include "app/String260.h"
#include "gui/Button.h"
#include "gui/DialogSound.h"
#include "gui/EditBox.h"
#include "gui/Font.h"
#include "gui/Label.h"
#include "gui/MsgBox.h"
#include "gui/Picture.h"
#include "gui/ScrollBar.h"
#include "platform/handrix/Handrix.h"
#include "platform/vistrel/Vistrel.h"
#include "screens/ChangeProfil.h"
#include "screens/InterfaceManager.h"
#include "screens/MenuLook.h"

#include <cstdio>
#include <cstring>

ControlMenu* MControl = nullptr;

// Holds each of 0..12 exactly once. Apply relies on that: a repeated element would overwrite one
// binding and leave another one stale.
const int ControlMenu::RowElement[Rows] = {1, 0, 3, 2, 5, 6, 7, 8, 9, 4, 10, 12, 11};
// The thirteen codes all differ, so restoring them needs no pass through RemoveDuplicates. The
// last two are the mouse buttons, 241 and 240.
const int ControlMenu::DefaultKeyBindings[Rows] = {0x20, 0x1E, 0x1F, 0x11, 0x02, 0x03, 0x04,
                                                   0x05, 0x06, 0x39, 0x1D, 0xF1, 0xF0};

namespace {

// Indexed by screen row like kFieldRects, RowElement and the "lab" captions, so a row can only be
// moved by changing all of them together. Rows 0 to 3 stand on the left, 4 to 8 on the right and 9
// to 12 in two pairs below.
const float kLabelRects[ControlMenu::Rows][4] = {
    {58, 216, 250, 256}, {58, 268, 250, 307}, {58, 319, 250, 358}, {58, 371, 250, 409}, {671, 217, 864, 255},
    {671, 268, 864, 306}, {671, 319, 864, 358}, {671, 370, 864, 409}, {671, 421, 864, 460}, {96, 498, 339, 538},
    {96, 549, 339, 589}, {582, 498, 825, 538}, {582, 549, 825, 589}};
// The key fields are wider than the name boxes: every key name fits in a legible size.
const float kFieldRects[ControlMenu::Rows][4] = {
    {262, 216, 356, 256}, {262, 268, 356, 307}, {262, 319, 356, 358}, {262, 371, 356, 409}, {876, 217, 972, 255},
    {876, 268, 972, 306}, {876, 319, 972, 358}, {876, 370, 972, 409}, {876, 421, 972, 460}, {350, 498, 446, 538},
    {350, 549, 446, 589}, {837, 498, 932, 538}, {837, 549, 932, 589}};
const float kHeadingRects[5][4] = {
    {78, 160, 332, 198}, {687, 160, 942, 198}, {384, 185, 639, 224}, {384, 300, 639, 339}, {384, 441, 639, 480}};

// Keys a binding never takes: the help and hint keys, the chat key, Enter and the keypad's
// minus and plus (the match's own keys).
// Scan codes: F1-F4 59-62, grave 41.
const int kReserved[] = {DIK_F1, 60, 61, 62, 41, DIK_RETURN, DIK_SUBTRACT, DIK_ADD};

template <class T>
void Drop(T*& p) {
  delete p;
  p = nullptr;
}

// A label in the font of `fontSection` with the caption of `captionSection`.
Label* MakeTextLabel(const char* fontSection, const char* captionSection, const FloatRect& designRect) {
  Label* label = MakeNamePanel(fontSection, designRect);
  if (!label) return nullptr;
  char text[260] = "";
  GetMenuString(captionSection, "Caption", text);
  label->caption = String260(text);
  return label;
}

const char* kKeyFieldSection = "Interface.ChangeProfil.EditName";

// A key's name as its field shows it: a name of two words by its first ("Caps Lock" is
// "Caps"), so that every name fits a field in a legible size.
String260 FieldName(int code) {
  InputState names;
  String260 name = names.KeyName(code);
  // Ends the string at the first space, in the local copy only.
  if (char* space = std::strchr(name.GetText(), ' ')) *space = 0;
  return name;
}

// The widest key name of the fields in a font, in pixels.
float WidestKeyName(IDirect3DDevice8* device, const char* face, int size) {
  Font font;
  // A font that can't be made measures as 0, which KeyFieldFontSize takes as no result: it then
  // keeps the size it was given, or ends its search.
  if (!font.Create(device, face, size, 0, 0)) return 0;
  float widest = 0;
  // Goes through all 256 codes, not just the bound ones, so that a later binding can't turn out
  // too wide for the font chosen in Create.
  for (int code = 0; code < 256; ++code) {
    float w = 0, h = 0;
    font.MeasureText(FieldName(code).GetText(), &w, &h);
    if (w > widest) widest = w;
  }
  return widest;
}

// The key fields' font size: the menu's, made smaller until every key name fits the field
// ("RShift" and "PgDown" are wider than a field at the size of the name boxes).
int KeyFieldFontSize(IDirect3DDevice8* device, const char* face, int size, float width) {
  if (!device || size <= 1) return size;
  float widest = WidestKeyName(device, face, size);
  if (widest <= width || widest <= 0) return size;
  // The first guess shrinks the size in proportion: size 20 with a widest name of 110 in a width
  // of 88 gives 16. The loop then measures for real and steps down while a name is still too wide.
  // It stops at 6, so at that size a name may still overrun.
  int fitted = static_cast<int>(static_cast<float>(size) * width / widest);
  while (fitted > 6 && WidestKeyName(device, face, fitted) > width) --fitted;
  return fitted < 6 ? 6 : fitted;
}

// Returns a field that the caller owns, or null if its creation fails. Text and caret take
// ColorEnable while the field is focused, the text ColorDisable otherwise; both stay opaque white
// if the menu data sets no colour.
EditBox* MakeKeyField(const float* r, int fontSize) {
  EditBoxProperty p;
  p.device = Renderer ? Renderer->GetDevice() : nullptr;
  p.rect = FloatRect().Set(r[0], r[1], r[2], r[3]).Scale(ScaleX, ScaleY);
  // A font smaller than the field's height sits in its middle.
  const float lift = fontSize < 30 * ScaleY ? (30 * ScaleY - static_cast<float>(fontSize)) / 2 : 0;
  // Measured from the field's own corner, with a margin of 3 units on each side. At a ScaleY of 1
  // a font of 16 is lifted by (30 - 16) / 2 = 7, so its text starts at 12 instead of 5.
  p.textRect = FloatRect().Set(3 * ScaleX, 5 * ScaleY + lift, (r[2] - r[0] - 3) * ScaleX, 35 * ScaleY);
  const char* section = kKeyFieldSection;
  char face[260] = "Arial";
  GetMenuString(section, "FontName", face);
  p.face = String260(face);
  p.size = fontSize;
  unsigned enable = 0xFFFFFFFF, disable = 0xFFFFFFFF;
  GetMenuColor(section, "ColorEnable", &enable);
  GetMenuColor(section, "ColorDisable", &disable);
  p.focusedColor = p.caretColor = enable;
  p.normalColor = disable;
  p.bold = 0;  // the plain face is narrower: the names fit in a larger size
  auto* field = new EditBox;
  if (!field->Create(p)) {
    delete field;
    return nullptr;
  }
  return field;
}

}  // namespace

// Maps 0.5 to 0 and 1.0 to 3333, dropping the fraction. The factor 6666.6665 is the inverse of the
// 0.00015 per step in FactorFromSlider, so the two must be changed together, along with the
// sliders' range of 10000.
int ControlMenu::SliderFromFactor(float factor) { return static_cast<int>((factor - 0.5f) * 6666.6665f); }

float ControlMenu::FactorFromSlider(float value) {
  // The slider's fraction is cut off first, so 3333.7 and 3333 both give 0.99995.
  return static_cast<float>(static_cast<int>(value)) * 0.00015f + 0.5f;
}

int ControlMenu::CaptureCode(const FrameInput& input, bool ignoreLeftPress) {
  // -1 stands for no input and is kept apart from KeyNone, which is a value a row can hold.
  // ProcessKeys tests for code >= 0.
  int code = -1;
  if (input.KeyEvents2[0]) {
    bool reserved = false;
    // Looks at the whole frame, not just the first key: a reserved key pressed together with an
    // ordinary one blocks both.
    for (int k : kReserved) reserved = reserved || input.Pressed(k);
    if (!reserved) code = input.KeyEvents2[0];
  }
  if (!ignoreLeftPress && input.Pressed(KeyMouseLeft)) code = KeyMouseLeft;
  if (input.Pressed(KeyMouseRight)) code = KeyMouseRight;
  return code;
}

void ControlMenu::RemoveDuplicates(int* bindings, int row) {
  // If row 5 takes the code that row 0 holds, row 0 becomes KeyNone, and Apply refuses until row 0
  // gets a new key. Row `row` must already hold its new code when this runs.
  for (int i = 0; i < Rows; ++i)
    if (i != row && bindings[i] == bindings[row]) bindings[i] = KeyNone;
}

// Builds the controls but doesn't read the profile; Shaw does that. On failure it returns at once,
// and whatever was built stays in the members for Release to delete.
bool ControlMenu::Create() {
  Release();
  background = MakeBackground("player_control001.jpg");
  namePanel = MakeNamePanel("Interface.Control.NamePanel", FloatRect().Set(322, 42, 708, 110));
  if (!background || !namePanel) return false;
  for (int i = 0; i < 5; ++i) {
    char key[64];
    std::snprintf(key, sizeof key, "Interface.Control.BigLabel.lab%d", i + 1);
    const float* r = kHeadingRects[i];
    headings[i] = MakeTextLabel("Interface.Control.BigLabel.Property", key, FloatRect().Set(r[0], r[1], r[2], r[3]));
    if (!headings[i]) return false;
  }
  char face[260] = "Arial";
  GetMenuString(kKeyFieldSection, "FontName", face);
  int menuSize = 0;
  GetMenuInt(kKeyFieldSection, "FontSize", &menuSize);
  // The 88 units are the text width of the narrowest fields: 94 wide, less the margin of 3 on both
  // sides. One size is worked out for all the fields, so they look alike.
  const int fieldFont = KeyFieldFontSize(Renderer ? Renderer->GetDevice() : nullptr, face,
                                         static_cast<int>(static_cast<float>(menuSize) * ScaleX), 88 * ScaleX);
  for (int i = 0; i < Rows; ++i) {
    char key[64];
    std::snprintf(key, sizeof key, "Interface.Control.Label.lab%d", i + 1);
    const float* r = kLabelRects[i];
    labels[i] = MakeTextLabel("Interface.Control.Label.Property", key, FloatRect().Set(r[0], r[1], r[2], r[3]));
    keyFields[i] = MakeKeyField(kFieldRects[i], fieldFont);
    if (!labels[i] || !keyFields[i]) return false;
  }
  apply = MakeCornerButton("Interface.Control.Buttons.Property", "Interface.Control.Buttons.But1",
                           FloatRect().Set(779, 630, 969, 750), OnApply, 2);
  back = MakeCornerButton("Interface.Control.Buttons.Property", "Interface.Control.Buttons.But2",
                          FloatRect().Set(55, 630, 245, 750), OnBack, 1);
  defaults = MakeMenuButton("Interface.Control.BDefault", "Interface.Control.BDefault",
                            FloatRect().Set(382, 664, 642, 718), OnDefault, true);
  if (!apply || !back || !defaults) return false;
  for (Button* b : {apply, back, defaults}) b->OnMouseOver = OnHover;
  mouseRate = MakeSlider(FloatRect().Set(428, 368, 596, 386), FloatRect().Set(0, 0, 168, 18),
                         FloatRect().Set(0, 0, 18, 18), 10000);
  // The key-rate slider takes the mouse on its top 8 units only (its thumb is 18 high).
  keyRate = MakeSlider(FloatRect().Set(428, 254, 596, 262), FloatRect().Set(0, 0, 168, 18),
                       FloatRect().Set(0, 0, 18, 18), 10000);
  if (!mouseRate || !keyRate) return false;
  bindingsMessage_[0] = 0;
  GetMenuString("Interface.MsgBox.Msg10", "Caption", bindingsMessage_, sizeof bindingsMessage_);
  StarsToLineBreaks(bindingsMessage_);
  ignoreLeftPress_ = false;
  return true;
}

// Row 0 reads element 1 and row 1 reads element 0, as RowElement says. The key fields need no
// update here, because ProcessKeys rewrites their text from the working copy.
void ControlMenu::Shaw() {
  if (!PlayerProfil) return;
  for (int i = 0; i < Rows; ++i) CurrentKeyBindings[i] = PlayerProfil->KeyBindings[RowElement[i]];
  if (mouseRate) {
    mouseRate->value = static_cast<float>(SliderFromFactor(PlayerProfil->ControlSliders[0]));
    mouseRate->PlaceThumb();
  }
  if (keyRate) {
    keyRate->value = static_cast<float>(SliderFromFactor(PlayerProfil->ControlSliders[1]));
    keyRate->PlaceThumb();
  }
}

// The whole copy is checked before the first write, so a refusal can't leave the profile half
// changed. The click sound comes after that check and is not played with the refusal.
bool ControlMenu::Apply() {
  for (int code : CurrentKeyBindings)
    if (code == KeyNone) {
      if (MMsgBox) MMsgBox->Show(String260(bindingsMessage_), 0);
      return false;
    }
  PlayClickSound();
  if (!PlayerProfil) return false;
  for (int i = 0; i < Rows; ++i) PlayerProfil->KeyBindings[RowElement[i]] = CurrentKeyBindings[i];
  if (mouseRate) PlayerProfil->ControlSliders[0] = FactorFromSlider(mouseRate->value);
  if (keyRate) PlayerProfil->ControlSliders[1] = FactorFromSlider(keyRate->value);
  // Saved at once: a device reset or a crash before the next save would drop them otherwise.
  PlayerProfil->SaveToFile();
  return true;
}

void ControlMenu::Default() {
  PlayClickSound();
  for (int i = 0; i < Rows; ++i) CurrentKeyBindings[i] = DefaultKeyBindings[i];
  for (ScrollBar* s : {mouseRate, keyRate})
    if (s) {
      // 3333 is the slider value for a factor of about 1.0.
      s->value = 3333;
      s->PlaceThumb();
    }
}

void ControlMenu::OnApply(Control*, float, float) {
  if (MControl) MControl->Apply();
}

void ControlMenu::OnDefault(Control*, float, float) {
  if (MControl) MControl->Default();
}

// Leaves without writing to the profile. Unapplied edits stay in the working copy until Shaw loads
// it again.
void ControlMenu::OnBack(Control*, float, float) {
  PlayClickSound();
  if (MChangeProfil) MChangeProfil->Clear();
  NextScreen = ScreenChangeProfil;
}

void ControlMenu::OnHover(Control* control, float x, float y) {
  if (!MControl) return;
  Button* group[3] = {MControl->apply, MControl->back, MControl->defaults};
  static float lastX = 0, lastY = 0;
  HoverFocus(control, group, 3, x, y, &lastX, &lastY);
}

int ControlMenu::FocusedRow() const {
  for (int i = 0; i < Rows; ++i)
    if (keyFields[i] && keyFields[i]->focused) return i;
  return -1;
}

int ControlMenu::ProcessMouse(const FrameInput& input, Hint* hint) {
  ignoreLeftPress_ = false;
  if (MMsgBox && MMsgBox->open) {
    MMsgBox->ProcessMouse(input, hint);
    return 1;
  }
  // Comparing the focused row before and after the fields saw the mouse finds the click that chose
  // one: from none (-1) to row 3 the press is ignored. A later left press that leaves the focus on
  // row 3 is captured as its binding.
  int before = FocusedRow();
  for (EditBox* f : keyFields)
    if (f) f->ProcessMouse(input, hint);
  // The click that chose a field is not its binding.
  if (FocusedRow() != before) ignoreLeftPress_ = true;
  for (Control* c : {static_cast<Control*>(apply), static_cast<Control*>(back), static_cast<Control*>(defaults),
                     static_cast<Control*>(mouseRate), static_cast<Control*>(keyRate)})
    if (c) c->ProcessMouse(input, hint);
  return 1;
}

void ControlMenu::ProcessKeys(const FrameInput& input) {
  if (MMsgBox && MMsgBox->open) {
    MMsgBox->ProcessKeys(input);
    return;
  }
  // Whether a field waits for a key is decided once, at the start of the frame: a captured
  // Esc is a binding, not Back.
  const int row = FocusedRow();
  InputState names;
  // Refreshed in each frame without an open message box, which is how changes made by Shaw and
  // Default reach the screen. The waiting field is shown empty.
  for (int i = 0; i < Rows; ++i) {
    if (!keyFields[i]) continue;
    keyFields[i]->text = i == row ? String260("") : FieldName(CurrentKeyBindings[i]);
  }
  if (row >= 0) {
    int code = CaptureCode(input, ignoreLeftPress_);
    if (code >= 0) {
      // The new code has to be stored before RemoveDuplicates compares the other rows with it.
      // Dropping the focus ends the capture, or the next key would replace this one.
      CurrentKeyBindings[row] = code;
      keyFields[row]->focused = 0;
      keyFields[row]->text = FieldName(code);
      RemoveDuplicates(CurrentKeyBindings, row);
      // RemoveDuplicates may just have unassigned a row, so the other names are written again and
      // the change shows in this frame.
      for (int i = 0; i < Rows; ++i)
        if (keyFields[i] && i != row) keyFields[i]->text = FieldName(CurrentKeyBindings[i]);
    }
    // Returns even when nothing was captured, so while a field waits, Tab, Enter and Esc don't
    // reach the buttons or sliders.
    return;
  }
  if (mouseRate) mouseRate->ProcessKeys(input);
  if (keyRate) keyRate->ProcessKeys(input);
  Button* order[3] = {apply, back, defaults};
  if (input.Pressed(DIK_TAB)) {
    PlayDialogSound();
    // Moves the selection one step from apply to back to defaults and round again. Without the
    // break the loop would meet the button it has just selected and push the selection on.
    for (int i = 0; i < 3; ++i)
      if (order[i] && order[i]->selected) {
        order[i]->selected = 0;
        if (order[(i + 1) % 3]) order[(i + 1) % 3]->selected = 1;
        break;
      }
  }
  if (input.Pressed(DIK_RETURN) || input.Pressed(DIK_NUMPADENTER)) {
    if (apply && apply->selected) OnApply(apply, 0, 0);
    else if (defaults && defaults->selected) OnDefault(defaults, 0, 0);
    else if (back && back->selected) OnBack(back, 0, 0);
  } else if (input.Pressed(DIK_ESCAPE)) {
    OnBack(back, 0, 0);
  }
}

void ControlMenu::Draw(int flag) {
  if (background) background->Draw(flag);
  if (namePanel) namePanel->Draw(flag);
  if (apply) apply->Draw(flag);
  if (back) back->Draw(flag);
  for (Label* l : headings)
    if (l) l->Draw(flag);
  for (Label* l : labels)
    if (l) l->Draw(flag);
  for (EditBox* f : keyFields)
    if (f) f->Draw(flag);
  if (defaults) defaults->Draw(flag);
  if (mouseRate) mouseRate->Draw(flag);
  if (keyRate) keyRate->Draw(flag);
  // Drawn last so that the message lies over the controls.
  if (MMsgBox) MMsgBox->Draw(flag);
}

void ControlMenu::Release() {
  Drop(background);
  Drop(namePanel);
  for (Label*& l : headings) Drop(l);
  for (Label*& l : labels) Drop(l);
  for (EditBox*& f : keyFields) Drop(f);
  Drop(apply);
  Drop(back);
  Drop(defaults);
  Drop(mouseRate);
  Drop(keyRate);
}
