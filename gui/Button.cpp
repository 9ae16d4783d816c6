/*
 * A clickable label with up to three picture faces, which the button owns. ProcessMouse decides on
 * each pass which face shows and fires the callbacks; Draw then follows those visibility flags.
 * ProcessKeys acts only after a mouse press has armed the button, so the keyboard depends on state
 * left by the mouse.
 */
#include "gui/Button.h"

namespace {
// The caller owns the returned picture. On failure it returns null and clears ok, but success
// doesn't set ok, so the caller must start it as true.
Picture* MakeFace(const ButtonProperty& p, const D3DMATERIAL8& material, int blendMode, const String260& file,
                  int alphaTexture, bool* ok) {
  PictureProperty pp;
  pp.device = p.device;
  pp.alphaTexture = alphaTexture;
  pp.textureFile = file;
  pp.blendMode = blendMode;
  pp.material = material;
  pp.rect.Assign(p.rect);
  pp.visible = 1;
  pp.enabled = 0;
  Picture* face = new Picture();
  if (!face->Create(pp)) {
    delete face;
    *ok = false;
    return nullptr;
  }
  return face;
}

void ShowFace(Picture* face, int show) {
  if (face) face->visible = show;
}
}  // namespace

bool Button::Create(const LabelProperty& property) {
  ButtonProperty p;
  static_cast<LabelProperty&>(p) = property;
  p.textRect.Assign(property.rect);
  return Create(p);
}

bool Button::Create(const ButtonProperty& p) {
  armed = 0;
  captionInOwnRect_ = p.captionInOwnRect;
  textRect_.Assign(p.textRect);
  if (captionInOwnRect_) {
    if (!Label::Create(static_cast<const LabelProperty&>(p))) return false;
  } else {
    LabelProperty lp = p;
    // The caption rectangle is relative to the button. Label::Create gets it shifted into place,
    // and rect is then set back to the whole button.
    lp.rect.Assign(p.textRect.OffsetByOrigin(p.rect));
    if (!Label::Create(lp)) return false;
    rect.Assign(p.rect);
  }
  // Frees the faces of an earlier Create, whose pointers would otherwise be overwritten below.
  DeleteFaces();
  bool ok = true;
  if (p.hasNormal) normalFace = MakeFace(p, p.normalMaterial, p.normalBlendMode, p.normalFile, p.normalAlphaTexture, &ok);
  if (ok && p.hasPressed)
    pressedFace = MakeFace(p, p.pressedMaterial, p.pressedBlendMode, p.pressedFile, p.pressedAlphaTexture, &ok);
  if (ok && p.hasHover) hoverFace = MakeFace(p, p.hoverMaterial, p.hoverBlendMode, p.hoverFile, p.hoverAlphaTexture, &ok);
  // Faces made before the failure stay in their members until DeleteFaces runs.
  if (!ok) return false;
  // Until the first mouse pass decides, a new button shows only its normal face.
  ShowFace(pressedFace, 0);
  ShowFace(hoverFace, 0);
  enabled = 0;
  FireCreate();
  return true;
}

int Button::ProcessMouse(const FrameInput& input, Hint* hint) {
  const unsigned char* pressed = input.MouseEvents2;
  const unsigned char* held = input.MouseEvents3;
  const unsigned char* click = input.MouseEvents0;
  const unsigned char* doubleClick = input.MouseEvents4;
  if (!visible) return 0;
  // Each pass starts from the idle state, so hover and pressed faces vanish once the cursor
  // leaves, even with the button held down.
  enabled = 0;
  ShowFace(hoverFace, 0);
  ShowFace(pressedFace, 0);
  float x = static_cast<float>(input.CursorX), y = static_cast<float>(input.CursorY);
  int gave = 0;
  if (Inside(x, y)) {
    ShowFace(hoverFace, 1);
    gave = OfferHint(hint) ? 1 : 0;
    enabled = 1;
    if (OnMouseOver) OnMouseOver(this, x, y);
    // When a press and a double click arrive in the same pass, only the double-click branch below
    // runs, so OnPress isn't fired as well.
    if (LeftButton(pressed) && !LeftButton(doubleClick)) {
      ShowFace(hoverFace, 0);
      ShowFace(pressedFace, 1);
      selected = 1;
      armed = 1;
      enabled = 1;
      if (OnPress) OnPress(this, x, y);
    }
    if (LeftButton(click) && OnClick) OnClick(this, x, y);
    // Keeps the pressed face up in later passes, when the press event itself is gone.
    if (LeftButton(held)) {
      ShowFace(hoverFace, 0);
      ShowFace(pressedFace, 1);
      if (OnHold) OnHold(this, x, y);
    }
    if (LeftButton(doubleClick)) {
      ShowFace(hoverFace, 0);
      ShowFace(pressedFace, 1);
      selected = 1;
      armed = 1;
      enabled = 1;
      if (OnDoubleClick) OnDoubleClick(this, x, y);
    }
  } else if (LeftButton(pressed) || LeftButton(held) || LeftButton(doubleClick)) {
    // Any left-button activity outside disarms the keys. Merely moving the cursor away does not.
    armed = 0;
  }
  return gave;
}

void Button::ProcessKeys(const FrameInput& input) {
  const unsigned char* pressed = input.KeyEvents2;
  const int length = FrameInput::KeyListLength;
  if (!armed || !selected || !pressed) return;
  // The key list ends at its first zero or at KeyListLength.
  for (int i = 0; i < length && pressed[i]; ++i) {
    if (pressed[i] == 28 || pressed[i] == 156) {
      // There is no cursor position for a key, so zeros are passed. Returning at once limits this
      // to one OnPress per pass.
      if (OnPress) OnPress(this, 0, 0);
      enabled = 1;
      return;
    }
  }
}

int Button::Draw(int flag) {
  if (!visible) return 0;
  if (pressedFace && pressedFace->visible) pressedFace->Draw(flag);
  if (hoverFace && hoverFace->visible) hoverFace->Draw(flag);
  if (normalFace) {
    // The normal face is the fallback, shown only when neither of the others is.
    normalFace->visible = !((pressedFace && pressedFace->visible) || (hoverFace && hoverFace->visible));
    normalFace->Draw(flag);
  }
  if (captionInOwnRect_) {
    font_.DrawText(rect, caption.GetText(), CurrentColor(), alignment);
  } else {
    // textRect_ stays relative to the button and is shifted at each draw, so moving the button
    // needs no change to it.
    font_.DrawText(textRect_.OffsetByOrigin(rect), caption.GetText(), CurrentColor(), alignment);
  }
  enabled = 0;
  return FireDraw();
}

void Button::Move(float dx, float dy) {
  Label::Move(dx, dy);
  // Each face holds its own rectangle and must be moved along with the label.
  for (Picture* f : {normalFace, pressedFace, hoverFace})
    if (f) f->Move(dx, dy);
}

void Button::SetPosition(float x, float y) {
  Label::SetPosition(x, y);
  for (Picture* f : {normalFace, pressedFace, hoverFace})
    if (f) f->SetPosition(x, y);
}

void Button::SetRect(const FloatRect& r) {
  Label::SetRect(r);
  for (Picture* f : {normalFace, pressedFace, hoverFace})
    if (f) f->SetRect(r);
}

void Button::SetAlpha(float alpha) {
  Label::SetAlpha(alpha);
  for (Picture* f : {normalFace, pressedFace, hoverFace})
    if (f) f->SetAlpha(alpha);
}

void Button::DeleteFaces() {
  delete normalFace;
  delete pressedFace;
  delete hoverFace;
  // Clearing the pointers makes a second call harmless, since deleting null does nothing.
  normalFace = pressedFace = hoverFace = nullptr;
}

void Button::Release() {
  Label::Release();
  DeleteFaces();
}
