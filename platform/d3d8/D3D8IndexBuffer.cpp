/*
 * Holds index data that the caller fills through Lock and Unlock and a draw binds as GL's element
 * array. Unlock rescans changed data for its largest index, so a draw can check its vertex range
 * without reading the indices again.
 */
#include "platform/d3d8/D3D8IndexBuffer.h"
#include "platform/com/ComObject.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d8/D3D8Device.h"

HRESULT D3D8IndexBuffer::Create(D3D8Device* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                IDirect3DIndexBuffer8** out) {
  // Lengths from 1 byte to 256 MiB pass. One that is no multiple of the index size is accepted
  // too: 7 bytes of 16-bit indices count as 3.
  if (length == 0 || length > (256u << 20) || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
    return D3DERR_INVALIDCALL;
  D3D8IndexBuffer* ib = new D3D8IndexBuffer(device, pool);
  ib->data_.Allocate(length);
  ib->usage_ = usage;
  ib->format_ = format;
  *out = ib;
  return D3D_OK;
}

D3D8IndexBuffer::~D3D8IndexBuffer() { data_.Free(device_); }

HRESULT D3D8IndexBuffer::QueryInterface(REFIID riid, void** ppv) {
  IDirect3DIndexBuffer8* self = this;
  return ComQueryInterface(self, riid, ppv, {{IID_IUnknown, self},
                                             {IID_IDirect3DResource8, self},
                                             {IID_IDirect3DIndexBuffer8, self}});
}

HRESULT D3D8IndexBuffer::Unlock() {
  bool changed = false;
  HRESULT hr = data_.Unlock(&changed);
  // The scan covers the whole buffer even after a small lock, because overwriting the old maximum
  // can lower it.
  if (changed) maxIndex_ = MaxIndex(0, IndexCount());
  return hr;
}

HRESULT D3D8IndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  desc->Format = format_;
  desc->Type = D3DRTYPE_INDEXBUFFER;
  desc->Usage = usage_;
  desc->Pool = pool_;
  desc->Size = data_.Size();
  return D3D_OK;
}

// The end is clipped to the buffer; an empty range gives 0, the same answer as a range of zeros.
UINT D3D8IndexBuffer::MaxIndex(UINT first, UINT count) const {
  UINT m = 0;
  const UINT end = std::min(IndexCount(), first + count);
  const BYTE* bytes = data_.Data();
  for (UINT i = first; i < end; ++i) {
    UINT v;
    if (format_ == D3DFMT_INDEX32) {
      DWORD d;
      std::memcpy(&d, bytes + size_t(i) * 4, 4);
      v = d;
    } else {
      WORD w;
      std::memcpy(&w, bytes + size_t(i) * 2, 2);
      v = w;
    }
    m = std::max(m, v);
  }
  return m;
}

void D3D8IndexBuffer::BindForDraw() {
  data_.Bind(device_, GL_ELEMENT_ARRAY_BUFFER, (usage_ & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
}
