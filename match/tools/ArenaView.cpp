/*
 * Sets up a hidden Direct3D device, a renderer and a model loader, publishes the last two through
 * the globals Renderer and ModelLoader, then lets a MatchHarness play the match on them. Start has
 * to succeed before Frame or Picture is used. Each Frame advances the match one step and then
 * draws it, and Picture copies out the back buffer.
 */
#include "match/tools/ArenaView.h"
#include <SDL2/SDL.h>
#include <unistd.h>
#include <cstdio>
#include "app/Globals.h"
#include "app/Settings.h"
#include "match/MatchGlobals.h"
#include "platform/d3d8/D3D8Linux.h"
#include "platform/vistrel/DeviceRenderer.h"


ArenaView::ArenaView(const std::string& gameDir, const ArenaViewOptions& o) : options(o), gameDir_(gameDir) {}

ArenaView::~ArenaView() {
  harness_.reset();  // ReleaseGame while the device and the loader still exist
  ModelLoader = nullptr;
  loader_.reset();
  // Another renderer may have been installed since Start, so the global is cleared only while it
  // still points to this one.
  if (Renderer == renderer_.get()) Renderer = nullptr;
  if (device) device->Release();
  if (window_) SDL_DestroyWindow(window_);
}

bool ArenaView::Start() {
  if (::chdir(gameDir_.c_str()) != 0) {
    std::fprintf(stderr, "arena: no game directory %s\n", gameDir_.c_str());
    return false;
  }
  if (!Utility) CreateUtility(IID_IPellam, (void**)&Utility);
  // Both window sizes must be positive; with 800 by 0 the window falls back to the back buffer's
  // size.
  device = options.windowWidth > 0 && options.windowHeight > 0
               ? D3D8_CreateHiddenDeviceInWindow(UINT(options.width), UINT(options.height), options.windowWidth,
                                                 options.windowHeight, &window_)
               : D3D8_CreateHiddenDevice(UINT(options.width), UINT(options.height), &window_);
  if (!device) {
    std::fprintf(stderr, "arena: no display or device (%s)\n", SDL_GetError());
    return false;
  }
  renderer_.reset(new DeviceRenderer);  // the match takes the hidden device from it
  renderer_->device = device;
  Renderer = renderer_.get();
  loader_.reset(new NSLoader::Loader);
  loader_->Init(device);
  for (const char* p : {"Data\\Models", "Data\\Textures\\game", "Data\\Textures\\Interface",
                        "Data\\Textures\\game\\Pictures"})
    loader_->AddPath(p);
  ModelLoader = loader_.get();
  // drawWidth stays 0, so the harness makes no device or loader of its own.
  HarnessOptions h;
  h.game = options.game;
  h.seed = options.seed;
  h.points = 21;
  h.games = 3;
  harness_.reset(new MatchHarness(h));
  // The harness constructor has just written its settings file, so the two switches are changed
  // here, after it and before its Start calls InitGame.
  Settings s;
  s.Load();
  s.BonusCheck[1] = options.effects ? 1 : 0;
  s.BonusCheck[3] = options.shadows ? 1 : 0;
  s.Save();
  if (!harness_->Start()) {
    std::fprintf(stderr, "arena: the match did not start (%s)\n", Utility ? Utility->LastCheckpoint() : "");
    return false;
  }
  return true;
}

void ArenaView::Frame(bool finish) {
  if (!harness_) return;
  harness_->Frame();
  device->BeginScene();
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0);
  GameRender();
  device->EndScene();
  device->Present(nullptr, nullptr, nullptr, nullptr);
  if (finish) {
    // Reading back one pixel makes the CPU wait until the frame is drawn, with little to copy.
    DWORD pixel;
    D3D8_ReadBackBuffer(device, 0, 0, 1, 1, &pixel);
  }
}

std::vector<uint32_t> ArenaView::Picture() const {
  std::vector<uint32_t> argb(size_t(options.width) * options.height);
  D3D8_ReadBackBuffer(device, 0, 0, UINT(options.width), UINT(options.height), reinterpret_cast<DWORD*>(argb.data()));
  return argb;
}

double ArenaView::UpdateSeconds() const { return harness_ ? harness_->calculateSeconds : 0.0; }
