// The user-interface part of the Win32 subset on SDL2.
#include "platform/win32/win32.h"
#include "platform/win32/DesktopUser.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// Common base of both window kinds, so an HWND can point to either. AsLocal and AsRemote compare
// the pointer with their lists and never read through an unknown handle.
struct HWND__ {
  uint32_t magic;
};

namespace {

const uint32_t kLocalMagic = 0x57494E44;   // "WIND"
const uint32_t kRemoteMagic = 0x524D5457;  // "RMTW"

// The minimized and focused flags are cached from SDL events by Translate, so they are as fresh as
// the last pump. After DestroyWindow, alive is false, sdl is null and listenFd is -1.
struct LocalWindow : HWND__ {
  SDL_Window* sdl = nullptr;
  WNDPROC proc = nullptr;
  std::string className;
  std::string title;
  bool minimized = false;
  bool focused = false;
  bool alive = true;
  int listenFd = -1;  // the single-instance socket
};

struct RemoteWindow : HWND__ {
  int fd = -1;  // connected to the running instance
};

// No two entries share the same modifiers and key. An entry lives at most as long as its window.
struct HotKey {
  HWND hwnd;
  int id;
  UINT modifiers;
  UINT vk;
};

struct Listener {
  Win32_EventListener fn;
  void* user;
};

std::map<std::string, WNDCLASS> g_classes;
// The windows this process made. A destroyed one stays in the list (marked dead), so late
// messages for its handle are recognised and dropped; the list frees them all when the
// process ends.
struct LocalList {
  std::vector<LocalWindow*> list;
  ~LocalList() {
    for (LocalWindow* w : list) delete w;
  }
};
LocalList g_localList;
std::vector<LocalWindow*>& g_windows = g_localList.list;
// The running instances this process found; they stay valid handles until the process ends,
// when the list frees them (and closes their connections).
struct RemoteList {
  std::vector<RemoteWindow*> list;
  ~RemoteList() {
    for (RemoteWindow* r : list) {
      if (r->fd >= 0) close(r->fd);
      delete r;
    }
  }
};
RemoteList g_remoteList;
std::vector<RemoteWindow*>& g_remotes = g_remoteList.list;
std::vector<HotKey> g_hotKeys;
std::vector<Listener> g_listeners;
std::vector<int> g_raiseClients;  // accepted connections of later instances
// Instance keys this process has claimed (bound) in a FindWindow that found nothing, so a
// second start racing the first finds it even before its window exists.
std::map<std::string, int> g_claims;
int g_raiseCount = 0;
// The cursor shows while this is zero or more, so two hides need two shows.
int g_cursorCount = 0;
// The close request that the desktop sends right after a swallowed Alt+F4 (within a second).
Uint32 g_altF4Time = 0;
bool g_altF4Seen = false;

// The unsigned subtraction stays right when the tick counter wraps. A press at 5000 is pending
// through 5999.
bool AltF4Pending() { return g_altF4Seen && SDL_GetTicks() - g_altF4Time < 1000; }

// Guards g_queue, g_quit and g_quitCode. The window, hot key and listener lists are not covered by
// it.
std::mutex g_queueMutex;
std::deque<MSG> g_queue;
bool g_quit = false;
int g_quitCode = 0;
Uint32 g_wakeEvent = 0;

// Can be called again at no cost. The hints are set before the video subsystem starts; the first
// keeps a full-screen window from minimizing when it loses focus.
bool InitVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // A close request reaches the window procedure as WM_CLOSE; it must not also quit.
  SDL_SetHint("SDL_QUIT_ON_LAST_WINDOW_CLOSE", "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
  return true;
}

// Also returns destroyed windows, so callers must test alive or sdl before using the result.
LocalWindow* AsLocal(HWND h) {
  if (!h) return nullptr;
  for (LocalWindow* w : g_windows)
    if (w == h && w->magic == kLocalMagic) return w;
  return nullptr;
}

RemoteWindow* AsRemote(HWND h) {
  for (RemoteWindow* r : g_remotes)
    if (r == h) return r;
  return nullptr;
}

// The oldest window still alive, or null when there is none.
LocalWindow* MainLocal() {
  for (LocalWindow* w : g_windows)
    if (w->alive) return w;
  return nullptr;
}

// An id that matches no live window falls back to the main one, so the result is null just when no
// window is alive.
LocalWindow* FromSdlId(Uint32 id) {
  for (LocalWindow* w : g_windows)
    if (w->alive && w->sdl && SDL_GetWindowID(w->sdl) == id) return w;
  return MainLocal();
}

// A merged mouse move overwrites the waiting message's position but keeps its place in the queue
// and its time. The lock is not recursive, so callers must not hold g_queueMutex.
void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG m{};
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = SDL_WasInit(SDL_INIT_TIMER | SDL_INIT_EVENTS) ? SDL_GetTicks() : 0;
  std::lock_guard<std::mutex> lock(g_queueMutex);
  if (message == WM_MOUSEMOVE) {
    // One pending move at a time, as the system coalesces them.
    for (MSG& q : g_queue)
      if (q.message == WM_MOUSEMOVE && q.hwnd == hwnd) { q.lParam = lParam; q.wParam = wParam; return; }
  }
  g_queue.push_back(m);
}

// ---- single instance ----

std::string InstanceKey(const char* className, const char* title) {
  char cwd[4096];
  char real[4096];
  if (!getcwd(cwd, sizeof cwd)) cwd[0] = 0;
  if (!realpath(cwd, real)) std::snprintf(real, sizeof real, "%s", cwd);
  // Class, title, folder and user together name an instance, so copies in different folders or run
  // by different users do not find each other.
  std::string text = std::string(className ? className : "") + "|" + (title ? title : "") + "|" + real + "|" +
                     std::to_string(getuid());
  uint64_t h = 1469598103934665603ULL;  // FNV-1a
  // The 64-bit product is meant to wrap. The hash prints as 16 hex digits after a 16-character
  // prefix, giving a 32-character key.
  for (unsigned char c : text) { h ^= c; h *= 1099511628211ULL; }
  char key[64];
  std::snprintf(key, sizeof key, "tennis-instance-%016llx", static_cast<unsigned long long>(h));
  return key;
}

// Abstract names have no terminator: their length is part of the name, so Listen and Connect must
// both pass the exact length returned here. A 32-character key gives 2 for the family, 1 for the
// leading zero and 32, so 35.
socklen_t AbstractAddress(const std::string& key, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  size_t n = key.size() < sizeof addr.sun_path - 1 ? key.size() : sizeof addr.sun_path - 1;
  std::memcpy(addr.sun_path + 1, key.data(), n);  // leading zero: the abstract namespace
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}

// The bind fails while another socket holds the name, which is how a claim stays unique. The
// kernel frees an abstract name when its socket closes, so a crash leaves no stale file. The
// socket must be non-blocking, or the accept loops in ServeRaiseRequests would hang.
int Listen(const std::string& key) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un addr;
  socklen_t len = AbstractAddress(key, addr);
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(fd, 8) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Success means that some process is listening under this key; -1 covers every failure, including
// nobody listening.
int Connect(const std::string& key) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un addr;
  socklen_t len = AbstractAddress(key, addr);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// The request is counted even when there is no window. A minimized window is restored before it is
// shown and raised.
void RaiseLocal(LocalWindow* w) {
  ++g_raiseCount;
  if (w) Post(w, WM_RAISE_REQUEST, 0, 0);
  if (w && w->sdl) {
    SDL_RestoreWindow(w->sdl);
    SDL_ShowWindow(w->sdl);
    SDL_RaiseWindow(w->sdl);
  }
}

void ServeRaiseRequests() {
  for (auto& claim : g_claims) {
    // A later start asked before the window exists: it was found, nothing to raise yet.
    for (;;) {
      int c = accept4(claim.second, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (c < 0) break;
      close(c);
    }
  }
  for (LocalWindow* w : g_windows) {
    if (!w->alive || w->listenFd < 0) continue;
    for (;;) {
      int c = accept4(w->listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (c < 0) break;
      // The connection is kept because its 'R' byte may arrive in a later call than the connect.
      g_raiseClients.push_back(c);
    }
  }
  for (size_t i = 0; i < g_raiseClients.size();) {
    char buf[64];
    // Data is scanned for 'R' bytes, zero means the peer has closed, and EAGAIN means nothing has
    // come yet, so the connection is kept. After an erase the index stays, since the next entry
    // has moved into its place.
    ssize_t n = read(g_raiseClients[i], buf, sizeof buf);
    if (n > 0) {
      for (ssize_t k = 0; k < n; ++k)
        if (buf[k] == 'R') RaiseLocal(MainLocal());
      ++i;
    } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
      close(g_raiseClients[i]);
      g_raiseClients.erase(g_raiseClients.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
}

// ---- SDL events to window messages ----

UINT VirtualKeyToScancode(UINT vk) {
  // 0x70 to 0x7B are F1 to F12: 0x73 gives F1 + 3, which is F4.
  if (vk >= 0x70 && vk <= 0x7B) return SDL_SCANCODE_F1 + (vk - 0x70);
  if (vk >= 'A' && vk <= 'Z') return SDL_SCANCODE_A + (vk - 'A');
  if (vk >= '1' && vk <= '9') return SDL_SCANCODE_1 + (vk - '1');
  // SDL places the 0 key after 9, so it cannot share the formula for 1 to 9.
  if (vk == '0') return SDL_SCANCODE_0;
  return SDL_SCANCODE_UNKNOWN;
}

// Left and right keys count as the same modifier. Caps Lock and Num Lock are left out, so they do
// not stop a hot key from matching.
UINT Modifiers(Uint16 mod) {
  UINT m = 0;
  if (mod & KMOD_ALT) m |= MOD_ALT;
  if (mod & KMOD_CTRL) m |= MOD_CONTROL;
  if (mod & KMOD_SHIFT) m |= MOD_SHIFT;
  return m;
}

// Compares key positions, not characters, and needs the exact modifiers: Alt+Shift+F4 does not
// match Alt+F4. The pointer leads into g_hotKeys and is invalid once that list changes.
const HotKey* MatchHotKey(const SDL_KeyboardEvent& k) {
  for (const HotKey& h : g_hotKeys)
    if (VirtualKeyToScancode(h.vk) == static_cast<UINT>(k.keysym.scancode) && Modifiers(k.keysym.mod) == h.modifiers)
      return &h;
  return nullptr;
}

bool AltF4Registered() {
  for (const HotKey& h : g_hotKeys)
    if (h.vk == VK_F4 && h.modifiers == MOD_ALT) return true;
  return false;
}

// Packs x in the low and y in the high 16 bits: (300, 200) gives 0x00C8012C. A negative coordinate
// keeps its low 16 bits, so -1 becomes 0xFFFF and the reader must sign-extend it.
LPARAM PointParam(int x, int y) {
  return static_cast<LPARAM>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}

// Just updates cached state and queues messages. Window procedures run later, from
// DispatchMessage, so a handler cannot re-enter this translation.
void Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: {
      // A termination request (a signal): closed like the window.
      LocalWindow* w = MainLocal();
      if (w) Post(w, WM_CLOSE, 0, 0);
      break;
    }
    case SDL_WINDOWEVENT: {
      LocalWindow* w = FromSdlId(e.window.windowID);
      if (!w) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          // With Alt+F4 taken as a hot key, the desktop's close request for it is swallowed.
          if ((AltF4Pending() || (SDL_GetModState() & KMOD_ALT)) && AltF4Registered()) {
            // One press swallows one close request. Clearing the flag lets another close within
            // the same second through, unless Alt is still held.
            g_altF4Seen = false;
            break;
          }
          Post(w, WM_CLOSE, 0, 0);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          // The flag changes at once, so GetFocus can report the new state before the queued
          // messages are handled.
          w->focused = true;
          Post(w, WM_SETFOCUS, 0, 0);
          Post(w, WM_ACTIVATEAPP, 1, 0);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          w->focused = false;
          Post(w, WM_KILLFOCUS, 0, 0);
          Post(w, WM_ACTIVATEAPP, 0, 0);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          w->minimized = true;
          // wParam 1 means minimized and 0 restored. lParam is 0, so the message carries no window
          // size.
          Post(w, WM_SIZE, 1, 0);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          w->minimized = false;
          Post(w, WM_SIZE, 0, 0);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          Post(w, WM_PAINT, 0, 0);
          break;
        default:
          break;
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      LocalWindow* w = FromSdlId(e.key.windowID);
      if (e.type == SDL_KEYDOWN) {
        if (const HotKey* h = MatchHotKey(e.key)) {
          // Auto-repeat of a held hot key posts nothing, but it is still swallowed by the break
          // below.
          if (!e.key.repeat) Post(h->hwnd, WM_HOTKEY, static_cast<WPARAM>(h->id), 0);
          if (h->vk == VK_F4 && h->modifiers == MOD_ALT) {
            g_altF4Seen = true;
            g_altF4Time = SDL_GetTicks();
          }
          // The key-down of a hot key gives no ordinary key message. Its key-up is not matched and
          // still arrives as one.
          break;
        }
      }
      bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      UINT msg = e.type == SDL_KEYDOWN ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
      // wParam holds SDL's key code and lParam SDL's scancode from bit 16 up, so a window
      // procedure must compare them with SDL's values.
      Post(w, msg, static_cast<WPARAM>(e.key.keysym.sym), static_cast<LPARAM>(e.key.keysym.scancode) << 16);
      break;
    }
    case SDL_MOUSEMOTION:
      Post(FromSdlId(e.motion.windowID), WM_MOUSEMOVE, 0, PointParam(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      UINT msg = 0;
      if (e.button.button == SDL_BUTTON_LEFT) msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      else if (e.button.button == SDL_BUTTON_RIGHT) msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
      if (msg) Post(FromSdlId(e.button.windowID), msg, 0, PointParam(e.button.x, e.button.y));
      break;
    }
    case SDL_MOUSEWHEEL:
      // One step is 120 in the high word: up gives 0x00780000, down gives 0xFF880000.
      Post(FromSdlId(e.wheel.windowID), WM_MOUSEWHEEL, static_cast<WPARAM>((e.wheel.y * 120) & 0xFFFF) << 16, 0);
      break;
    default:
      break;
  }
}

bool QueueHasMessage() {
  std::lock_guard<std::mutex> lock(g_queueMutex);
  // A pending quit counts as a message, or WaitMessage would never return for it.
  return !g_queue.empty() || g_quit;
}

// Waits a little for anything new: an SDL event, or a raise request.
void WaitSomething(int ms) {
  bool sdl = SDL_WasInit(SDL_INIT_EVENTS) != 0;
  std::vector<pollfd> fds;
  for (LocalWindow* w : g_windows)
    if (w->alive && w->listenFd >= 0) fds.push_back({w->listenFd, POLLIN, 0});
  for (int c : g_raiseClients) fds.push_back({c, POLLIN, 0});
  if (sdl) {
    // Short SDL waits with a look at the sockets in between.
    if (!fds.empty() && poll(fds.data(), fds.size(), 0) > 0) return;
    // SDL does not watch the sockets, so a raise request that arrives during this wait is noticed
    // after at most ms milliseconds.
    SDL_WaitEventTimeout(nullptr, ms);
  } else if (!fds.empty()) {
    poll(fds.data(), fds.size(), ms);
  } else {
    Sleep(static_cast<DWORD>(ms));
  }
}

}  // namespace

// ---------------------------------------------------------------- hooks

void Win32_PumpEvents() {
  // Comes before the SDL check, so later instances are answered even while no SDL events exist
  // yet.
  ServeRaiseRequests();
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // A wake event has done its work by ending the SDL wait; neither listeners nor Translate get
    // to see it.
    if (g_wakeEvent && e.type == g_wakeEvent) continue;
    // By index: a listener may add or remove listeners (no copy, no allocation per event).
    for (size_t i = 0; i < g_listeners.size(); ++i) {
      // The entry is copied because the listener may change the vector, which would leave a
      // reference dangling.
      Listener l = g_listeners[i];
      l.fn(&e, l.user);
    }
    Translate(e);
  }
}

void Win32_AddEventListener(Win32_EventListener listener, void* user) {
  if (listener) g_listeners.push_back({listener, user});
}

// Removes the first entry with the same function and user pointer, so a pair added twice must be
// removed twice.
void Win32_RemoveEventListener(Win32_EventListener listener, void* user) {
  for (size_t i = 0; i < g_listeners.size(); ++i)
    if (g_listeners[i].fn == listener && g_listeners[i].user == user) {
      g_listeners.erase(g_listeners.begin() + static_cast<long>(i));
      return;
    }
}

int Win32_RaiseRequestCount() { return g_raiseCount; }

BOOL Win32_IsMinimized(HWND hwnd) {
  LocalWindow* w = AsLocal(hwnd);
  if (!w || !w->sdl) return FALSE;
  // The cached flag changes just when events are pumped, so SDL's current state is asked as well.
  return w->minimized || (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_MINIMIZED) != 0;
}

SDL_Window* Win32_GetSDLWindow(HWND hwnd) {
  LocalWindow* w = AsLocal(hwnd);
  return w && w->alive ? w->sdl : nullptr;
}

// ---------------------------------------------------------------- classes and windows

UINT RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
  std::string name = wc->lpszClassName;
  if (g_classes.count(name)) return 0;
  g_classes[name] = *wc;
  // The number is a nonzero sign of success, not an identifier: it is the count of classes now
  // registered.
  return static_cast<UINT>(g_classes.size());
}

BOOL UnregisterClass(const char* className, HINSTANCE) {
  if (!className) return FALSE;
  return g_classes.erase(className) ? TRUE : FALSE;
}

HWND CreateWindowEx(DWORD, const char* className, const char* title, DWORD style, int x, int y, int width,
                    int height, HWND, HMENU, HINSTANCE, void*) {
  if (!className) return nullptr;
  auto it = g_classes.find(className);
  if (it == g_classes.end()) return nullptr;
  if (!InitVideo()) return nullptr;
  if (!g_wakeEvent) g_wakeEvent = SDL_RegisterEvents(1);
  Uint32 flags = SDL_WINDOW_OPENGL | ((style & WS_VISIBLE) ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
  if (style & WS_POPUP) flags |= SDL_WINDOW_BORDERLESS;
  if (width <= 0 || height <= 0) return nullptr;
  // A popup covering the whole screen is the game's full-screen window: the desktop keeps
  // its panels off it.
  if ((style & WS_POPUP) && x == 0 && y == 0 && width == GetSystemMetrics(SM_CXSCREEN) &&
      height == GetSystemMetrics(SM_CYSCREEN))
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Alpha, depth and stencil in the window's own buffers let the device draw straight into them.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_Window* sdl = SDL_CreateWindow(title ? title : "", x, y, width, height, flags);
  if (!sdl) {
    // If no window can be made with the requested buffers, a second try uses SDL's defaults; such
    // a window may lack alpha or stencil.
    SDL_GL_ResetAttributes();
    sdl = SDL_CreateWindow(title ? title : "", x, y, width, height, flags);
  }
  if (!sdl) return nullptr;
  auto* w = new LocalWindow;
  w->magic = kLocalMagic;
  w->sdl = sdl;
  w->proc = it->second.lpfnWndProc;
  w->className = className;
  w->title = title ? title : "";
  // Assumed until the first focus event arrives, so GetFocus can already report a visible new
  // window.
  w->focused = (style & WS_VISIBLE) != 0;
  std::string key = InstanceKey(className, title);
  // A socket claimed by FindWindow moves to the window here. Binding again would fail, since the
  // claim still holds the name.
  auto claim = g_claims.find(key);
  if (claim != g_claims.end()) {
    w->listenFd = claim->second;
    g_claims.erase(claim);
  } else {
    w->listenFd = Listen(key);
  }
  // The window must be listed before WM_CREATE, so that calls made by the procedure, such as
  // RegisterHotKey, recognise the handle.
  g_windows.push_back(w);
  // Applies hides and shows that ShowCursor counted before video was running.
  SDL_ShowCursor(g_cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
  w->proc(w, WM_CREATE, 0, 0);
  return w;
}

BOOL DestroyWindow(HWND hwnd) {
  LocalWindow* w = AsLocal(hwnd);
  if (!w || !w->alive) return FALSE;
  // Sent while the window is still alive and has its SDL window, so the procedure can still use
  // both.
  w->proc(w, WM_DESTROY, 0, 0);
  w->alive = false;
  // Closing the socket frees the instance name, so other processes no longer find this window.
  if (w->listenFd >= 0) { close(w->listenFd); w->listenFd = -1; }
  for (size_t i = 0; i < g_hotKeys.size();)
    if (g_hotKeys[i].hwnd == hwnd) g_hotKeys.erase(g_hotKeys.begin() + static_cast<long>(i)); else ++i;
  if (w->sdl) { SDL_DestroyWindow(w->sdl); w->sdl = nullptr; }
  // The object stays (marked dead) so late messages for the handle are recognised and dropped.
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  LocalWindow* w = AsLocal(hwnd);
  return w && w->alive;
}

BOOL ShowWindow(HWND hwnd, int cmd) {
  LocalWindow* w = AsLocal(hwnd);
  if (!w || !w->sdl) return FALSE;
  bool wasVisible = (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_SHOWN) != 0;
  if (cmd == SW_HIDE) {
    SDL_HideWindow(w->sdl);
  } else {
    if (cmd == SW_RESTORE) SDL_RestoreWindow(w->sdl);
    SDL_ShowWindow(w->sdl);
    SDL_RaiseWindow(w->sdl);
    // Set ahead of SDL's own event, so GetFocus is right immediately; later focus events correct
    // it.
    w->focused = true;
  }
  return wasVisible;
}

BOOL UpdateWindow(HWND hwnd) {
  LocalWindow* w = AsLocal(hwnd);
  if (!w || !w->alive) return FALSE;
  // Calls the procedure directly and so overtakes messages still in the queue.
  w->proc(w, WM_PAINT, 0, 0);
  return TRUE;
}

// Starts video if needed, so it works before a window exists. It measures the first display and
// gives 0 on failure or for an unknown index.
int GetSystemMetrics(int index) {
  if (!InitVideo()) return 0;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
  if (index == SM_CXSCREEN) return mode.w;
  if (index == SM_CYSCREEN) return mode.h;
  return 0;
}

// The address of a static serves as a non-null handle; no icon is loaded.
HICON LoadIcon(HINSTANCE, const char*) {
  static int icon;
  return &icon;
}
HCURSOR LoadCursor(HINSTANCE, const char*) {
  static int cursor;
  return &cursor;
}
HGDIOBJ GetStockObject(int) {
  static int object;
  return &object;
}

// ---------------------------------------------------------------- single instance

HWND FindWindow(const char* className, const char* title) {
  // Own windows come first, and here a null title matches any title.
  for (LocalWindow* w : g_windows)
    if (w->alive && className && w->className == className && (!title || w->title == title)) return w;
  std::string key = InstanceKey(className, title);
  if (g_claims.count(key)) return nullptr;  // claimed by this process itself
  int fd = Connect(key);
  if (fd < 0) {
    int claim = Listen(key);
    // CreateWindowEx takes this socket over when it makes a window with the same class and title.
    if (claim >= 0) g_claims[key] = claim;
    return nullptr;
  }
  auto* r = new RemoteWindow;
  r->magic = kRemoteMagic;
  r->fd = fd;
  // Every successful search opens a new connection, which stays open until the process ends.
  g_remotes.push_back(r);
  return r;
}

static BOOL RaiseWindow(HWND hwnd) {
  if (RemoteWindow* r = AsRemote(hwnd)) {
    if (r->fd < 0) return FALSE;
    ssize_t n;
    // MSG_NOSIGNAL turns a vanished peer into an error return instead of a fatal SIGPIPE. The byte
    // is the one ServeRaiseRequests looks for.
    do { n = send(r->fd, "R", 1, MSG_NOSIGNAL); } while (n < 0 && errno == EINTR);
    return n == 1;
  }
  LocalWindow* w = AsLocal(hwnd);
  if (!w || !w->alive) return FALSE;
  if (w->sdl) SDL_RaiseWindow(w->sdl);
  return TRUE;
}

BOOL BringWindowToTop(HWND hwnd) { return RaiseWindow(hwnd); }

BOOL SetForegroundWindow(HWND hwnd) {
  // For a window of another instance one raise request is enough (BringWindowToTop sent it).
  if (AsRemote(hwnd)) return AsRemote(hwnd)->fd >= 0;
  return RaiseWindow(hwnd);
}

// ---------------------------------------------------------------- hot keys

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) {
  if (!AsLocal(hwnd)) return FALSE;
  for (const HotKey& h : g_hotKeys)
    if (h.modifiers == modifiers && h.vk == vk) return FALSE;
  // A key without a scancode is refused, since it could otherwise match events whose scancode is
  // unknown.
  if (VirtualKeyToScancode(vk) == SDL_SCANCODE_UNKNOWN) return FALSE;
  g_hotKeys.push_back({hwnd, id, modifiers, vk});
  return TRUE;
}

BOOL UnregisterHotKey(HWND hwnd, int id) {
  for (size_t i = 0; i < g_hotKeys.size(); ++i)
    if (g_hotKeys[i].hwnd == hwnd && g_hotKeys[i].id == id) {
      g_hotKeys.erase(g_hotKeys.begin() + static_cast<long>(i));
      return TRUE;
    }
  return FALSE;
}

// ---------------------------------------------------------------- message queue

BOOL PeekMessage(MSG* msg, HWND, UINT, UINT, UINT removeFlags) {
  // Must run before the lock is taken: pumping leads to Post, which locks the same mutex and would
  // deadlock.
  Win32_PumpEvents();
  std::lock_guard<std::mutex> lock(g_queueMutex);
  if (!g_queue.empty()) {
    if (msg) *msg = g_queue.front();
    if (removeFlags & PM_REMOVE) g_queue.pop_front();
    return TRUE;
  }
  // Quit is reported once the queue is empty, so messages posted earlier are still delivered.
  if (g_quit) {
    if (msg) {
      std::memset(msg, 0, sizeof *msg);
      msg->message = WM_QUIT;
      msg->wParam = static_cast<WPARAM>(g_quitCode);
    }
    // Clearing the flag makes each quit request arrive once; a peek without PM_REMOVE leaves it
    // pending.
    if (removeFlags & PM_REMOVE) g_quit = false;
    return TRUE;
  }
  return FALSE;
}

// msg must not be null, as its message is read to detect WM_QUIT, which returns false and ends the
// usual loop.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT, UINT) {
  for (;;) {
    if (PeekMessage(msg, hwnd, 0, 0, PM_REMOVE)) return msg->message != WM_QUIT;
    WaitSomething(20);
  }
}

// No character messages are produced from key messages.
BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  LocalWindow* w = AsLocal(msg->hwnd);
  // Messages with a null or unknown handle go to the main window. A destroyed window is still
  // recognised, so its messages end at the next test.
  if (!w) w = MainLocal();
  if (!w || !w->alive) return 0;
  return w->proc(w, msg->message, msg->wParam, msg->lParam);
}

BOOL WaitMessage() {
  for (;;) {
    Win32_PumpEvents();
    if (QueueHasMessage()) return TRUE;
    WaitSomething(20);
  }
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Post(hwnd, message, wParam, lParam);
  // The empty event ends a running SDL wait at once; without it the message could lie unnoticed
  // until the wait times out.
  if (g_wakeEvent && SDL_WasInit(SDL_INIT_EVENTS)) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = g_wakeEvent;
    SDL_PushEvent(&e);
  }
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  std::lock_guard<std::mutex> lock(g_queueMutex);
  // A flag rather than a queue entry, which lets PeekMessage hold it back. A second call before
  // delivery replaces the exit code.
  g_quit = true;
  g_quitCode = exitCode;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
  // A procedure that passes WM_CLOSE on gets its window destroyed; one that handles it itself
  // keeps the window open.
  if (message == WM_CLOSE) DestroyWindow(hwnd);
  return 0;
}

HWND GetFocus() {
  LocalWindow* w = MainLocal();
  return w && w->focused && !w->minimized ? w : nullptr;
}

HWND GetForegroundWindow() { return GetFocus(); }

// ---------------------------------------------------------------- message box and cursor

int MessageBox(HWND hwnd, const char* text, const char* caption, UINT type) {
  // Written before any early return, so the text is kept even when no box can be shown.
  std::fprintf(stderr, "%s%s%s\n", caption && caption[0] ? caption : "", caption && caption[0] ? ": " : "",
               text ? text : "");
  bool yesNo = (type & 0xF) == MB_YESNO;
  // Without an answer a yes/no question counts as No, so nothing is confirmed by default.
  int fallback = yesNo ? IDNO : IDOK;
  if (!Win32_DesktopHasUser()) return fallback;
  if (!InitVideo()) return fallback;
  Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
  if ((type & 0xF0) == MB_ICONERROR) flags = SDL_MESSAGEBOX_ERROR;
  else if ((type & 0xF0) == MB_ICONWARNING) flags = SDL_MESSAGEBOX_WARNING;
  SDL_MessageBoxButtonData buttons[2];
  int count = 0;
  if (yesNo) {
    buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"};
    buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"};
    count = 2;
  } else {
    buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"};
    count = 1;
  }
  SDL_MessageBoxData data;
  std::memset(&data, 0, sizeof data);
  data.flags = flags;
  data.window = Win32_GetSDLWindow(hwnd);
  data.title = caption ? caption : "";
  data.message = text ? text : "";
  data.numbuttons = count;
  data.buttons = buttons;
  int answer = fallback;
  if (SDL_ShowMessageBox(&data, &answer) != 0) return fallback;
  // SDL reports -1 when the box is closed without a button, which also gives the fallback.
  return answer < 0 ? fallback : answer;
}

int ShowCursor(BOOL show) {
  g_cursorCount += show ? 1 : -1;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(g_cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return g_cursorCount;
}
