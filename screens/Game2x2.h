// The doubles selection screen, screen 6: the player's portrait, name and rank with a computer
// partner on one side, two computer opponents on the other. The three picks are cycled with
// arrows over the opponents the player's rank allows and are always distinct; the points
// button opens the points-and-sets dialog and OK starts the two-on-two match.
#pragma once
#include <cstdint>
#include "gui/Screen.h"

class Button;
class Control;
class Label;
class Picture;

class Game2x2 : public Screen {
 public:
  enum Pick : int { kPartner = 0, kFirstOpponent = 1, kSecondOpponent = 2 };

  Game2x2() = default;
  ~Game2x2() override { Release(); }
  bool Create() override;
  void Draw(int flag) override;
  int ProcessMouse(const FrameInput& input, Hint* hint) override;
  void ProcessKeys(const FrameInput& input) override;
  void Release() override;

  // Brings back the profile's picks (PlayerInfo::Game2x2Picks), then ReNames.
  void Shaw();
  // Takes the three picks (partner, first and second opponent), as the profile keeps them.
  void TakePicks(const int32_t* picks);
  // Brings the names, ranks, portraits and the choosable range up to date with the profile
  // and the picks; picks outside the range or taken twice (a damaged profile) are put right.
  void ReNames();
  // Pick p one step in direction d (-1 or +1), wrapping in the choosable range and skipping
  // the opponents the other two picks hold.
  void OnPickArrow(int pick, int direction);
  void OnStart();
  void OnBack();
  void OnPoints();

  // The highest choosable opponent index for a rank (clamped to 1..4): rank x 3, at most 11.
  static int PickMaxFor(int rank);
  // The next free index from `from` in direction `d` within [lo, hi], wrapping, skipping
  // `taken1` and `taken2`; `from` itself when none is free.
  static int StepPick(int from, int d, int lo, int hi, int taken1, int taken2);

  int picks[3] = {0, 1, 2};
  int playerPicture = 0;
  Button* ok = nullptr;
  Button* back = nullptr;
  Button* points = nullptr;
  Button* arrows[6] = {};  // previous and next of each pick

 private:
  static void OnHover(Control* control, float x, float y);
  static Game2x2* active_;

  Picture* background = nullptr;
  Label* namePanel = nullptr;
  Picture* playerPortraits[7] = {};
  Label* playerName = nullptr;
  Label* playerRank = nullptr;
  Picture* opponentPortraits[12] = {};
  Label* pickLabels[6] = {};  // name and rank of each pick
  Label* sideTitles[2] = {};
  float lastX_ = -1, lastY_ = -1;
};

// The lowest and highest opponent index the picks may take (the highest by the player's rank).
extern int Game2x2PickMin, Game2x2PickMax;
extern Game2x2* M2x2;
