// Shared set-up of the interface-control tests: one real device on a hidden 1024 x 768 SDL
// window (Mesa under Xvfb), a renderer that hands it out, a temporary start directory with
// fixture pictures and a small menu.xml, the model loader for the pictures, and helpers
// to build mouse and key lists.
#pragma once
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/MenuData.h"
#include "app/XmlDocument.h"
#include "platform/d3d8/D3D8Linux.h"
#include "platform/d3d8/d3d8.h"
#include "platform/vistrel/DeviceRenderer.h"
#include "scene/NSLoader.h"
#include "gui/Hint.h"

namespace guitest {

// Builds one process-wide test environment and turns small descriptions of user input into the
// FrameInput that controls take. The first Env::Get() moves the process into a temporary
// directory, writes menu.xml and the pictures there, and sets the globals (MenuXml, Renderer,
// ModelLoader, screen size and scale) that tests then share. REQUIRE_DEVICE has to come first in a
// test, because it makes that call and skips when there is no device. Input goes from MouseFrame
// or KeyFrame through ToInput to the control's ProcessMouse or ProcessKeys. Drawing goes between
// BeginFrame and ReadBack, which open and close the scene.
const int kScreenW = 1024;
const int kScreenH = 768;

// A 32-bit uncompressed TGA (top-left origin) of one colour, or of a colour inside a
// transparent border.
inline void WriteTga(const std::string& path, int w, int h, uint32_t argb, int border = 0) {
  std::vector<uint8_t> f(18, 0);
  f[2] = 2;
  // TGA sizes are 16-bit with the low byte first: a width of 64 gives the bytes 64, 0.
  f[12] = w & 0xFF;
  f[13] = w >> 8;
  f[14] = h & 0xFF;
  f[15] = h >> 8;
  f[16] = 32;
  f[17] = 0x28;  // 8 alpha bits, top-left origin
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // With w = 64, h = 32 and border = 2 the colour fills x 2..61 and y 2..29; a border of 0
      // fills the whole picture.
      bool in = x >= border && y >= border && x < w - border && y < h - border;
      uint32_t c = in ? argb : 0;
      // Pixels are stored blue, green, red, alpha, so 0xFF203060 becomes the bytes 60 30 20 FF.
      f.push_back(c & 0xFF);
      f.push_back((c >> 8) & 0xFF);
      f.push_back((c >> 16) & 0xFF);
      f.push_back(c >> 24);
    }
  FILE* out = std::fopen(path.c_str(), "wb");
  // ASSERT_NE returns from the function it stands in, so WriteTga must stay void, and a failure
  // here does not stop the caller.
  ASSERT_NE(out, nullptr) << path;
  std::fwrite(f.data(), 1, f.size(), out);
  std::fclose(out);
}

// The menu sections the dialogs read, with distinct colours so a picture shows which is which.
const char kMenuXml[] =
    "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
    "<Menu>\n"
    "<Interface>\n"
    "<Hint FontName=\"Arial\" FontSize=\"12\" Color=\"#FFFF00\" />\n"
    "<MsgBox>\n"
    "<Label FontName=\"Arial\" FontSize=\"16\" Color=\"#20E040\" />\n"
    "<Button FontName=\"Arial\" FontSize=\"20\" Caption=\"OK\" ColorEnable=\"#FFFFFF\" ColorDisable=\"#C0C0C0\" />\n"
    "</MsgBox>\n"
    "<YesNo>\n"
    "<Label FontName=\"Arial\" FontSize=\"20\" Color=\"#FFFFFF\" />\n"
    "<ButtonYes FontName=\"Arial\" FontSize=\"20\" Caption=\"Yes\" ColorEnable=\"#FFFFFF\" ColorDisable=\"#808080\" />\n"
    "<ButtonNo FontName=\"Arial\" FontSize=\"20\" Caption=\"No\" ColorEnable=\"#FFFFFF\" ColorDisable=\"#808080\" />\n"
    "</YesNo>\n"
    "<InputBox>\n"
    "<Label FontName=\"Arial\" FontSize=\"20\" Color=\"#FFFFFF\" />\n"
    "<Button FontName=\"Arial\" FontSize=\"20\" Caption=\"OK\" ColorEnable=\"#FFFFFF\" ColorDisable=\"#808080\" />\n"
    "<Edit HintText=\"Password\" FontName=\"Arial\" FontSize=\"18\" ColorEnable=\"#FFFFFF\" ColorDisable=\"#A0A0A0\" />\n"
    "</InputBox>\n"
    "<Championship>\n"
    "<NewChamp>\n"
    "<Label FontName=\"Arial\" FontSize=\"20\" Color=\"#FFFFFF\" />\n"
    "<ButtonYes FontName=\"Arial\" FontSize=\"20\" Caption=\"Yes\" ColorEnable=\"#FFFFFF\" ColorDisable=\"#808080\" />\n"
    "<ButtonNo FontName=\"Arial\" FontSize=\"20\" Caption=\"No\" ColorEnable=\"#FFFFFF\" ColorDisable=\"#808080\" />\n"
    "</NewChamp>\n"
    "</Championship>\n"
    "</Interface>\n"
    "</Menu>\n";

using TestRenderer = DeviceRenderer;

// One device and one start directory for a whole test program.
class Env {
 public:
  // The function-local static runs the constructor once, on the first call; later calls get the
  // same device and directory.
  static Env& Get() {
    static Env env;
    return env;
  }
  // Stays null when no device could be created, which is what REQUIRE_DEVICE tests.
  IDirect3DDevice8* device = nullptr;
  std::string dir;

  // Clears the back buffer to a colour and begins a scene.
  void BeginFrame(D3DCOLOR color) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, color, 1.0f, 0);
    device->BeginScene();
  }
  // Ends the scene that BeginFrame began, so the two must be called in pairs. The result holds the
  // rows from the top, kScreenW pixels each: pixel (x, y) is at y * kScreenW + x.
  std::vector<uint32_t> ReadBack() {
    device->EndScene();
    std::vector<uint32_t> px(kScreenW * kScreenH);
    D3D8_ReadBackBuffer(device, 0, 0, kScreenW, kScreenH, reinterpret_cast<DWORD*>(px.data()));
    return px;
  }

 private:
  Env() {
    if (!Utility) CreateUtility(IID_IPellam, (void**)&Utility);
    // mkdtemp overwrites the X characters in place, so the template has to be a writable array.
    char tmpl[] = "/tmp/guitestXXXXXX";
    dir = ::mkdtemp(tmpl);
    // All relative paths from here on, in this constructor and in the tests, depend on this change
    // of directory.
    if (::chdir(dir.c_str()) != 0) std::perror("chdir");
    std::system("mkdir -p data/textures/interface");
    FILE* f = std::fopen("data/menu.xml", "wb");
    if (f) {
      // The - 1 keeps the string's terminating zero out of the file.
      std::fwrite(kMenuXml, 1, sizeof(kMenuXml) - 1, f);
      std::fclose(f);
    }
    MenuXml = new XmlDocument();
    MenuXml->Load("data\\menu.xml");
    // Dialog backgrounds: opaque panels inside a transparent border; halos half transparent.
    WriteTga("data/textures/interface/mesag001.tga", 64, 32, 0xFF203060, 2);
    WriteTga("data/textures/interface/sudya_mess001.tga", 64, 32, 0xFF603020, 2);
    WriteTga("data/textures/interface/mesag002.tga", 64, 32, 0xFF206030, 2);
    WriteTga("data/textures/interface/yes_no001.tga", 64, 32, 0xFF303030, 2);
    WriteTga("data/textures/interface/password001.tga", 64, 64, 0xFF303050, 2);
    WriteTga("data/textures/interface/but_halo001.tga", 32, 16, 0x80FFFF00);
    WriteTga("data/textures/interface/but_halo002.tga", 32, 16, 0x80FF8000);
    WriteTga("data/textures/interface/mcursor.tga", 16, 16, 0xFFFFFFFF);
    WriteTga("data/textures/interface/backdrop.tga", 64, 64, 0xFF808080);

    ScreenWidth = kScreenW;
    ScreenHeight = kScreenH;
    // With a scale of 1, layout coordinates and screen pixels are the same, so tests can compare
    // them directly.
    ScaleX = ScaleY = 1.0f;
    device = D3D8_CreateHiddenDevice(kScreenW, kScreenH, &window_);
    // Without a device, Renderer and ModelLoader are not set here, so a test must not go on to
    // create controls.
    if (!device) return;
    renderer_.device = device;
    // Points into the static Env, so the renderer lives as long as the environment does.
    Renderer = &renderer_;
    ModelLoader = new NSLoader::Loader();
    ModelLoader->Init(device);
    ModelLoader->AddPath("Data\\Textures\\Interface");
  }
  SDL_Window* window_ = nullptr;
  TestRenderer renderer_;
};

// Skips a test when no display is available.
#define REQUIRE_DEVICE()                                           \
  IDirect3DDevice8* device = guitest::Env::Get().device;           \
  if (!device) GTEST_SKIP() << "no OpenGL display available"

// MouseFrame lists of one frame.
struct MouseFrame {
  // One slot per mouse button; the builders below set only slot 0.
  unsigned char pressed[8] = {}, held[8] = {}, repeat[8] = {}, click[8] = {}, dbl[8] = {};
  int x = 0, y = 0, wheel = 0;
  static MouseFrame At(int x, int y) {
    MouseFrame m;
    m.x = x;
    m.y = y;
    return m;
  }
  // The comma expression sets the flag and returns this frame, which allows At(x,
  // y).Press().Hold(). The reference points to a temporary, so the result must be copied in the
  // same expression, as SendMouse does by taking its frame by value.
  MouseFrame& Press() { return pressed[0] = 0x80, *this; }
  MouseFrame& Hold() { return held[0] = 0x80, *this; }
  MouseFrame& Repeat() { return repeat[0] = 0x80, *this; }
  MouseFrame& Click() { return click[0] = 0x80, *this; }
  MouseFrame& Double() { return dbl[0] = 0x80, *this; }
  // The wheel is a running total, not a movement: going from 960 to 840 is one notch of 120.
  MouseFrame& Wheel(int w) { return wheel = w, *this; }
};

// Key lists of one frame.
struct KeyFrame {
  // Each array is a zero-terminated list of key codes, not a table indexed by code.
  unsigned char pressed[256] = {}, held[256] = {}, repeat[256] = {}, released[256] = {};
  KeyFrame& Press(std::initializer_list<int> codes) {
    // strlen finds the end of the list, so a second call appends. Code 0 would end the list early,
    // and at least one zero must remain at the end. The same key may appear twice: {200, 200}
    // means two presses.
    int n = static_cast<int>(std::strlen(reinterpret_cast<char*>(pressed)));
    for (int c : codes) pressed[n++] = static_cast<unsigned char>(c);
    return *this;
  }
  KeyFrame& Repeat(std::initializer_list<int> codes) {
    int n = static_cast<int>(std::strlen(reinterpret_cast<char*>(repeat)));
    for (int c : codes) repeat[n++] = static_cast<unsigned char>(c);
    return *this;
  }
};

// The digit in the array name selects the kind of event: 2 pressed, 3 held, 1 repeat, 0 click, 4
// double click. Fields not copied keep FrameInput's defaults.
inline FrameInput ToInput(const MouseFrame& m) {
  FrameInput in;
  std::memcpy(in.MouseEvents2, m.pressed, 8);
  std::memcpy(in.MouseEvents3, m.held, 8);
  std::memcpy(in.MouseEvents1, m.repeat, 8);
  std::memcpy(in.MouseEvents0, m.click, 8);
  std::memcpy(in.MouseEvents4, m.dbl, 8);
  in.CursorX = m.x;
  in.CursorY = m.y;
  in.WheelPos = m.wheel;
  return in;
}
// Uses the same digits as the mouse arrays, except that 0 stands for released keys.
inline FrameInput ToInput(const KeyFrame& k) {
  FrameInput in;
  std::memcpy(in.KeyEvents2, k.pressed, 256);
  std::memcpy(in.KeyEvents3, k.held, 256);
  std::memcpy(in.KeyEvents1, k.repeat, 256);
  std::memcpy(in.KeyEvents0, k.released, 256);
  return in;
}

template <class C>
int SendMouse(C& control, MouseFrame m, Hint* hint = nullptr) {
  return control.ProcessMouse(ToInput(m), hint);
}
template <class C>
void SendKeys(C& control, KeyFrame k) {
  control.ProcessKeys(ToInput(k));
}

inline FloatRect Rect(float l, float t, float r, float b) {
  FloatRect f;
  f.Set(l, t, r, b);
  return f;
}

}  // namespace guitest
