// The component's one export.
#include "sound/tonbrel/ITonbrelSound.h"
#include "sound/tonbrel/TonbrelClassFactory.h"
#include <new>

extern "C" __attribute__((visibility("default"))) HRESULT m_GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (clsid != CLSID_TonbrelSound) return E_FAIL;
  TonbrelClassFactory* factory = new (std::nothrow) TonbrelClassFactory();
  if (!factory) return E_OUTOFMEMORY;
  factory->AddRef();
  HRESULT hr = factory->QueryInterface(riid, ppv);
  factory->Release();  // deletes the factory when the interface was refused
  return hr;
}
