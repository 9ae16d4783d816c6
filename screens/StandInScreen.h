// The stand-in of a menu screen that is not built yet: the screen's background, its title and
// a Back button (Back, Enter or Esc return to the screen it was reached from), with a line that
// says the screen is not ready. Nothing on it pretends to work.
#pragma once
#include "gui/Screen.h"

class Button;
class Control;
class Label;
class Picture;

struct StandInLook {
  const char* background;  // file in InterfaceFolder
  const char* titleSection;  // the screen's NamePanel section
  int backScreen;           // where Back leads
};

class StandInScreen : public Screen {
 public:
  explicit StandInScreen(const StandInLook& look) : look_(look) {}
  ~StandInScreen() override { Release(); }
  bool Create() override;
  void Draw(int flag) override;
  int ProcessMouse(const FrameInput& input, Hint* hint) override;
  void ProcessKeys(const FrameInput& input) override;
  void Release() override;

  int BackScreen() const { return look_.backScreen; }
  Button* back = nullptr;

 private:
  static void OnBack(Control* control, float x, float y);

  StandInLook look_;
  Picture* background_ = nullptr;
  Label* title_ = nullptr;
  Label* note_ = nullptr;
};

// The stand-ins of the screens that are not built yet, by screen number (null for a built one).
const StandInLook* StandInLookOf(int screen);
// A creator for the screen table: the stand-in of screen N.
template <int N>
Screen* CreateStandIn() {
  return new StandInScreen(*StandInLookOf(N));
}
