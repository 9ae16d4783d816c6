// The top-level game states, the frame loop and the start-up and shutdown of the program.
#pragma once
#include "platform/win32/win32.h"

enum {
  GAME_STATE_NONE = 0,
  GAME_STATE_ZASTAVKA = 1,         // the start-up splash
  GAME_STATE_MENU = 2,
  GAME_STATE_GAME = 3,
  GAME_STATE_EXIT = 4,
  GAME_STATE_SCREEN_ZASTAVKA = 6,  // the transition splash, one frame before PendingGameState
  GAME_STATE_NET_GAME = 7,
  GAME_STATE_ZASTAVKA_DISCUS = 8,  // the start-up logo
};

extern int GameState;
extern int PendingGameState;
// 0 none; 1 behave as if the device were lost (the Options screen sets it to apply a new
// display mode); 2 behave as if the device must be reset.
extern int DeviceResetRequest;

// One frame: 0, or E_FAIL after a fatal error (everything has then been shut down).
HRESULT RenderLoop();
// 1 on success (also when the state is already current), 0 on failure.
int ChangeGameState(int state);
void ShutdownApplication();
int ReleaseDeviceObjects();
int RestoreDeviceObjects();

// Start-up (app/WinMain.cpp).
int WinMain(HINSTANCE instance, HINSTANCE previous, char* commandLine, int showMode);
// S_OK, S_FALSE when a close request came during the start-up pictures (StartupQuitCode()
// is then the quit code), or a failure (everything shut down again).
HRESULT InitApplication();
int StartupQuitCode();
LRESULT MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
bool CreateCursorHint();
bool CreateZastavka();

// Crash handling (app/CrashHandler.cpp).
void InstallCrashFilter();
LONG CrashFilter(EXCEPTION_POINTERS* info);
void WriteCrashDump(EXCEPTION_POINTERS* info);
// "application_name_user_<user>_<MM>-<DD>_<hh>-<mm>-<ss>.dmp" for a local time given as seconds
// since the epoch (month from 1); async-signal-safe.
void CrashDumpFileName(char* out, size_t size, const char* user, long long localSeconds);
