/*
 * Makes a sound object through the component's class factory and puts it into the owner's slot,
 * optionally loading a named WAV. Each temporary interface is released before its result is
 * tested, so a throw leaks nothing.
 */
#include "sound/tonbrel/client/CreateTonbrelSound.h"
#include "sound/tonbrel/client/TonbrelLibrary.h"
#include <string>

void CreateTonbrelSound(ITonbrelSound*& slot) {
  if (slot) {
    slot->Release();
    slot = nullptr;
  }
  IClassFactory* factory = nullptr;
  if (FAILED(TonbrelGetClassObject(CLSID_TonbrelSound, IID_IClassFactory, reinterpret_cast<void**>(&factory))) ||
      !factory) {
    throw "Can't init com object";
  }
  IUnknown* unknown = nullptr;
  HRESULT hr = factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&unknown));
  factory->Release();
  if (FAILED(hr) || !unknown) throw "Can't create IUnknown object";
  // The slot gets its own reference here, which keeps the object alive when unknown is released.
  hr = unknown->QueryInterface(IID_ITonbrelSound, reinterpret_cast<void**>(&slot));
  unknown->Release();
  if (FAILED(hr) || !slot) {
    slot = nullptr;
    throw "Can't create Sound object";
  }
}

bool LoadTonbrelSound(ITonbrelSound*& slot, HWND window, const char* name) {
  CreateTonbrelSound(slot);
  if (FAILED(slot->Init(window))) return false;
  // A null name counts as empty and gives "data\sound\.wav".
  std::string path = std::string("data\\sound\\") + (name ? name : "") + ".wav";
  return SUCCEEDED(slot->Load(path.c_str()));
}
