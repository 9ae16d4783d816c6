// Callback types and event numbers of the controls.
#pragma once

class Control;

enum ControlEvent {
  EVENT_ON_CREATE = 0,
  EVENT_ON_DRAW = 1,
  EVENT_ON_MOUSE_OVER = 2,
  EVENT_ON_PRESS = 3,
  EVENT_ON_HOLD = 4,
  EVENT_ON_CLICK = 5,
  EVENT_ON_DOUBLE_CLICK = 6,
};

typedef void (*CreateCallback)(Control* control);
typedef int (*DrawCallback)(Control* control);
// The five mouse events get the cursor position in screen pixels.
typedef void (*MouseCallback)(Control* control, float x, float y);
