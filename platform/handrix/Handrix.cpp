// The input system on SDL2: keyboard and mouse events become per-frame DirectInput-style
// event lists (down, held, repeat, up, double click) delivered through callbacks.
#include "platform/handrix/Handrix.h"
#include "platform/win32/win32.h"

#include <SDL.h>

#include <cstring>

namespace {

// An optional replacement clock; while it is null, Now uses GetTickCount.
DWORD (*g_now)() = nullptr;
DWORD Now() { return g_now ? g_now() : GetTickCount(); }

// Keys listed here are put in the repeat list on every processed frame while down, without waiting
// for the repeat delay.
bool IsModifier(int dik) {
  return dik == 0x2A || dik == 0x36 || dik == 0x1D || dik == 0x9D || dik == 0x38 || dik == 0xB8;
}

// The events of one device between two frames: a fixed ring, so taking input never
// allocates; when a frame is very late the oldest events are dropped.
class EventRing {
 public:
  bool empty() const { return count_ == 0; }
  void clear() { head_ = count_ = 0; }
  void push_back(const SDL_Event& e) {
    // Dropping the oldest makes room at the tail: with head 0 and 512 events, head becomes 1,
    // count 511, and the new event lands in slot (1 + 511) % 512 = 0.
    if (count_ == kSize) { head_ = (head_ + 1) % kSize; --count_; }
    events_[(head_ + count_) % kSize] = e;
    ++count_;
  }
  const SDL_Event& front() const { return events_[head_]; }
  // Call only when the ring is not empty, since the unsigned count would wrap below zero.
  void pop_front() {
    head_ = (head_ + 1) % kSize;
    --count_;
  }

 private:
  static const size_t kSize = 512;
  SDL_Event events_[kSize];
  size_t head_ = 0, count_ = 0;
};

// A list of codes or button bytes under construction.
struct List {
  unsigned char bytes[256];
  int count;
  void Clear() { std::memset(bytes, 0, sizeof bytes); count = 0; }
  void Add(unsigned char code) {
    // Stopping at 255 keeps the last byte zero, so a list of key codes always ends in a zero.
    if (count < 255) bytes[count++] = code;
  }
};

// Serves as keyboard or mouse according to mouse_. OnEvent only queues events while the device is
// acquired; ProcessInput, called once a frame, drains the queue, updates down_ and the repeat
// deadlines, then fires the callbacks. The per-key arrays are indexed by DIK code for a keyboard
// and by button 0 to 2 for a mouse.
class Device final : public HandrixDevice {
 public:
  explicit Device(bool mouse) : mouse_(mouse) {
    std::memset(callbacks_, 0, sizeof callbacks_);
    Win32_AddEventListener(&Device::OnEvent, this);
  }

  // There is no reference count: the first Release destroys the device. The listener must go
  // first, since it holds this pointer.
  ULONG Release() override {
    Win32_RemoveEventListener(&Device::OnEvent, this);
    if (mouse_ && relative_) SDL_SetRelativeMouseMode(SDL_FALSE);
    delete this;
    return 0;
  }

  HRESULT SetCooperativeLevel(HWND window, DWORD flags) override {
    bool exclusive = (flags & DISCL_EXCLUSIVE) != 0, nonExclusive = (flags & DISCL_NONEXCLUSIVE) != 0;
    bool foreground = (flags & DISCL_FOREGROUND) != 0, background = (flags & DISCL_BACKGROUND) != 0;
    // Exactly one flag of each pair is required, so giving neither or both is refused.
    if (exclusive == nonExclusive || foreground == background) return E_INVALIDARG;
    window_ = window;
    return S_OK;
  }

  HRESULT Acquire() override {
    acquired_ = true;
    // Unacquire leaves the queue as it is, so events left from an earlier acquisition are dropped
    // here.
    pending_.clear();
    if (mouse_) {
      // The game draws its own pointer and reads movement: unbounded relative motion.
      SDL_Window* w = Win32_GetSDLWindow(window_);
      // Remembers whether relative mode was really switched on, so that Unacquire and Release
      // switch off only what this device enabled.
      if (w && SDL_WasInit(SDL_INIT_VIDEO)) relative_ = SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
    }
    return S_OK;
  }

  HRESULT Unacquire() override {
    acquired_ = false;
    if (mouse_ && relative_) {
      SDL_SetRelativeMouseMode(SDL_FALSE);
      relative_ = false;
    }
    // Held keys are forgotten silently: no up event is delivered for them.
    std::memset(down_, 0, sizeof down_);
    return S_OK;
  }

  HRESULT SetEventCallback(int type, HandrixEventCallback callback) override {
    // The types are 0 up, 1 repeat, 2 down, 3 held and, for the mouse only, 4 double click. A null
    // callback turns a type off.
    if (type < 0 || type > (mouse_ ? 4 : 3)) return E_INVALIDARG;
    callbacks_[type] = callback;
    return S_OK;
  }

  HRESULT ProcessInput(void* state, void* extra) override {
    Win32_PumpEvents();
    if (!acquired_) {
      // Like an unacquired device: no state, no movement, no events.
      pending_.clear();
      // Sets the sizes a caller must provide: 256 bytes for a keyboard, three 32-bit integers for
      // a mouse, plus 8 button bytes in extra.
      if (state) std::memset(state, 0, mouse_ ? 3 * sizeof(int32_t) : 256);
      if (extra && mouse_) std::memset(extra, 0, 8);
      return E_FAIL;
    }
    return mouse_ ? ProcessMouse(static_cast<int32_t*>(state), static_cast<unsigned char*>(extra))
                  : ProcessKeyboard(static_cast<unsigned char*>(state));
  }

 private:
  static void OnEvent(const SDL_Event* e, void* user) {
    auto* self = static_cast<Device*>(user);
    if (!self->acquired_) return;
    switch (e->type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // The system's own key repeats are left out because ProcessKeyboard times repeats itself.
        if (!self->mouse_ && !e->key.repeat) self->pending_.push_back(*e);
        break;
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEWHEEL:
        if (self->mouse_) self->pending_.push_back(*e);
        break;
      case SDL_WINDOWEVENT:
        // Keys and buttons held while the window loses the focus are released.
        if (e->window.event == SDL_WINDOWEVENT_FOCUS_LOST) self->pending_.push_back(*e);
        break;
      default:
        break;
    }
  }

  void Fire(int type, List& list) {
    if (callbacks_[type]) callbacks_[type](list.bytes, list.count);
  }

  HRESULT ProcessKeyboard(unsigned char* state) {
    DWORD now = Now();
    List up, repeat, down, held;
    up.Clear(); repeat.Clear(); down.Clear(); held.Clear();
    while (!pending_.empty()) {
      SDL_Event e = pending_.front();
      pending_.pop_front();
      if (e.type == SDL_WINDOWEVENT) {
        for (int k = 1; k < 256; ++k)
          if (down_[k]) { down_[k] = 0; up.Add(static_cast<unsigned char>(k)); }
        continue;
      }
      int dik = Handrix_ScancodeToDik(e.key.keysym.scancode);
      // Drops keys without a usable code and also keeps the index inside the 256-entry arrays.
      if (dik <= 0 || dik > 255) continue;
      if (e.type == SDL_KEYDOWN) {
        if (!down_[dik]) {
          down_[dik] = 1;
          down.Add(static_cast<unsigned char>(dik));
          nextRepeat_[dik] = now + HANDRIX_KEY_REPEAT_DELAY;
        }
      } else if (down_[dik]) {
        // A key pressed and released between two frames appears in both the down and the up list,
        // but not in held, and its state reads 0.
        down_[dik] = 0;
        up.Add(static_cast<unsigned char>(dik));
      }
    }
    for (int k = 1; k < 256; ++k) {
      if (!down_[k]) continue;
      held.Add(static_cast<unsigned char>(k));
      if (IsModifier(k)) {
        repeat.Add(static_cast<unsigned char>(k));
      } else if (static_cast<int32_t>(now - nextRepeat_[k]) >= 0) {
        repeat.Add(static_cast<unsigned char>(k));
        // Counted from now and not from the missed deadline, so a late frame gives one repeat
        // instead of a burst.
        nextRepeat_[k] = now + HANDRIX_KEY_REPEAT_INTERVAL;
      }
    }
    if (state)
      for (int k = 0; k < 256; ++k) state[k] = down_[k] ? 0x80 : 0;
    // The state is filled in before any callback runs. Down goes before up, so a quick tap arrives
    // in its natural order.
    Fire(2, down);
    Fire(3, held);
    Fire(1, repeat);
    Fire(0, up);
    return S_OK;
  }

  static int ButtonIndex(Uint8 sdlButton) {
    if (sdlButton == SDL_BUTTON_LEFT) return 0;
    if (sdlButton == SDL_BUTTON_RIGHT) return 1;
    if (sdlButton == SDL_BUTTON_MIDDLE) return 2;
    return -1;
  }

  HRESULT ProcessMouse(int32_t* state, unsigned char* buttons) {
    DWORD now = Now();
    List up, repeat, down, held, dbl;
    up.Clear(); repeat.Clear(); down.Clear(); held.Clear(); dbl.Clear();
    std::memset(up.bytes, 0, 8);
    long long dx = 0, dy = 0, wheel = 0;
    while (!pending_.empty()) {
      SDL_Event e = pending_.front();
      pending_.pop_front();
      switch (e.type) {
        case SDL_MOUSEMOTION:
          dx += e.motion.xrel;
          dy += e.motion.yrel;
          break;
        case SDL_MOUSEWHEEL:
          // One wheel step counts as 120, so three steps give 360. SDL reports flipped scrolling
          // with the opposite sign, which is undone here.
          wheel += static_cast<long long>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y) * 120;
          break;
        case SDL_MOUSEBUTTONDOWN: {
          int b = ButtonIndex(e.button.button);
          if (b < 0 || down_[b]) break;
          down_[b] = 1;
          down.bytes[b] = 0x80;
          nextRepeat_[b] = now + HANDRIX_BUTTON_REPEAT_DELAY;
          // The valid flag keeps the initial time 0 from passing for a real click. The times are
          // those of the frames, so two presses handled in the same frame also make a pair.
          if (lastClickValid_[b] && now - lastClick_[b] <= HANDRIX_DOUBLE_CLICK_TIME) {
            dbl.bytes[b] = 0x80;
            lastClickValid_[b] = false;  // a third press starts a new pair
          } else {
            lastClick_[b] = now;
            lastClickValid_[b] = true;
          }
          break;
        }
        case SDL_MOUSEBUTTONUP: {
          int b = ButtonIndex(e.button.button);
          if (b < 0 || !down_[b]) break;
          down_[b] = 0;
          up.bytes[b] = 0x80;
          break;
        }
        case SDL_WINDOWEVENT:
          for (int b = 0; b < 3; ++b)
            if (down_[b]) { down_[b] = 0; up.bytes[b] = 0x80; }
          break;
        default:
          break;
      }
    }
    for (int b = 0; b < 3; ++b) {
      if (!down_[b]) continue;
      held.bytes[b] = 0x80;
      // The signed difference survives the clock wrapping: a deadline of 0xFFFFFFF0 and a now of
      // 0x10 give 32, which is due.
      if (static_cast<int32_t>(now - nextRepeat_[b]) >= 0) {
        repeat.bytes[b] = 0x80;
        nextRepeat_[b] = now + HANDRIX_BUTTON_REPEAT_INTERVAL;
      }
    }
    auto clamp = [](long long v) { return static_cast<int32_t>(v > 1000000 ? 1000000 : (v < -1000000 ? -1000000 : v)); };
    if (state) {
      state[0] = clamp(dx);
      state[1] = clamp(dy);
      state[2] = clamp(wheel);
    }
    if (buttons)
      for (int b = 0; b < 8; ++b) buttons[b] = b < 3 && down_[b] ? 0x80 : 0;
    // Mouse lists are not codes but 8 flags indexed by button, so the count is fixed and the
    // callbacks run even when no button changed.
    up.count = down.count = held.count = repeat.count = dbl.count = 8;
    Fire(2, down);
    Fire(3, held);
    Fire(1, repeat);
    Fire(0, up);
    Fire(4, dbl);
    return S_OK;
  }

  bool mouse_;
  bool acquired_ = false;
  bool relative_ = false;
  HWND window_ = nullptr;
  HandrixEventCallback callbacks_[5];
  EventRing pending_;
  unsigned char down_[256] = {};
  DWORD nextRepeat_[256] = {};
  DWORD lastClick_[3] = {};
  bool lastClickValid_[3] = {};
};

// Keeps no record of the devices it creates, so each must be released by its caller and may
// outlive this object.
class Input final : public Handrix {
 public:
  ULONG Release() override {
    delete this;
    return 0;
  }
  HRESULT CreateKeyboard(HandrixDevice** device) override {
    if (!device) return E_POINTER;
    *device = new Device(false);
    return S_OK;
  }
  HRESULT CreateMouse(HandrixDevice** device) override {
    if (!device) return E_POINTER;
    *device = new Device(true);
    return S_OK;
  }
};

}  // namespace

HRESULT CreateHandrix(HINSTANCE, Handrix** object) {
  if (!object) return E_POINTER;
  *object = new Input;
  return S_OK;
}

// Null restores GetTickCount. Repeat deadlines and click times are kept in the old clock's values,
// so switch while nothing is held.
void Handrix_SetTimeSource(DWORD (*now)()) { g_now = now; }
