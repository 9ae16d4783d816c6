// The championship screen: the cross table of the eight players' portraits with every result,
// the wins and the places, the frames on the player's next meeting, and the buttons for a new
// championship, the match length, back and the next match. At the end of a championship the
// end panel shows the award; a running championship is dropped only after a question.
#pragma once
#include "app/ChampionshipRules.h"
#include "app/FloatRect.h"
#include "app/FrameInput.h"
#include "app/String260.h"
#include "gui/Screen.h"

class Picture;
class Label;
class Button;
class TextWriter;
class YesNo;
class EndChamp;
class Control;

// The standings of the championship screen (current round, wins, places).
extern ChampionshipStandings ChampionshipStanding;
// 1..3 while the championship's arrival messages show, 0 otherwise.
extern int ChampionshipIntroStep;

class Championship : public Screen {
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

  // The cell rectangle of row 0..8 and column 0..10 (9 the wins, 10 the places) in pixels.
  static FloatRect CellRect(int row, int column);

  static void OnNewChamp(Control* control, float x, float y);
  static void OnBack(Control* control, float x, float y);
  static void OnPlay(Control* control, float x, float y);
  static void OnPoints(Control* control, float x, float y);
  static void OnHover(Control* control, float x, float y);

  // Buttons in screen order top to bottom: new championship, points, back, play.
  Button* buttons[4] = {};  // But1, But4, But2, But3
  EndChamp* endPanel = nullptr;
  YesNo* question = nullptr;
  Label* nameLabel = nullptr;
  Label* rankLabel = nullptr;
  Picture* frames[3] = {};
  int confirmed = 0;

 private:
  void PlacePortraits();
  bool MakePlayerPortraits();
  void PointAt(float x, float y);
  void AfterPanels();

  Picture* background = nullptr;
  TextWriter* textWriter = nullptr;
  TextWriter* itemWriter = nullptr;
  Picture* rowPortraits[13] = {};
  Picture* columnPortraits[13] = {};
  String260 texts_[2];
  unsigned textColor_ = 0xFFFFFFFF;
  // Point, PrevPoint, NextPoint, Sum, Place, Place1, Place2, Place3.
  unsigned itemColors_[8] = {};
  bool endWasVisible_ = false;
};

extern Championship* MChampionship;
