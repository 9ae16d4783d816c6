// What the frame loop calls of the match, and the mode flags that screens and the match
// share. Defined by the match; until it is built, app/MatchStandIn.cpp gives stand-ins
// (a match cannot start: InitGame fails with a log line).
#pragma once
#include "platform/win32/win32.h"
#include "app/FrameInput.h"

bool InitGame(HWND window, int keepOrder);
void ReleaseGame();
int CalculateGame(const FrameInput& input);   // 0 stay, 1 back to the menus, 2 quit
void GameRender();
void SaveGame();
bool ContinueGame(HWND window);

extern int TrainingFlag;
extern int ChampionshipMatch;
extern int CompanyMatch;
extern int NetGameFlag;
