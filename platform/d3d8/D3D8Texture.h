// A 2D texture: its levels in memory in their Direct3D format, mirrored in one GL texture.
// UnlockRect marks the written rectangle; the GL texture is made and brought up to date when a
// draw binds it, on the device's thread, so locking, creating and releasing touch no GL and
// many locks between draws cost one upload. Once a managed or default-pool texture is in GL,
// its memory copy is given back; a later lock on the device's thread reads the level back from
// GL (and the copy is kept from then on: such a texture is written again). A lock on another
// thread of a level given back finds zeros, and only the rectangle it locks goes to GL.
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
  BYTE* Bits(UINT level) {
    EnsureInMemory(level);
    return levels_[level].bits.data();
  }
  // Bytes of the levels held in memory (for tests and measurements).
  size_t MemoryBytes() const;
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
    bool inGL = false;
    D3D8Surface* surface = nullptr;
  };
  bool GivesCopyBack() const;
  void MakeGL();  // makes the GL texture if needed and binds it
  void Upload(UINT level);
  // Gives the level its memory copy again (read back from GL on the device's thread).
  void EnsureInMemory(UINT level);
  std::vector<Level> levels_;
  bool keepInMemory_ = false;  // locked again after its copy was given back
  D3DFORMAT format_ = D3DFMT_UNKNOWN;
  DWORD usage_ = 0;
  DWORD lod_ = 0;
  GLuint gl_ = 0;
  bool dirty_ = true;
  const D3D8FormatInfo* info_ = nullptr;
};
