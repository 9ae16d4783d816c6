/*
 * Draws one caption with a font it owns, choosing the colour from the current state at each draw.
 * Create copies the description into the label, and Release drops the font and callbacks and hides
 * the label until the next Create.
 */
#include "gui/Label.h"

#include "gui/ControlColor.h"

bool Label::Create(const LabelProperty& p) {
  if (!p.device) return false;
  // The device check comes first, so a call without a device leaves an existing label untouched.
  // If the font then fails, the label stays hidden, because visible is set only afterwards.
  Release();
  device_ = p.device;
  enabledColor = p.enabledColor;
  disabledColor = p.disabledColor;
  selectedColor = p.selectedColor;
  hasHint = p.hasHint;
  HintText = p.HintText;
  if (!font_.Create(device_, p.face.GetText(), p.size, p.bold, p.italic)) return false;
  enabled = p.enabled;
  visible = p.visible;
  caption = p.caption;
  rect.Assign(p.rect);
  alignment = p.alignment;
  OnCreate = p.OnCreate;
  FireCreate();
  TakeCallbacks(p, EVENT_ON_DRAW);
  return true;
}

DWORD Label::CurrentColor() const {
  // Selection wins over the enabled state: a selected but disabled label still gets selectedColor.
  if (selected) return selectedColor;
  return enabled ? enabledColor : disabledColor;
}

int Label::Draw(int) {
  if (!visible) return 0;
  font_.DrawText(rect, caption.GetText(), CurrentColor(), alignment);
  return FireDraw();
}

void Label::Move(float dx, float dy) { rect.Assign(rect.Offset(dx, dy)); }

void Label::SetPosition(float x, float y) { rect.Set(x, y, x + rect.width, y + rect.height); }

void Label::SetRect(const FloatRect& r) { rect.Assign(r); }

void Label::SetAlpha(float alpha) {
  enabledColor = WithAlpha(enabledColor, alpha);
  disabledColor = WithAlpha(disabledColor, alpha);
  selectedColor = WithAlpha(selectedColor, alpha);
}

void Label::Release() {
  font_.Release();
  selected = 0;
  // Released, a label neither draws nor answers the mouse until it is created again.
  visible = 0;
  enabled = 0;
  ClearCallbacks();
}
