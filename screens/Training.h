// The training menu, screen 9: six exercises on a ring round the selector arrow, with the
// halo spinning over the chosen one. Exercise 1 is always open; exercise k opens once the
// profile's training progress has reached k, which finishing lesson k - 1 does. Start writes
// the exercise into the settings and starts the training; Back returns to the single-game menu.
#pragma once
#include "screens/RingMenu.h"

class Training : public RingMenu {
 public:
  Training();
  // Clears the training flag and builds the ring on exercise 1.
  bool Create() override;
  void OnOk() override;    // start the chosen exercise
  void OnBack() override;  // back to the single-game menu
  int OpenCount() const override { return Reached(); }
  unsigned CaptionColour(int item) const override;

  // The exercises the current profile has reached, 1..6 (a progress outside the lessons in a
  // damaged profile counts as the nearest lesson; 1 without a profile).
  static int Reached();

  unsigned enabledColour = 0xFFFFFFFF;
  unsigned disabledColour = 0xFFFFFFFF;
};

extern Training* MTraining;
