// The help overlay: F1 opens it over the menus or a match; while it is open its owner draws
// it alone and gives it all input. Four pages: the main page with its four buttons, and the
// About (six tabs), Rules (four tabs) and Bonus (twelve icons) pages whose text lines come
// from data\menu.xml.
#pragma once
#include "app/FrameInput.h"
#include "app/FloatRect.h"
#include "app/String260.h"

struct FrameInput;
class Picture;
class Label;
class Hint;
class Button;
class TextWriter;
class Control;

// The colour of the help lines (Interface.HelpMenu.Items Color).
extern unsigned HelpItemsColor;

class HelpMenu {
 public:
  static constexpr int MaxLines = 50;

  HelpMenu();
  ~HelpMenu();
  bool Create();
  // Opens page 1 (main), 2 (About), 3 (Rules) or 4 (Bonus) on its sub-page.
  void Show(int page, int subPage);
  // Reads the current page's lines of sub-page `subPage` (at most MaxLines).
  void LoadPage(int subPage);
  void Draw();
  int ProcessMouse(const FrameInput& input, Hint* hint);
  void ProcessKeys(const FrameInput& input);
  void Release();
  bool IsOpen() const { return open != 0; }

  // The bonus icon's rectangle in screen pixels; large: the selection square round it.
  static FloatRect BonusIconRect(int icon, bool large);
  // The top of the first line for n lines of height h (screen pixels).
  static float FirstLineTop(int lineCount, float lineHeight);

  int mainFocus = 0;
  int rulesTab = 0;
  int aboutTab = 0;
  int bonusChoice = 0;
  int page = 1;
  int open = 0;
  int lineCount = 0;
  String260 lines[MaxLines];
  float lineHeight = 0;

  Button* mainButtons[4] = {};
  Button* rulesTabs[4] = {};
  Button* aboutTabs[6] = {};
  Button* closeButton = nullptr;
  Button* backButton = nullptr;
  Label* caption = nullptr;

 private:
  // Hands the mouse to a row of buttons, then clears their selection (the caller marks the
  // one at the focus, which the hover callbacks may just have moved).
  void TabsMouse(Button** buttons, int count, const FrameInput& input, Hint* hint);

  Picture* mainPicture = nullptr;
  Picture* rulesPicture = nullptr;
  Picture* aboutPicture = nullptr;
  Picture* bonusPicture = nullptr;
  Picture* bonusIcons[12] = {};
  Picture* selectionSquare = nullptr;
  TextWriter* lineWriter = nullptr;
};
