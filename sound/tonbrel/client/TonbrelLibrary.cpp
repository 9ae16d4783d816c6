/*
 * Finds the component's library beside the running program, loads it on first use and passes class
 * requests to its export. The path and the function pointer are each worked out once and then
 * shared by all callers.
 */
#include "sound/tonbrel/client/TonbrelLibrary.h"
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>
#include <cstdio>
#include <mutex>
#include <string>

namespace {

typedef HRESULT (*GetClassObjectFn)(REFCLSID, REFIID, void**);

std::string ProgramFolder() {
  char buf[PATH_MAX];
  // readlink writes no terminating zero, so the string is built from the returned length.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  std::string path(buf, size_t(n));
  size_t slash = path.rfind('/');
  // "/opt/game/run" gives "/opt/game".
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

const std::string& LibraryPath() {
  static const std::string path = [] {
    std::string dir = ProgramFolder();
    return dir.empty() ? std::string() : dir + "/libTonbrel.so";
  }();
  return path;
}

GetClassObjectFn Resolve() {
  static std::once_flag once;
  static GetClassObjectFn fn = nullptr;
  // Threads arriving together wait for the one attempt. A failure is final: fn stays null, and
  // later calls get E_FAIL without another try.
  std::call_once(once, [] {
    const std::string& path = LibraryPath();
    if (path.empty()) {
      std::fprintf(stderr, "sound: cannot find the program's folder\n");
      return;
    }
    void* lib = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      std::fprintf(stderr, "sound: cannot load %s: %s\n", path.c_str(), ::dlerror());
      return;
    }
    fn = reinterpret_cast<GetClassObjectFn>(::dlsym(lib, "m_GetClassObject"));
    if (!fn) std::fprintf(stderr, "sound: %s has no m_GetClassObject\n", path.c_str());
  });
  return fn;
}

}  // namespace

// The string is static, so the pointer stays valid after the return.
const char* TonbrelLibraryPath() { return LibraryPath().c_str(); }

HRESULT TonbrelGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  GetClassObjectFn fn = Resolve();
  return fn ? fn(clsid, riid, ppv) : E_FAIL;
}
