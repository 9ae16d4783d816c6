/*
 * Builds a password prompt from pictures and menu strings and handles its input. Create leaves the
 * box closed; Show sets the prompt, empties the edit box, gives it the focus and opens the box.
 * OK, by click or by key, only clears open, so the typed text stays in edit until the next Show or
 * Release. Draw checks open itself, but ProcessMouse and ProcessKeys do not, so the caller chooses
 * when to pass input on.
 */
#include "gui/InputBox.h"

#include "app/Globals.h"
#include "app/MenuData.h"
#include "gui/DialogBuilder.h"
#include "gui/DialogSound.h"

// OnOk is static and gets only the control, so this tells it which box is meant. It is set just
// while ProcessMouse runs the button and is null otherwise.
InputBox* InputBox::active_ = nullptr;

// Starts with Release, so calling it again rebuilds the box. After a failure the missing parts
// stay null, which the other methods check for.
bool InputBox::Create() {
  Release();
  IDirect3DDevice8* device = DialogDevice();
  if (!device) return false;
  background = MakeDialogPicture(device, "password001.tga", DesignRect(333, 263, 689, 619));
  if (!background) return false;
  prompt = MakeDialogLabel(device, "Interface.InputBox.Label", ScaleY, DesignRect(425, 326, 598, 364), 5);
  if (!prompt) return false;
  ok = MakeDialogButton(device, "Interface.InputBox.Button", ScaleY, DesignRect(443, 495, 581, 536),
                        &InputBox::OnOk, nullptr);
  if (!ok) return false;

  const char* section = "Interface.InputBox.Edit";
  EditBoxProperty p;
  p.device = device;
  p.rect.Assign(DesignRect(431, 407, 591, 434));
  FloatRect textRect;
  textRect.Set(0, 0, 165, 27);
  p.textRect.Assign(textRect.Scale(ScaleX, ScaleY));
  p.passwordMode = 1;
  p.passwordChar = '*';
  p.hasBackground = 0;
  p.visible = 1;
  p.hasHint = 1;
  p.bold = 1;
  GetMenuString(section, "HintText", p.HintText.GetText());
  GetMenuString(section, "FontName", p.face.GetText());
  int size = 0;
  GetMenuInt(section, "FontSize", &size);
  p.size = static_cast<int>(size * ScaleY);
  unsigned enable = 0xFFFFFFFF, disable = 0xFFFFFFFF;
  GetMenuColor(section, "ColorEnable", &enable);
  GetMenuColor(section, "ColorDisable", &disable);
  p.focusedColor = enable;
  p.normalColor = disable;
  edit = new EditBox();
  if (!edit->Create(p)) return false;
  open = 0;
  return true;
}

void InputBox::Show(String260 text) {
  if (prompt) prompt->caption = text;
  open = 1;
  // Deselecting OK keeps the closing keys in ProcessKeys from acting until the button is selected
  // again.
  if (ok) ok->selected = 0;
  if (edit) {
    edit->Clear();
    edit->focused = 1;
    edit->FitText();
  }
}

void InputBox::Draw(int) {
  if (!open) return;
  if (background) background->Draw(1);
  if (prompt) prompt->Draw(1);
  if (ok) ok->Draw(1);
  if (edit) edit->Draw(1);
}

int InputBox::ProcessMouse(const FrameInput& input, Hint* hint) {
  active_ = this;
  if (ok) ok->ProcessMouse(input, hint);
  active_ = nullptr;
  if (edit) edit->ProcessMouse(input, hint);
  return 1;
}

void InputBox::ProcessKeys(const FrameInput& input) {
  const unsigned char* pressed = input.KeyEvents2;
  const int length = FrameInput::KeyListLength;
  if (ok && ok->selected && KeyListHas(pressed, length, {28, 156, 57})) open = 0;
  if (edit) edit->ProcessKeys(input);
}

void InputBox::OnOk(Control*, float, float) {
  PlayDialogSound();
  if (active_) active_->open = 0;
}

void InputBox::Release() {
  delete background;
  background = nullptr;
  delete prompt;
  prompt = nullptr;
  delete ok;
  ok = nullptr;
  delete edit;
  edit = nullptr;
  open = 0;
}
