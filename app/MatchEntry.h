// What the frame loop calls of the match, and the mode flags that screens and the match
// share. Defined by the match (match/).
#pragma once
#include "platform/win32/win32.h"
#include "app/FrameInput.h"

bool InitGame(HWND window, int keepOrder);
void ReleaseGame();
int CalculateGame(const FrameInput& input);   // 0 stay, 1 back to the menus, 2 quit
int GameRender();   // 1 drawn, 0 after a failure (the frame fails)
void SaveGame();
bool ContinueGame(HWND window);

extern int TrainingFlag;
extern int ChampionshipMatch;
extern int CompanyMatch;
extern int NetGameFlag;
