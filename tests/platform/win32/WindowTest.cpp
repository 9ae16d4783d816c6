// The window and its messages under Xvfb: the close paths, the swallowed Alt+F4, the focus
// rule of the message loop, and the single instance per start directory across processes.
#include "platform/win32/win32.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<UINT> g_seen;

LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  g_seen.push_back(message);
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 1;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void RegisterTestClass(const char* name) {
  WNDCLASS wc;
  std::memset(&wc, 0, sizeof wc);
  wc.lpfnWndProc = Proc;
  wc.lpszClassName = name;
  ASSERT_NE(RegisterClass(&wc), 0u);
}

// Runs the loop until the quit message; returns its code (-1 when it never came).
int RunUntilQuit(int maxMessages = 200) {
  MSG msg;
  for (int i = 0; i < maxMessages; ++i) {
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      SDL_Delay(5);
      continue;
    }
    if (!GetMessage(&msg, nullptr, 0, 0)) return static_cast<int>(msg.wParam);
    DispatchMessage(&msg);
  }
  return -1;
}

void PushKey(SDL_Window* w, SDL_Scancode sc, Uint16 mod) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_KEYDOWN;
  e.key.windowID = SDL_GetWindowID(w);
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = sc;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

void PushClose(SDL_Window* w) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(w);
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&e);
}

bool Seen(UINT message) {
  for (UINT m : g_seen)
    if (m == message) return true;
  return false;
}

}  // namespace

TEST(Window, AltF4IsSwallowedAndAPlainCloseDestroysTheWindow) {
  RegisterTestClass("Test window class A");
  int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  ASSERT_GT(w, 0) << "needs a display (run under Xvfb)";
  HWND hwnd = CreateWindow("Test window class A", "Window test", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr, nullptr,
                           nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  SDL_Window* sdl = Win32_GetSDLWindow(hwnd);
  ASSERT_NE(sdl, nullptr);
  int sw, sh;
  SDL_GetWindowSize(sdl, &sw, &sh);
  EXPECT_EQ(sw, w);
  EXPECT_EQ(sh, h);
  EXPECT_EQ(GetFocus(), hwnd);  // a new visible window has the focus
  ASSERT_TRUE(RegisterHotKey(hwnd, 100, MOD_ALT, VK_F4));
  EXPECT_FALSE(RegisterHotKey(hwnd, 101, MOD_ALT, VK_F4));  // taken

  g_seen.clear();
  PushKey(sdl, SDL_SCANCODE_F4, KMOD_LALT);
  PushClose(sdl);  // what a desktop sends for Alt+F4
  EXPECT_EQ(RunUntilQuit(40), -1);
  EXPECT_TRUE(Seen(WM_HOTKEY));
  EXPECT_FALSE(Seen(WM_CLOSE));
  EXPECT_FALSE(Seen(WM_SYSKEYDOWN));
  EXPECT_TRUE(IsWindow(hwnd));

  // F4 alone is an ordinary key.
  g_seen.clear();
  PushKey(sdl, SDL_SCANCODE_F4, 0);
  RunUntilQuit(20);
  EXPECT_TRUE(Seen(WM_KEYDOWN));

  SDL_Delay(1100);  // long after the Alt+F4: a close request now closes
  g_seen.clear();
  PushClose(sdl);
  EXPECT_EQ(RunUntilQuit(), 0);
  EXPECT_TRUE(Seen(WM_CLOSE));
  EXPECT_TRUE(Seen(WM_DESTROY));
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(Win32_GetSDLWindow(hwnd), nullptr);
  EXPECT_TRUE(UnregisterClass("Test window class A", nullptr));
}

TEST(Window, SecondStartInTheSameFolderFindsAndRaisesTheFirst) {
  char dirTemplate[] = "/tmp/instancetest.XXXXXX";
  std::string dir = mkdtemp(dirTemplate);
  char cwd[4096];
  std::string old = getcwd(cwd, sizeof cwd);
  ASSERT_EQ(chdir(dir.c_str()), 0);

  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t first = fork();
  if (first == 0) {
    // The running instance: a window, then its message loop until raised once.
    close(ready[0]);
    RegisterTestClass("Test window class B");
    HWND hwnd = CreateWindow("Test window class B", "Instance test", WS_POPUP | WS_VISIBLE, 0, 0, 320, 200,
                             nullptr, nullptr, nullptr, nullptr);
    if (!hwnd) _exit(3);
    if (write(ready[1], "r", 1) != 1) _exit(4);
    // Waits for the second start's request up to a generous limit: on a busy machine the
    // other process may take seconds to get there.
    for (const Uint32 end = SDL_GetTicks() + 60000; Win32_RaiseRequestCount() == 0 && SDL_GetTicks() < end;) {
      Win32_PumpEvents();
      SDL_Delay(10);
    }
    MSG msg;
    bool posted = false;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
      if (msg.message == WM_RAISE_REQUEST) posted = true;
    _exit(Win32_RaiseRequestCount() == 1 && posted ? 0 : 5);
  }
  close(ready[1]);
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);

  // Another folder: not found. The same folder: found and raised.
  ASSERT_EQ(chdir("/tmp"), 0);
  EXPECT_EQ(FindWindow("Test window class B", "Instance test"), nullptr);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  EXPECT_EQ(FindWindow("Test window class B", "Another title"), nullptr);
  HWND running = FindWindow("Test window class B", "Instance test");
  ASSERT_NE(running, nullptr);
  EXPECT_TRUE(BringWindowToTop(running));
  EXPECT_TRUE(SetForegroundWindow(running));
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(FindWindow("Test window class B", "Instance test"), nullptr);  // gone with its process

  ASSERT_EQ(chdir(old.c_str()), 0);
  ASSERT_EQ(std::system(("rm -rf " + dir).c_str()), 0);
}

TEST(Window, AStartThatFoundNothingIsFoundByARacingSecondStart) {
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t first = fork();
  if (first == 0) {
    // The first start: nothing found, so it goes on to make its window (not yet there).
    bool none = FindWindow("Test window class C", "Race test") == nullptr;
    bool notItself = FindWindow("Test window class C", "Race test") == nullptr;
    char c = none && notItself ? 'y' : 'n';
    if (write(ready[1], &c, 1) != 1) _exit(2);
    if (read(done[0], &c, 1) != 1) _exit(3);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_EQ(c, 'y');
  EXPECT_NE(FindWindow("Test window class C", "Race test"), nullptr);  // the racing second start
  ASSERT_EQ(write(done[1], "x", 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
