// The interface of the dialogs that take all input while open (message box, points and sets).
#pragma once
#include "app/FrameInput.h"

class Hint;

class ModalDialog {
 public:
  virtual ~ModalDialog() = default;
  virtual bool Create() = 0;
  virtual void Draw(int flag) = 0;
  virtual int ProcessMouse(const FrameInput& input, Hint* hint) = 0;
  virtual void ProcessKeys(const FrameInput& input) = 0;
  virtual void Release() = 0;
};
