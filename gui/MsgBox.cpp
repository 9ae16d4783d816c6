/*
 * Builds the parts of a message box once and reuses them for each message. Show changes only the
 * text, its place and the background kind, then sets open, which OK or a key clears. The input
 * methods do not test open, so the caller must send them input only while it is set.
 */
#include "gui/MsgBox.h"

#include "app/Globals.h"
#include "gui/DialogBuilder.h"
#include "gui/DialogSound.h"

int MsgBoxKind = 0;
// Set only while ProcessMouse runs the button: OnOk is static and finds its box through this.
MsgBox* MsgBox::active_ = nullptr;

bool MsgBox::Create() {
  Release();
  IDirect3DDevice8* device = DialogDevice();
  if (!device) return false;
  static const char* files[3] = {"mesag001.tga", "sudya_mess001.tga", "mesag002.tga"};
  FloatRect bg = DesignRect(263, 263, 759, 503);
  for (int i = 0; i < 3; ++i) {
    backgrounds[i] = MakeDialogPicture(device, files[i], bg);
    if (!backgrounds[i]) return false;
  }
  text = MakeDialogLabel(device, "Interface.MsgBox.Label", ScaleY, DesignRect(356, 323, 683, 376), 5);
  if (!text) return false;
  ok = MakeDialogButton(device, "Interface.MsgBox.Button", ScaleY, DesignRect(436, 424, 586, 465), &MsgBox::OnOk,
                        nullptr);
  if (!ok) return false;
  open = 0;
  return true;
}

void MsgBox::Show(String260 message, int kind) {
  for (char* p = message.GetText(); *p; ++p)
    if (*p == '*') *p = '\n';
  // A kind such as 7 becomes 0, which keeps the index inside the three backgrounds.
  if (kind < 0 || kind > 2) kind = 0;
  open = 1;
  MsgBoxKind = kind;
  if (ok) ok->selected = 0;
  if (!text) return;
  text->caption = message;
  // Kind 1 starts the label 82 design units further right (438 instead of 356). The other kinds
  // must set the place back because they share the label.
  if (kind == 1) {
    text->alignment = 4;
    text->SetRect(DesignRect(438, 323, 736, 376));
  } else {
    text->alignment = 5;
    text->SetRect(DesignRect(356, 323, 683, 376));
  }
}

void MsgBox::Draw(int) {
  if (!open) return;
  int kind = MsgBoxKind >= 0 && MsgBoxKind <= 2 ? MsgBoxKind : 0;
  if (backgrounds[kind]) backgrounds[kind]->Draw(1);
  if (text) text->Draw(1);
  if (ok) ok->Draw(1);
}

int MsgBox::ProcessMouse(const FrameInput& input, Hint* hint) {
  if (ok) {
    active_ = this;
    ok->ProcessMouse(input, hint);
    active_ = nullptr;
  }
  return 1;
}

void MsgBox::ProcessKeys(const FrameInput& input) {
  const unsigned char* pressed = input.KeyEvents2;
  const int length = FrameInput::KeyListLength;
  if (KeyListHas(pressed, length, {28, 156, 57})) open = 0;
}

void MsgBox::OnOk(Control*, float, float) {
  PlayDialogSound();
  if (active_) active_->open = 0;
}

void MsgBox::Release() {
  for (Picture*& b : backgrounds) {
    delete b;
    b = nullptr;
  }
  delete text;
  text = nullptr;
  delete ok;
  ok = nullptr;
  open = 0;
}
