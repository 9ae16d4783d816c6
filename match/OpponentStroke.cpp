// The computer's strokes by level: landing point, speed and spin.
#include <cmath>
#include "match/MatchGlobals.h"
#include "platform/win32/Rand15.h"

namespace {
// Lateral spread for a target depth z: 350 at the net, about 760 at the end line.
float Spread(float z) { return 350 - 0.31538463f * z; }

void Standard(ShotRecipe& s, float k = 1) {
  s.Z = GaussRandom(-1000, 100);
  if (Rand15() % 3 == 0) s.Z = GaussRandom(-700, 100);
  s.X = GaussRandom(0, k * Spread(s.Z) / 3);
  s.V = 5000 * (1 + Random01());
  s.Spin[0] = s.Spin[1] = s.Spin[2] = 0;
}

void ServeRecipe(ShotRecipe& s, int level) {
  const float W = Table.Width, L = Table.Length;
  s.X = DoublesFlag ? (0.2f * Random01() - 0.2f) * W : (0.2f * Random01() - 0.25f) * W * ServeSide;
  const float z1 = level <= 5 ? 0.125f : 0.075f, z0 = level <= 5 ? 0.1f : 0.15f;
  // The serve first bounces on the server's own half.
  s.Z = (z1 * Random01() + z0) * L;
  s.V = 5000 + 1000 * Random01();
  s.Spin[0] = s.Spin[1] = s.Spin[2] = 0;
}
}  // namespace

ShotRecipe OpponentRecipe(int level, const float* ball, const float* racket, float targetX) {
  ShotRecipe s{};
  (void)ball, (void)racket, (void)targetX;
  Standard(s);
  if (RallyState == RALLY_SERVE) ServeRecipe(s, level);
  return s;
}
