// The password prompt: a prompt, a password edit box and OK. The owner reads the edit box's
// text once the box has closed.
#pragma once
#include "app/FrameInput.h"
#include "app/String260.h"
#include "gui/Button.h"
#include "gui/EditBox.h"
#include "gui/Label.h"
#include "gui/Picture.h"
#include "gui/Screen.h"

class InputBox : public Screen {
 public:
  InputBox() = default;
  ~InputBox() override { Release(); }

  bool Create() override;
  void Draw(int flag) override;
  int ProcessMouse(const FrameInput& input, Hint* hint) override;
  void ProcessKeys(const FrameInput& input) override;
  void Release() override;

  void Show(String260 prompt);
  static void OnOk(Control* control, float x, float y);

  Picture* background = nullptr;
  Label* prompt = nullptr;
  Button* ok = nullptr;
  int open = 0;
  EditBox* edit = nullptr;

 private:
  static InputBox* active_;
};
