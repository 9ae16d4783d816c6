// A surface: one level of a texture (sharing the texture's references), the back buffer or the
// depth-stencil buffer of the device (descriptions only), or an image surface in memory.
#pragma once
#include <vector>

#include "platform/d3d8/d3d8.h"

class D3D8Device;
class D3D8Texture;

class D3D8Surface final : public IDirect3DSurface8 {
 public:
  // A level of a texture: references go to the texture.
  D3D8Surface(D3D8Texture* texture, UINT level);
  // A surface of its own: the back buffer or depth buffer (no memory), or an image in memory.
  D3D8Surface(D3D8Device* device, UINT width, UINT height, D3DFORMAT format, DWORD usage, bool withMemory);
  ~D3D8Surface();

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetDevice(IDirect3DDevice8** ppDevice) override;
  HRESULT SetPrivateData(REFGUID, const void*, DWORD, DWORD) override { return E_NOTIMPL; }
  HRESULT GetPrivateData(REFGUID, void*, DWORD*) override { return D3DERR_NOTFOUND; }
  HRESULT FreePrivateData(REFGUID) override { return D3DERR_NOTFOUND; }
  HRESULT GetContainer(REFIID riid, void** ppContainer) override;
  HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect() override;

  // Memory of the surface (nullptr for the back and depth buffers).
  BYTE* Bits();
  UINT Pitch() const;
  D3DFORMAT Format() const { return format_; }
  UINT Width() const { return width_; }
  UINT Height() const { return height_; }
  D3D8Texture* Texture() const { return texture_; }
  UINT Level() const { return level_; }
  // After the device copied into a texture level through this surface.
  void UploadRect(const RECT& rect);

 private:
  D3D8Device* device_ = nullptr;
  D3D8Texture* texture_ = nullptr;
  UINT level_ = 0;
  ULONG refs_ = 1;
  UINT width_ = 0, height_ = 0;
  D3DFORMAT format_ = D3DFMT_UNKNOWN;
  DWORD usage_ = 0;
  std::vector<BYTE> bits_;
  UINT pitch_ = 0;
  bool locked_ = false;
};
