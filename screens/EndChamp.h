// The panel that closes a championship: the referee's picture with the award message and OK.
// Enter, keypad Enter, Space or OK hide it; its owner saves the profile then.
#pragma once
#include "app/FrameInput.h"
#include "app/String260.h"

class Picture;
class Label;
class Button;
class Control;
class Hint;

class EndChamp {
 public:
  EndChamp() = default;
  ~EndChamp() { Release(); }
  EndChamp(const EndChamp&) = delete;
  EndChamp& operator=(const EndChamp&) = delete;

  bool Create();
  void Show(String260 text);
  void Draw(int flag);
  void ProcessMouse(const FrameInput& input, Hint* hint);
  void ProcessKeys(const FrameInput& input);
  void Release();
  static void OnOk(Control* control, float x, float y);

  Picture* picture = nullptr;
  Label* label = nullptr;
  Button* ok = nullptr;
  int visible = 0;

 private:
  static EndChamp* shown_;
};
