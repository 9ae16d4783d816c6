// A 2D texture: every level kept in memory in its Direct3D format (so locks read back what was
// written) and mirrored in one GL texture. UnlockRect marks the written rectangle; the GL
// texture is made and brought up to date when a draw binds it, on the device's thread, so
// locking, creating and releasing touch no GL and many locks between draws cost one upload.
#pragma once
#include <vector>

#include "platform/d3d8/D3D8Format.h"
#include "platform/d3d8/D3D8Resource.h"

class D3D8Surface;

class D3D8Texture final : public D3D8Resource<IDirect3DTexture8> {
 public:
  static HRESULT Create(D3D8Device* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                        D3DPOOL pool, IDirect3DTexture8** out);
  ~D3D8Texture() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
  DWORD SetLOD(DWORD lod) override;
  DWORD GetLOD() override { return lod_; }
  DWORD GetLevelCount() override { return DWORD(levels_.size()); }
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
  HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) override;
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect(UINT level) override;
  HRESULT AddDirtyRect(const RECT*) override { return D3D_OK; }

  // Makes the GL texture if needed and uploads the rectangles written since (device thread,
  // context current); returns the GL name.
  GLuint PrepareForDraw();
  D3DFORMAT Format() const { return format_; }
  UINT Width(UINT level) const { return levels_[level].width; }
  UINT Height(UINT level) const { return levels_[level].height; }
  UINT Pitch(UINT level) const { return levels_[level].pitch; }
  BYTE* Bits(UINT level) { return levels_[level].bits.data(); }
  // A rectangle of a level changed in memory: it goes to GL before the next draw with it.
  void MarkDirty(UINT level, const RECT& rect);

  // Sampler state last given to the GL texture (so unchanged states cost nothing).
  struct SamplerCache {
    DWORD mag = 0xFFFFFFFF, min = 0xFFFFFFFF, mip = 0xFFFFFFFF, u = 0xFFFFFFFF, v = 0xFFFFFFFF;
    DWORD border = 0xFFFFFFFF, maxLevel = 0xFFFFFFFF;
  } sampler;

 private:
  D3D8Texture(D3D8Device* device, D3DPOOL pool) : D3D8Resource(device, pool) {}
  struct Level {
    UINT width = 0, height = 0, pitch = 0;
    std::vector<BYTE> bits;
    bool locked = false;
    RECT lockRect{};
    RECT dirty{};  // empty when GL has the level
    D3D8Surface* surface = nullptr;
  };
  std::vector<Level> levels_;
  D3DFORMAT format_ = D3DFMT_UNKNOWN;
  DWORD usage_ = 0;
  DWORD lod_ = 0;
  GLuint gl_ = 0;
  bool dirty_ = true;
  const D3D8FormatInfo* info_ = nullptr;
};
