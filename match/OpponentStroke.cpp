// The computer's strokes by level: landing point on the receiving half, horizontal speed and
// spin. The recipes are written for a striker at the far end, so their targets lie at z < 0
// (the serve's first bounce on its own half at z > 0).
#include <cmath>
#include "match/MatchGlobals.h"
#include "match/bonus/BonusAim.h"
#include "platform/win32/Rand15.h"
#include "scene/GameModel.h"

namespace {

// Lateral spread for a target depth z: 350 at the net, about 760 at the end line.
float Spread(float z) { return 350 - 0.31538463f * z; }
// Chance 1/n on a fresh random number.
bool Chance(int n) { return Rand15() % n == 0; }
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

void Target(ShotRecipe& s, float x, float z) {
  s.X = x, s.Z = z;
  s.Spin[0] = s.Spin[1] = s.Spin[2] = 0;
}

// S: the standard placement; `firstZ` replaces the first depth draw where a level says so.
void Standard(ShotRecipe& s, float k = 1, float firstMean = -1000, float firstSigma = 100) {
  float z = GaussRandom(firstMean, firstSigma);
  if (Chance(3)) z = GaussRandom(-700, 100);
  Target(s, GaussRandom(0, k * Spread(z) / 3), z);
  s.V = 5000 * (1 + Random01());
}

// A: the attack to the side away from the ball.
void Attack(ShotRecipe& s, const float* ball, float m, float sigma, float n, float base) {
  const float z = GaussRandom(m, sigma);
  const float q = Spread(z) / 6;
  float x = ball[0] > 0 ? GaussRandom(-300, n * q) : GaussRandom(300, n * q);
  if (Chance(5)) x = GaussRandom(0, 2 * q);
  Target(s, x, z);
  s.V = base + 2000 * Random01();
}

// Dr: the drop shot just behind the net.
void Drop(ShotRecipe& s, float mean = -300) {
  const float z = GaussRandom(mean, 100);
  const float q = Spread(z) / 3;
  float x = GaussRandom(0, q);
  if (Chance(3)) x = GaussRandom(350, q);
  if (Chance(3)) x = GaussRandom(-350, q);
  Target(s, x, z);
  s.V = 4000 + 2000 * Random01();
}

// Df: deep and wide at low speed, the answer to a strong stroke.
void Defence(ShotRecipe& s, float sz, float sx) {
  if (LastShotType != 5) return;
  Target(s, GaussRandom(0, sx), GaussRandom(-1000, sz));
  s.V = 4000 + 2000 * Random01();
}

void SideSpin(ShotRecipe& s) {
  float y = GaussRandom(100, 70);
  if (Chance(2)) y = -y;
  s.Spin[1] = Clamp(y, -200, 200);
}

[[maybe_unused]] void Slow(ShotRecipe& s) { s.V = 4000 + 2000 * Random01(); }

void ServeRecipe(ShotRecipe& s, int level) {
  const float W = Table.Width, L = Table.Length;
  const float x = DoublesFlag ? (0.2f * Random01() - 0.2f) * W : (0.2f * Random01() - 0.25f) * W * ServeSide;
  const float z1 = level <= 5 ? 0.125f : 0.075f, z0 = level <= 5 ? 0.1f : 0.15f;
  Target(s, x, (z1 * Random01() + z0) * L);
  s.V = 5000 + 1000 * Random01();
}

void SmashPlan(ShotRecipe& s, const float* ball) {
  if (SmashPlanned) {
    SmashCount += 1;
    if (SmashCount == SmashStroke) {
      Attack(s, ball, -1000, 100, 1, 13000);
      SmashPlanned = 0;
    } else {
      Drop(s, -400);
    }
  } else if (Random01() < 0.3f) {
    SmashPlanned = 1;
    SmashStroke = 3 + static_cast<int>(3.2f * Random01());
    SmashCount = 0;
  }
}

// The partner's serve: first bounce in its own right half-court, launched harder.
void PartnerServe(ShotRecipe& s) {
  const float W = Table.Width, L = Table.Length;
  const float x = (0.2f * Random01() + 0.1f) * W;
  Target(s, x, -(0.125f * Random01() + 0.2f) * L);
  s.V = 6000 + 2000 * Random01();
}

// The recipes of both computer strikers. They are written for the far end; the partner's
// (near end) differ where `partner` says so, and its target is mirrored onto the far half.
ShotRecipe Recipe(int level, const float* ball, const float* racket, float targetX, bool partner) {
  ShotRecipe s{};
  // The player the level 10 and 11 strokes play away from: for the partner, the far racket
  // seen from the near end.
  D3DXVECTOR3 player(0, 200, -1370), f, u;
  if (!partner && PlayerRaketka) PlayerRaketka->GetFrame(&player, &f, &u);
  if (partner) {
    player = D3DXVECTOR3(0, 200, 1370);
    if (OpponentRaketka) OpponentRaketka->GetFrame(&player, &f, &u);
    player.x = -player.x, player.z = -player.z;
  }
  // The aims of the bonus games (coins, ring target, spots, puzzle pieces, flags) and the
  // redraws until a target passes their tests (lids, tiles, moving net, barrier, flag test),
  // by level; each runs only while its bonus object exists, and never for the partner. At
  // level 12 a ball above 150 mm is a high ball (its first two rules).
  auto BonusAims = [partner](int lv, ShotRecipe& r, const float* b) {
    if (!partner) BonusAimSteps(lv, r, b, nullptr, lv == 12 && b[1] > 150);
  };
  switch (level) {
    case 1:
      Target(s, GaussRandom(0, 100), GaussRandom(-1000, 250));
      s.V = partner ? 5000 * (1 + Random01()) : 5000 + 2000 * Random01();
      BonusAims(level, s, ball);
      if (targetX < -300 && Chance(4)) Attack(s, ball, -700, 150, 2, 13000);
      break;
    case 2:
      Target(s, GaussRandom(0, 100), GaussRandom(-600, 250));
      s.V = partner ? 5000 * (1 + Random01()) : 5000 + 3000 * Random01();
      BonusAims(level, s, ball);
      break;
    case 3:
      Target(s, GaussRandom(0, 100), GaussRandom(-1000, 150));
      s.V = 5000 * (1 + Random01());
      BonusAims(level, s, ball);
      break;
    case 4:
      Standard(s);
      if (racket[0] > 100) SideSpin(s);
      BonusAims(level, s, ball);
      if (racket[0] < -200) Target(s, GaussRandom(0, 350), GaussRandom(-1000, 250));
      Defence(s, 350, 600);
      break;
    case 5:
    case 6:
      Standard(s, 1, -800, 250);
      BonusAims(level, s, ball);
      if (level == 6) {
        if (targetX > 100) s.X = GaussRandom(0, 400);
        if (targetX > 400) s.Z = GaussRandom(-1000, 250);
        if (targetX < -300 && Chance(2)) Attack(s, ball, -1000, 150, 2, 13000);
      }
      break;
    case 7:
      Standard(s);
      if (std::fabs(targetX) > 400) s.X = GaussRandom(0, 2.3f * Spread(s.Z) / 3);
      BonusAims(level, s, ball);
      break;
    case 8:
      Standard(s, 1.8f);
      BonusAims(level, s, ball);
      if (!partner) SmashPlan(s, ball);
      Defence(s, 550, 750);
      break;
    case 9:
      Standard(s, 1.9f);
      BonusAims(level, s, ball);
      if (Chance(5)) Attack(s, ball, -1000, 100, 1, 11000);
      Defence(s, 550, 750);
      break;
    case 10:
      Standard(s);
      if (std::fabs(player.x) < 300) SideSpin(s);
      if (Chance(4)) {
        Drop(s);
        if (Chance(2)) s.Spin[2] = GaussRandom(150, 50);
        if (Chance(2)) s.Spin[2] = -s.Spin[2];
        s.Spin[2] = Clamp(s.Spin[2], -200, 200);
      }
      BonusAims(level, s, ball);
      Defence(s, 350, 600);
      break;
    case 11:
      Standard(s);
      if (Rand15() % 10 != 0) {
        const bool back = player.z < -1000;
        const float z = back ? GaussRandom(-400, 100) : GaussRandom(-1200, 50);
        Target(s, player.x > 0 ? GaussRandom(-350, 100) : GaussRandom(350, 100), z);
        s.V = back ? 4000 + 2000 * Random01() : 7000 + 2000 * Random01();
      }
      BonusAims(level, s, ball);
      Defence(s, 350, 600);
      break;
    case 12:
    default: {
      Standard(s);
      if (ball[1] > 150) Attack(s, ball, -1000, 100, 1, 11000);
      const bool nearNet = partner ? ball[2] > -800 : ball[2] < 800;
      if (nearNet && ball[1] != 500) {
        const float z = GaussRandom(-1000, 100);
        Target(s, GaussRandom(0, Spread(z) / 3), z);
        s.V = ball[1] > 500 ? 14000 + 2000 * Random01() : 4000 + 2000 * Random01();
      }
      BonusAims(level, s, ball);
      if (std::fabs(ball[0]) < 300 && Chance(3)) Drop(s);
      break;
    }
  }
  if (partner) {
    if (RallyState == RALLY_SERVE) {
      PartnerServe(s);
    } else {
      s.X = -s.X;
      s.Z = -s.Z;
    }
  } else if (RallyState == RALLY_SERVE) {
    ServeRecipe(s, level);
  }
  return s;
}

}  // namespace

ShotRecipe OpponentRecipe(int level, const float* ball, const float* racket, float targetX) {
  return Recipe(level, ball, racket, targetX, false);
}

ShotRecipe PartnerRecipe(int level, const float* ball, const float* racket, float targetX) {
  return Recipe(level, ball, racket, targetX, true);
}
