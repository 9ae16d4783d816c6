// A 2D texture: its levels in memory in their Direct3D format, mirrored in one GL texture.
// UnlockRect marks the written rectangle; the GL texture is made and brought up to date when a
// draw binds it, on the device's thread, so locking, creating and releasing touch no GL and
// many locks between draws cost one upload. A level's memory is taken when it is first locked
// (zeros until written). Once a managed or default-pool texture is in GL, its memory copy is
// given back; a later lock on the device's thread reads the level back from GL (and the copy is
// kept from then on: such a texture is written again). A lock on another thread of a level
// given back finds zeros, and only the rectangle it locks goes to GL.
//
// A texture may be given its fill (D3D8_SetTextureFill): the work that writes its levels, run
// when the texels are first needed instead of when the texture is made, so a texture that is
// never drawn or locked costs no texel memory. While the fill is kept, a draw that samples no
// mipmap puts only the top level in GL; the fill runs again if a later draw needs the others.
// Anyone else writing the texture (a lock for writing, a copy into it) ends the fill. A texture
// with its fill that no draw has used for a while gives its GL storage back (the pictures of a
// screen that was left), and is filled again when it is next drawn.
#pragma once
#include <functional>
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
  // `mipmaps`: the draw samples levels below the top one.
  GLuint PrepareForDraw(bool mipmaps = true);
  D3DFORMAT Format() const { return format_; }
  UINT Width(UINT level) const { return levels_[level].width; }
  UINT Height(UINT level) const { return levels_[level].height; }
  UINT Pitch(UINT level) const { return levels_[level].pitch; }
  // The level's memory for reading or writing outside a lock (copies between surfaces).
  BYTE* Bits(UINT level) {
    PrepareForWrite();
    EnsureInMemory(level);
    return levels_[level].bits.data();
  }
  // Bytes of the levels held in memory (for tests and measurements).
  size_t MemoryBytes() const;
  // A rectangle of a level changed in memory: it goes to GL before the next draw with it.
  void MarkDirty(UINT level, const RECT& rect);
  void SetFill(std::function<bool(IDirect3DTexture8*)> fill);
  bool HasFill() const { return bool(fill_); }
  // Levels that GL holds (for tests and measurements).
  UINT LevelsInGL() const;
  // Once a frame (the device's Present): textures of the device with their fill that no draw
  // used in the last kIdleFrames frames give their GL storage back.
  static constexpr unsigned kIdleFrames = 180;
  static void GiveBackIdle(D3D8Device* device);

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
  void MakeGL(bool mipmaps);  // makes the GL texture if needed and binds it
  void Upload(UINT level);
  // Gives the level its memory copy (made by the fill, read back from GL on the device's
  // thread, or zeros).
  void EnsureInMemory(UINT level);
  // Runs the fill (every level then in memory).
  void RunFill();
  // A write by anyone but the fill is coming: every level the fill would make is made first
  // and the fill ends.
  void PrepareForWrite();
  // Keeps the texture in (or out of) its device's list of textures with a fill.
  void List(bool listed);
  // Gives the GL texture back; the fill makes it again.
  void GiveBackGL();
  std::vector<Level> levels_;
  std::function<bool(IDirect3DTexture8*)> fill_;
  bool filled_ = false;   // the fill has run once
  bool filling_ = false;  // the fill is running (its locks are its own)
  bool mipsOutOfGL_ = false;  // levels below the top left out of GL (the fill can make them)
  bool listed_ = false;
  unsigned lastUse_ = 0;  // the frame of the last draw with it
  bool keepInMemory_ = false;  // locked again after its copy was given back
  D3DFORMAT format_ = D3DFMT_UNKNOWN;
  DWORD usage_ = 0;
  DWORD lod_ = 0;
  GLuint gl_ = 0;
  GLint glMaxLevel_ = -1;  // GL_TEXTURE_MAX_LEVEL given to the GL texture
  bool dirty_ = true;
  const D3D8FormatInfo* info_ = nullptr;
};
