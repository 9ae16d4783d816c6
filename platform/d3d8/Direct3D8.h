// The Direct3D object: the adapter's display modes (from SDL's video subsystem) and device
// creation on the SDL window behind a game window.
#pragma once
#include <vector>

#include "platform/com/ComObject.h"
#include "platform/d3d8/d3d8.h"

class Direct3D8 final : public ComObject<IDirect3D8> {
 public:
  Direct3D8();
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  // Matches the adapter tests in the other methods, where 0 is the one valid number.
  UINT GetAdapterCount() override { return 1; }
  HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8* id) override;
  UINT GetAdapterModeCount(UINT adapter) override;
  HRESULT EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* out) override;
  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* out) override;
  HRESULT CheckDeviceType(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, BOOL) override;
  HRESULT CheckDeviceFormat(UINT, D3DDEVTYPE, D3DFORMAT, DWORD, D3DRESOURCETYPE, D3DFORMAT) override;
  HRESULT CheckDepthStencilMatch(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, D3DFORMAT) override;
  HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) override;
  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD flags, D3DPRESENT_PARAMETERS* params,
                       IDirect3DDevice8** device) override;

 private:
  // Private, so outside code can neither put the object on the stack nor delete it directly.
  ~Direct3D8();
  void LoadModes();
  // True when this object started SDL's video and so has to stop it.
  bool videoInit_ = false;
  // Sorted by width, height and rate, without duplicates. It is filled in the constructor and not
  // changed later, so a mode number keeps its meaning for the object's life.
  std::vector<D3DDISPLAYMODE> modes_;
};
