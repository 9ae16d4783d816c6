// The main menu, screen 3: the ring of options, network game, single game, change profile and
// credits; Back returns to the start screen. Both exits keep the chosen item in the profile.
#pragma once
#include "screens/RingMenu.h"

class MainMenu : public RingMenu {
 public:
  MainMenu();
  void OnOk() override;
  void OnBack() override;
};

extern MainMenu* MMainMenu;
