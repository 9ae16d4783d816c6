// The rows of the screen table. A screen that is not built yet is the stand-in of its
// number; building it replaces its row.
#include "screens/ScreenTable.h"
#include "app/PlayerInfo.h"
#include "app/Globals.h"
#include "screens/ChangeProfil.h"
#include "screens/CreateProfil.h"
#include "screens/Championship.h"
#include "screens/Company.h"
#include "screens/Game2x2.h"
#include "screens/ControlMenu.h"
#include "screens/CreditsMenu.h"
#include "screens/InterfaceManager.h"
#include "screens/LoadProfil.h"
#include "screens/MainMenu.h"
#include "screens/NetGame.h"
#include "screens/OptionsMenu.h"
#include "screens/Profiles.h"
#include "screens/SelectGame.h"
#include "screens/SingleGame.h"
#include "screens/StandInScreen.h"
#include "screens/StartMenu.h"
#include "screens/State.h"
#include "screens/Training.h"

namespace {

// The refresh functions test their screen's global first, because it is null before the screen is
// made and again after ForgetScreen.
void RefreshSelectGame() { if (MSelectGame) MSelectGame->Shaw(); }
void RefreshLoadProfil() { if (MLoadProfil) MLoadProfil->Relist(); }
void RefreshCreateProfil() { if (MCreateProfil) MCreateProfil->Clear(); }
// Needs a current profile as well as the screen. The stored item is clamped to the five ring
// items, so 0 opens on item 1 and 9 on item 5.
void RefreshMainMenu() {
  if (MMainMenu && PlayerProfil) MMainMenu->Shaw(ClampField(PlayerProfil->MainMenuActBut, 1, 5));
}
void RefreshNetGame() { if (MNetGame) MNetGame->Rename(); }
// Load is a static function of the class, so the global serves only to tell whether the screen
// exists.
void RefreshChampionship() { if (MChampionship) Championship::Load(); }
void RefreshControl() { if (MControl) MControl->Shaw(); }
// The value shown comes from the static Training::Reached, asked anew at each refresh.
void RefreshTraining() {
  if (MTraining) MTraining->Shaw(Training::Reached());
}
void RefreshChangeProfil() { if (MChangeProfil) MChangeProfil->Clear(); }
void RefreshState() { if (MState) MState->Load(); }
void RefreshGame2x2() { if (M2x2) M2x2->Shaw(); }
// Works as RefreshMainMenu does, but with the item last kept for the single-game menu.
void RefreshSingleGame() {
  if (MSingleGame && PlayerProfil) MSingleGame->Shaw(ClampField(PlayerProfil->SingleGameActBut, 1, 5));
}

// Rows must stand in screen-number order, because FindScreenRow uses the number as an index and
// does not compare it with the number field. In each row the creator and the forget function must
// name the same global, or a deleted screen would leave a dangling pointer behind. The refresh
// text and function are either both given or both null. Only the last two rows set keysFirst, so
// those screens take keys before the mouse.
const ScreenRow kRows[kScreenCount] = {
    {ScreenStartMenu, "Init StartMenu.", CreateScreenInto<StartMenu, &MStartMenu>, ForgetScreen<StartMenu, &MStartMenu>,
     nullptr, nullptr, 0},
    {ScreenLoadProfil, "Init LoadProfil.", CreateScreenInto<LoadProfil, &MLoadProfil>,
     ForgetScreen<LoadProfil, &MLoadProfil>, "MLoadProfil->Relist()", RefreshLoadProfil, 0},
    {ScreenCreateProfil, "Init CreateProfil.", CreateScreenInto<CreateProfil, &MCreateProfil>,
     ForgetScreen<CreateProfil, &MCreateProfil>, "MCreateProfil->Clear()", RefreshCreateProfil, 0},
    {ScreenMainMenu, "Init MainMenu.", CreateScreenInto<MainMenu, &MMainMenu>, ForgetScreen<MainMenu, &MMainMenu>,
     "MMainMenu->Shaw(PlayerProfil->MainMenuActBut)", RefreshMainMenu, 0},
    {ScreenSingleGame, "Init SingleGame.", CreateScreenInto<SingleGame, &MSingleGame>,
     ForgetScreen<SingleGame, &MSingleGame>, "MSingleGame->Shaw(PlayerProfil->SingleGameActBut)", RefreshSingleGame, 0},
    {ScreenSelectGame, "Init SelectGame.", CreateScreenInto<SelectGame, &MSelectGame>,
     ForgetScreen<SelectGame, &MSelectGame>, "MSelectGame->Shaw().", RefreshSelectGame, 0},
    {ScreenGame2x2, "Init M2x2.", CreateScreenInto<Game2x2, &M2x2>, ForgetScreen<Game2x2, &M2x2>, "M2x2->ReNames()",
     RefreshGame2x2, 0},
    {ScreenNetGame, "Init NetGame.", CreateScreenInto<NetGame, &MNetGame>, ForgetScreen<NetGame, &MNetGame>,
     "MNetGame->Rename()", RefreshNetGame, 0},
    {ScreenOptions, "Init Options.", CreateScreenInto<OptionsMenu, &MOptions>, ForgetScreen<OptionsMenu, &MOptions>,
     nullptr, nullptr, 0},
    {ScreenTraining, "Init Training.", CreateScreenInto<Training, &MTraining>, ForgetScreen<Training, &MTraining>,
     "MTraining->Shaw(PlayerProfil->Training)", RefreshTraining, 0},
    {ScreenChampionship, "Init Championship.", CreateScreenInto<Championship, &MChampionship>,
     ForgetScreen<Championship, &MChampionship>, "MChampionship->Load().", RefreshChampionship, 0},
    {ScreenCompany, "Init Company.", CreateScreenInto<Company, &MCompany>, ForgetScreen<Company, &MCompany>, nullptr,
     nullptr, 0},
    {ScreenCreditsMenu, "Init CreditsMenu.", CreateScreenInto<CreditsMenu, &MCreditsMenu>,
     ForgetScreen<CreditsMenu, &MCreditsMenu>, nullptr, nullptr, 0},
    {ScreenControl, "Init Control.", CreateScreenInto<ControlMenu, &MControl>, ForgetScreen<ControlMenu, &MControl>,
     "MControl->Shaw().", RefreshControl, 0},
    {ScreenChangeProfil, "Init ChangeProfil.", CreateScreenInto<ChangeProfil, &MChangeProfil>,
     ForgetScreen<ChangeProfil, &MChangeProfil>, "MChangeProfil->Clear().", RefreshChangeProfil, 1},
    {ScreenState, "Init State.", CreateScreenInto<State, &MState>, ForgetScreen<State, &MState>, "MState->Load().",
     RefreshState, 1},
};

}  // namespace

// Holds each screen number once, in an order that differs from the rows: the twelve screens with a
// refresh come first, then the four without one. A new screen needs an entry here as well as a
// row, since a place left out of the list would be filled with 0. The extern declaration in the
// header is what makes this constant visible to other sources.
const int kRefreshOrder[kScreenCount] = {ScreenSelectGame, ScreenLoadProfil, ScreenCreateProfil, ScreenMainMenu,
                                         ScreenSingleGame, ScreenGame2x2,    ScreenNetGame,      ScreenTraining,
                                         ScreenChampionship, ScreenControl, ScreenChangeProfil, ScreenState,
                                         ScreenStartMenu,  ScreenOptions,    ScreenCompany,      ScreenCreditsMenu};

// The rows are static and constant, so the caller may keep the pointer and must not free it.
const ScreenRow* ScreenRows() { return kRows; }

// Numbers 0 to 15 give a row; -1 and 16 give null, so callers have to test the result before using
// it.
const ScreenRow* FindScreenRow(int number) {
  if (number < 0 || number >= kScreenCount) return nullptr;
  return &kRows[number];
}
