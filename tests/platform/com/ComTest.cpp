// COM basics of the platform layer: per-thread initialisation and in-process creation of
// the classes a layer registers (the DirectMusic classes here).
#include "platform/com/com.h"
#include "platform/dmusic/dmusic.h"
#include <gtest/gtest.h>
#include <thread>

TEST(Com, InitialisationIsCountedPerThread) {
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  // S_FALSE means the thread was already initialised, but the call still counts and needs its own
  // CoUninitialize. Two calls below therefore bring the count to 0, and the next CoInitialize
  // returns S_OK again.
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  std::thread([] {
    EXPECT_EQ(CoInitialize(nullptr), S_OK) << "another thread starts at 0";
    CoUninitialize();
  }).join();
  CoUninitialize();
  CoUninitialize();
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  CoUninitialize();
}

TEST(Com, CreatesRegisteredInProcessClassesOnly) {
  // Starting from a non-null value shows that a failed creation clears the pointer.
  void* p = reinterpret_cast<void*>(1);
  const DWORD inproc = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
  EXPECT_EQ(CoCreateInstance(IID_IClassFactory, nullptr, inproc, IID_IUnknown, &p), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, 0x4, IID_IDirectMusicLoader8, &p), REGDB_E_CLASSNOTREG)
      << "out-of-process contexts do not exist";
  IDirectMusicLoader8* loader = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, inproc, IID_IDirectMusicLoader8,
                             reinterpret_cast<void**>(&loader)),
            S_OK);
  // A non-null outer object asks for aggregation, which this class refuses.
  EXPECT_EQ(CoCreateInstance(CLSID_DirectMusicLoader, reinterpret_cast<IUnknown*>(loader), inproc,
                             IID_IDirectMusicLoader8, &p),
            CLASS_E_NOAGGREGATION);
  // Here the class is registered but lacks the requested interface, hence a different error.
  EXPECT_EQ(CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, inproc, IID_IDirectMusicLoader8, &p),
            E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  // A count of 0 shows that the refused aggregation kept no reference to the loader.
  EXPECT_EQ(loader->Release(), 0u);
}
