// The help overlay: F1 opens it over the menus or a match; while it is open its owner draws
// it alone and gives it all input. This version shows one page: the main help picture with
// the page caption; Escape, F1 again (through the owner) or a click closes it.
#pragma once
#include "app/FloatRect.h"

class Picture;
class Label;
class Hint;

class HelpMenu {
 public:
  HelpMenu();
  ~HelpMenu();
  bool Create();
  void Show(int page, int subPage);
  void Draw();
  int ProcessMouse(unsigned char* pressed, unsigned char* held, unsigned char* repeat, unsigned char* released,
                   unsigned char* doubleClick, int length, int* x, int* y, int* wheel, Hint* hint);
  void ProcessKeys(unsigned char* pressed, unsigned char* held, unsigned char* repeat, unsigned char* released,
                   int length);
  void Release();
  bool IsOpen() const { return open != 0; }

  int page = 1;
  int open = 0;

 private:
  Picture* mainPicture = nullptr;
  Label* caption = nullptr;
};
