// The game window of the shell's tests, made with the program's own window procedure (so only
// tests that link the shell link this file).
#include "app/GameState.h"
#include "app/Globals.h"
#include "tests/app/ShellTestSupport.h"

#include <SDL.h>

#include <cstring>

bool CreateShellWindow() {
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc;
    std::memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = MainWndProc;
    wc.lpszClassName = "Shell test window class";
    if (!RegisterClass(&wc)) return false;
    registered = true;
  }
  int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  if (w <= 0 || h <= 0) return false;
  MainWindow = CreateWindow("Shell test window class", "Shell test", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr,
                            nullptr, nullptr, nullptr);
  if (!MainWindow) return false;
  ShowWindow(MainWindow, SW_SHOWNORMAL);
  return true;
}

void PushShellKey(int scancode, bool down) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = SDL_GetWindowID(Win32_GetSDLWindow(MainWindow));
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
  SDL_PushEvent(&e);
}
