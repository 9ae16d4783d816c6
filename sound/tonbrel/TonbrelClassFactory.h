// The class factory of the sound component.
#pragma once
#include "platform/com/com.h"
#include <atomic>

class TonbrelClassFactory final : public IClassFactory {
 public:
  TonbrelClassFactory() = default;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
  HRESULT LockServer(BOOL lock) override;

  // The library's lock count (LockServer calls).
  static LONG LockCount();

 private:
  ~TonbrelClassFactory() = default;
  std::atomic<LONG> refs_{0};
};
