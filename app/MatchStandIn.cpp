// Stand-ins for the match until it is built (left out of the build once match/ is built).
// A match cannot start: InitGame logs why and fails, so the state change reports the failure.
#include "app/Globals.h"
#include "app/MatchEntry.h"

__attribute__((weak)) int TrainingFlag = 0;
__attribute__((weak)) int ChampionshipMatch = 0;
__attribute__((weak)) int CompanyMatch = 0;
__attribute__((weak)) int NetGameFlag = 0;

__attribute__((weak)) bool InitGame(HWND, int) {
  if (Utility) Utility->Checkpoint("InitGame: no match in this build");
  return false;
}
__attribute__((weak)) void ReleaseGame() {}
__attribute__((weak)) int CalculateGame(const FrameInput&) { return 1; }
__attribute__((weak)) void GameRender() {}
__attribute__((weak)) void SaveGame() {}
__attribute__((weak)) bool ContinueGame(HWND) { return false; }
