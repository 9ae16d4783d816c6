// The bytes of a vertex or index buffer: kept in memory (locks may read them back) and in a
// GL buffer, made at the first draw and then brought up to date at the first draw after a
// change (many locks between two draws cost one upload). The memory is taken at the first
// lock or draw (zeros until written), so a buffer that is never used costs none.
#pragma once
#include <vector>

#include "platform/d3d8/D3D8GL.h"
#include "platform/d3d8/d3d8.h"

class D3D8Device;

class D3D8BufferData {
 public:
  void Allocate(UINT length);
  // Direct3D's lock: offset and size 0 lock the whole buffer; a range past the end is refused.
  HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags);
  // True when the last lock was closed with bytes written since the last upload.
  HRESULT Unlock(bool* changed);
  // Binds the GL buffer to target (the device's thread), uploading what changed.
  void Bind(D3D8Device* device, GLenum target, GLenum usage);
  // Deletes the GL buffer (at once on the device's thread, else at its next draw).
  void Free(D3D8Device* device);
  UINT Size() const { return length_; }
  const BYTE* Data() const { return Bytes(); }

 private:
  BYTE* Bytes() const;
  mutable std::vector<BYTE> bytes_;
  UINT length_ = 0;
  GLuint gl_ = 0;
  UINT dirtyBegin_ = 0, dirtyEnd_ = 0;
  int locks_ = 0;
};
