// The start screen, screen 0: continue with the profile used last (only when its file exists;
// its password first when it has one), load another profile, create a new one, or leave the
// game after a yes/no question. Up and Down cycle the focus over the buttons offered.
#pragma once
#include "app/PlayerInfo.h"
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

  // Builds the screen again before its next frame (the profile files or the settings changed).
  void Rebuild() { rebuildPending_ = 1; }

  // The button actions (also reached by Enter on the focused button).
  void OnContinue();
  void OnLoad();
  void OnCreate();
  void OnExit();

  enum { kContinue, kLoad, kCreate, kExit };
  int built = 0;
  Picture* background = nullptr;
  Label* namePanel = nullptr;
  Button* buttons[4] = {nullptr, nullptr, nullptr, nullptr};
  int continueAvailable = 0;
  int loadAvailable = 0;

 private:
  bool Offered(int index) const;
  void MoveFocus(int step);
  bool DialogTakesInput(const FrameInput& input, Hint* hint, bool mouse);

  int rebuildPending_ = 0;
  int askingPassword_ = 0;
  int askingExit_ = 0;
  PlayerInfo pending_;  // a protected profile waiting for its password
};

extern StartMenu* MStartMenu;
