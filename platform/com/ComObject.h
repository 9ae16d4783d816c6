// QueryInterface and the reference count of the interface classes of the platform layers and
// the sound components, written once.
#pragma once
#include "platform/com/com.h"

#include <atomic>
#include <initializer_list>
#include <tuple>

// One interface an object answers QueryInterface for: its IID and the object seen as that
// interface (null while the object does not offer it, e.g. a 3D interface of a flat buffer).
struct ComInterfaceEntry {
  const IID& iid;
  void* object;
};

// QueryInterface from a table: the first entry with the asked IID is handed out with a
// reference taken through `self`; for an IID not in the table (or offered as null) *ppv is
// null and the result E_NOINTERFACE.
inline HRESULT ComQueryInterface(IUnknown* self, REFIID riid, void** ppv,
                                 std::initializer_list<ComInterfaceEntry> entries) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  for (const ComInterfaceEntry& e : entries) {
    if (e.iid != riid) continue;
    if (!e.object) return E_NOINTERFACE;
    self->AddRef();
    *ppv = e.object;
    return S_OK;
  }
  return E_NOINTERFACE;
}

// A COM object made with new that implements `Interfaces...`: one thread-safe reference count
// behind AddRef and Release of every interface, the object deleted with its last reference.
// A new object holds its creator's reference (a count of 1) unless it is made with another.
template <class... Interfaces>
class ComObject : public Interfaces... {
 public:
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG n = DropReference();
    if (n == 0) delete this;
    return n;
  }

 protected:
  explicit ComObject(ULONG initialCount = 1) : refs_(initialCount) {}
  virtual ~ComObject() = default;
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  // The count after one reference is dropped, for a Release that must do more than delete.
  ULONG DropReference() { return --refs_; }

  // QueryInterface from a table (see ComQueryInterface).
  HRESULT QueryFrom(REFIID riid, void** ppv, std::initializer_list<ComInterfaceEntry> entries) {
    using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;
    return ComQueryInterface(static_cast<First*>(this), riid, ppv, entries);
  }

 private:
  std::atomic<ULONG> refs_;
};
