// The interface manager: owns the menu screens while the game is in GAME_STATE_MENU, runs
// the current one each frame and turns screen numbers into actions.
#pragma once
#include "app/FrameInput.h"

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

// The interface's two sounds, "data\sound\click.wav" (every button click) and
// "data\sound\move.wav" (focus moves and the dialogs' buttons); made by InitInterface.
struct ITonbrelSound;
extern ITonbrelSound* SoundClick;
extern ITonbrelSound* SoundMove;
// Plays SoundClick at GameSoundVolume when GameSoundOn is set.
void PlayClickSound();

// 1 when the interface was built, 0 otherwise (logged).
int InitInterface();
// 0 stay in the menus, 1 start a match, 2 quit, 4 start the network match.
int CalculateInterface(const FrameInput& input);
void RenderInterface();
void FreeInterface();
// Writes "Save\savi.s" (264 bytes: int32 CurrentScreen, char[260] profile name).
void SaveInterface();
// Reads "Save\savi.s", reloads the profile and rebuilds the interface; 1, or 0 (logged).
int RestoreInterface();
