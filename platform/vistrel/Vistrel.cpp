/*
 * Creates the Direct3D 8 device on a game window and answers questions about display modes. The
 * constructor opens the Direct3D object and copies the adapter's modes into a list once; the mode
 * queries read only that copy. Init checks the requested mode by itself, without consulting the
 * list, then builds the device that GetDevice hands out until the next Init or Release. Objects
 * come from CreateDirect3DInterface and end with Release.
 */
#include "platform/vistrel/Vistrel.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/d3d8/D3D8Linux.h"

// {87095342-6EE0-4836-910D-B88200355A1E}
const IID IID_Vistrel = {0x87095342, 0x6EE0, 0x4836, {0x91, 0x0D, 0xB8, 0x82, 0x00, 0x35, 0x5A, 0x1E}};

namespace {

class VistrelRenderer final : public Vistrel {
 public:
  VistrelRenderer() {
    d3d_ = Direct3DCreate8(D3D_SDK_VERSION);
    // Without a Direct3D object the count is 0, so the mode list stays empty and Init later
    // answers E_INVALIDARG.
    UINT n = d3d_ ? d3d_->GetAdapterModeCount(D3DADAPTER_DEFAULT) : 0;
    for (UINT i = 0; i < n; ++i) {
      D3DDISPLAYMODE m;
      // A mode that cannot be read is skipped, so an index into modes_ may be lower than the
      // adapter's own index for the same mode.
      if (d3d_->EnumAdapterModes(D3DADAPTER_DEFAULT, i, &m) == D3D_OK)
        modes_.push_back(DisplayMode{int32_t(m.Width), int32_t(m.Height), int32_t(m.RefreshRate), int32_t(m.Format)});
    }
  }

  // There is no reference count: one call destroys the object. The device goes before the Direct3D
  // object that created it.
  ULONG Release() override {
    if (device_) device_->Release();
    device_ = nullptr;
    if (d3d_) d3d_->Release();
    d3d_ = nullptr;
    delete this;
    return 0;
  }

  HRESULT Init(HWND focusWindow, HWND deviceWindow, int fullScreen, int rendererParam, const DisplayMode* mode,
               int vsync) override {
    (void)rendererParam;
    if (!mode || !d3d_) return E_INVALIDARG;
    // The old device goes before the size and format checks, so an Init refused by them leaves
    // GetDevice returning null. Device pointers fetched earlier must be dropped before calling
    // Init again.
    if (device_) {
      device_->Release();
      device_ = nullptr;
    }
    HWND hwnd = deviceWindow ? deviceWindow : focusWindow;
    if (!Win32_GetSDLWindow(hwnd)) {
      std::fprintf(stderr, "renderer: no window to draw in\n");
      return E_FAIL;
    }
    // A mode of 0 x 0 takes the window's size; otherwise any sensible size is drawn off-screen
    // and scaled to the window, so the mode need not be one the display can switch to.
    if (mode->Width < 0 || mode->Height < 0 || mode->Width > 8192 || mode->Height > 8192 ||
        (mode->Width == 0) != (mode->Height == 0)) {
      std::fprintf(stderr, "renderer: display mode %d x %d refused\n", mode->Width, mode->Height);
      return E_INVALIDARG;
    }
    D3DFORMAT format = mode->Format == D3DFMT_UNKNOWN ? D3DFMT_X8R8G8B8 : D3DFORMAT(mode->Format);
    if (format != D3DFMT_X8R8G8B8 && format != D3DFMT_A8R8G8B8 && format != D3DFMT_R5G6B5 &&
        format != D3DFMT_X1R5G5B5) {
      std::fprintf(stderr, "renderer: display format %d refused\n", mode->Format);
      return E_INVALIDARG;
    }
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = UINT(mode->Width);
    pp.BackBufferHeight = UINT(mode->Height);
    pp.BackBufferFormat = format;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = hwnd;
    pp.Windowed = fullScreen ? FALSE : TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    // A rate of 0 or less becomes 60, while 75 is passed on as it is.
    pp.FullScreen_RefreshRateInHz = mode->RefreshRate > 0 ? UINT(mode->RefreshRate) : 60;
    pp.FullScreen_PresentationInterval = vsync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
    HRESULT hr = d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, focusWindow ? focusWindow : hwnd,
                                    D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device_);
    if (FAILED(hr)) {
      device_ = nullptr;
      return hr;
    }
    return D3D_OK;
  }

  IDirect3DDevice8* GetDevice() override { return device_; }

  HRESULT SelectDisplayMode(int index, DisplayMode* mode) override {
    // The sign is tested before the cast, because -1 as size_t would be a huge number. With three
    // modes, 0 to 2 pass.
    if (!mode || index < 0 || size_t(index) >= modes_.size()) return D3DERR_INVALIDCALL;
    *mode = modes_[size_t(index)];
    return D3D_OK;
  }

  HRESULT GetDisplayModeText(int index, char* text) override {
    if (!text) return D3DERR_INVALIDCALL;
    text[0] = '\0';
    if (index < 0 || size_t(index) >= modes_.size()) return D3DERR_INVALIDCALL;
    const DisplayMode& m = modes_[size_t(index)];
    std::snprintf(text, MAX_PATH, "%d x %d, %d Hz", m.Width, m.Height, m.RefreshRate);
    return D3D_OK;
  }

  HRESULT GetDisplayModeCount(int* count) override {
    if (!count) return D3DERR_INVALIDCALL;
    *count = int(modes_.size());
    return D3D_OK;
  }

  HRESULT GetDisplayModes(DisplayMode* modes) override {
    if (!modes) return D3DERR_INVALIDCALL;
    // The caller must provide room for GetDisplayModeCount entries, as no size is passed in; three
    // modes copy 48 bytes.
    if (!modes_.empty()) std::memcpy(modes, modes_.data(), modes_.size() * sizeof(DisplayMode));
    return D3D_OK;
  }

 private:
  // Private, so that the object can only be destroyed through Release.
  ~VistrelRenderer() = default;
  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
  std::vector<DisplayMode> modes_;
};

}  // namespace

HRESULT CreateDirect3DInterface(REFIID iid, Vistrel** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (iid != IID_Vistrel) return E_NOINTERFACE;
  *object = new VistrelRenderer();
  return S_OK;
}

HRESULT CreateDirect3DInterface(REFIID iid, void** object) {
  Vistrel* v = nullptr;
  HRESULT hr = CreateDirect3DInterface(iid, &v);
  // v starts as null, so a refused iid also clears the caller's pointer.
  if (object) *object = v;
  return hr;
}
