#include "sound/tonbrel/TonbrelClassFactory.h"
#include "sound/tonbrel/TonbrelSound.h"
#include <atomic>
#include <new>

namespace {
std::atomic<LONG> g_lockCount{0};
}

LONG TonbrelClassFactory::LockCount() { return g_lockCount; }

HRESULT TonbrelClassFactory::QueryInterface(REFIID riid, void** ppv) {
  IClassFactory* self = this;
  return QueryFrom(riid, ppv, {{IID_IUnknown, self}, {IID_IClassFactory, self}});
}

HRESULT TonbrelClassFactory::CreateInstance(IUnknown*, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  TonbrelSound* sound = new (std::nothrow) TonbrelSound();
  if (!sound) return E_OUTOFMEMORY;
  sound->AddRef();  // a new object starts at 0; asking for the interface takes it to 2
  HRESULT hr = sound->QueryInterface(riid, ppv);
  sound->Release();  // back to 1 on success; deleted when the interface is unknown
  return hr;
}

HRESULT TonbrelClassFactory::LockServer(BOOL lock) {
  if (lock) ++g_lockCount;
  else --g_lockCount;
  return S_OK;
}
