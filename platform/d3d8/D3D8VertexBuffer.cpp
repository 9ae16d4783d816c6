#include "platform/d3d8/D3D8VertexBuffer.h"

#include <algorithm>

#include "platform/d3d8/D3D8Device.h"

HRESULT D3D8VertexBuffer::Create(D3D8Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                 IDirect3DVertexBuffer8** out) {
  if (length == 0 || length > (256u << 20)) return D3DERR_INVALIDCALL;
  D3D8VertexBuffer* vb = new D3D8VertexBuffer(device, pool);
  vb->bytes_.assign(length, 0);
  vb->usage_ = usage;
  vb->fvf_ = fvf;
  vb->dirtyBegin_ = 0;
  vb->dirtyEnd_ = length;
  *out = vb;
  return D3D_OK;
}

D3D8VertexBuffer::~D3D8VertexBuffer() {
  if (gl_) device_->DeleteGLBuffer(gl_);
}

HRESULT D3D8VertexBuffer::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDirect3DResource8 || riid == IID_IDirect3DVertexBuffer8) {
    *ppv = static_cast<IDirect3DVertexBuffer8*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

HRESULT D3D8VertexBuffer::Lock(UINT offset, UINT size, BYTE** data, DWORD flags) {
  if (!data) return D3DERR_INVALIDCALL;
  *data = nullptr;
  const UINT total = UINT(bytes_.size());
  if (offset > total || (size && size > total - offset)) return D3DERR_INVALIDCALL;
  if (offset == 0 && size == 0) size = total;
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

HRESULT D3D8VertexBuffer::Unlock() {
  if (locks_ == 0) return D3DERR_INVALIDCALL;
  --locks_;
  return D3D_OK;
}

HRESULT D3D8VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  desc->Format = D3DFMT_VERTEXDATA;
  desc->Type = D3DRTYPE_VERTEXBUFFER;
  desc->Usage = usage_;
  desc->Pool = pool_;
  desc->Size = UINT(bytes_.size());
  desc->FVF = fvf_;
  return D3D_OK;
}

void D3D8VertexBuffer::BindForDraw() {
  if (!gl_) {
    // First draw: the GL buffer is made with the whole contents.
    glGenBuffers(1, &gl_);
    device_->GLBindArrayBuffer(gl_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes_.size()), bytes_.data(),
                 (usage_ & D3DUSAGE_DYNAMIC) || pool_ == D3DPOOL_DEFAULT ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    dirtyBegin_ = dirtyEnd_ = 0;
    ++device_->Stats().bufferUploads;
    return;
  }
  device_->GLBindArrayBuffer(gl_);
  if (dirtyEnd_ > dirtyBegin_) {
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(dirtyBegin_), GLsizeiptr(dirtyEnd_ - dirtyBegin_),
                    bytes_.data() + dirtyBegin_);
    dirtyBegin_ = dirtyEnd_ = 0;
    ++device_->Stats().bufferUploads;
  }
}
