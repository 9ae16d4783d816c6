// The result table shown over the match after each finished game: a heading, the winner's
// line, a grid of every game's final score per side with the games won, and one button that
// closes it (Enter, keypad Enter and Space close it too). While it is shown the rally waits.
#pragma once
#include "app/String260.h"
#include "gui/OverlayScreen.h"

class Button;
class Control;
class Grid;
class Label;
class Picture;

class WinsMenu : public OverlayScreen {
 public:
  WinsMenu() = default;
  ~WinsMenu() override { Release(); }
  WinsMenu(const WinsMenu&) = delete;
  WinsMenu& operator=(const WinsMenu&) = delete;

  bool Create() override;
  void Draw(int flag) override { DrawTable(flag); }
  int DrawTable(int flag);
  int ProcessMouse(const FrameInput& input, Hint* hint) override;
  void ProcessKeys(const FrameInput& input) override;
  void Release() override;
  int Update(float) override { return 0; }

  // Shows the table with the game just recorded by StartPoint: every game's final score,
  // the games won and the winner's line.
  void Fill();
  // Hides the table, puts the controls back in place and plays the click.
  void Close();
  // Every score cell back to "-" (a new match without a new set-up).
  void ClearScores();
  static void OnHover(Control* button, float x, float y);

  // The grid's column count and widths for the games per match (in screen pixels).
  static int ColumnCount(int gamesPerMatch);
  static float ColumnWidth(int column, int gamesPerMatch, float scaleX);

  int visible = 0;
  Picture* Panel = nullptr;
  Button* CloseButton = nullptr;
  Label* WinnerLine = nullptr;
  Label* HeadingLine = nullptr;
  Grid* ScoreGrid = nullptr;
  String260 WinnerText;
  int GameEndFlag = 0;

 private:
  int gamesPerMatch_ = 3;
};
