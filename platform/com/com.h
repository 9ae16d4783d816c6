// COM basics the game and its components use: GUIDs, IUnknown, the class factory, and the
// in-process object creation the sound layer needs. A plain C++ ABI of our own (virtual
// functions, no calling-convention decorations).
#pragma once
#include "platform/win32/win32.h"
#include <cstring>

struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;

inline bool operator==(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
inline bool IsEqualGUID(const GUID& a, const GUID& b) { return a == b; }

struct IUnknown {
  virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
 protected:
  ~IUnknown() = default;
};

struct IClassFactory : IUnknown {
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;
 protected:
  ~IClassFactory() = default;
};

extern const IID IID_IUnknown;
extern const IID IID_IClassFactory;

#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLASS_E_NOAGGREGATION ((HRESULT)0x80040110L)
#define CLASS_E_CLASSNOTAVAILABLE ((HRESULT)0x80040111L)
#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154L)
#define CO_E_NOTINITIALIZED ((HRESULT)0x800401F0L)

// Per-thread initialisation count. The first call on a thread returns S_OK, further ones
// S_FALSE; every successful call is paired with CoUninitialize.
HRESULT CoInitialize(void* reserved);
void CoUninitialize();

// Creator of one in-process class: a new object asked for `riid` (reference held by *ppv).
typedef HRESULT (*InprocClassCreator)(REFIID riid, void** ppv);

// Makes a class known to CoCreateInstance in this binary (the platform layers register the
// classes they implement). Registering a class again replaces its creator.
void CoRegisterInprocClass(REFCLSID clsid, InprocClassCreator create);

// Creates an object of a registered in-process class. Every object here lives in the
// caller's process and has no apartment, so the thread's initialisation is not required:
// a component loaded as a shared library carries its own copy of this layer and could not
// see the count of the program that loaded it.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD clsContext, REFIID riid, void** ppv);
