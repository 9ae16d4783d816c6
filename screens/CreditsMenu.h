// The credits, screen 12: up to 18 lines (our own texts from menu.xml) rise through an area,
// fading in over its lower half and out over its upper half; Back, Enter or Esc return to
// the main menu.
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

struct CreditsLine {
  FloatRect rect;    // screen pixels
  String260 text;
  int title = 0;     // 1: title font and colour
  float alpha = 0;   // 0..255
  unsigned color = 0;  // its top byte is the alpha
};

class CreditsMenu : public Screen {
 public:
  static constexpr int kLines = 18;
  static constexpr float kLineHeight = 45.0f;

  CreditsMenu() = default;
  ~CreditsMenu() override { Release(); }
  bool Create() override;
  void Draw(int flag) override;
  // Also moves and fades the lines by the time since the previous frame.
  int ProcessMouse(const FrameInput& input, Hint* hint) override;
  void ProcessKeys(const FrameInput& input) override;
  void Release() override;

  // Puts the lines back below the area and restarts the timer (each visit).
  void Restart();
  // One step of the scroll and fade by dt seconds.
  void Scroll(float dt);
  static void OnBack(Control* control, float x, float y);

  FloatRect area;
  Picture* background = nullptr;
  Button* back = nullptr;
  TextWriter* titleWriter = nullptr;
  TextWriter* textWriter = nullptr;
  Label* namePanel = nullptr;
  unsigned titleColor = 0xFFFFFFFF;
  unsigned textColor = 0xFFFFFFFF;
  CreditsLine* lines = nullptr;
  int lineCount = 0;
  float scrollSpeed = 75.0f;
  float fadeStep = 0;
  int firstLine = 0;
  int lastLine = -1;

 private:
  void PlaceLines(float base);
  Timer timer_;
};

extern CreditsMenu* MCreditsMenu;
