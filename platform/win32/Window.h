// The user-interface part of the Win32 subset, on SDL2: window class and window, the message
// queue (peek, get, translate, dispatch, wait), the hot key, message boxes and the cursor.
// Included by platform/win32/win32.h.
//
// One SDL event pump feeds everything: PeekMessage, GetMessage, WaitMessage and the input
// library all call Win32_PumpEvents, which hands every SDL event once to each registered
// listener (the input library) and turns it into a window message for the queue. So an event
// is never lost, whichever of them pumps first.
#pragma once
#include "platform/win32/win32.h"

union SDL_Event;

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void* HICON;
typedef void* HCURSOR;
typedef void* HBRUSH;
typedef void* HGDIOBJ;
typedef void* HMENU;

typedef struct tagWNDCLASS {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
} WNDCLASS;

typedef struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
} MSG;

// Messages (documented values).
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ACTIVATEAPP 0x001C
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_MOUSEWHEEL 0x020A
#define WM_HOTKEY 0x0312
#define WM_USER 0x0400
// Posted to the window each time a later instance asked to raise it.
#define WM_RAISE_REQUEST (WM_USER + 0x100)

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

#define WS_POPUP 0x80000000u
#define WS_VISIBLE 0x10000000u
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5
#define SW_RESTORE 9
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define MOD_ALT 0x0001
#define MOD_CONTROL 0x0002
#define MOD_SHIFT 0x0004
#define VK_F4 0x73
#define BLACK_BRUSH 4
#define IDC_ARROW ((const char*)(intptr_t)32512)

#define MB_OK 0x0u
#define MB_YESNO 0x4u
#define MB_ICONERROR 0x10u
#define MB_ICONWARNING 0x30u
#define MB_ICONINFORMATION 0x40u
#define IDOK 1
#define IDCANCEL 2
#define IDYES 6
#define IDNO 7

// Window class and window. One class may be registered per name; CreateWindow makes one
// SDL window. With WS_POPUP at (0,0) and the size of the screen it is a borderless
// full-screen window (SDL_WINDOW_FULLSCREEN_DESKTOP). The creating process also becomes the
// "running instance" for its start directory (see FindWindow).
UINT RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(const char* className, HINSTANCE instance);
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
inline HWND CreateWindow(const char* className, const char* title, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  return CreateWindowEx(0, className, title, style, x, y, width, height, parent, menu, instance, param);
}
// Sends WM_DESTROY to the window procedure, then destroys the SDL window.
BOOL DestroyWindow(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int cmd);
BOOL UpdateWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
int GetSystemMetrics(int index);
HICON LoadIcon(HINSTANCE instance, const char* name);
HCURSOR LoadCursor(HINSTANCE instance, const char* name);
HGDIOBJ GetStockObject(int object);
#define MAKEINTRESOURCE(i) ((const char*)(intptr_t)(i))

// Single instance. A window created with a class and title is findable by FindWindow from
// another process started in the same start directory (the real path of the current
// directory), and only from there. For such a window of another process FindWindow returns
// a stand-in handle; BringWindowToTop / SetForegroundWindow on it ask the other process to
// raise its window (over an abstract unix socket keyed by class, title and directory).
// A FindWindow that finds nothing claims the key for this process, so a second start racing
// the first still finds it; the window created with that class and title takes the claim.
HWND FindWindow(const char* className, const char* title);
BOOL BringWindowToTop(HWND hwnd);
BOOL SetForegroundWindow(HWND hwnd);

// Hot keys: a registered combination is taken out of the input and queued as WM_HOTKEY
// (wParam = id). With Alt+F4 registered, the close request that the desktop sends for Alt+F4
// is swallowed too.
BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT virtualKey);
BOOL UnregisterHotKey(HWND hwnd, int id);

// Message queue (one per process: the game has one window and one UI thread).
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Blocks until a message waits; FALSE for WM_QUIT (msg->wParam holds its code), else TRUE.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
// Blocks until something new arrives (an SDL event, a raise request, a posted message).
BOOL WaitMessage();
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The game window when it has the keyboard focus, else null.
HWND GetFocus();
HWND GetForegroundWindow();

// Message boxes: an SDL message box over the game window. When nobody can answer it (no
// display, or a bare X server without a window manager, as in tests and CI) the box answers
// IDOK (IDNO for MB_YESNO) at once, so nothing waits for a user who is not there. The text
// always goes to standard error as well.
int MessageBox(HWND hwnd, const char* text, const char* caption, UINT type);

// Cursor: a display counter as documented; the system pointer shows while it is >= 0.
int ShowCursor(BOOL show);

// ---- hooks of the platform layer ----
// Pumps SDL events into the listeners and the message queue. Safe to call at any time.
void Win32_PumpEvents();
// A listener sees every SDL event once, in order, at pump time (the input library).
typedef void (*Win32_EventListener)(const SDL_Event* event, void* user);
void Win32_AddEventListener(Win32_EventListener listener, void* user);
void Win32_RemoveEventListener(Win32_EventListener listener, void* user);
// Number of raise requests this process has received from later instances.
int Win32_RaiseRequestCount();
// The window has been minimised and not restored since (a full-screen device is lost then).
BOOL Win32_IsMinimized(HWND hwnd);
