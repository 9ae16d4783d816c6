/*
 * Runs a small panel of picture, text and one button that Create builds and one visible flag shows
 * or hides. Show sets the text and records the panel in a static pointer, because the button's
 * callback is static and is not told which panel it belongs to. Drawing, mouse and keys do nothing
 * while the flag is 0.
 */
#include "screens/EndChamp.h"
#include "app/Globals.h"
#include "gui/Button.h"
#include "gui/DialogBuilder.h"
#include "gui/DialogSound.h"
#include "gui/Label.h"
#include "gui/Picture.h"
#include "platform/handrix/Handrix.h"

EndChamp* EndChamp::shown_ = nullptr;

template <class T>
static void Drop(T*& p) {
  delete p;
  p = nullptr;
}

bool EndChamp::Create() {
  Release();
  IDirect3DDevice8* device = DialogDevice();
  picture = MakeDialogPicture(device, "sudya_mess001.tga", DesignRect(263, 263, 759, 503));
  label = MakeDialogLabel(device, "Interface.Championship.EndChamp.Label", ScaleX, DesignRect(438, 273, 736, 426), 5);
  ok = MakeDialogButton(device, "Interface.Championship.EndChamp.Button", ScaleX, DesignRect(436, 424, 586, 465),
                        &EndChamp::OnOk, nullptr);
  visible = 0;
  return picture && label && ok;
}

void EndChamp::Show(String260 text) {
  if (label) label->caption = text;
  visible = 1;
  if (ok) ok->selected = 0;
  shown_ = this;
}

void EndChamp::Draw(int flag) {
  if (!visible) return;
  if (picture) picture->Draw(flag);
  if (label) label->Draw(flag);
  if (ok) ok->Draw(flag);
}

void EndChamp::ProcessMouse(const FrameInput& input, Hint* hint) {
  if (visible && ok) ok->ProcessMouse(input, hint);
}

void EndChamp::ProcessKeys(const FrameInput& input) {
  if (visible && (input.Pressed(DIK_RETURN) || input.Pressed(DIK_NUMPADENTER) || input.Pressed(DIK_SPACE)))
    visible = 0;
}

void EndChamp::OnOk(Control*, float, float) {
  PlayDialogSound();
  if (shown_) shown_->visible = 0;
}

void EndChamp::Release() {
  // Clears the static pointer only if it names this panel, so a later click cannot reach released
  // widgets and another panel's entry is kept.
  if (shown_ == this) shown_ = nullptr;
  Drop(picture);
  Drop(label);
  Drop(ok);
  visible = 0;
}
