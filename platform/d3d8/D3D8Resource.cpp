/*
 * A resource keeps one internal reference on its device for its whole life, and whichever release
 * brings the second count to zero deletes it.
 */
#include "platform/d3d8/D3D8Resource.h"

#include "platform/d3d8/D3D8Device.h"

D3D8ResourceBase::D3D8ResourceBase(D3D8Device* device, D3DPOOL pool) : device_(device), pool_(pool) {
  device_->AddInternalRef();
  device_->ResourceCreated(pool_);
}

D3D8ResourceBase::~D3D8ResourceBase() = default;

ULONG D3D8ResourceBase::ReleaseExternalRef() {
  if (external_ == 0) return 0;
  if (--external_ > 0) return external_;
  device_->ResourceReleasedByCaller(pool_);
  if (internal_ == 0) {
    // The pointer is copied because members are gone after the delete; the device is released
    // last, as it may go too.
    D3D8Device* dev = device_;
    delete this;
    dev->ReleaseInternalRef();
  }
  return 0;
}

void D3D8ResourceBase::ReleaseInternalRef() {
  if (internal_ == 0) return;
  if (--internal_ == 0 && external_ == 0) {
    D3D8Device* dev = device_;
    delete this;
    dev->ReleaseInternalRef();
  }
}
