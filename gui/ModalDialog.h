// The interface of the dialogs that take all input while open (message box, points and sets).
#pragma once

class Hint;

class ModalDialog {
 public:
  virtual ~ModalDialog() = default;
  virtual bool Create() = 0;
  virtual void Draw(int flag) = 0;
  virtual int ProcessMouse(unsigned char* pressed, unsigned char* held, unsigned char* repeat,
                           unsigned char* click, unsigned char* doubleClick, int length, int* cursorX,
                           int* cursorY, int* wheel, Hint* hint) = 0;
  virtual void ProcessKeys(unsigned char* pressed, unsigned char* held, unsigned char* repeat,
                           unsigned char* released, int length) = 0;
  virtual void Release() = 0;
};
