// The password prompt: a prompt, a password edit box and OK. The owner reads the edit box's
// text once the box has closed.
#pragma once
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
  int ProcessMouse(unsigned char* pressed, unsigned char* held, unsigned char* repeat, unsigned char* click,
                   unsigned char* doubleClick, int length, int* cursorX, int* cursorY, int* wheel,
                   Hint* hint) override;
  void ProcessKeys(unsigned char* pressed, unsigned char* held, unsigned char* repeat, unsigned char* released,
                   int length) override;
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
