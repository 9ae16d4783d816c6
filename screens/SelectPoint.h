// The points-and-sets dialog: 11, 21 or 51 points per set and 1, 2 or 3 sets, each chosen
// with a ball marker, stored in the profile's slot for the kind of match the current screen
// (or a running championship) stands for. It closes only through OK (or Enter, Space).
#pragma once
#include "app/FloatRect.h"
#include "gui/ModalDialog.h"

class Picture;
class Label;
class Button;
class Hint;
class Control;

class SelectPoint : public ModalDialog {
 public:
  SelectPoint();
  ~SelectPoint() override;
  bool Create() override;
  void Draw(int flag) override;
  int ProcessMouse(const FrameInput& input, Hint* hint) override;
  void ProcessKeys(const FrameInput& input) override;
  void Release() override;

  // Opens the dialog on the stored choice of the current kind of match.
  void Show();
  static void OnOk(Control* control, float x, float y);

  // Which profile slots (PlayerInfo::Points / Sets 0..3) the current screen and the
  // championship flag stand for, as bits 1 << slot: screen 11 slot 0, screen 10 or a
  // championship match slot 1, screen 6 slot 2, screen 5 slot 3.
  static unsigned Slots(int currentScreen, int championshipMatch);
  // The marker square of option 0..5 (points 11/21/51, then sets 1/2/3), design space.
  static FloatRect MarkerSquare(int option);

  int open = 0;
  int setsChoice = 0;    // 0..2: 1, 2, 3 sets
  int pointsChoice = 0;  // 0..2: 11, 21, 51 points

 private:
  void PlaceMarkers();

  Picture* background = nullptr;
  Picture* pointsMarker = nullptr;
  Picture* setsMarker = nullptr;
  Label* options[6] = {};
  Button* ok = nullptr;
  Label* title = nullptr;
  Label* pointsHeading = nullptr;
  Label* setsHeading = nullptr;
};
