// The career ladder: twelve opponents in a snake over four rank columns, beaten one after the
// other. Only the next opponent shows in colour; Play is allowed up to three opponents per
// rank. The intro and won messages show on arrival.
#pragma once
#include "app/FrameInput.h"
#include "app/String260.h"
#include "gui/Screen.h"

class Picture;
class Label;
class Button;
class Control;

// 0 no career match pending, 1 one was started from the ladder, 2 the last one was won (the
// match's flag CompanyMatch, app/MatchEntry.h); the arrival message step:
extern int CompanyIntroStep;

class Company : public Screen {
 public:
  // Ladder slot of opponent index 0..11 (column slot / 3, row slot % 3).
  static const int CompanyLadderOrder[12];

  Company() = default;
  ~Company() override { Release(); }
  bool Create() override;
  void Draw(int flag) override;
  int ProcessMouse(const FrameInput& input, Hint* hint) override;
  void ProcessKeys(const FrameInput& input) override;
  void Release() override;

  // The portrait rectangle of ladder slot 0..11, design units.
  static void SlotRect(int slot, float* left, float* top, float* right, float* bottom);
  // The opponent number Play starts at this progress and rank, or 0 when the rank is too low
  // (three opponents per rank).
  static int NextOpponent(int progress, int rang);

  static void OnPlay(Control* control, float x, float y);
  static void OnBack(Control* control, float x, float y);
  static void OnPoints(Control* control, float x, float y);
  static void OnHover(Control* control, float x, float y);

  Button* buttons[3] = {};  // Play, Back, points
  // The ladder portrait of opponent index 0..11: in colour, or its dimmed "b_" picture; null
  // outside 0..11 or before Create.
  Picture* Portrait(int index, bool colour) const {
    if (index < 0 || index >= 12) return nullptr;
    return colour ? portraits[index] : dimmed[index];
  }

 private:
  void AfterMessage();
  void StepIntro();

  Picture* background = nullptr;
  Label* namePanel = nullptr;
  Picture* portraits[12] = {};
  Picture* dimmed[12] = {};
  Label* rankLabels[4] = {};
  String260 playCaption_[2], playHint_[2];
  String260 wonMessage_;
};

extern Company* MCompany;
