// An index buffer of 16 or 32 bits (its bytes: D3D8BufferData). It knows its largest index,
// so draws can be checked against the vertex buffer.
#pragma once
#include "platform/d3d8/D3D8BufferData.h"
#include "platform/d3d8/D3D8Resource.h"

class D3D8IndexBuffer final : public D3D8Resource<IDirect3DIndexBuffer8> {
 public:
  static HRESULT Create(D3D8Device* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DIndexBuffer8** out);
  ~D3D8IndexBuffer() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
  HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override { return data_.Lock(offset, size, data, flags); }
  HRESULT Unlock() override;
  HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;

  UINT IndexSize() const { return format_ == D3DFMT_INDEX32 ? 4 : 2; }
  UINT IndexCount() const { return data_.Size() / IndexSize(); }
  // Largest index among [first, first + count).
  UINT MaxIndex(UINT first, UINT count) const;
  // Largest index in the whole buffer (kept up to date by Unlock).
  UINT MaxIndex() const { return maxIndex_; }
  // Binds the GL buffer as the element buffer, uploading pending changes first.
  void BindForDraw();

 private:
  D3D8IndexBuffer(D3D8Device* device, D3DPOOL pool) : D3D8Resource(device, pool) {}
  D3D8BufferData data_;
  DWORD usage_ = 0;
  D3DFORMAT format_ = D3DFMT_INDEX16;
  UINT maxIndex_ = 0;
};
