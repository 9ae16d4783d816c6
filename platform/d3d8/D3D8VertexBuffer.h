// A vertex buffer (its bytes: D3D8BufferData).
#pragma once
#include "platform/d3d8/D3D8BufferData.h"
#include "platform/d3d8/D3D8Resource.h"

class D3D8VertexBuffer final : public D3D8Resource<IDirect3DVertexBuffer8> {
 public:
  static HRESULT Create(D3D8Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                        IDirect3DVertexBuffer8** out);
  // The bytes are freed with device_, so the device must still be alive when the buffer goes.
  ~D3D8VertexBuffer() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
  HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override { return data_.Lock(offset, size, data, flags); }
  HRESULT Unlock() override { return data_.Unlock(nullptr); }
  HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;

  UINT Size() const { return data_.Size(); }
  const BYTE* Data() const { return data_.Data(); }
  // Binds the GL buffer as the array buffer, uploading pending changes first.
  void BindForDraw();

 private:
  // Private, so that a buffer is made through Create, which also gives data_ its size.
  D3D8VertexBuffer(D3D8Device* device, D3DPOOL pool) : D3D8Resource(device, pool) {}
  D3D8BufferData data_;
  // Kept as given to Create for GetDesc; usage_ also chooses the GL usage hint.
  DWORD usage_ = 0, fvf_ = 0;
};
