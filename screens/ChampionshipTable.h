// The championship's cross table as the championship screen and the standings inside a
// championship match both show it: the portraits of the eight players along the rows and
// columns, every result, the wins and places, the frames on the player's next meeting, the
// names under the pointer and the four buttons (new championship, points, back or leave,
// play). Each owner adds what is its own (the end panel, the points dialog over a match).
#pragma once
#include "app/ChampionshipRules.h"
#include "app/FloatRect.h"
#include "app/FrameInput.h"
#include "app/String260.h"
#include "gui/ControlCallbacks.h"

class Picture;
class Label;
class Button;
class TextWriter;
class YesNo;

class ChampionshipTable {
 public:
  ChampionshipTable() = default;
  ~ChampionshipTable() { ReleaseTable(); }
  ChampionshipTable(const ChampionshipTable&) = delete;
  ChampionshipTable& operator=(const ChampionshipTable&) = delete;

  // The cell rectangle of row 0..8 and column 0..10 (9 the wins, 10 the places) in pixels.
  static FloatRect CellRect(int row, int column);
  // The column of the player's meeting of the current round; 0 when none is left.
  static int NextOpponentColumn();
  // The player's next meeting into the settings record (opponent number, name and index, the
  // championship's game selection -1), saved; false, nothing written, when the table holds
  // no such meeting (finished, or damaged).
  static bool WriteNextMatchSettings();
  // True when a championship is under way (drawn, begun and not finished): a new draw then
  // asks first.
  static bool Running();
  // A new draw for the player's rank; the award mark goes with the old table.
  static void DrawNew();

  // Buttons in screen order top to bottom: new championship (But1), points (But4), back or
  // leave (But2), play (But3).
  Button* buttons[4] = {};
  YesNo* question = nullptr;
  Label* nameLabel = nullptr;
  Label* rankLabel = nullptr;
  Picture* frames[3] = {};
  int confirmed = 0;  // the question panel was answered Yes

 protected:
  struct Callbacks {
    MouseCallback newChamp, points, back, play, hover;
  };
  // Builds the table from the menu.xml section ("Interface.Championship" ...) over the
  // background picture; the play button is focused. False when a part cannot be made.
  bool CreateTable(const char* section, const char* backgroundFile, const Callbacks& callbacks);
  bool MakePlayerPortraits();
  // Portraits and frames to the places of the current profile's table.
  void PlacePortraits();
  // Background, buttons, labels, the two texts, the grid of `standings`, portraits, frames.
  void DrawTable(int flag, const ChampionshipStandings& standings);
  // The name and rank of the portrait under the pointer.
  void PointAt(float x, float y);
  // Up and Down move the focus through the buttons (wrapping), Enter presses the focused
  // one, Esc presses back or leave.
  void TableKeys(const FrameInput& input);
  // Opens the question before a new draw.
  void Ask(void (*answered)(YesNo*, int));
  void ReleaseTable();

 private:
  Picture* background_ = nullptr;
  TextWriter* textWriter_ = nullptr;
  TextWriter* itemWriter_ = nullptr;
  Picture* rowPortraits_[13] = {};
  Picture* columnPortraits_[13] = {};
  String260 texts_[2];
  unsigned textColor_ = 0xFFFFFFFF;
  // Point, PrevPoint, NextPoint, Sum, Place, Place1, Place2, Place3.
  unsigned itemColors_[8] = {};
  const char* section_ = "";
};
