// Shared set-up of the screen tests: one real device on a hidden 1024 x 768 window (Mesa under
// Xvfb), the generated data tree's menu.xml, interface pictures and sounds in a temporary start
// directory, a renderer with a short list of display modes, a profile, and helpers to script
// a frame and to save what the device shows.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/FrameInput.h"
#include "app/Globals.h"
#include "app/MenuData.h"
#include "app/PlayerInfo.h"
#include "app/Settings.h"
#include "app/XmlDocument.h"
#include "platform/d3d8/D3D8Linux.h"
#include "platform/vistrel/Vistrel.h"
#include "scene/NSLoader.h"
#include "scene/tools/PngWrite.h"
#include "tests/app/ShellTestSupport.h"

namespace screentest {

const int kW = 1024, kH = 768;

class ListRenderer : public Vistrel {
 public:
  ULONG Release() override { return 0; }
  HRESULT Init(HWND, HWND, int, int, const DisplayMode*, int) override { return S_OK; }
  IDirect3DDevice8* GetDevice() override { return device; }
  HRESULT SelectDisplayMode(int index, DisplayMode* mode) override {
    if (index < 0 || index >= 3 || !mode) return E_FAIL;
    *mode = kModes[index];
    return S_OK;
  }
  HRESULT GetDisplayModeText(int index, char* text) override {
    if (index < 0 || index >= 3) return E_FAIL;
    std::snprintf(text, 260, "%d x %d, %d Hz", kModes[index].Width, kModes[index].Height, kModes[index].RefreshRate);
    return S_OK;
  }
  HRESULT GetDisplayModeCount(int* count) override {
    *count = 3;
    return S_OK;
  }
  HRESULT GetDisplayModes(DisplayMode* modes) override {
    for (int i = 0; i < 3; ++i) modes[i] = kModes[i];
    return S_OK;
  }
  static constexpr DisplayMode kModes[3] = {{800, 600, 60, D3DFMT_X8R8G8B8},
                                            {1024, 768, 60, D3DFMT_X8R8G8B8},
                                            {1280, 1024, 60, D3DFMT_X8R8G8B8}};
  IDirect3DDevice8* device = nullptr;
};

// One device and one start directory for a whole test program.
class Env {
 public:
  static Env& Get() {
    static Env env;
    return env;
  }
  IDirect3DDevice8* device = nullptr;
  TempStartDir dir;
  ListRenderer renderer;

  void BeginFrame() {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    device->BeginScene();
  }
  std::vector<uint32_t> EndFrame() {
    device->EndScene();
    std::vector<uint32_t> px(kW * kH);
    D3D8_ReadBackBuffer(device, 0, 0, kW, kH, reinterpret_cast<DWORD*>(px.data()));
    return px;
  }
  // Saves a frame as <SCREEN_SHOT_DIR>/<name>.png (the build folder of the tests).
  static void Save(const std::vector<uint32_t>& px, const char* name) {
    const char* out = std::getenv("SCREEN_SHOT_DIR");
    std::string path = std::string(out ? out : ".") + "/" + name + ".png";
    WritePng(path.c_str(), kW, kH, px.data());
  }

 private:
  Env() {
    EnsureTestUtility();
    LinkGameData(dir.Path());
    const char* game = std::getenv("GAME_DIR");
    std::string menu = std::string(game ? game : "") + "/data/menu.xml";
    std::system(("cp '" + menu + "' '" + dir.Path() + "/data/menu.xml'").c_str());
    MenuXml = new XmlDocument();
    MenuXml->Load("data\\menu.xml");
    ScreenWidth = kW;
    ScreenHeight = kH;
    ScaleX = ScaleY = 1.0f;
    InterfaceFolder = String260("data\\textures\\interface\\");
    device = D3D8_CreateHiddenDevice(kW, kH);
    if (!device) return;
    renderer.device = device;
    Renderer = &renderer;
    ModelLoader = new NSLoader::Loader();
    ModelLoader->Init(device);
    ModelLoader->AddPath("Data\\Textures\\Interface");
    if (!PlayerProfil) PlayerProfil = new PlayerInfo;
    std::snprintf(PlayerProfil->Name, sizeof PlayerProfil->Name, "Tester");
  }
};

#define REQUIRE_SCREEN_DEVICE()                                    \
  IDirect3DDevice8* device = screentest::Env::Get().device;        \
  if (!device) GTEST_SKIP() << "no OpenGL display could be opened"; \
  (void)device

inline FrameInput Keys(std::initializer_list<int> codes) {
  FrameInput in;
  for (int c : codes) in.AddKey(InputPressed, c);
  return in;
}
inline FrameInput Pointer(int x, int y) {
  FrameInput in;
  in.CursorX = x;
  in.CursorY = y;
  return in;
}
inline FrameInput Click(int x, int y) {
  FrameInput in = Pointer(x, y);
  in.SetMouse(InputPressed, 0);
  return in;
}
// A press and its release one frame later, as a click on a button needs.
inline FrameInput Release(int x, int y) {
  FrameInput in = Pointer(x, y);
  in.SetMouse(InputReleased, 0);
  return in;
}

// Share of the pixels of a rectangle that differ from black.
inline double Lit(const std::vector<uint32_t>& px, int l, int t, int r, int b) {
  long lit = 0, all = 0;
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x, ++all)
      if ((px[y * kW + x] & 0xFFFFFF) != 0) ++lit;
  return all ? static_cast<double>(lit) / all : 0;
}

// How coloured a rectangle is: the sum over its pixels of max - min of the three channels (a
// grey picture gives little).
inline long Saturation(const std::vector<uint32_t>& px, int l, int t, int r, int b) {
  long sum = 0;
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x) {
      uint32_t c = px[y * kW + x];
      int rr = (c >> 16) & 255, g = (c >> 8) & 255, bb = c & 255;
      int hi = rr > g ? (rr > bb ? rr : bb) : (g > bb ? g : bb);
      int lo = rr < g ? (rr < bb ? rr : bb) : (g < bb ? g : bb);
      sum += hi - lo;
    }
  return sum;
}

}  // namespace screentest
