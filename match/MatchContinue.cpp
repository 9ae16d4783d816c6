// Rebuilding the match after the graphics device was reset. The match save record plugs in
// here (SaveGame writes it, ContinueGame reads it back); until then a reset starts the match
// afresh in the same hall.
#include "match/MatchGlobals.h"

void SaveGame() {
  // Plug-in: the match save record ("Save\savg.s").
}

bool ContinueGame(HWND window) { return InitGame(window, 1); }
