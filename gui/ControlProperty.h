// The base of every control's description: the owner fills one, passes it to the control's
// Create and throws it away; the control copies what it keeps.
#pragma once
#include "app/String260.h"
#include "gui/ControlCallbacks.h"

class ControlProperty {
 public:
  virtual ~ControlProperty() = default;

  // Event order 0-6.
  CreateCallback OnCreate = nullptr;
  DrawCallback OnDraw = nullptr;
  MouseCallback OnMouseOver = nullptr;
  MouseCallback OnPress = nullptr;
  MouseCallback OnHold = nullptr;
  MouseCallback OnClick = nullptr;
  MouseCallback OnDoubleClick = nullptr;
  int visible = 1;
  int enabled = 1;
  int selected = 0;
  int hasHint = 0;
  String260 HintText;
};
