// The class factory of the sound component.
#pragma once
#include "platform/com/ComObject.h"

class TonbrelClassFactory final : public ComObject<IClassFactory> {
 public:
  TonbrelClassFactory() : ComObject(0) {}  // the creator takes the first reference

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
  HRESULT LockServer(BOOL lock) override;

  // The library's lock count (LockServer calls).
  static LONG LockCount();

 private:
  ~TonbrelClassFactory() = default;
};
