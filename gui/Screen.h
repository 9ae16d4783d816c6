// The interface of the menu screens (and of the input box): built once, then every frame
// given the mouse and the keys and drawn. While one of its dialogs is open, only the dialog
// gets the input.
#pragma once

class Hint;

class Screen {
 public:
  virtual ~Screen() = default;
  virtual bool Create() = 0;
  virtual void Draw(int flag) = 0;
  // The mouse lists (length 8), pointers to CursorX, CursorY and WheelPos, the cursor hint.
  virtual int ProcessMouse(unsigned char* pressed, unsigned char* held, unsigned char* repeat,
                           unsigned char* click, unsigned char* doubleClick, int length, int* cursorX,
                           int* cursorY, int* wheel, Hint* hint) = 0;
  // The key lists (length 50).
  virtual void ProcessKeys(unsigned char* pressed, unsigned char* held, unsigned char* repeat,
                           unsigned char* released, int length) = 0;
  virtual void Release() = 0;
};
