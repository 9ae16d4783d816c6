// The championship table inside a championship match, between two matches: the cross table,
// wins, places and portraits of the championship screen over the whole screen, with the
// buttons to play the next round's match at once, to leave for the menus, to draw a new
// championship (after a question while one is running) or to choose the match length.
#pragma once
#include "app/ChampionshipRules.h"
#include "gui/MatchStandings.h"
#include "screens/ChampionshipTable.h"

class Control;

// The standings of the table in the match (its own, beside the championship screen's).
extern ChampionshipStandings ChampionshipGameRound;

class ChampionshipGame : public MatchStandings, public ChampionshipTable {
 public:
  ChampionshipGame() = default;
  ~ChampionshipGame() override;
  bool Create() override;
  void Draw(int flag) override;
  int ProcessMouse(const FrameInput& input, Hint* hint) override;
  void ProcessKeys(const FrameInput& input) override;
  void Release() override;
  // The standings, portraits and frames from the profile's table; no award, no panel.
  void Load() override;

  // A new draw; with confirmed 0 a running championship asks first.
  void NewChamp(int confirmed);

  static void OnNewChamp(Control* control, float x, float y);
  static void OnLeave(Control* control, float x, float y);
  static void OnPlay(Control* control, float x, float y);
  static void OnPoints(Control* control, float x, float y);
  static void OnHover(Control* control, float x, float y);

 private:
  void AfterQuestion();
};

// The table the running match shows (null outside a championship match).
ChampionshipGame* CurrentChampionshipGame();
// Installs the table as the match's standings (CreateMatchStandings).
void InstallChampionshipGame();
