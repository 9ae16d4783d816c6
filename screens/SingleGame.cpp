/*
 * Maps the current ring item to the next screen and remembers that item in the profile. OnOk lets
 * the target screen set itself up through Shaw where the case has such a call, then sets
 * NextScreen. Both exits finish in KeepItem, which writes the profile file at once and does
 * nothing without a profile.
 */
#include "screens/SingleGame.h"
#include "app/Globals.h"
#include "app/PlayerInfo.h"
#include "gui/MsgBox.h"
#include "screens/Game2x2.h"
#include "screens/InterfaceManager.h"
#include "screens/SelectGame.h"
#include "screens/Training.h"

SingleGame* MSingleGame = nullptr;

namespace {

const RingLook kLook = {"single_game001.jpg",
                        "Interface.SingleGame",
                        {{-2, 517, 207, 584}, {-2, 349, 207, 418}, {-2, 183, 207, 252}, {816, 260, 1024, 328},
                         {816, 439, 1024, 507}}};

void KeepItem(int item) {
  if (!PlayerProfil) return;
  PlayerProfil->SingleGameActBut = item;
  PlayerProfil->SaveToFile();
}

}  // namespace

SingleGame::SingleGame() : RingMenu(kLook) {}

void SingleGame::OnOk() {
  PlayClickSound();
  switch (CurrentItem()) {
    case 1:
      if (M2x2) M2x2->Shaw();
      NextScreen = ScreenGame2x2;
      break;
    case 2:
      // A CompanyProgress of 11 still opens the ladder, while 12 shows the message. The early
      // return also skips KeepItem, so the item saved before stays.
      if (PlayerProfil && PlayerProfil->CompanyProgress >= 12) {
        // Every opponent of the ladder is beaten: say so and stay.
        char text[260] = "";
        GetMenuString("Interface.MsgBox.Msg7", "Caption", text);
        if (MMsgBox) MMsgBox->Show(StarsToLineBreaks(String260(text)), 0);
        return;
      }
      NextScreen = ScreenCompany;
      break;
    case 3:
      if (MTraining) MTraining->Shaw(Training::Reached());
      NextScreen = ScreenTraining;
      break;
    case 4:
      NextScreen = ScreenChampionship;
      break;
    case 5:
      if (MSelectGame) MSelectGame->Shaw();
      NextScreen = ScreenSelectGame;
      break;
    default:
      break;
  }
  KeepItem(CurrentItem());
}

void SingleGame::OnBack() {
  PlayClickSound();
  NextScreen = ScreenMainMenu;
  KeepItem(CurrentItem());
}
