// The match simulation's own cost, headless: one frame of CalculateGame in a rally with the
// computer opponent (the stroke predictions included as they happen), and one full PredictBall
// of a stroke's flight.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <vector>
#include "match/MatchGlobals.h"
#include "match/tools/MatchHarness.h"

namespace {

// Frames of whole matches between the scripted player and the computer of level 6: every
// frame of every rally state, the opponent's run and strokes and both sides' predictions.
void BM_CalculateGameFrame(benchmark::State& state) {
  HarnessOptions o;
  o.level = static_cast<int>(state.range(0));
  o.points = 21, o.games = 3, o.seed = 5;
  MatchHarness h(o);
  if (!h.Start()) {
    state.SkipWithError("the match could not be set up");
    return;
  }
  FrameInput in;
  double worst = 0;
  int worstState = 0;
  std::vector<double> times;
  times.reserve(1 << 20);
  for (auto _ : state) {
    if (MatchWinner() && RallyState == RALLY_WAIT_SERVE) h.Again();
    h.ScriptInput(in);  // the scripted player's own look-ahead is not the game's cost
    const int before = RallyState * 10 + (MatchWinner() ? 1 : 0);
    auto t0 = std::chrono::steady_clock::now();
    int r = CalculateGame(in);
    auto t1 = std::chrono::steady_clock::now();
    if (r == 1) h.Again();
    const double s = std::chrono::duration<double>(t1 - t0).count();
    if (s > worst) worst = s, worstState = before;
    if (times.size() < times.capacity()) times.push_back(s);
    state.SetIterationTime(s);
  }
  state.counters["worst_frame_us"] = worst * 1e6;
  state.counters["worst_frame_state"] = worstState;  // RallyState x 10 (+1 once the match is won)
  if (!times.empty()) {
    std::sort(times.begin(), times.end());
    state.counters["p99_frame_us"] = times[times.size() * 99 / 100] * 1e6;
    state.counters["p999_frame_us"] = times[times.size() * 999 / 1000] * 1e6;
  }
  state.SetLabel("level " + std::to_string(o.level));
}
BENCHMARK(BM_CalculateGameFrame)->Arg(1)->Arg(6)->Arg(12)->UseManualTime()->Iterations(50000)->Unit(benchmark::kMicrosecond);

// One prediction after a near-side stroke: the landing mark pass, then the opponent's pass at
// three times the time scale and its reaction time.
void BM_PredictBallFullFlight(benchmark::State& state) {
  HarnessOptions o;
  MatchHarness h(o);
  if (!h.Start()) {
    state.SkipWithError("the match could not be set up");
    return;
  }
  RallyState = RALLY_PLAY;
  const float mode = static_cast<float>(state.range(0));
  for (auto _ : state) {
    Ball.Position[0] = 100, Ball.Position[1] = 250, Ball.Position[2] = -1300;
    Ball.Velocity[0] = -300, Ball.Velocity[1] = 1500, Ball.Velocity[2] = 7000;
    Ball.Spin[0] = 40, Ball.Spin[1] = 20, Ball.Spin[2] = 0;
    if (mode == 1) Ball.Velocity[2] = -Ball.Velocity[2], Ball.Position[2] = -Ball.Position[2];
    PredictBall(static_cast<int>(mode));
  }
  state.SetLabel(mode == 2 ? "to the far half, with the opponent's pass" : "to the near half");
}
BENCHMARK(BM_PredictBallFullFlight)->Arg(2)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
