// The ring of five items around a selector arrow with a halo spinning over the chosen item,
// with OK and Back: the main menu and the single-game menu are two rings with their own
// pictures, captions and actions. Right and Left step round the ring, Tab moves the focus
// between OK and Back, Enter acts on the focused button, Esc is Back; a press on an item
// chooses it, a double click opens it.
#pragma once
#include "app/FloatRect.h"
#include "app/String260.h"
#include "app/Timer.h"
#include "gui/Screen.h"

class Button;
class Control;
class Label;
class Picture;
class TextWriter;

// The arrow's angle per item (radians, 0 points up at item 3) and the halo centres, shared
// by both rings.
extern const float ItemAngles[6];
extern const float HaloCentres[6][2];
constexpr float kHaloHalfSize = 120.0f;

// The caption of a menu text with every '*' turned into a line break.
String260 StarsToLineBreaks(String260 text);

struct RingLook {
  const char* background;  // file in InterfaceFolder
  const char* section;     // "Interface.MainMenu"
  float captionRects[5][4];
};

class RingMenu : public Screen {
 public:
  explicit RingMenu(const RingLook& look) : look_(look) {}
  ~RingMenu() override { Release(); }
  bool Create() override;
  void Draw(int flag) override;
  int ProcessMouse(const FrameInput& input, Hint* hint) override;
  void ProcessKeys(const FrameInput& input) override;
  void Release() override;

  // Shows the ring with that item chosen, without a sound; outside 1..5 keeps the angle.
  void Shaw(int item);
  // A press on item k: the move sound, then as Shaw.
  void OnItemPress(int item);
  // OK and Back (also Enter on the focused one, a double click on an item, Esc for Back).
  virtual void OnOk() = 0;
  virtual void OnBack() = 0;

  int CurrentItem() const { return currentItem_; }
  float ArrowAngle() const { return arrowAngle_; }
  // The halo's turn so far (radians), for the spin.
  float HaloTurn() const { return haloTurn_; }

  Picture* background = nullptr;
  Label* namePanel = nullptr;
  Button* ok = nullptr;
  Button* back = nullptr;
  Picture* arrow = nullptr;
  Picture* halo = nullptr;
  Button* hotSpots[5] = {};
  TextWriter* captionWriter = nullptr;
  String260 captions[6];
  unsigned captionColor = 0xFFFFFFFF;

 protected:
  static RingMenu* active_;  // the ring whose controls are calling back

 private:
  void Select(int item, bool sound);
  static void OnOkClick(Control* control, float x, float y);
  static void OnBackClick(Control* control, float x, float y);
  static void OnHover(Control* control, float x, float y);
  static void OnHotSpotPress(Control* control, float x, float y);
  static void OnHotSpotDouble(Control* control, float x, float y);

  RingLook look_;
  int currentItem_ = 3;
  float arrowAngle_ = 0;
  float haloTurn_ = 0;
  Timer haloTimer_;
  float lastX_ = -1, lastY_ = -1;
};
