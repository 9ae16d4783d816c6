// The championship screen: the cross table of the eight players' portraits with every result,
// the wins and the places, the frames on the player's next meeting, and the buttons for a new
// championship, the match length, back and the next match. At the end of a championship the
// end panel shows the award; a running championship is dropped only after a question.
#pragma once
#include "app/ChampionshipRules.h"
#include "app/FloatRect.h"
#include "app/FrameInput.h"
#include "gui/Screen.h"
#include "screens/ChampionshipTable.h"

class EndChamp;
class Control;

// The standings of the championship screen (current round, wins, places).
extern ChampionshipStandings ChampionshipStanding;
// 1..3 while the championship's arrival messages show, 0 otherwise.
extern int ChampionshipIntroStep;

class Championship : public Screen, public ChampionshipTable {
 public:
  Championship() = default;
  ~Championship() override { Release(); }
  bool Create() override;
  void Draw(int flag) override;
  int ProcessMouse(const FrameInput& input, Hint* hint) override;
  void ProcessKeys(const FrameInput& input) override;
  void Release() override;

  // A new draw; with confirmed 0 a running championship asks first (the question panel).
  static void NewChamp(int confirmed);
  // Decides the computer meetings of the current round in the current profile (the match
  // calls it before it writes the player's own result).
  static void CalcRound();
  // Brings the standings, portraits and frames up to date; awards a finished championship
  // once and opens the end panel.
  static void Load();

  static void OnNewChamp(Control* control, float x, float y);
  static void OnBack(Control* control, float x, float y);
  static void OnPlay(Control* control, float x, float y);
  static void OnPoints(Control* control, float x, float y);
  static void OnHover(Control* control, float x, float y);

  EndChamp* endPanel = nullptr;

 private:
  void AfterPanels();

  bool endWasVisible_ = false;
};

extern Championship* MChampionship;
