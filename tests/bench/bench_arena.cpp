// The match view of each of the four worlds (both room parts lightmapped or plain, scenery,
// table, nets, ball and rackets) drawn at 1024 x 768 in a loop, with Present and without frame
// pacing, so a frame costs what it draws. Reports, per world and room kind: frames per second
// of wall time (fps), CPU time of the whole process per frame (cpu_ms_per_frame, all threads:
// the software renderer draws on threads of its own) and per second of wall time (cores), and
// how many screens of fragments one frame shades (screens_shaded, when GL can count them).
// Run under Xvfb with GAME_DIR set to the built game directory (default build/game).
#include <benchmark/benchmark.h>
#include <SDL2/SDL.h>
#include <unistd.h>
#include <cstdlib>
#include <memory>
#include <string>
#include "platform/d3d8/D3D8GL.h"
#include "platform/d3d8/D3D8Linux.h"
#include "scene/tools/ArenaScene.h"
#include "tests/bench/BenchClock.h"

namespace {

const UINT kW = 1024, kH = 768;

struct Device {
  IDirect3DDevice8* dev = nullptr;
  SDL_Window* window = nullptr;
  std::unique_ptr<NSLoader::Loader> loader;
  bool tried = false;
};

Device& Shared() {
  static Device d;
  if (!d.tried) {
    d.tried = true;
    const char* game = std::getenv("GAME_DIR");
    if (::chdir(game ? game : "build/game") != 0) return d;
    d.dev = D3D8_CreateHiddenDevice(kW, kH, &d.window);
    if (!d.dev) return d;
    d.loader = std::make_unique<NSLoader::Loader>();
    d.loader->Init(d.dev);
    for (const char* p : {"Data\\Models", "Data\\Textures\\game", "Data\\Textures\\Interface",
                          "Data\\Textures\\game\\Pictures"})
      d.loader->AddPath(p);
  }
  return d;
}

// Fragments shaded by one drawing of the scene, in screens (0 when GL cannot count them).
double ScreensShaded(ArenaScene& scene) {
  if (!SDL_GL_ExtensionSupported("GL_ARB_pipeline_statistics_query")) return 0;
  GLuint q = 0;
  glGenQueries(1, &q);
  glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, q);
  scene.Draw();
  glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
  GLuint64 n = 0;
  glGetQueryObjectui64v(q, GL_QUERY_RESULT, &n);
  glDeleteQueries(1, &q);
  return double(n) / double(kW * kH);
}

void BM_MatchView(benchmark::State& state) {
  Device& d = Shared();
  if (!d.dev) {
    state.SkipWithError("no game directory or no OpenGL display (run under Xvfb, set GAME_DIR)");
    return;
  }
  ArenaScene scene;
  if (!scene.Load(d.dev, d.loader.get(), int(state.range(0)), state.range(1) != 0)) {
    state.SkipWithError("the world's models are missing (build game_data)");
    return;
  }
  DWORD pixel;
  for (int i = 0; i < 3; ++i) {  // warm: programs built, textures and buffers uploaded
    scene.Draw();
    d.dev->Present(nullptr, nullptr, nullptr, nullptr);
  }
  double screens = ScreensShaded(scene);
  d.dev->Present(nullptr, nullptr, nullptr, nullptr);
  D3D8_ReadBackBuffer(d.dev, 0, 0, 1, 1, &pixel);
  FrameClock clock;
  for (auto _ : state) {
    scene.Draw();
    d.dev->Present(nullptr, nullptr, nullptr, nullptr);
    D3D8_ReadBackBuffer(d.dev, 0, 0, 1, 1, &pixel);  // waits for the frame to finish
  }
  clock.Report(state, double(state.iterations()));
  if (screens > 0) state.counters["screens_shaded"] = screens;
}
BENCHMARK(BM_MatchView)
    ->ArgsProduct({{1, 2, 3, 4}, {1, 0}})
    ->ArgNames({"world", "lightmapped"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.5)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
