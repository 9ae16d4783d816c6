// The frame loop in its steady state: one RenderLoop of the menus with the generated data,
// on a private X server, paced as the game runs (60 frames a second without vertical sync).
// Reports frames per second of wall time, the CPU of the process per frame and per second of
// wall time (cores), and, per frame, heap allocations and files opened (both should be 0: a
// frame does no allocation and no file access).
#include "app/GameState.h"
#include "app/Globals.h"
#include "app/XmlDocument.h"
#include "platform/handrix/Handrix.h"
#include "tests/app/ShellTestSupport.h"
#include "tests/app/XScreen.h"
#include "tests/bench/BenchClock.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

static std::atomic<long> g_allocations{0};
static std::atomic<long> g_opens{0};

// The counting operators below pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

extern "C" {
FILE* fopen(const char* path, const char* mode) {
  ++g_opens;
  static auto real = reinterpret_cast<FILE* (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "fopen"));
  return real(path, mode);
}
FILE* fopen64(const char* path, const char* mode) {
  ++g_opens;
  static auto real = reinterpret_cast<FILE* (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "fopen64"));
  return real(path, mode);
}
int open(const char* path, int flags, ...) {
  ++g_opens;
  va_list args;
  va_start(args, flags);
  int mode = (flags & O_CREAT) ? va_arg(args, int) : 0;
  va_end(args);
  static auto real = reinterpret_cast<int (*)(const char*, int, ...)>(dlsym(RTLD_NEXT, "open"));
  return real(path, flags, mode);
}
int open64(const char* path, int flags, ...) {
  ++g_opens;
  va_list args;
  va_start(args, flags);
  int mode = (flags & O_CREAT) ? va_arg(args, int) : 0;
  va_end(args);
  static auto real = reinterpret_cast<int (*)(const char*, int, ...)>(dlsym(RTLD_NEXT, "open64"));
  return real(path, flags, mode);
}
}

// The program up to its menus, made once for every run of the benchmark.
static bool g_ready = false;

static bool StartMenus() {
  EnsureTestUtility();
  MenuXml = new XmlDocument;
  const char* game = std::getenv("GAME_DIR");
  std::string menu = std::string(game ? game : ".") + "/data/menu.xml";
  if (!MenuXml->Load(menu.c_str()) || !CreateShellWindow() || FAILED(InitApplication())) return false;
  Keyboard->Acquire();
  Mouse->Acquire();
  if (!ChangeGameState(GAME_STATE_MENU)) return false;
  for (int i = 0; i < 60; ++i) RenderLoop();  // warm: textures uploaded, glyphs cached
  return true;
}

static void BM_MenuFrame(benchmark::State& state) {
  if (!g_ready) {
    state.SkipWithError("start-up failed (is the data tree built? GAME_DIR set?)");
    return;
  }
  long allocations = g_allocations, opens = g_opens;
  FrameClock clock;
  for (auto _ : state) {
    if (FAILED(RenderLoop())) {
      g_ready = false;
      state.SkipWithError("frame failed");
      return;
    }
  }
  double frames = static_cast<double>(state.iterations());
  clock.Report(state, frames);
  state.counters["allocs_per_frame"] = (g_allocations - allocations) / frames;
  state.counters["opens_per_frame"] = (g_opens - opens) / frames;
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

int main(int argc, char** argv) {
  PrivateDisplay display;
  if (display.Name().empty()) {
    std::fprintf(stderr, "Xvfb did not start\n");
    return 1;
  }
  setenv("DISPLAY", display.Name().c_str(), 1);
  TempStartDir dir;
  LinkGameData(dir.Path());
  g_ready = StartMenus();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (g_ready) {
    ChangeGameState(GAME_STATE_EXIT);
    ShutdownApplication();
  }
  if (MainWindow) DestroyWindow(MainWindow);
  return 0;
}
