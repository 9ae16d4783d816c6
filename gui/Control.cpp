/*
 * Turns the frame's mouse lists and pointer into callback calls, offers the tooltip text and
 * stores the callbacks. ProcessMouse hands over to BaseProcessMouse, which derived controls can
 * also call after rules of their own. Callbacks arrive one at a time through SetCallback or
 * together through TakeCallbacks.
 */
#include "gui/Control.h"

#include "gui/Hint.h"

int Control::ProcessMouse(const FrameInput& input, Hint* hint) { return BaseProcessMouse(input, hint); }

void Control::ProcessKeys(const FrameInput& input) {}

bool Control::OfferHint(Hint* hint) {
  if (!hint || !hasHint || HintText.Length() == 0) return false;
  hint->SetText(HintText.GetText());
  return true;
}

// Several callbacks can run in one frame, in the order over, press, click, hold, double click.
// Members are read between them, so a callback must not delete the control. The result tells only
// whether the hint was given.
int Control::BaseProcessMouse(const FrameInput& input, Hint* hint) {
  if (!visible) return 0;
  const unsigned char* pressed = input.MouseEvents2;
  const unsigned char* held = input.MouseEvents3;
  const unsigned char* click = input.MouseEvents0;
  const unsigned char* doubleClick = input.MouseEvents4;
  float x = static_cast<float>(input.CursorX), y = static_cast<float>(input.CursorY);
  if (!Inside(x, y)) return 0;
  int gave = OfferHint(hint) ? 1 : 0;
  if (OnMouseOver) OnMouseOver(this, x, y);
  if (LeftButton(pressed) && !LeftButton(doubleClick) && OnPress) OnPress(this, x, y);
  if (LeftButton(click) && OnClick) OnClick(this, x, y);
  if (LeftButton(held) && OnHold) OnHold(this, x, y);
  if (LeftButton(doubleClick) && OnDoubleClick) OnDoubleClick(this, x, y);
  return gave;
}

// The callback's type picks the overload, and an event number that does not belong to that type
// changes nothing.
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

// With fromEvent 1 OnCreate keeps its value, and with 2 OnDraw does too; the mouse callbacks are
// copied whatever the number.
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
