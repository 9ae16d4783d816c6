/*
 * Defines the DirectMusic identifiers and makes the loader and the performance creatable by class
 * identifier. Registration runs during static initialisation and stores one Create function per
 * class, which builds the object and queries it for the requested interface. Segments are not
 * registered: they come from the loader, which needs a file to fill them.
 */
#include "platform/dmusic/dmusic.h"
#include "platform/dmusic/DirectMusicLoader.h"
#include "platform/dmusic/DirectMusicPerformance.h"
#include <new>

namespace {

// Running out of memory becomes an error code instead of an exception. Release drops the creating
// reference, so an unsupported interface destroys the object and a supported one leaves the caller
// as sole owner.
template <class T>
HRESULT Create(REFIID riid, void** ppv) {
  T* object = new (std::nothrow) T();
  if (!object) return E_OUTOFMEMORY;
  HRESULT hr = object->QueryInterface(riid, ppv);
  object->Release();
  return hr;
}

// The classes are made known to CoCreateInstance when this unit is linked in, which any
// user of the class identifiers below does.
const bool registered = [] {
  CoRegisterInprocClass(CLSID_DirectMusicLoader, &Create<DirectMusicLoader>);
  CoRegisterInprocClass(CLSID_DirectMusicPerformance, &Create<DirectMusicPerformance>);
  return true;
}();

}  // namespace

const CLSID CLSID_DirectMusicLoader = {0xD2AC2892, 0xB39B, 0x11D1, {0x87, 0x04, 0x00, 0x60, 0x08, 0x93, 0xB1, 0xBD}};
const CLSID CLSID_DirectMusicPerformance = {0xD2AC2881, 0xB39B, 0x11D1, {0x87, 0x04, 0x00, 0x60, 0x08, 0x93, 0xB1, 0xBD}};
const CLSID CLSID_DirectMusicSegment = {0xD2AC2882, 0xB39B, 0x11D1, {0x87, 0x04, 0x00, 0x60, 0x08, 0x93, 0xB1, 0xBD}};
const IID IID_IDirectMusicLoader8 = {0x19E7C08C, 0x0A44, 0x4E6A, {0xA1, 0x16, 0x59, 0x5A, 0x7C, 0xD5, 0xDE, 0x8C}};
const IID IID_IDirectMusicPerformance8 = {0x679C4137, 0xC62E, 0x4147, {0xB2, 0xB4, 0x9D, 0x56, 0x9A, 0xCB, 0x25, 0x4C}};
const IID IID_IDirectMusicSegment8 = {0xC6784488, 0x41A3, 0x418F, {0xAA, 0x15, 0xB3, 0x50, 0x93, 0xBA, 0x42, 0xD4}};
const GUID GUID_PerfMasterVolume = {0xD2AC28B1, 0xB39B, 0x11D1, {0x87, 0x04, 0x00, 0x60, 0x08, 0x93, 0xB1, 0xBD}};
