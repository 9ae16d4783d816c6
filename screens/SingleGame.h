// The single-game menu, screen 4: the ring of doubles, career ladder, training, championship
// and game selection; Back returns to the main menu. Both exits keep the chosen item in the
// profile, except when the finished career ladder keeps the player here.
#pragma once
#include "screens/RingMenu.h"

class SingleGame : public RingMenu {
 public:
  SingleGame();
  void OnOk() override;
  void OnBack() override;
};

extern SingleGame* MSingleGame;
