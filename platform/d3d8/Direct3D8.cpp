/*
 * Describes one display adapter and creates the device on it. The constructor builds the mode list
 * once, from SDL's modes, a few usual sizes and the desktop size, and the mode methods then index
 * that list; the current mode is asked of SDL at each call. Methods with an adapter number accept
 * just 0. The checks give fixed answers or look the format up, and CreateDevice turns a window
 * handle into its SDL window before handing over to D3D8Device.
 */
#include "platform/d3d8/Direct3D8.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/d3d8/D3D8Device.h"
#include "platform/d3d8/D3D8Format.h"

// The SDK version is ignored. If SDL's video cannot start, an object still comes back, with an
// empty mode list.
IDirect3D8* Direct3DCreate8(UINT) { return new Direct3D8(); }

Direct3D8::Direct3D8() {
  // videoInit_ stays false when video was already running, so the destructor does not stop what
  // someone else started.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) videoInit_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  LoadModes();
}

Direct3D8::~Direct3D8() {
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

HRESULT Direct3D8::QueryInterface(REFIID riid, void** ppv) {
  IDirect3D8* self = this;
  return QueryFrom(riid, ppv, {{IID_IUnknown, self}, {IID_IDirect3D8, self}});
}

void Direct3D8::LoadModes() {
  modes_.clear();
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  // SDL returns a negative number on failure; the loop then does not run.
  int n = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < n; ++i) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, i, &m) != 0 || m.w <= 0 || m.h <= 0) continue;
    // SDL reports a rate of 0 when it does not know it; 60 is put in its place.
    D3DDISPLAYMODE d{UINT(m.w), UINT(m.h), UINT(m.refresh_rate > 0 ? m.refresh_rate : 60), D3DFMT_X8R8G8B8};
    modes_.push_back(d);
  }
  // The device draws off-screen and scales to the window, so the usual smaller modes are
  // offered as well.
  SDL_DisplayMode desk;
  if (SDL_GetDesktopDisplayMode(0, &desk) == 0 && desk.w > 0 && desk.h > 0) {
    UINT hz = UINT(desk.refresh_rate > 0 ? desk.refresh_rate : 60);
    // A 1366 x 768 desktop gets the first four; 1280 x 1024 is narrow enough but too high.
    static const UINT kSizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1280, 1024}, {1920, 1080}};
    for (auto& s : kSizes)
      if (s[0] <= UINT(desk.w) && s[1] <= UINT(desk.h)) modes_.push_back(D3DDISPLAYMODE{s[0], s[1], hz, D3DFMT_X8R8G8B8});
    // SDL's list may already hold this mode; the duplicate goes below.
    modes_.push_back(D3DDISPLAYMODE{UINT(desk.w), UINT(desk.h), hz, D3DFMT_X8R8G8B8});
  }
  // std::unique drops equal neighbours only, so the order must cover the same three fields that it
  // compares.
  std::sort(modes_.begin(), modes_.end(), [](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
    if (a.Width != b.Width) return a.Width < b.Width;
    if (a.Height != b.Height) return a.Height < b.Height;
    return a.RefreshRate < b.RefreshRate;
  });
  modes_.erase(std::unique(modes_.begin(), modes_.end(),
                           [](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
                             return a.Width == b.Width && a.Height == b.Height && a.RefreshRate == b.RefreshRate;
                           }),
               modes_.end());
}

HRESULT Direct3D8::GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER8* id) {
  if (adapter != 0 || !id) return D3DERR_INVALIDCALL;
  std::memset(id, 0, sizeof(*id));
  std::snprintf(id->Driver, sizeof(id->Driver), "opengl");
  std::snprintf(id->Description, sizeof(id->Description), "OpenGL device");
  return D3D_OK;
}

UINT Direct3D8::GetAdapterModeCount(UINT adapter) { return adapter == 0 ? UINT(modes_.size()) : 0; }

HRESULT Direct3D8::EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* out) {
  // With an empty list every mode number is refused here.
  if (adapter != 0 || !out || mode >= modes_.size()) return D3DERR_INVALIDCALL;
  *out = modes_[mode];
  return D3D_OK;
}

HRESULT Direct3D8::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* out) {
  if (adapter != 0 || !out) return D3DERR_INVALIDCALL;
  SDL_DisplayMode m;
  if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetDesktopDisplayMode(0, &m) != 0) return D3DERR_NOTAVAILABLE;
  *out = D3DDISPLAYMODE{UINT(m.w), UINT(m.h), UINT(m.refresh_rate > 0 ? m.refresh_rate : 60), D3DFMT_X8R8G8B8};
  return D3D_OK;
}

HRESULT Direct3D8::CheckDeviceType(UINT adapter, D3DDEVTYPE, D3DFORMAT, D3DFORMAT back, BOOL) {
  if (adapter != 0) return D3DERR_INVALIDCALL;
  return back == D3DFMT_X8R8G8B8 || back == D3DFMT_A8R8G8B8 || back == D3DFMT_UNKNOWN ? D3D_OK
                                                                                      : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D8::CheckDeviceFormat(UINT adapter, D3DDEVTYPE, D3DFORMAT, DWORD usage, D3DRESOURCETYPE type,
                                     D3DFORMAT format) {
  if (adapter != 0) return D3DERR_INVALIDCALL;
  // The depth-stencil usage is tested before the resource type, which then has no say.
  if (usage & D3DUSAGE_DEPTHSTENCIL) return format == D3DFMT_D24S8 || format == D3DFMT_D16 ? D3D_OK : D3DERR_NOTAVAILABLE;
  if (type == D3DRTYPE_TEXTURE || type == D3DRTYPE_SURFACE)
    return D3D8_FormatInfo(format) && !(usage & D3DUSAGE_RENDERTARGET) ? D3D_OK : D3DERR_NOTAVAILABLE;
  return D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D8::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, D3DFORMAT ds) {
  if (adapter != 0) return D3DERR_INVALIDCALL;
  return ds == D3DFMT_D24S8 || ds == D3DFMT_D16 || ds == D3DFMT_D24X8 ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D8::GetDeviceCaps(UINT adapter, D3DDEVTYPE, D3DCAPS8* caps) {
  if (adapter != 0 || !caps) return D3DERR_INVALIDCALL;
  // Fields not set below report zero.
  std::memset(caps, 0, sizeof(*caps));
  caps->DeviceType = D3DDEVTYPE_HAL;
  caps->MaxTextureWidth = caps->MaxTextureHeight = 2048;
  caps->MaxTextureBlendStages = caps->MaxSimultaneousTextures = D3D8_ACTIVE_TEXTURE_STAGES;
  caps->MaxActiveLights = D3D8_MAX_ACTIVE_LIGHTS;
  return D3D_OK;
}

HRESULT Direct3D8::CreateDevice(UINT adapter, D3DDEVTYPE, HWND focus, DWORD flags, D3DPRESENT_PARAMETERS* params,
                                IDirect3DDevice8** device) {
  // Checked first, so that *device can be cleared before any other failure returns.
  if (!device) return D3DERR_INVALIDCALL;
  *device = nullptr;
  if (adapter != 0 || !params) return D3DERR_INVALIDCALL;
  HWND hwnd = params->hDeviceWindow ? params->hDeviceWindow : focus;
  SDL_Window* window = Win32_GetSDLWindow(hwnd);
  if (!window) return D3DERR_INVALIDCALL;
  // Written into the caller's structure, so D3D8Device::Create finds the window there even when
  // just the focus window was given.
  if (!params->hDeviceWindow) params->hDeviceWindow = hwnd;
  D3D8Device* dev = nullptr;
  HRESULT hr = D3D8Device::Create(window, params, this, &dev);
  (void)flags;
  if (SUCCEEDED(hr)) *device = dev;
  return hr;
}
