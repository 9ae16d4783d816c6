#include "gui/Control.h"

#include "gui/Hint.h"

int Control::ProcessMouse(unsigned char* pressed, unsigned char* held, unsigned char*, unsigned char* click,
                          unsigned char* doubleClick, int, int* cursorX, int* cursorY, int*, Hint* hint) {
  return BaseProcessMouse(pressed, held, click, doubleClick, cursorX ? *cursorX : 0, cursorY ? *cursorY : 0, hint);
}

void Control::ProcessKeys(unsigned char*, unsigned char*, unsigned char*, unsigned char*, int) {}

bool Control::OfferHint(Hint* hint) {
  if (!hint || !hasHint || HintText.Length() == 0) return false;
  hint->SetText(HintText.GetText());
  return true;
}

int Control::BaseProcessMouse(unsigned char* pressed, unsigned char* held, unsigned char* click,
                              unsigned char* doubleClick, int cursorX, int cursorY, Hint* hint) {
  if (!visible) return 0;
  float x = static_cast<float>(cursorX), y = static_cast<float>(cursorY);
  if (!Inside(x, y)) return 0;
  int gave = OfferHint(hint) ? 1 : 0;
  if (OnMouseOver) OnMouseOver(this, x, y);
  if (LeftButton(pressed) && !LeftButton(doubleClick) && OnPress) OnPress(this, x, y);
  if (LeftButton(click) && OnClick) OnClick(this, x, y);
  if (LeftButton(held) && OnHold) OnHold(this, x, y);
  if (LeftButton(doubleClick) && OnDoubleClick) OnDoubleClick(this, x, y);
  return gave;
}

void Control::SetCallback(CreateCallback callback, int event) {
  if (event == EVENT_ON_CREATE) OnCreate = callback;
}

void Control::SetCallback(DrawCallback callback, int event) {
  if (event == EVENT_ON_DRAW) OnDraw = callback;
}

void Control::SetCallback(MouseCallback callback, int event) {
  switch (event) {
    case EVENT_ON_MOUSE_OVER: OnMouseOver = callback; break;
    case EVENT_ON_PRESS: OnPress = callback; break;
    case EVENT_ON_HOLD: OnHold = callback; break;
    case EVENT_ON_CLICK: OnClick = callback; break;
    case EVENT_ON_DOUBLE_CLICK: OnDoubleClick = callback; break;
    default: break;
  }
}

void Control::GetRect(FloatRect* out) {
  if (out) out->Assign(rect);
}

void Control::TakeCallbacks(const ControlProperty& p, int fromEvent) {
  if (fromEvent <= EVENT_ON_CREATE) OnCreate = p.OnCreate;
  if (fromEvent <= EVENT_ON_DRAW) OnDraw = p.OnDraw;
  OnMouseOver = p.OnMouseOver;
  OnPress = p.OnPress;
  OnHold = p.OnHold;
  OnClick = p.OnClick;
  OnDoubleClick = p.OnDoubleClick;
}

void Control::ClearCallbacks() {
  OnCreate = nullptr;
  OnDraw = nullptr;
  OnMouseOver = nullptr;
  OnPress = nullptr;
  OnHold = nullptr;
  OnClick = nullptr;
  OnDoubleClick = nullptr;
}
