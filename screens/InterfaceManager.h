// The interface manager: owns the menu screens while the game is in GAME_STATE_MENU, runs
// the current one each frame and turns screen numbers into actions.
#pragma once
#include "app/FrameInput.h"

class Screen;

enum ScreenId {
  ScreenStartMenu = 0,
  ScreenLoadProfil = 1,
  ScreenCreateProfil = 2,
  ScreenMainMenu = 3,
  ScreenSingleGame = 4,
  ScreenSelectGame = 5,
  ScreenGame2x2 = 6,
  ScreenNetGame = 7,
  ScreenOptions = 8,
  ScreenTraining = 9,
  ScreenChampionship = 10,
  ScreenCompany = 11,
  ScreenCreditsMenu = 12,
  ScreenControl = 13,
  ScreenChangeProfil = 14,
  ScreenState = 15,
  ScreenPlay = 16,
  ScreenQuit = 17,
  ScreenNetMatch = 24,
  ScreenNetHost = 25,
  ScreenNetJoin = 26,
  ScreenStartMatch = 27,
};

extern int NextScreen;
extern int CurrentScreen;
// The built screens by number (null while the interface is not built).
extern Screen* Screens[16];

// The interface's two sounds, "data\sound\click.wav" (every button click) and
// "data\sound\move.wav" (focus moves and the dialogs' buttons); made by InitInterface.
struct ITonbrelSound;
extern ITonbrelSound* SoundClick;
extern ITonbrelSound* SoundMove;
// Plays SoundClick at GameSoundVolume when GameSoundOn is set.
void PlayClickSound();
// Plays SoundMove the same way.
void PlayMoveSound();

// 1 when the interface was built, 0 otherwise (logged).
int InitInterface();
// 0 stay in the menus, 1 start a match, 2 quit, 4 start the network match.
int CalculateInterface(const FrameInput& input);
void RenderInterface();
void FreeInterface();
// After a match that could not be built: the menus (just rebuilt) reopen on the screen that
// asked for it, with a message that says so.
void ReopenAfterFailedMatch();
// Writes "Save\savi.s" (264 bytes: int32 CurrentScreen, char[260] profile name).
void SaveInterface();
// Reads "Save\savi.s", reloads the profile and rebuilds the interface; 1, or 0 (logged).
// A save that cannot be used (missing, short, a screen number that names no screen) still
// rebuilds the interface on the start screen with the profile the settings name.
int RestoreInterface();
