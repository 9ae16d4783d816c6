// The interface of the menu screens (and of the input box): built once, then every frame
// given the mouse and the keys and drawn. While one of its dialogs is open, only the dialog
// gets the input.
#pragma once
#include "app/FrameInput.h"

class Hint;

class Screen {
 public:
  virtual ~Screen() = default;
  virtual bool Create() = 0;
  virtual void Draw(int flag) = 0;
  // The frame's input and the cursor hint; screens run their per-frame animation here too.
  virtual int ProcessMouse(const FrameInput& input, Hint* hint) = 0;
  virtual void ProcessKeys(const FrameInput& input) = 0;
  virtual void Release() = 0;
};
