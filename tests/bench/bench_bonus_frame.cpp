// The match frame of each bonus game, headless: (a) CalculateGame frames of a played match
// (the scripted player against the computer, level 12), and (b) the heaviest frame of a
// rally: the computer's landing prediction of a ball in flight with the bonus forces and
// hooks, then the frame's real ball step. Argument: the numbered game (0 none, 1..12).
#include <benchmark/benchmark.h>
#include <cstring>
#include "match/MatchGlobals.h"
#include "match/bonus/BonusFrame.h"
#include "match/tools/MatchHarness.h"

namespace {

HarnessOptions Options(int game) {
  HarnessOptions o;
  o.game = game;
  o.level = 12;
  o.points = 11;
  o.games = 3;
  o.seed = 5;
  return o;
}

void BM_BonusCalculateGame(benchmark::State& state) {
  MatchHarness h(Options(int(state.range(0))));
  if (!h.Start()) {
    state.SkipWithError("the match could not be set up");
    return;
  }
  for (auto _ : state) {
    if (h.Frame() || MatchWinner()) h.Again();
  }
  // The time inside CalculateGame alone (the scripted player's own look-ahead left out).
  state.counters["calculate_us"] = h.frames ? h.calculateSeconds / h.frames * 1e6 : 0;
  state.counters["bonus_game"] = CurrentBonusGame();
}

void BM_BonusPredictionFrame(benchmark::State& state) {
  MatchHarness h(Options(int(state.range(0))));
  if (!h.Start()) {
    state.SkipWithError("the match could not be set up");
    return;
  }
  // A ball struck by the near side towards the far half, in play (wide of the barrier's
  // start, so every game predicts the same kind of flight).
  RallyState = RALLY_PLAY;
  StrikerSide = 1, OtherSide = 2;
  Ball.Position[0] = 500, Ball.Position[1] = 250, Ball.Position[2] = -1200;
  Ball.Velocity[0] = -300, Ball.Velocity[1] = 1500, Ball.Velocity[2] = 6000;
  Ball.Spin[0] = 50, Ball.Spin[1] = 20, Ball.Spin[2] = 0;
  const BallFlight start = Ball;
  for (auto _ : state) {
    Ball = start;
    Referee.ClearEvents();
    PredictBall(2);
    BallStep(1.0f / 60, 0);
    benchmark::DoNotOptimize(Ball.Position[2]);
  }
  RallyState = RALLY_WAIT_SERVE;
}

BENCHMARK(BM_BonusCalculateGame)->DenseRange(0, 12)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BonusPredictionFrame)->DenseRange(0, 12)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
