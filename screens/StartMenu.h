// The start screen. This version shows the screen with its buttons: Exit acts (click, Enter on
// the focused button, or Escape) and Quick match starts a single game against opponent 1 in
// the first hall; the others are shown unavailable until the profile screens exist.
#pragma once
#include "app/FrameInput.h"
#include "gui/Screen.h"

class Picture;
class Label;
class Button;

class StartMenu : public Screen {
 public:
  StartMenu() = default;
  ~StartMenu() override { Release(); }
  bool Create() override;
  void Draw(int flag) override;
  int ProcessMouse(const FrameInput& input, Hint* hint) override;
  void ProcessKeys(const FrameInput& input) override;
  void Release() override;

  int built = 0;
  Picture* background = nullptr;
  Label* namePanel = nullptr;
  Button* buttons[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
};
