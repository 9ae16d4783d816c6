// Reference counting shared by the device's resources. A resource has two counts: the
// caller's (AddRef/Release) and the device's own, taken while it is bound to the device or
// held in a state block. A default-pool resource counts as alive (and blocks Reset) only
// while the caller holds it; the object itself goes when both counts are zero.
#pragma once
#include "platform/d3d8/d3d8.h"

class D3D8Device;

class D3D8ResourceBase {
 public:
  D3D8ResourceBase(D3D8Device* device, D3DPOOL pool);
  virtual ~D3D8ResourceBase();
  D3D8ResourceBase(const D3D8ResourceBase&) = delete;
  D3D8ResourceBase& operator=(const D3D8ResourceBase&) = delete;

  ULONG AddExternalRef() { return ++external_; }
  ULONG ReleaseExternalRef();
  void AddInternalRef() { ++internal_; }
  void ReleaseInternalRef();
  D3D8Device* OwnerDevice() const { return device_; }
  D3DPOOL Pool() const { return pool_; }

 protected:
  D3D8Device* device_;
  D3DPOOL pool_;
  ULONG external_ = 1;
  ULONG internal_ = 0;
  DWORD priority_ = 0;
};

// The IDirect3DResource8 methods every resource shares.
template <class Interface>
class D3D8Resource : public Interface, public D3D8ResourceBase {
 public:
  D3D8Resource(D3D8Device* device, D3DPOOL pool) : D3D8ResourceBase(device, pool) {}
  ULONG AddRef() override { return AddExternalRef(); }
  ULONG Release() override { return ReleaseExternalRef(); }
  HRESULT GetDevice(IDirect3DDevice8** ppDevice) override;
  HRESULT SetPrivateData(REFGUID, const void*, DWORD, DWORD) override { return E_NOTIMPL; }
  HRESULT GetPrivateData(REFGUID, void*, DWORD*) override { return D3DERR_NOTFOUND; }
  HRESULT FreePrivateData(REFGUID) override { return D3DERR_NOTFOUND; }
  DWORD SetPriority(DWORD p) override { DWORD old = priority_; priority_ = p; return old; }
  DWORD GetPriority() override { return priority_; }
  void PreLoad() override {}
};

// Hands out the device with a reference, as GetDevice does.
HRESULT D3D8_GetDeviceOf(D3D8Device* device, IDirect3DDevice8** ppDevice);

template <class Interface>
HRESULT D3D8Resource<Interface>::GetDevice(IDirect3DDevice8** ppDevice) {
  return D3D8_GetDeviceOf(device_, ppDevice);
}
