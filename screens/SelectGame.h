// The game-selection screen, screen 5: one of twelve opponents (arrows), a single match or
// one of the twelve numbered games (open as far as the career ladder has come), the points
// and sets of the match, OK to start it and Back. It owns the opponents' names.
#pragma once
#include "app/String260.h"
#include "app/Timer.h"
#include "gui/Screen.h"

class Button;
class Control;
class Label;
class Picture;

// The twelve opponents' names ("Interface.SelectGameMenu.Opponents.Name1".."Name12").
extern String260 OpponentNames[12];
// Reads the twelve names from the menu data into OpponentNames.
void LoadOpponentNames();
// The portrait file of opponent 0..11 under InterfaceFolder ("opp\opp001.jpg".."opp\opp012.jpg"),
// and an opponent's rank text (Rangi by thirds). Indexes outside 0..11 are clamped.
String260 OpponentPortraitFile(int index);
const String260& OpponentRank(int index);

class SelectGame : public Screen {
 public:
  SelectGame() = default;
  ~SelectGame() override { Release(); }
  bool Create() override;
  void Draw(int flag) override;
  int ProcessMouse(const FrameInput& input, Hint* hint) override;
  void ProcessKeys(const FrameInput& input) override;
  void Release() override;

  // Brings back the profile's last opponent and selection.
  void Shaw();
  void RefreshOpponent();
  // True when numbered game k (1..12) may be chosen.
  bool GameOpen(int k) const;
  // Chooses selection s (0, or k + 1 for numbered game k) when it may be chosen.
  void OnPicturePress(int selection);
  void OnPrevOpponent();
  void OnNextOpponent();
  void OnStart();
  void OnBack();
  void OnPoints();
  // Writes the match set-up into the settings record.
  void WriteMatchSettings();

  int selection = 0;  // 0 single match, 2..13 numbered games 1..12 (1, doubles, is not offered here)
  int opponent = 0;   // 0..11
  Picture* background = nullptr;
  Button* ok = nullptr;
  Button* back = nullptr;
  Button* points = nullptr;
  Label* namePanel = nullptr;
  Label* opponentName = nullptr;
  Label* opponentRank = nullptr;
  Button* pictures[14] = {};
  Picture* halo = nullptr;
  Picture* locks[12] = {};
  Picture* portraits[12] = {};
  Button* prevArrow = nullptr;
  Button* nextArrow = nullptr;

 private:
  int Progress() const;
  void PlaceHalo();
  static void OnHover(Control* control, float x, float y);
  static SelectGame* active_;
  Timer haloTimer_;
  float lastX_ = -1, lastY_ = -1;
};

extern SelectGame* MSelectGame;
