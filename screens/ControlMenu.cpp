#include "screens/ControlMenu.h"
#include "app/Globals.h"
#include "app/InputState.h"
#include "app/MenuData.h"
#include "app/PlayerInfo.h"
#include "app/String260.h"
#include "gui/Button.h"
#include "gui/DialogSound.h"
#include "gui/EditBox.h"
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

ControlMenu* MControl = nullptr;

const int ControlMenu::RowElement[Rows] = {1, 0, 3, 2, 5, 6, 7, 8, 9, 4, 10, 12, 11};
const int ControlMenu::DefaultKeyBindings[Rows] = {0x20, 0x1E, 0x1F, 0x11, 0x02, 0x03, 0x04,
                                                   0x05, 0x06, 0x39, 0x1D, 0xF1, 0xF0};

namespace {

const float kLabelRects[ControlMenu::Rows][4] = {
    {58, 216, 262, 256},  {58, 268, 262, 307},  {58, 319, 262, 358},  {58, 371, 262, 409},  {671, 217, 876, 255},
    {671, 268, 876, 306}, {671, 319, 876, 358}, {671, 370, 876, 409}, {671, 421, 876, 460}, {96, 498, 351, 538},
    {96, 549, 351, 589},  {582, 498, 837, 538}, {582, 549, 837, 589}};
const float kFieldRects[ControlMenu::Rows][4] = {
    {282, 216, 346, 256}, {282, 268, 346, 307}, {282, 319, 346, 358}, {282, 371, 346, 409}, {897, 217, 958, 255},
    {897, 268, 958, 306}, {897, 319, 958, 358}, {897, 370, 958, 409}, {897, 421, 958, 460}, {370, 498, 434, 538},
    {370, 549, 434, 589}, {857, 498, 920, 538}, {857, 549, 920, 589}};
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

EditBox* MakeKeyField(const float* r) {
  EditBoxProperty p;
  p.device = Renderer ? Renderer->GetDevice() : nullptr;
  p.rect = FloatRect().Set(r[0], r[1], r[2], r[3]).Scale(ScaleX, ScaleY);
  p.textRect = FloatRect().Set(0, 5, 64, 35).Scale(ScaleX, ScaleY);
  const char* section = "Interface.ChangeProfil.EditName";
  char face[260] = "Arial";
  GetMenuString(section, "FontName", face);
  p.face = String260(face);
  int size = 0;
  GetMenuInt(section, "FontSize", &size);
  p.size = static_cast<int>(static_cast<float>(size) * ScaleX);
  unsigned enable = 0xFFFFFFFF, disable = 0xFFFFFFFF;
  GetMenuColor(section, "ColorEnable", &enable);
  GetMenuColor(section, "ColorDisable", &disable);
  p.focusedColor = p.caretColor = enable;
  p.normalColor = disable;
  p.bold = 1;
  auto* field = new EditBox;
  if (!field->Create(p)) {
    delete field;
    return nullptr;
  }
  return field;
}

}  // namespace

int ControlMenu::SliderFromFactor(float factor) { return static_cast<int>((factor - 0.5f) * 6666.6665f); }

float ControlMenu::FactorFromSlider(float value) {
  return static_cast<float>(static_cast<int>(value)) * 0.00015f + 0.5f;
}

int ControlMenu::CaptureCode(const FrameInput& input, bool ignoreLeftPress) {
  int code = -1;
  if (input.KeyEvents2[0]) {
    bool reserved = false;
    for (int k : kReserved) reserved = reserved || input.Pressed(k);
    if (!reserved) code = input.KeyEvents2[0];
  }
  if (!ignoreLeftPress && input.Pressed(KeyMouseLeft)) code = KeyMouseLeft;
  if (input.Pressed(KeyMouseRight)) code = KeyMouseRight;
  return code;
}

void ControlMenu::RemoveDuplicates(int* bindings, int row) {
  for (int i = 0; i < Rows; ++i)
    if (i != row && bindings[i] == bindings[row]) bindings[i] = KeyNone;
}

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
  for (int i = 0; i < Rows; ++i) {
    char key[64];
    std::snprintf(key, sizeof key, "Interface.Control.Label.lab%d", i + 1);
    const float* r = kLabelRects[i];
    labels[i] = MakeTextLabel("Interface.Control.Label.Property", key, FloatRect().Set(r[0], r[1], r[2], r[3]));
    keyFields[i] = MakeKeyField(kFieldRects[i]);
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
  for (int i = 0; i < Rows; ++i) {
    if (!keyFields[i]) continue;
    keyFields[i]->text = i == row ? String260("") : names.KeyName(CurrentKeyBindings[i]);
  }
  if (row >= 0) {
    int code = CaptureCode(input, ignoreLeftPress_);
    if (code >= 0) {
      CurrentKeyBindings[row] = code;
      keyFields[row]->focused = 0;
      keyFields[row]->text = names.KeyName(code);
      RemoveDuplicates(CurrentKeyBindings, row);
      for (int i = 0; i < Rows; ++i)
        if (keyFields[i] && i != row) keyFields[i]->text = names.KeyName(CurrentKeyBindings[i]);
    }
    return;
  }
  if (mouseRate) mouseRate->ProcessKeys(input);
  if (keyRate) keyRate->ProcessKeys(input);
  Button* order[3] = {apply, back, defaults};
  if (input.Pressed(DIK_TAB)) {
    PlayDialogSound();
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
