/*
 * Creates vertex buffers and answers questions about them, while the bytes and the GL buffer are
 * left to data_: Create gives it its size, locks go straight to it, BindForDraw binds it, and the
 * destructor frees it.
 */
#include "platform/d3d8/D3D8VertexBuffer.h"
#include "platform/com/ComObject.h"

#include "platform/d3d8/D3D8Device.h"

HRESULT D3D8VertexBuffer::Create(D3D8Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                 IDirect3DVertexBuffer8** out) {
  // The limit is 256 << 20 = 268,435,456 bytes, itself still accepted. On refusal *out is not
  // written, so the caller must test the result first.
  if (length == 0 || length > (256u << 20)) return D3DERR_INVALIDCALL;
  D3D8VertexBuffer* vb = new D3D8VertexBuffer(device, pool);
  vb->data_.Allocate(length);
  vb->usage_ = usage;
  vb->fvf_ = fvf;
  *out = vb;
  return D3D_OK;
}

D3D8VertexBuffer::~D3D8VertexBuffer() { data_.Free(device_); }

HRESULT D3D8VertexBuffer::QueryInterface(REFIID riid, void** ppv) {
  IDirect3DVertexBuffer8* self = this;
  return ComQueryInterface(self, riid, ppv, {{IID_IUnknown, self},
                                             {IID_IDirect3DResource8, self},
                                             {IID_IDirect3DVertexBuffer8, self}});
}

HRESULT D3D8VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  desc->Format = D3DFMT_VERTEXDATA;
  desc->Type = D3DRTYPE_VERTEXBUFFER;
  desc->Usage = usage_;
  desc->Pool = pool_;
  desc->Size = data_.Size();
  desc->FVF = fvf_;
  return D3D_OK;
}

void D3D8VertexBuffer::BindForDraw() {
  // A managed buffer without D3DUSAGE_DYNAMIC gets GL_STATIC_DRAW.
  data_.Bind(device_, GL_ARRAY_BUFFER,
             (usage_ & D3DUSAGE_DYNAMIC) || pool_ == D3DPOOL_DEFAULT ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
}
