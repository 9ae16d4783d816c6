/*
 * Keeps a buffer's bytes in memory and mirrors them into a GL buffer through one dirty range, from
 * dirtyBegin_ up to but not including dirtyEnd_. Writable locks widen the range, and Bind uploads
 * it and empties it. Allocate marks the whole length.
 */
#include "platform/d3d8/D3D8BufferData.h"

#include <algorithm>

#include "platform/d3d8/D3D8Device.h"

void D3D8BufferData::Allocate(UINT length) {
  std::vector<BYTE>().swap(bytes_);
  length_ = length;
  dirtyBegin_ = 0;
  dirtyEnd_ = length;
}

BYTE* D3D8BufferData::Bytes() const {
  if (bytes_.size() != length_) bytes_.assign(length_, 0);
  return bytes_.data();
}

HRESULT D3D8BufferData::Lock(UINT offset, UINT size, BYTE** data, DWORD flags) {
  if (!data) return D3DERR_INVALIDCALL;
  *data = nullptr;
  const UINT total = length_;
  // Compared by subtraction so that offset + size cannot wrap: in 100 bytes, offset 90 with size
  // 20 is refused because 20 > 10.
  if (offset > total || (size && size > total - offset)) return D3DERR_INVALIDCALL;
  if (size == 0) size = total - offset;
  if (!(flags & D3DLOCK_READONLY) && size) {
    if (dirtyEnd_ <= dirtyBegin_) {
      dirtyBegin_ = offset;
      dirtyEnd_ = offset + size;
    } else {
      // One range covers all writes, gaps included: locks of 0..10 and 50..60 upload 0..60.
      dirtyBegin_ = std::min(dirtyBegin_, offset);
      dirtyEnd_ = std::max(dirtyEnd_, offset + size);
    }
  }
  ++locks_;
  *data = Bytes() + offset;
  return D3D_OK;
}

HRESULT D3D8BufferData::Unlock(bool* changed) {
  if (locks_ == 0) return D3DERR_INVALIDCALL;
  --locks_;
  if (changed) *changed = locks_ == 0 && dirtyEnd_ > dirtyBegin_;
  return D3D_OK;
}

void D3D8BufferData::Bind(D3D8Device* device, GLenum target, GLenum usage) {
  if (!gl_) {
    glGenBuffers(1, &gl_);
    device->GLBindBuffer(target, gl_);
    glBufferData(target, GLsizeiptr(length_), Bytes(), usage);
    dirtyBegin_ = dirtyEnd_ = 0;
    ++device->Stats().bufferUploads;
    return;
  }
  device->GLBindBuffer(target, gl_);
  if (dirtyEnd_ > dirtyBegin_) {
    glBufferSubData(target, GLintptr(dirtyBegin_), GLsizeiptr(dirtyEnd_ - dirtyBegin_), Bytes() + dirtyBegin_);
    dirtyBegin_ = dirtyEnd_ = 0;
    ++device->Stats().bufferUploads;
  }
}

void D3D8BufferData::Free(D3D8Device* device) {
  if (gl_) device->DeleteGLBuffer(gl_);
  gl_ = 0;
}
