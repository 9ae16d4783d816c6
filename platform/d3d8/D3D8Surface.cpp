/*
 * Serves the surface interface in two ways. With a texture behind it, a surface forwards
 * references, locks and descriptions to its level of that texture. Without one it counts its own
 * references and may own a pixel buffer; an empty buffer marks a surface that only describes
 * itself and cannot be locked.
 */
#include "platform/d3d8/D3D8Surface.h"
#include "platform/com/ComObject.h"

#include "platform/d3d8/D3D8Device.h"
#include "platform/d3d8/D3D8Format.h"
#include "platform/d3d8/D3D8Texture.h"

// Takes no reference on the texture, which owns this object and deletes it in its destructor.
D3D8Surface::D3D8Surface(D3D8Texture* texture, UINT level)
    : device_(texture->OwnerDevice()), texture_(texture), level_(level) {
  width_ = texture->Width(level);
  height_ = texture->Height(level);
  format_ = texture->Format();
}

D3D8Surface::D3D8Surface(D3D8Device* device, UINT width, UINT height, D3DFORMAT format, DWORD usage, bool withMemory)
    : device_(device), width_(width), height_(height), format_(format), usage_(usage) {
  if (withMemory) {
    const D3D8FormatInfo* info = D3D8_FormatInfo(format);
    // Rows are rounded up to 4 bytes: 5 pixels of 2 bytes give (10 + 3) & ~3 = 12.
    pitch_ = (width * (info ? info->bytesPerPixel : 4) + 3) & ~3u;
    bits_.assign(size_t(pitch_) * height, 0);
    // An image surface keeps its device alive; Release gives this reference back.
    device_->AddInternalRef();
  }
}

D3D8Surface::~D3D8Surface() = default;

HRESULT D3D8Surface::QueryInterface(REFIID riid, void** ppv) {
  IDirect3DSurface8* self = this;
  return ComQueryInterface(self, riid, ppv, {{IID_IUnknown, self}, {IID_IDirect3DSurface8, self}});
}

ULONG D3D8Surface::AddRef() {
  if (texture_) return texture_->AddRef();
  return ++refs_;
}

ULONG D3D8Surface::Release() {
  if (texture_) return texture_->Release();
  // A count already at zero stays there instead of wrapping round.
  if (refs_ == 0) return 0;
  if (--refs_ > 0) return refs_;
  // Both values are read before the delete, as the members are gone after it. The device is
  // released last.
  bool owned = !bits_.empty();
  D3D8Device* dev = device_;
  delete this;
  if (owned) dev->ReleaseInternalRef();
  return 0;
}

HRESULT D3D8Surface::GetDevice(IDirect3DDevice8** ppDevice) { return D3D8_GetDeviceOf(device_, ppDevice); }

HRESULT D3D8Surface::GetContainer(REFIID riid, void** ppContainer) {
  if (!ppContainer) return D3DERR_INVALIDCALL;
  if (texture_) return texture_->QueryInterface(riid, ppContainer);
  return device_->QueryInterface(riid, ppContainer);
}

HRESULT D3D8Surface::GetDesc(D3DSURFACE_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  if (texture_) return texture_->GetLevelDesc(level_, desc);
  desc->Format = format_;
  desc->Type = D3DRTYPE_SURFACE;
  desc->Usage = usage_;
  desc->Pool = bits_.empty() ? D3DPOOL_DEFAULT : D3DPOOL_SYSTEMMEM;
  // With no buffer to measure, the size is worked out at 4 bytes per pixel.
  desc->Size = bits_.empty() ? width_ * height_ * 4 : UINT(bits_.size());
  desc->MultiSampleType = D3DMULTISAMPLE_NONE;
  desc->Width = width_;
  desc->Height = height_;
  return D3D_OK;
}

HRESULT D3D8Surface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  if (texture_) return texture_->LockRect(level_, locked, rect, flags);
  // One lock at a time, and only on a surface with memory.
  if (!locked || bits_.empty() || locked_) return D3DERR_INVALIDCALL;
  RECT r = rect ? *rect : RECT{0, 0, LONG(width_), LONG(height_)};
  if (r.left < 0 || r.top < 0 || r.right > LONG(width_) || r.bottom > LONG(height_) || r.left >= r.right ||
      r.top >= r.bottom)
    return D3DERR_INVALIDCALL;
  const D3D8FormatInfo* info = D3D8_FormatInfo(format_);
  locked_ = true;
  locked->Pitch = INT(pitch_);
  // Points at the top left pixel of the rectangle, while the pitch remains that of the full row.
  locked->pBits = bits_.data() + size_t(r.top) * pitch_ + size_t(r.left) * info->bytesPerPixel;
  return D3D_OK;
}

HRESULT D3D8Surface::UnlockRect() {
  if (texture_) return texture_->UnlockRect(level_);
  if (!locked_) return D3DERR_INVALIDCALL;
  locked_ = false;
  return D3D_OK;
}

BYTE* D3D8Surface::Bits() {
  if (texture_) return texture_->Bits(level_);
  return bits_.empty() ? nullptr : bits_.data();
}

UINT D3D8Surface::Pitch() const { return texture_ ? texture_->Pitch(level_) : pitch_; }

// Uploads nothing itself: it marks the rectangle dirty, and the texture's next PrepareForDraw
// sends it to GL.
void D3D8Surface::UploadRect(const RECT& rect) {
  if (texture_) texture_->MarkDirty(level_, rect);
}
