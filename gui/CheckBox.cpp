/*
 * Joins a check-mark picture, a caption and an optional box picture into one control that a press
 * can toggle. Create places the mark and caption relative to the control's top-left corner, and
 * the drawing, moving and fading calls go on to whichever parts exist. A mouse event meets the
 * toggle test first and then the shared rules of Control.
 */
#include "gui/CheckBox.h"

void CheckBox::DeleteParts() {
  delete box;
  delete checkMark;
  delete captionLabel;
  box = checkMark = nullptr;
  captionLabel = nullptr;
}

bool CheckBox::Create(const CheckBoxProperty& p) {
  DeleteParts();
  if (!p.device) return false;
  // The rectangle must be set first, because those of the mark and caption are offset by it below.
  rect.Assign(p.rect);

  PictureProperty mark;
  mark.device = p.device;
  mark.textureFile = p.checkFile;
  mark.blendMode = p.checkBlendMode;
  mark.material = p.checkMaterial;
  mark.alphaTexture = p.checkAlphaTexture;
  mark.visible = 1;
  mark.rect.Assign(p.checkRect.OffsetByOrigin(rect));
  checkMark = new Picture();
  // After a failure here or below, the parts already built stay until the next Create or Release
  // deletes them.
  if (!checkMark->Create(mark)) return false;

  LabelProperty lp;
  lp.device = p.device;
  lp.face = p.face;
  lp.size = p.size;
  lp.bold = p.bold;
  lp.alignment = p.alignment;
  lp.caption = p.caption;
  lp.visible = 1;
  lp.rect.Assign(p.captionRect.OffsetByOrigin(rect));
  captionLabel = new Label();
  if (!captionLabel->Create(lp)) return false;

  // Copying starts at the draw event, so FireCreate below calls only an OnCreate set on the
  // control beforehand.
  TakeCallbacks(p, EVENT_ON_DRAW);
  if (p.hasBox) {
    PictureProperty bp = p.PicturePart();
    box = new Picture();
    if (!box->Create(bp)) return false;
  }
  HintText = p.HintText;
  hasHint = p.hasHint;
  visible = p.visible;
  checked = p.initiallyChecked;
  checkRect_.Assign(p.checkRect);
  captionRect_.Assign(p.captionRect);
  FireCreate();
  return true;
}

int CheckBox::Draw(int) {
  if (!visible) return 0;
  if (box) box->Draw(1);
  if (checked && checkMark) checkMark->Draw(1);
  if (captionLabel) captionLabel->Draw(1);
  return FireDraw();
}

int CheckBox::ProcessMouse(const FrameInput& input, Hint* hint) {
  if (!visible) return 0;
  const unsigned char* pressed = input.MouseEvents2;
  const unsigned char* doubleClick = input.MouseEvents4;
  float x = static_cast<float>(input.CursorX), y = static_cast<float>(input.CursorY);
  if (!Inside(x, y)) return 0;
  // A press that is also a double click does not toggle. Flipping before BaseProcessMouse lets
  // OnPress read the new state.
  if (checkMark && LeftButton(pressed) && !LeftButton(doubleClick)) {
    FloatRect m;
    checkMark->GetRect(&m);
    if (x >= m.left && x <= m.right && y >= m.top && y <= m.bottom) checked = !checked;
  }
  return BaseProcessMouse(input, hint);
}

void CheckBox::Move(float dx, float dy) {
  rect.Assign(rect.Offset(dx, dy));
  if (box) box->Move(dx, dy);
  if (checkMark) checkMark->Move(dx, dy);
  if (captionLabel) captionLabel->Move(dx, dy);
}

void CheckBox::SetPosition(float x, float y) {
  FloatRect r;
  r.Set(x, y, x + rect.width, y + rect.height);
  SetRect(r);
}

void CheckBox::SetRect(const FloatRect& r) {
  rect.Assign(r);
  if (box) box->SetRect(rect);
  // The stored relative rectangles keep the mark and caption at their offsets from the new corner.
  if (checkMark) checkMark->SetRect(checkRect_.OffsetByOrigin(rect));
  if (captionLabel) captionLabel->SetRect(captionRect_.OffsetByOrigin(rect));
}

void CheckBox::SetAlpha(float alpha) {
  if (box) box->SetAlpha(alpha);
  if (checkMark) checkMark->SetAlpha(alpha);
  if (captionLabel) captionLabel->SetAlpha(alpha);
}

void CheckBox::Release() { DeleteParts(); }
