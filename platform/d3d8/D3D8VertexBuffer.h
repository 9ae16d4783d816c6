// A vertex buffer: the bytes live in memory (locks may read them back) and in a GL buffer,
// which is brought up to date at the first draw after an Unlock (many locks between two draws
// cost one upload).
#pragma once
#include <vector>

#include "platform/d3d8/D3D8GL.h"
#include "platform/d3d8/D3D8Resource.h"

class D3D8VertexBuffer final : public D3D8Resource<IDirect3DVertexBuffer8> {
 public:
  static HRESULT Create(D3D8Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                        IDirect3DVertexBuffer8** out);
  ~D3D8VertexBuffer() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
  HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override;
  HRESULT Unlock() override;
  HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;

  UINT Size() const { return UINT(bytes_.size()); }
  const BYTE* Data() const { return bytes_.data(); }
  // Binds the GL buffer as the array buffer, uploading pending changes first.
  void BindForDraw();

 private:
  D3D8VertexBuffer(D3D8Device* device, D3DPOOL pool) : D3D8Resource(device, pool) {}
  std::vector<BYTE> bytes_;
  DWORD usage_ = 0, fvf_ = 0;
  GLuint gl_ = 0;
  UINT dirtyBegin_ = 0, dirtyEnd_ = 0;
  int locks_ = 0;
};
