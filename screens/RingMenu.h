// The ring of items around a selector arrow with a halo spinning over the chosen item, with
// OK and Back: the main menu and the single-game menu are two rings of five items with their
// own pictures, captions and actions, the training menu a ring of six whose items open one by
// one. Right and Left step round the open items, Tab moves the focus between OK and Back,
// Enter acts on the focused button, Esc is Back; a press on an open item chooses it, a double
// click opens it.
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

// The halo's half size over the items of the five-item ring.
constexpr float kHaloHalfSize = 120.0f;

// The caption of a menu text with every '*' turned into a line break.
String260 StarsToLineBreaks(String260 text);

constexpr int kRingMaxItems = 6;

// Where the items of a ring stand (design space, 1024 x 768), indexed by item from 1.
struct RingGeometry {
  int itemCount;
  int firstItem;                       // the item chosen after Create
  float angles[kRingMaxItems + 1];     // the arrow's angle per item (radians, 0 points up)
  float halos[kRingMaxItems + 1][3];   // halo centre x, y and half size per item
  float hotSpots[kRingMaxItems + 1][4];
};
// The five-item ring of the main and single-game menus.
extern const RingGeometry FiveItemRing;

struct RingLook {
  const char* background;  // file in InterfaceFolder
  const char* section;     // "Interface.MainMenu"
  float captionRects[kRingMaxItems][4];
  const RingGeometry* geometry = &FiveItemRing;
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

  // Shows the ring with that item chosen, without a sound and without the lock; an item
  // outside the ring keeps the current one.
  void Shaw(int item);
  // A press on item k: nothing on a locked item; else the move sound, then as Shaw.
  void OnItemPress(int item);
  // Whether an item can be chosen, and how many from item 1 on are open (all by default).
  virtual bool ItemOpen(int item) const { return item >= 1 && item <= OpenCount(); }
  virtual int OpenCount() const { return look_.geometry->itemCount; }
  // The colour of an item's caption.
  virtual unsigned CaptionColour(int item) const { (void)item; return captionColor; }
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
  Button* hotSpots[kRingMaxItems] = {};
  TextWriter* captionWriter = nullptr;
  String260 captions[kRingMaxItems + 1];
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
  int ItemCount() const { return look_.geometry->itemCount; }
  int currentItem_ = 3;
  float arrowAngle_ = 0;
  float haloTurn_ = 0;
  Timer haloTimer_;
  float lastX_ = -1, lastY_ = -1;
};
