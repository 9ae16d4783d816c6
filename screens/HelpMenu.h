// The help overlay: F1 opens it over the menus or a match; while it is open its owner draws
// it alone and gives it all input. This version shows the main page (picture, caption, its
// four buttons); its Close button or Escape closes it, the three page buttons are shown
// unavailable until the help pages exist.
#pragma once
#include "app/FrameInput.h"
#include "app/FloatRect.h"

class Picture;
class Label;
class Hint;
class Button;

class HelpMenu {
 public:
  HelpMenu();
  ~HelpMenu();
  bool Create();
  void Show(int page, int subPage);
  void Draw();
  int ProcessMouse(const FrameInput& input, Hint* hint);
  void ProcessKeys(const FrameInput& input);
  void Release();
  bool IsOpen() const { return open != 0; }

  int page = 1;
  int open = 0;

 private:
  Picture* mainPicture = nullptr;
  Label* caption = nullptr;
  Button* mainButtons[4] = {nullptr, nullptr, nullptr, nullptr};
};
