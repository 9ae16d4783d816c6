/*
 * Shows the mouse pointer and, once it has stayed still long enough, a text panel near it. In each
 * frame SetText marks that a text was offered, SetPosition places the pointer and measures the
 * text box, and Draw combines both to decide whether the panel appears. Draw then clears the
 * offer, so a tooltip lasts only while its text keeps being offered. A new text or a moved pointer
 * starts the rest time again.
 */
#include "gui/Hint.h"

#include <cstring>

#include "gui/ScreenSize.h"

void Hint::DeleteParts() {
  delete pointer;
  delete panel;
  delete halo;
  delete writer_;
  pointer = panel = halo = nullptr;
  writer_ = nullptr;
}

// Any failure returns false with the parts built so far still in place; the next Create or Release
// deletes them.
bool Hint::Create(const HintProperty& p) {
  DeleteParts();
  if (!p.device) return false;
  PictureProperty pp;
  pp.device = p.device;
  pp.material = p.pointerMaterial;
  pp.blendMode = p.pointerBlendMode;
  pp.textureFile = p.pointerFile;
  pp.alphaTexture = p.pointerAlphaTexture;
  pp.rect.Assign(p.pointerRect);
  pointer = new Picture();
  if (!pointer->Create(pp)) return false;

  PictureProperty panelProp;
  panelProp.device = p.device;
  panelProp.material = p.panelMaterial;
  panelProp.blendMode = p.panelBlendMode;
  panelProp.textureFile = p.panelFile;
  panelProp.alphaTexture = p.panelAlphaTexture;
  panelProp.rect.Assign(p.pointerRect);
  panel = new Picture();
  if (!panel->Create(panelProp)) return false;
  if (p.hasHalo) {
    // The halo reuses the panel's whole description and changes only the texture file.
    panelProp.textureFile = p.haloFile;
    halo = new Picture();
    if (!halo->Create(panelProp)) return false;
  }
  FontProperty fp;
  fp.device = p.device;
  fp.face = p.face;
  fp.size = p.size;
  fp.bold = 1;
  writer_ = new TextWriter();
  if (!writer_->Create(fp)) return false;

  textColor_ = p.textColor;
  shown = 0;
  pointerRect_.Assign(p.pointerRect);
  text_.Assign("");
  fontSize_ = p.size;
  DepthStencilSize(p.device, &screenW_, &screenH_);
  return true;
}

void Hint::Release() {
  DeleteParts();
  restTimer_.Restart();
  text_.Assign("");
  shown = 0;
  resting_ = 0;
  textColor_ = 0xFFFFFFFF;
}

void Hint::SetText(const char* text) {
  offered_ = 1;
  if (!text) text = "";
  if (std::strcmp(text, text_.GetText()) != 0) {
    text_.Assign(text);
    resting_ = 1;
    restTime_ = 0;
    restTimer_.Restart();
  }
}

void Hint::SetPosition(float x, float y) {
  float w = pointerRect_.width, h = pointerRect_.height;
  pointerRect_.Set(x, y, x + w, y + h);
  if (pointer) pointer->SetRect(pointerRect_);
  float tw = 0, th = 0;
  if (writer_) writer_->GetFont().MeasureText(text_.GetText(), &tw, &th);
  float left = x + w / 2, top = pointerRect_.bottom + 1;
  // The box is 8 wider and 4 higher than the measured text, which leaves a margin around it.
  box_.Set(left, top, left + tw + 8, top + th + 4);
  if (panel) panel->SetRect(box_);
}

void Hint::Draw(int flag) {
  tooltipDrawn_ = false;
  if (!shown) return;
  if (resting_) {
    // Laps add up until they exceed the limit: with laps of 0.06 the fourth one, at 0.24, ends the
    // rest.
    restTime_ += static_cast<float>(restTimer_.GetLap());
    if (restTime_ > kRestSeconds) resting_ = 0;
  }
  if (flag && pointer) pointer->Draw(flag);
  float x = pointerRect_.left, y = pointerRect_.top;
  if (panel && offered_ && !resting_ && x == lastX_ && y == lastY_) {
    FloatRect b = box_;
    float bw = b.width, bh = b.height;
    float left = x + pointerRect_.width / 2;
    // A box 100 wide at 750 on an 800 wide screen is pushed back to 700.
    if (left + bw > screenW_) left = static_cast<float>(screenW_) - bw;
    float top = b.top;
    if (y + pointerRect_.height / 2 + bh > screenH_) top = top - bh;
    shownBox_.Set(left, top, left + bw, top + bh);
    panel->SetRect(shownBox_);
    if (halo) {
      FloatRect hr;
      hr.Set(shownBox_.left - 3, shownBox_.top - 3, shownBox_.right + 3, shownBox_.bottom + 3);
      halo->SetRect(hr);
      halo->Draw(1);
    }
    panel->Draw(1);
    if (writer_) writer_->DrawText(text_.GetText(), shownBox_, textColor_, 5);
    tooltipDrawn_ = true;
  }
  // Forgetting a text nobody offered makes the same text count as new next time, so SetText starts
  // a full rest again.
  if (!offered_) text_.Assign("");
  offered_ = 0;
  if (x != lastX_ || y != lastY_) {
    resting_ = 1;
    restTime_ = 0;
    restTimer_.Restart();
  }
  lastX_ = x;
  lastY_ = y;
}
