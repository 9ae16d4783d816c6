// The statistics screen, screen 15: matches played and won, championships and medals of a
// profile, and for the opponent chosen in a grid of the twelve ladder portraits the matches
// against it with and without a bonus game. It opens on the current profile; two arrows step
// through every profile in "Users".
#pragma once
#include "app/FloatRect.h"
#include "app/PlayerInfo.h"
#include "app/String260.h"
#include "gui/Screen.h"

class Button;
class Control;
class Label;
class Picture;

// The listed profile names (at most StateMaxProfiles) and how many are listed.
constexpr int StateMaxProfiles = 100;
extern String260 ProfileNames[StateMaxProfiles];

class State : public Screen {
 public:
  State() = default;
  ~State() override { Release(); }
  bool Create() override;
  void Draw(int flag) override;
  int ProcessMouse(const FrameInput& input, Hint* hint) override;
  void ProcessKeys(const FrameInput& input) override;
  void Release() override;

  // Lists the profiles of "Users" and shows the current one.
  void Load();
  // Shows the statistics of the named profile (a listed one, or the current profile).
  void ShowProfil(const char* name);
  // The cell of opponent cell + 1 (three columns, four rows), in pixels; flag 0 shrinks it
  // by 7 on every side. Both axes scale by ScaleX so the cells stay square.
  static FloatRect CellRect(int cell, int flag);

  static void OnBack(Control* control, float x, float y);
  static void OnHover(Control* control, float x, float y);
  static void OnPrevProfil(Control* control, float x, float y);
  static void OnNextProfil(Control* control, float x, float y);

  // What the screen shows.
  int ListedCount() const { return listed_; }
  int ShownIndex() const { return shown_; }
  int ChosenCell() const { return cell_; }
  const PlayerInfo& Shown() const { return profile_; }
  const char* Value(int i) const;  // value label 0..9
  // The highlight on cell 0..11; values 7-10 follow it.
  void ChooseCell(int cell);

  Button* back = nullptr;
  Button* prevProfil = nullptr;
  Button* nextProfil = nullptr;

 private:
  // The ten values of the shown profile for the chosen cell.
  void FillValues();

  Picture* background = nullptr;
  Picture* frame = nullptr;
  Label* namePanel = nullptr;
  Label* rankCaption = nullptr;
  Label* rankName = nullptr;
  Label* profileName = nullptr;
  Label* headings[5] = {};
  Label* captions[10] = {};
  Label* values[10] = {};
  Picture* portraits[7] = {};
  int portrait_ = 0;
  int listed_ = 0;
  int shown_ = 0;
  int cell_ = 0;
  PlayerInfo profile_;
};

extern State* MState;
