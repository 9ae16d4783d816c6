/*
 * Turns the chosen ring item into the next screen. OnOk prepares the target screen before naming
 * it in NextScreen, and both exits store the item in the profile. Drawing and item selection come
 * from RingMenu.
 */
#include "screens/MainMenu.h"
#include "app/Globals.h"
#include "app/PlayerInfo.h"
#include "screens/ChangeProfil.h"
#include "screens/CreditsMenu.h"
#include "screens/InterfaceManager.h"
#include "screens/NetGame.h"
#include "net/NetLobby.h"
#include "screens/Profiles.h"
#include "screens/SingleGame.h"

MainMenu* MMainMenu = nullptr;

namespace {

// The five rectangles are in design coordinates, one for each case in OnOk.
const RingLook kLook = {"new_game001.jpg",
                        "Interface.MainMenu",
                        {{2, 440, 207, 508}, {2, 262, 207, 326}, {817, 185, 1025, 252}, {817, 350, 1025, 418},
                         {817, 517, 1025, 585}}};

// Saves to the profile file at once, on each exit from the menu; without a current profile it does
// nothing.
void KeepItem(int item) {
  if (!PlayerProfil) return;
  PlayerProfil->MainMenuActBut = item;
  PlayerProfil->SaveToFile();
}

}  // namespace

MainMenu::MainMenu() : RingMenu(kLook) {}

void MainMenu::OnOk() {
  PlayClickSound();
  switch (CurrentItem()) {
    case 1:
      NextScreen = ScreenOptions;
      break;
    case 2:
      // The lobby: its screen from the profile, the client looking for hosts, no host session.
      if (MNetGame) MNetGame->Rename();
      InitUdpClient();
      EndServer();
      NextScreen = ScreenNetGame;
      break;
    case 3:
      // The stored item comes from a profile file, so it is brought into 1 to 5 before the ring
      // uses it.
      if (MSingleGame && PlayerProfil) MSingleGame->Shaw(ClampField(PlayerProfil->SingleGameActBut, 1, 5));
      NextScreen = ScreenSingleGame;
      break;
    case 4:
      if (MChangeProfil) MChangeProfil->Clear();
      NextScreen = ScreenChangeProfil;
      break;
    case 5:
      if (MCreditsMenu) MCreditsMenu->Restart();
      NextScreen = ScreenCreditsMenu;
      break;
    default:
      break;
  }
  KeepItem(CurrentItem());
}

void MainMenu::OnBack() {
  PlayClickSound();
  NextScreen = ScreenStartMenu;
  KeepItem(CurrentItem());
}
