/*
 * Adjusts a landing point after the level's recipe has drawn it. BonusAimSteps takes the level's
 * odds and spreads from StepsOf, redraws a target the tests reject, then lets the existing bonus
 * game put its own aim in place. Later steps work from the point the earlier ones left, and the
 * last two only slow the stroke. Each yes-or-no test passes when its bonus object does not exist,
 * so the tests can be combined freely.
 */
#include "match/bonus/BonusAim.h"
#include <cmath>
#include "match/MatchGlobals.h"
#include "match/bonus/Bonus1.h"
#include "match/bonus/Bonus10.h"
#include "match/bonus/Bonus11.h"
#include "match/bonus/Bonus12.h"
#include "match/bonus/Bonus3.h"
#include "match/bonus/Bonus4.h"
#include "match/bonus/Bonus5.h"
#include "match/bonus/Bonus8.h"
#include "match/bonus/Bonus9.h"
#include "match/bonus/BonusFrame.h"
#include "match/bonus/BonusGrid.h"
#include "platform/win32/Rand15.h"

namespace {

// A redraw loop stops after this many draws with the last one kept: a state where nothing
// can pass (no live tile left) must not hold the stroke for ever.
constexpr int MaxRedraws = 50;

// n must not be 0, as it divides; Draw keeps 0 away from here.
bool Chance(int n) { return Rand15() % n == 0; }
// Sideways room grows with depth: about 571 at z = -700 and 665 at z = -1000. Callers use a third
// of it as the sigma.
float Spread(float z) { return 350 - 0.31538463f * z; }

void Aim(ShotRecipe& s, float x, float z, float sigma) {
  s.X = GaussRandom(x, sigma);
  s.Z = GaussRandom(z, sigma);
  s.Spin[0] = s.Spin[1] = s.Spin[2] = 0;
}

void Slow(ShotRecipe& s) { s.V = 4000 + 2000 * Random01(); }

void Standard(ShotRecipe& s) {
  s.Z = GaussRandom(-1000, 100);
  if (Chance(3)) s.Z = GaussRandom(-700, 100);
  s.X = GaussRandom(0, Spread(s.Z) / 3);
  s.V = 5000 * (1 + Random01());
  s.Spin[0] = s.Spin[1] = s.Spin[2] = 0;
}

// Levels 8 and 9 redraw only the depth (with its 1/3 alternative) and the side.
void DepthAndSide(ShotRecipe& s, float k) {
  // The speed already chosen stays. With k = 1.8 and z = -1000 the sideways sigma is about 399
  // instead of 222.
  s.Z = GaussRandom(-1000, 100);
  if (Chance(3)) s.Z = GaussRandom(-700, 100);
  s.X = GaussRandom(0, k * Spread(s.Z) / 3);
  s.Spin[0] = s.Spin[1] = s.Spin[2] = 0;
}

// The barrier is tested only on request, because the path from the ball matters there and not just
// the landing point.
bool TargetPasses(const ShotRecipe& s, const float* ball, bool barrier) {
  if (Bonus1 && !LidNear(s.X, s.Z)) return false;
  if (Bonus11 && !TileLive(s.X, s.Z)) return false;
  if (barrier && Bonus9 && !BarrierClear(ball, s.X, s.Z)) return false;
  return true;
}

void Redraw(ShotRecipe& s, int level, const float* ball, RecipeRedraw redraw) {
  if (level == 8 || level == 9) DepthAndSide(s, level == 8 ? 1.8f : 1.9f);
  else if ((level == 7 || level == 10) && redraw) redraw(s, level, ball);
  else Standard(s);
}

struct Steps {
  int coins, ring;   // chance 1/n (1 always, 0 never)
  float coinSigma, ringSigma;
  // The puzzle and flag numbers are 1/n chances as well.
  int puzzle;
  float puzzleSigma;
  int flags;
  float flagSigma;
  // The first two switch on the slowing near the middle flag and the barrier.
  bool flagTest, barrierTest, spots;
};

Steps StepsOf(int level) {
  if (level <= 3) return {0, 0, 0, 0, 3, 30, 0, 0, false, false, false};
  if (level <= 6) return {5, 5, 50, 50, 1, 30, 4, 6, true, true, false};
  if (level <= 9) return {2, 2, 30, 40, 1, 20, 2, 6, true, true, false};
  if (level == 10) return {3, 1, 10, 20, 1, 10, 2, 3, true, false, false};
  return {1, 1, 10, 20, 1, 10, 2, 3, true, false, true};
}

// A chance of 1 uses up no random number.
bool Draw(int n) { return n == 1 || (n > 1 && Chance(n)); }

}  // namespace

// With the ball at x = 100, z = 1400 and the target at x = -200, z = -1000, the line crosses at
// 100 - 300 * 1400 / 2400 = -75. A line parallel to the net would divide by zero, so the ball's
// own x is returned.
float NetCrossingX(const float* ball, float x, float z) {
  const float dz = ball[2] - z;
  if (std::fabs(dz) < 1e-3f) return ball[0];
  return ball[0] + (x - ball[0]) * ball[2] / dz;
}

bool LidNear(float x, float z) {
  if (!Bonus1) return true;
  for (int lid = 0; lid < 8; ++lid) {
    // The last two lids count only while they are resting.
    if (lid >= 6 && !Bonus1->Resting[lid - 6]) continue;
    if (std::fabs(Bonus1->LidX[lid] - x) <= 330 && std::fabs(Bonus1->LidZ[lid] - z) <= 330) return true;
  }
  return false;
}

// The target must lie at least 300 beyond the net: with the net at -500, at z = -800 or less.
bool NetClear(float z) { return !Bonus8 || RallyState == RALLY_SERVE || Bonus8->NetZ - z >= 300; }

bool BarrierClear(const float* ball, float x, float z) {
  // 220 is half the barrier's width plus 20.
  return !Bonus9 || std::fabs(NetCrossingX(ball, x, z) - Bonus9->X) >= 220;
}

bool FlagClear(const float* ball, float x, float z) {
  return !Bonus12 || std::fabs(NetCrossingX(ball, x, z) - Bonus12->FlagX(2)) >= 120;
}

bool TileLive(float x, float z) {
  if (!Bonus11) return true;
  // A point in no tile gives -1 and counts as not live.
  const int j = bonus::TileGrid.Find(2, x, z, Bonus11->TileSize / 2);
  return j >= 0 && Bonus11->On[j];
}

void NearestPiece(float x, float z, float* px, float* pz) {
  *px = 0, *pz = -1000;
  if (!Bonus10) return;
  const bonus::GridLayout& g = bonus::PuzzleGrid;
  float best = 1000.0f * 1000.0f;
  for (int j = 25; j < 50; ++j) {
    if (!Bonus10->Present[j]) continue;
    const float dx = g.X(j) - x, dz = g.Z(j) - z;
    // A target already on a piece is kept as it is; otherwise the nearest centre within 1000 is
    // taken, and with none the preset point (0, -1000) stays.
    if (std::fabs(dx) < Bonus10->PieceSize / 2 && std::fabs(dz) < Bonus10->PieceSize / 2) {
      *px = x, *pz = z;
      return;
    }
    const float d = dx * dx + dz * dz;
    if (d < best) best = d, *px = g.X(j), *pz = g.Z(j);
  }
}

float FlagAim(const float* ball, float x, float z) {
  // The huge value fails the caller's x < 700 test, so no flag is aimed at.
  if (!Bonus12 || std::fabs(ball[2]) < 1e-3f) return 1e9f;
  // Extends the line from the ball through a flag at the net down to depth z. From x = 0, z = 1400
  // past a flag at x = 300, a landing at z = -700 needs x = 300 * 2100 / 1400 = 450.
  const float a = ball[0] + (Bonus12->FlagX(0) - ball[0]) * (ball[2] - z) / ball[2];
  const float b = ball[0] + (Bonus12->FlagX(4) - ball[0]) * (ball[2] - z) / ball[2];
  return std::fabs(a - x) <= std::fabs(b - x) ? a : b;
}

void RandomSpot(float* x, float* z) {
  // These are the Bonus5 spots with z below 0.
  static const float sx[4] = {392.5f, -392.5f, 392.5f, -392.5f};
  static const float sz[4] = {-307.5f, -1092.5f, -1092.5f, -307.5f};
  const int i = Rand15() % 4;
  *x = sx[i], *z = sz[i];
}

void BonusAimSteps(int level, ShotRecipe& s, const float* ball, RecipeRedraw redraw, bool highBall) {
  if (level < 1 || level > 12 || !CurrentBonusGame()) return;
  const Steps st = StepsOf(level);
  // Keeping clear of the lids' hole, missing tiles and (levels 10-12) the barrier.
  if (level == 7 || level == 8 || level == 9) {
    // Levels 7 to 9 get one redraw here and take its result unchecked; levels 10 and up repeat
    // until the target passes or the limit is reached.
    if (!TargetPasses(s, ball, false)) Redraw(s, level, ball, redraw);
    if (level == 7 && Bonus8)
      for (int i = 0; i < MaxRedraws && !NetClear(s.Z); ++i) Redraw(s, level, ball, redraw);
  } else if (level >= 10) {
    for (int i = 0; i < MaxRedraws && !TargetPasses(s, ball, true); ++i) Redraw(s, level, ball, redraw);
  }
  if (Bonus3 && Draw(st.coins)) Aim(s, Bonus3->CoinX[1], Bonus3->CoinZ[1], st.coinSigma);
  if (Bonus4 && Draw(st.ring)) Aim(s, Bonus4->TargetX[1], Bonus4->TargetZ[1], st.ringSigma);
  if (Bonus5 && st.spots) {
    float x, z;
    RandomSpot(&x, &z);
    // From a high ball at level 12, a draw at z = -307.5 is dropped and the earlier target stays;
    // -1092.5 is used.
    if (!(level == 12 && highBall) || z <= -500) Aim(s, x, z, 10);
  }
  if (Bonus10 && Draw(st.puzzle)) {
    float x, z;
    NearestPiece(s.X, s.Z, &x, &z);
    Aim(s, x, z, st.puzzleSigma);
    // A piece close behind the net gets a slower stroke.
    if (s.Z > -500) Slow(s);
  }
  if (Bonus12 && Draw(st.flags)) {
    const float x = FlagAim(ball, s.X, s.Z);
    if (x < 700) Aim(s, x, s.Z, st.flagSigma);
    s.Spin[0] = s.Spin[1] = s.Spin[2] = 0;
  }
  if (Bonus12 && st.flagTest && !FlagClear(ball, s.X, s.Z)) Slow(s);
  if (Bonus9 && st.barrierTest && !BarrierClear(ball, s.X, s.Z)) Slow(s);
}
