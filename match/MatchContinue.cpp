// The match across a reset of the graphics device: SaveGame keeps the match's record while
// the device is lost (in memory, with a copy in "Save\savg.s"), ContinueGame builds the match
// again and reads the record back.
#include <cstring>

#include "app/Globals.h"
#include "app/PlayerInfo.h"
#include "app/Settings.h"
#include "match/MatchGlobals.h"
#include "match/MatchSave.h"
#include "match/bonus/Bonus10.h"
#include "platform/win32/Kernel.h"

namespace {

SavedGame g_kept;
bool g_keptHeld = false;
// The profile the match is played with: the reset of the device frees the shell's copy.
PlayerInfo g_keptProfile;
bool g_profileHeld = false;

// Holds GameLock while it exists (a network match: the receive thread writes the far racket,
// the ball and the scores).
struct MatchLock {
  const bool held = GameLockReady != 0;
  MatchLock() {
    if (held) EnterCriticalSection(&GameLock);
  }
  ~MatchLock() {
    if (held) LeaveCriticalSection(&GameLock);
  }
};

// The settings tell the continue whose profile it is and the puzzle's pictures.
void SaveSettingsOfMatch() {
  Settings s;
  s.LoadOrCreate();
  bool changed = false;
  if (PlayerProfil && std::strncmp(s.Player1Name, PlayerProfil->Name, sizeof s.Player1Name) != 0) {
    std::memcpy(s.Player1Name, PlayerProfil->Name, sizeof s.Player1Name);
    s.Player1Name[sizeof s.Player1Name - 1] = 0;
    changed = true;
  }
  if (Bonus10) {
    for (int i = 0; i < 5; ++i) {
      if (s.PictureOrder[i] != Bonus10->Order[i]) changed = true;
      s.PictureOrder[i] = Bonus10->Order[i];
    }
  }
  if (changed) s.Save();
}

}  // namespace

bool KeptGameHeld() { return g_keptHeld; }
void DropKeptGame() { g_keptHeld = false; }

void SaveGame() {
  SavedGame record;
  {
    MatchLock lock;
    FillSavedGame(record);
  }
  g_profileHeld = PlayerProfil != nullptr;
  if (PlayerProfil) g_keptProfile = *PlayerProfil;
  // Called every frame while the device stays lost: a match standing still is written once.
  if (g_keptHeld && std::memcmp(&record, &g_kept, sizeof record) == 0) return;
  g_kept = record;
  g_keptHeld = true;
  SaveSettingsOfMatch();
  WriteSavedGameFile(record);
}

bool ContinueGame(HWND window) {
  // The player's profile: the one kept with the record, else the one the settings name.
  if (!PlayerProfil) PlayerProfil = new PlayerInfo();
  if (g_keptHeld && g_profileHeld) {
    *PlayerProfil = g_keptProfile;
  } else {
    Settings s;
    s.LoadOrCreate();
    char name[sizeof s.Player1Name];
    std::memcpy(name, s.Player1Name, sizeof name);
    name[sizeof name - 1] = 0;
    if (name[0] && !PlayerProfil->LoadFromFile(name)) MatchLog("ContinueGame: no profile \"%s\" could be read", name);
  }
  g_profileHeld = false;
  // The keep-order flag: the puzzle takes its pictures in the saved order.
  if (!InitGame(window, 1)) {
    DropKeptGame();
    return false;
  }
  SavedGame record;
  bool have = g_keptHeld;
  if (have) record = g_kept;
  else have = ReadSavedGameFile(record);
  DropKeptGame();
  const char* bad = have ? CheckSavedGame(record) : nullptr;
  if (!have || bad) {
    if (bad) MatchLog("ContinueGame: the saved match is damaged (%s); a new match starts", bad);
    else MatchLog("ContinueGame: no saved match; a new match starts");
    return true;
  }
  {
    MatchLock lock;
    ApplySavedGame(record);
  }
  // The camera stands behind the restored racket, as it did when the device was lost.
  for (int i = 0; i < 100; ++i) CameraFollow(1.0f);
  MatchTimer.Restart();
  // The leave question is open again before the first frame: that frame must not take the
  // new, closed dialog for an answer (the answer last focused may be Yes).
  if (record.LeaveQuestionOpen) ShowLeaveQuestion();
  FrameInput none;
  CalculateGame(none);
  return true;
}
