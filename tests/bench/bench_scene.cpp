// Scene benchmarks (run under Xvfb with Mesa's software renderer):
// - the world-1 match frame at 1024 x 768, reported as frames per second;
// - loading every model of world 1 through the loader.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include "tests/scene/SceneFixture.h"
#include "tests/scene/SceneRender.h"

using namespace scenetest;

namespace {

// The fallback is a relative path, so without GAME_DIR the benchmarks find their data only when
// started from the folder that holds build.
std::string GameDir() {
  const char* d = std::getenv("GAME_DIR");
  return d ? d : "build/game";
}

void BM_World1Frame(benchmark::State& state) {
  IDirect3DDevice8* dev = Gl::Device(1024, 768);
  if (!dev) {
    state.SkipWithError("no OpenGL display");
    return;
  }
  ChangeDir cd(GameDir());
  NSLoader::Loader loader;
  loader.Init(dev);
  AddGamePaths(loader);
  World1Scene scene;
  // The benchmark's argument, 0 or 1 under the name "lightmapped", goes to Load as its second
  // parameter, giving one timed run for each value.
  if (!scene.Load(loader, state.range(0) != 0)) {
    state.SkipWithError("world-1 models missing (build game_data, set GAME_DIR)");
    return;
  }
  MatchView view;
  view.eyeScale = 0.1f;
  view.Setup(dev);
  DWORD pixel;
  // Reads the last pixel a 1024 x 768 buffer has, at (1023, 767). On a smaller buffer the read
  // fails, and the run is skipped instead of giving a rate for the wrong size.
  if (FAILED(D3D8_ReadBackBuffer(dev, 1023, 767, 1, 1, &pixel))) {
    state.SkipWithError("the back buffer is not 1024 x 768");
    return;
  }
  for (auto _ : state) {
    BeginFrame(dev, 0xFF000000);
    DrawModels(scene.Models());
    dev->EndScene();
    dev->Present(nullptr, nullptr, nullptr, nullptr);
    D3D8_ReadBackBuffer(dev, 0, 0, 1, 1, &pixel);  // waits for the frame to finish
  }
  // kIsRate divides the count by the elapsed time, which UseRealTime makes wall time: 120 frames
  // in 2 seconds give 60.
  state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_World1Frame)->Arg(0)->Arg(1)->ArgName("lightmapped")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadWorld1Models(benchmark::State& state) {
  IDirect3DDevice8* dev = Gl::Device(1024, 768);
  if (!dev) {
    state.SkipWithError("no OpenGL display");
    return;
  }
  ChangeDir cd(GameDir());
  const char* files[] = {"room011.eff", "room012.eff", "roomsh011.tbm", "roomsh012.tbm",
                         "Raket001.eff", "ball001.eff", "metka001.eff"};
  for (auto _ : state) {
    // The loader is made inside the timed loop, so its set-up and paths count towards each pass,
    // as does destroying every model at the end of its turn.
    NSLoader::Loader loader;
    loader.Init(dev);
    AddGamePaths(loader);
    int loaded = 0;
    for (const char* f : files) {
      GameModel m;
      loaded += m.Load(&loader, f);
    }
    if (loaded == 0) {
      state.SkipWithError("world-1 models missing (build game_data, set GAME_DIR)");
      return;
    }
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(BM_LoadWorld1Models)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
