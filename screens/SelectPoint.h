// The points-and-sets dialog that the game-selection screens open before a match. This
// version is created with the other global dialogs and draws only while open; it has no
// owner yet that opens it.
#pragma once
#include "app/FrameInput.h"

class Picture;
class Hint;

class SelectPoint {
 public:
  SelectPoint();
  virtual bool Create();
  virtual void Draw(int flag);
  virtual int ProcessMouse(const FrameInput& input, Hint* hint);
  virtual void ProcessKeys(const FrameInput& input);
  virtual void Release();
  virtual ~SelectPoint();
  void Show();

  int open = 0;
  int setsChoice = 0;
  int pointsChoice = 1;

 private:
  Picture* background = nullptr;
};
