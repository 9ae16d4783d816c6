#include "platform/d3d8/D3D8IndexBuffer.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d8/D3D8Device.h"

HRESULT D3D8IndexBuffer::Create(D3D8Device* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                IDirect3DIndexBuffer8** out) {
  if (length == 0 || length > (256u << 20) || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
    return D3DERR_INVALIDCALL;
  D3D8IndexBuffer* ib = new D3D8IndexBuffer(device, pool);
  ib->bytes_.assign(length, 0);
  ib->usage_ = usage;
  ib->format_ = format;
  ib->dirtyEnd_ = length;
  *out = ib;
  return D3D_OK;
}

D3D8IndexBuffer::~D3D8IndexBuffer() {
  if (gl_) device_->DeleteGLBuffer(gl_);
}

HRESULT D3D8IndexBuffer::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDirect3DResource8 || riid == IID_IDirect3DIndexBuffer8) {
    *ppv = static_cast<IDirect3DIndexBuffer8*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

HRESULT D3D8IndexBuffer::Lock(UINT offset, UINT size, BYTE** data, DWORD flags) {
  if (!data) return D3DERR_INVALIDCALL;
  *data = nullptr;
  const UINT total = UINT(bytes_.size());
  if (offset > total || (size && size > total - offset)) return D3DERR_INVALIDCALL;
  if (size == 0) size = total - offset;
  if (!(flags & D3DLOCK_READONLY)) {
    if (dirtyEnd_ <= dirtyBegin_) {
      dirtyBegin_ = offset;
      dirtyEnd_ = offset + size;
    } else {
      dirtyBegin_ = std::min(dirtyBegin_, offset);
      dirtyEnd_ = std::max(dirtyEnd_, offset + size);
    }
  }
  ++locks_;
  *data = bytes_.data() + offset;
  return D3D_OK;
}

HRESULT D3D8IndexBuffer::Unlock() {
  if (locks_ == 0) return D3DERR_INVALIDCALL;
  if (--locks_ == 0 && dirtyEnd_ > dirtyBegin_) maxIndex_ = MaxIndex(0, IndexCount());
  return D3D_OK;
}

HRESULT D3D8IndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  desc->Format = format_;
  desc->Type = D3DRTYPE_INDEXBUFFER;
  desc->Usage = usage_;
  desc->Pool = pool_;
  desc->Size = UINT(bytes_.size());
  return D3D_OK;
}

UINT D3D8IndexBuffer::MaxIndex(UINT first, UINT count) const {
  UINT m = 0;
  const UINT end = std::min(IndexCount(), first + count);
  if (format_ == D3DFMT_INDEX32) {
    for (UINT i = first; i < end; ++i) {
      DWORD v;
      std::memcpy(&v, bytes_.data() + size_t(i) * 4, 4);
      m = std::max<UINT>(m, v);
    }
  } else {
    for (UINT i = first; i < end; ++i) {
      WORD v;
      std::memcpy(&v, bytes_.data() + size_t(i) * 2, 2);
      m = std::max<UINT>(m, v);
    }
  }
  return m;
}

void D3D8IndexBuffer::BindForDraw() {
  if (!gl_) {
    // First draw: the GL buffer is made with the whole contents.
    glGenBuffers(1, &gl_);
    device_->GLBindElementBuffer(gl_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(bytes_.size()), bytes_.data(),
                 (usage_ & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    dirtyBegin_ = dirtyEnd_ = 0;
    ++device_->Stats().bufferUploads;
    return;
  }
  device_->GLBindElementBuffer(gl_);
  if (dirtyEnd_ > dirtyBegin_) {
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, GLintptr(dirtyBegin_), GLsizeiptr(dirtyEnd_ - dirtyBegin_),
                    bytes_.data() + dirtyBegin_);
    dirtyBegin_ = dirtyEnd_ = 0;
    ++device_->Stats().bufferUploads;
  }
}
