// One match frame in each of the four worlds with the effects option on and off (stencil
// shadows on): the scripted player's input, CalculateGame, then GameRender at 1024 x 768 and
// Present, without frame pacing; with scaled 1, at the game's default 800 x 600 shown scaled in
// a 1024 x 768 window. Reports per world: process CPU per frame (all threads: the
// software renderer draws on threads of its own) and of the game's own thread, the time in
// CalculateGame, frames per second of wall time, and heap allocations per frame (the first
// drawing of each new combination of device states builds its program, which allocates).
// Run under Xvfb with GAME_DIR set to the built game directory (default build/game).
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <string>
#include "match/tools/ArenaView.h"
#include "tests/bench/AllocationCounter.h"
#include "tests/bench/BenchClock.h"

namespace {

// The numbered game of each world in the level table: world 1 single game, world 2 game 5,
// world 3 game 2, world 4 game 3.
const int kGames[5] = {0, 0, 5, 2, 3};

void BM_MatchFrame(benchmark::State& state) {
  const int world = int(state.range(0));
  const bool effects = state.range(1) != 0;
  const char* game = std::getenv("GAME_DIR");
  char cwd[1024];
  std::string dir = game ? game : std::string(getcwd(cwd, sizeof cwd) ? cwd : ".") + "/build/game";
  const bool scaled = state.range(2) != 0;
  ArenaViewOptions o;
  o.game = kGames[world];
  o.effects = effects;
  if (scaled) {  // the game's default: an 800 x 600 back buffer scaled to a 1024 x 768 desktop
    o.width = 800, o.height = 600;
    o.windowWidth = 1024, o.windowHeight = 768;
  }
  ArenaView view(dir, o);
  if (!view.Start()) {
    state.SkipWithError("no device or no match (run under Xvfb with GAME_DIR)");
    return;
  }
  // The first rally draws every combination of states once: their programs are built then.
  for (int i = 0; i < 400; ++i) view.Frame(false);
  view.Frame(true);
  long frames = 0;
  const long before = testalloc::allocations.load();
  const double update = view.UpdateSeconds();
  const double thread = BenchSeconds(CLOCK_THREAD_CPUTIME_ID);
  FrameClock clock;
  for (auto _ : state) {
    view.Frame(false);
    ++frames;
  }
  view.Frame(true);
  ++frames;
  clock.Report(state, double(frames));
  state.counters["main_thread_cpu_ms_per_frame"] = (BenchSeconds(CLOCK_THREAD_CPUTIME_ID) - thread) * 1000 / frames;
  state.counters["update_ms_per_frame"] = (view.UpdateSeconds() - update) * 1000 / frames;
  state.counters["allocs_per_frame"] = double(testalloc::allocations.load() - before) / double(frames);
  state.SetLabel(std::string("world ") + std::to_string(world) + (effects ? " effects on" : " effects off") +
                 (scaled ? ", 800x600 scaled" : ""));
}

BENCHMARK(BM_MatchFrame)
    ->ArgsProduct({{1, 2, 3, 4}, {1, 0}, {0, 1}})
    ->ArgNames({"world", "effects", "scaled"})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
