// The interface of the screens drawn over a running match: a Screen with a per-frame update.
#pragma once
#include "gui/Screen.h"

class OverlayScreen : public Screen {
 public:
  // Seconds since the last frame.
  virtual int Update(float seconds) = 0;
};
