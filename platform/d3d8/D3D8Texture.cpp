/*
 * Holds the levels of a texture in system memory, in GL or in both, and moves texels between the
 * two. Locks write to memory and widen a dirty rectangle; PrepareForDraw uploads what is missing
 * or dirty and may then free the memory copy. A fill callback can produce the texels on demand,
 * which lets GiveBackIdle delete the GL texture of one not drawn for a while. Before a write from
 * outside, the fill is run if texels are missing and then forgotten, since it could not reproduce
 * the new content.
 */
#include "platform/d3d8/D3D8Texture.h"
#include "platform/com/ComObject.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>

#include "platform/d3d8/D3D8Device.h"
#include "platform/d3d8/D3D8Linux.h"
#include "platform/d3d8/D3D8Surface.h"

namespace {
// Frames presented (any device), and per device the textures with a fill.
std::atomic<unsigned> g_frames{0};
// Guards g_lists. The lists hold raw pointers, so a texture must take itself off before it dies.
std::mutex g_listMutex;
std::unordered_map<const D3D8Device*, std::vector<D3D8Texture*>> g_lists;
}  // namespace

HRESULT D3D8Texture::Create(D3D8Device* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                            D3DPOOL pool, IDirect3DTexture8** out) {
  const D3D8FormatInfo* info = D3D8_FormatInfo(format);
  if (!info) return D3DERR_INVALIDCALL;
  if (width == 0 || height == 0 || width > UINT(device->MaxTextureSize()) || height > UINT(device->MaxTextureSize()))
    return D3DERR_INVALIDCALL;
  UINT full = 1;
  // Counts the full mip chain down to 1x1: 8x2 goes to 4x1, 2x1 and 1x1, so full is 4. A request
  // for 0 levels, or for more than that, gets the full chain.
  for (UINT w = width, h = height; w > 1 || h > 1; w = std::max(1u, w / 2), h = std::max(1u, h / 2)) ++full;
  if (levels == 0 || levels > full) levels = full;
  D3D8Texture* t = new D3D8Texture(device, pool);
  t->format_ = format;
  t->usage_ = usage;
  t->info_ = info;
  t->levels_.resize(levels);
  UINT w = width, h = height;
  for (UINT l = 0; l < levels; ++l) {
    Level& lv = t->levels_[l];
    lv.width = w;
    lv.height = h;
    lv.pitch = (w * info->bytesPerPixel + 3) & ~3u;
    lv.dirty = RECT{0, 0, LONG(w), LONG(h)};
    w = std::max(1u, w / 2);
    h = std::max(1u, h / 2);
  }
  *out = t;
  return D3D_OK;
}

D3D8Texture::~D3D8Texture() {
  // Unlisted first, so that GiveBackIdle cannot find a texture that is partly destroyed.
  List(false);
  for (auto& l : levels_) delete l.surface;
  if (gl_) device_->DeleteGLTexture(gl_);
}

HRESULT D3D8Texture::QueryInterface(REFIID riid, void** ppv) {
  IDirect3DTexture8* self = this;
  return ComQueryInterface(self, riid, ppv, {{IID_IUnknown, self},
                                             {IID_IDirect3DResource8, self},
                                             {IID_IDirect3DBaseTexture8, self},
                                             {IID_IDirect3DTexture8, self}});
}

DWORD D3D8Texture::SetLOD(DWORD lod) {
  DWORD old = lod_;
  // Clamped to the last level: with 4 levels, asking for 9 stores 3.
  lod_ = std::min<DWORD>(lod, DWORD(levels_.size() - 1));
  return old;
}

HRESULT D3D8Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  if (!desc || level >= levels_.size()) return D3DERR_INVALIDCALL;
  const Level& l = levels_[level];
  desc->Format = format_;
  desc->Type = D3DRTYPE_SURFACE;
  desc->Usage = usage_;
  desc->Pool = pool_;
  desc->Size = l.pitch * l.height;
  desc->MultiSampleType = D3DMULTISAMPLE_NONE;
  desc->Width = l.width;
  desc->Height = l.height;
  return D3D_OK;
}

HRESULT D3D8Texture::GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) {
  if (!surface || level >= levels_.size()) return D3DERR_INVALIDCALL;
  Level& l = levels_[level];
  // Made on first request and kept as long as the texture, so later calls return the same object.
  if (!l.surface) l.surface = new D3D8Surface(this, level);
  AddRef();  // a level's surface shares the texture's references
  *surface = l.surface;
  return D3D_OK;
}

HRESULT D3D8Texture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  if (!locked || level >= levels_.size()) return D3DERR_INVALIDCALL;
  Level& l = levels_[level];
  if (l.locked) return D3DERR_INVALIDCALL;
  RECT r = rect ? *rect : RECT{0, 0, LONG(l.width), LONG(l.height)};
  if (r.left < 0 || r.top < 0 || r.right > LONG(l.width) || r.bottom > LONG(l.height) || r.left >= r.right ||
      r.top >= r.bottom)
    return D3DERR_INVALIDCALL;
  // Must come before EnsureInMemory: the fill has to supply the old texels before it is dropped,
  // or a partial write would leave the rest of the level without them.
  if (!(flags & D3DLOCK_READONLY)) PrepareForWrite();
  EnsureInMemory(level);
  l.locked = true;
  // An empty rectangle tells UnlockRect that the lock was for reading and nothing needs an upload.
  l.lockRect = (flags & D3DLOCK_READONLY) ? RECT{0, 0, 0, 0} : r;
  locked->Pitch = INT(l.pitch);
  locked->pBits = l.bits.data() + size_t(r.top) * l.pitch + size_t(r.left) * info_->bytesPerPixel;
  return D3D_OK;
}

HRESULT D3D8Texture::UnlockRect(UINT level) {
  if (level >= levels_.size() || !levels_[level].locked) return D3DERR_INVALIDCALL;
  Level& l = levels_[level];
  l.locked = false;
  if (l.lockRect.right > l.lockRect.left) {
    MarkDirty(level, l.lockRect);
  }
  return D3D_OK;
}

// Keeps one bounding box per level. Dirty {0,0,4,4} joined with {8,8,12,12} becomes {0,0,12,12},
// so clean texels between them are uploaded too.
void D3D8Texture::MarkDirty(UINT level, const RECT& r) {
  RECT& d = levels_[level].dirty;
  if (d.right <= d.left || d.bottom <= d.top) {
    d = r;
  } else {
    d.left = std::min(d.left, r.left);
    d.top = std::min(d.top, r.top);
    d.right = std::max(d.right, r.right);
    d.bottom = std::max(d.bottom, r.bottom);
  }
  dirty_ = true;
  device_->TextureContentChanged();
}

// Tells whether the memory copy may be freed after upload. A texture that once had to be read back
// from GL keeps its copy, which spares it further readbacks.
bool D3D8Texture::GivesCopyBack() const {
  return !keepInMemory_ && (pool_ == D3DPOOL_MANAGED || pool_ == D3DPOOL_DEFAULT);
}

void D3D8Texture::SetFill(std::function<bool(IDirect3DTexture8*)> fill) {
  fill_ = std::move(fill);
  filled_ = false;
  List(bool(fill_));
}

void D3D8Texture::List(bool listed) {
  if (listed == listed_) return;
  std::lock_guard<std::mutex> lock(g_listMutex);
  std::vector<D3D8Texture*>& list = g_lists[device_];
  if (listed) {
    list.push_back(this);
  } else {
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (list.empty()) g_lists.erase(device_);
  }
  listed_ = listed;
}

// Puts the texture back to the state before its first draw. Clearing filled_ makes the next draw
// run the fill again, and the sampler cache and top level are reset because a new GL texture
// starts with default parameters.
void D3D8Texture::GiveBackGL() {
  device_->DeleteGLTexture(gl_);
  gl_ = 0;
  glMaxLevel_ = -1;
  sampler = SamplerCache();
  for (Level& l : levels_) {
    l.inGL = false;
    l.dirty = RECT{0, 0, LONG(l.width), LONG(l.height)};
  }
  filled_ = false;
  mipsOutOfGL_ = false;
  dirty_ = true;
}

void D3D8Texture::GiveBackIdle(D3D8Device* device) {
  const unsigned now = ++g_frames;
  if (now % 64 != 0) return;  // a look now and then is enough
  size_t freed = 0;
  {
    // Held for the whole walk, so nothing called from the loop may call List, which takes the same
    // mutex.
    std::lock_guard<std::mutex> lock(g_listMutex);
    auto it = g_lists.find(device);
    if (it == g_lists.end()) return;
    for (D3D8Texture* t : it->second) {
      // Only textures whose fill can make them again qualify. The unsigned subtraction survives a
      // wrap of the counter: 64 - 4294967294 gives 66.
      if (!t->gl_ || !t->fill_ || t->filling_ || !t->GivesCopyBack() || now - t->lastUse_ < kIdleFrames) continue;
      bool inMemory = false;
      // A level with an open lock or a memory copy rules the texture out, as its content may not
      // be in GL yet.
      for (const Level& l : t->levels_) inMemory = inMemory || l.locked || !l.bits.empty();
      if (inMemory) continue;
      for (const Level& l : t->levels_) freed += l.inGL ? size_t(l.pitch) * l.height : 0;
      t->GiveBackGL();
    }
  }
  // What the driver gave back is mostly in the middle of the heap.
  if (freed >= (1u << 20)) malloc_trim(0);
}

void D3D8Texture::RunFill() {
  if (!fill_ || filling_) return;
  // The fill writes through LockRect, which comes back to PrepareForWrite and EnsureInMemory.
  // While filling_ is set they neither drop the fill nor start it again.
  filling_ = true;
  std::function<bool(IDirect3DTexture8*)> fill = fill_;  // kept: it may be run again
  bool ok = fill(this);
  filling_ = false;
  filled_ = true;
  // A fill that failed leaves the texture as it is (zeros) and is not tried again.
  if (!ok) {
    fill_ = nullptr;
    List(false);
  }
}

void D3D8Texture::PrepareForWrite() {
  if (!fill_ || filling_) return;
  bool missing = !filled_;
  // A level that is neither in memory nor in GL exists only as something the fill can make, so it
  // has to be made now.
  for (const Level& l : levels_) missing = missing || (l.bits.empty() && !l.inGL);
  if (missing) RunFill();
  fill_ = nullptr;
  mipsOutOfGL_ = false;
  List(false);
}

// Needs the texture bound, which MakeGL has done. A level new to GL is sent whole; otherwise only
// its dirty rectangle goes.
void D3D8Texture::Upload(UINT i) {
  Level& l = levels_[i];
  if (l.bits.empty()) l.bits.assign(size_t(l.pitch) * l.height, 0);  // never written: zeros
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // GL counts row length in pixels: 3 pixels of 2 bytes have a pitch of 8, so 4 is passed.
  // Alignment 1 stops GL from adding padding of its own.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(l.pitch / info_->bytesPerPixel));
  if (!l.inGL) {
    glTexImage2D(GL_TEXTURE_2D, GLint(i), info_->internalFormat, GLsizei(l.width), GLsizei(l.height), 0,
                 info_->glFormat, info_->glType, l.bits.data());
    l.inGL = true;
  } else {
    const RECT& r = l.dirty;
    const BYTE* src = l.bits.data() + size_t(r.top) * l.pitch + size_t(r.left) * info_->bytesPerPixel;
    glTexSubImage2D(GL_TEXTURE_2D, GLint(i), r.left, r.top, r.right - r.left, r.bottom - r.top, info_->glFormat,
                    info_->glType, src);
  }
  // Back to the default, or later uploads elsewhere would step through their rows with this pitch.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  l.dirty = RECT{0, 0, 0, 0};
  ++device_->Stats().textureUploads;
}

void D3D8Texture::MakeGL(bool mipmaps) {
  if (gl_) {
    device_->GLBindTexture(gl_);
  } else {
    glGenTextures(1, &gl_);
    device_->GLBindTexture(gl_);
  }
  // With the top level alone the driver stores only that level; it makes room for the whole
  // chain when the highest level grows.
  const GLint maxLevel = mipmaps ? GLint(levels_.size() - 1) : 0;
  // The highest level only grows here, so a draw without mipmaps does not shrink the chain of an
  // earlier one.
  if (glMaxLevel_ < maxLevel) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, maxLevel);
    glMaxLevel_ = maxLevel;
  }
}

GLuint D3D8Texture::PrepareForDraw(bool mipmaps) {
  // Set before the early return, so that a draw needing no upload still counts as use.
  lastUse_ = g_frames.load(std::memory_order_relaxed);
  mipmaps = mipmaps && levels_.size() > 1;
  if (gl_ && !dirty_ && !(mipmaps && mipsOutOfGL_)) return gl_;
  if (fill_ && !filled_) RunFill();
  // A mipmapped draw may find lower levels that were skipped earlier and whose memory is gone; one
  // run of the fill writes them again.
  if (fill_ && mipmaps)
    for (UINT i = 1; i < levels_.size(); ++i)
      if (!levels_[i].inGL && levels_[i].bits.empty()) {
        RunFill();
        break;
      }
  // Levels the fill can make again stay out of GL until a draw samples them.
  const bool topOnly = !mipmaps && fill_ && GivesCopyBack();
  MakeGL(!topOnly);
  mipsOutOfGL_ = false;
  for (UINT i = 0; i < levels_.size(); ++i) {
    Level& l = levels_[i];
    const bool dirty = l.dirty.right > l.dirty.left && l.dirty.bottom > l.dirty.top;
    if (topOnly && i > 0) {
      // Written only by the fill, so what GL may hold of it is the same.
      l.dirty = RECT{0, 0, 0, 0};
      // Remembered so that a later mipmapped draw gets past the early return even though dirty_ is
      // false.
      mipsOutOfGL_ = mipsOutOfGL_ || !l.inGL;
      continue;
    }
    if (!l.inGL || dirty) Upload(i);
  }
  dirty_ = false;
  // GL holds the texels now: the memory copy goes, unless a lock is open or the texture is
  // one that is written again and again.
  bool anyLocked = false;
  for (const Level& l : levels_) anyLocked = anyLocked || l.locked;
  if (GivesCopyBack() && !anyLocked)
    for (Level& l : levels_) std::vector<BYTE>().swap(l.bits);
  return gl_;
}

void D3D8Texture::EnsureInMemory(UINT level) {
  Level& l = levels_[level];
  if (!l.bits.empty()) return;
  // The fill is run only when GL does not hold the level; otherwise the texels are read back
  // below.
  if (!filling_ && fill_ && (!filled_ || !l.inGL)) {
    RunFill();
    if (!l.bits.empty()) return;
  }
  // Sized before the readback, since glGetTexImage writes straight into it. Without a GL texture
  // or a current context the level stays zero.
  l.bits.assign(size_t(l.pitch) * l.height, 0);
  if (filling_ || !l.inGL) return;  // the fill writes it, or it was never written
  keepInMemory_ = true;
  if (!gl_ || !device_->MakeCurrent()) return;
  device_->GLBindTexture(gl_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Makes GL write rows at the level's pitch, the layout that locks and uploads use.
  glPixelStorei(GL_PACK_ROW_LENGTH, GLint(l.pitch / info_->bytesPerPixel));
  glGetTexImage(GL_TEXTURE_2D, GLint(level), info_->glFormat, info_->glType, l.bits.data());
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
}

UINT D3D8Texture::LevelsInGL() const {
  UINT n = 0;
  for (const Level& l : levels_) n += l.inGL ? 1 : 0;
  return n;
}

void D3D8_SetTextureFill(IDirect3DTexture8* texture, std::function<bool(IDirect3DTexture8*)> fill) {
  if (texture) static_cast<D3D8Texture*>(texture)->SetFill(std::move(fill));
}

// Counts system memory only, so it drops to 0 once the copies have been freed after upload.
size_t D3D8Texture::MemoryBytes() const {
  size_t n = 0;
  for (const Level& l : levels_) n += l.bits.size();
  return n;
}
