/*
 * Keeps one process-wide table from class id to creator function and makes objects by looking an
 * id up in it. Registration and lookup share one mutex, and a class has to be registered before it
 * is asked for. The initialisation count is kept per thread and apart from this: creation does not
 * look at it.
 */
#include "platform/com/com.h"
#include <mutex>
#include <vector>

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {

thread_local int g_initCount = 0;

struct ClassEntry {
  CLSID clsid;
  InprocClassCreator create;
};

std::mutex& RegistryLock() {
  static std::mutex m;
  return m;
}

std::vector<ClassEntry>& Registry() {
  static std::vector<ClassEntry> entries;
  return entries;
}

}  // namespace

HRESULT CoInitialize(void*) { return g_initCount++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
  if (g_initCount > 0) --g_initCount;
}

void CoRegisterInprocClass(REFCLSID clsid, InprocClassCreator create) {
  std::lock_guard<std::mutex> lock(RegistryLock());
  for (ClassEntry& e : Registry()) {
    if (e.clsid == clsid) { e.create = create; return; }
  }
  Registry().push_back({clsid, create});
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD clsContext, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  if (!(clsContext & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER))) return REGDB_E_CLASSNOTREG;
  InprocClassCreator create = nullptr;
  {
    // The lock covers just the search. The creator runs after it is freed, so it may itself
    // register or create classes without blocking on this non-recursive mutex.
    std::lock_guard<std::mutex> lock(RegistryLock());
    for (const ClassEntry& e : Registry()) {
      if (e.clsid == clsid) { create = e.create; break; }
    }
  }
  if (!create) return REGDB_E_CLASSNOTREG;
  return create(riid, ppv);
}
