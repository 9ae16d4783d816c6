/*
 * Simulates five flags swinging from a bar that slides from side to side. Update moves the row,
 * integrates the swing and places flags and bar; HitFlag tests the ball against each flag, gives
 * it a push and stores the score change in PendingSide and PendingAmount. That pending change
 * stays until a later hit replaces it or ClearPending is called.
 */
#include "match/bonus/Bonus12.h"
#include <cmath>
#include "match/MatchGlobals.h"
#include "match/bonus/BonusCommon.h"
#include "scene/GameModel.h"
#include "scene/NSLoader.h"

constexpr float Bonus12::Offset[FLAGS];
constexpr float Bonus12::FlagScale[FLAGS];
constexpr float Bonus12::FlagWidth[FLAGS];
constexpr float Bonus12::FlagLength[FLAGS];

Bonus12::~Bonus12() {
  for (GameModel*& m : Flags) bonus::Free(m);
  bonus::Free(Bar);
  bonus::Free(Stand);
}

bool Bonus12::Load() {
  RowSpeed = 150.0f * bonus::RandomSign();
  static const char* texture[FLAGS] = {"Data\\textures\\game\\flag003.jpg", "Data\\textures\\game\\flag002.jpg",
                                       "Data\\textures\\game\\flag001.jpg", "Data\\textures\\game\\flag002.jpg",
                                       "Data\\textures\\game\\flag003.jpg"};
  for (int i = 0; i < FLAGS; ++i) {
    if (!bonus::LoadModel(Flags[i], "flag001.EFF")) return false;
    // FlagWidth and FlagLength already include this scale: a full-size length of 140 at 0.7 is the
    // 98 of the outer flags. Change the three tables together.
    Flags[i]->SetScale(FlagScale[i], FlagScale[i], FlagScale[i]);
    bonus::Place(Flags[i], D3DXVECTOR3(0, PivotY, 0));
    TextureRef t;
    if (ModelLoader && MatchDevice && Flags[i]->MaterialCount > 0) {
      if (ModelLoader->LoadTexture(texture[i], t)) Flags[i]->Materials[0].Texture.Assign(t);
      else MatchLog("Bonus12: no flag picture %s", texture[i]);
    }
  }
  Update(0);
  return bonus::LoadModel(Bar, "for_flags001.EFF") && bonus::LoadModel(Stand, "krish031.EFF");
}

void Bonus12::Update(float dt) {
  RowX += dt * RowSpeed;
  // The swing runs in fixed steps of one millisecond, so its behaviour hardly depends on the frame
  // rate. The count is rounded down after adding one: 0.0165 s gives 17 steps, and a zero dt still
  // gives one.
  const int n = static_cast<int>(1000 * dt + 1);
  for (int k = 0; k < n; ++k)
    for (int i = 0; i < FLAGS; ++i) {
      AngularVelocity[i] += (-65.4f * std::sin(Angle[i]) - 1.6666666f * AngularVelocity[i]) * 0.001f;
      Angle[i] += AngularVelocity[i] * 0.001f;
      if (Angle[i] > 3.14f) Angle[i] -= 6.28f;
      if (Angle[i] < -3.14f) Angle[i] += 6.28f;
    }
  // The speed gets a fixed sign at each end instead of being flipped, so the row heads inward even
  // if it is clamped twice running.
  if (RowX > RowBound) RowX = RowBound, RowSpeed = -std::fabs(RowSpeed);
  if (RowX < -RowBound) RowX = -RowBound, RowSpeed = std::fabs(RowSpeed);
  PlaceFlags();
}

void Bonus12::PlaceFlags() {
  for (int i = 0; i < FLAGS; ++i) {
    const float a = Angle[i];
    // Forward (0, 0, 1) and up (0, 1, 0) turned by the swing about x.
    const D3DXVECTOR3 fwd(0, -std::sin(a), std::cos(a)), up(0, std::cos(a), std::sin(a));
    bonus::Place(Flags[i], D3DXVECTOR3(FlagX(i), PivotY, FlagZ), fwd, up);
  }
  bonus::Place(Bar, D3DXVECTOR3(RowX, PivotY, FlagZ));
}

int Bonus12::HitFlag(const float* p, const float* v, int striker) {
  for (int i = 0; i < FLAGS; ++i) {
    // Half the flag's width plus 19 for the ball, so 119 for the middle flag. The negated
    // comparison also rejects a NaN.
    if (!(std::fabs(FlagX(i) - p[0]) <= FlagWidth[i] / 2 + 19)) continue;
    const float dy = p[1] - PivotY, dz = p[2] - FlagZ;
    float l = std::sqrt(dy * dy + dz * dz);
    if (!(l <= FlagLength[i])) continue;
    // Below 19 the root further down would be of a negative number. The direction to the ball
    // still uses the true distance wl.
    if (l < 19) l = 19;
    const float uy = -std::cos(Angle[i]), uz = std::sin(Angle[i]);
    const float wl = std::sqrt(dy * dy + dz * dz);
    if (!(wl > 1e-3f)) continue;  // on the pivot itself: no direction to the blade
    const float wu = (dy * uy + dz * uz) / wl;
    // Compares cosines: the ball touches when its angle from the blade is less than the angle its
    // radius 19 spans at distance l. At l = 38 the left side is 0.866, so the ball must be within
    // 30 degrees.
    if (!(std::sqrt(l * l - 361) / l < wu)) continue;
    // The unit vector from the ball to the blade point at the ball's distance.
    float ny = PivotY + l * uy - p[1], nz = FlagZ + l * uz - p[2];
    const float nl = std::sqrt(ny * ny + nz * nz);
    float w = 0;
    if (nl > 1e-3f) {
      ny /= nl, nz /= nl;
      // The push is the ball's speed along that vector, divided by the distance from the pivot and
      // by 3: 6000 at distance 100 gives 20. It stays 0 when the ball is right on the blade point.
      w = std::fabs((v[2] * nz + v[1] * ny) / l / 3);
    }
    if (w > 30) w = 30;
    AngularVelocity[i] = v[2] > 0 ? -w : w;
    // These two flags swing without scoring, and the search goes on because a neighbour may be hit
    // too.
    if (i == 1 || i == 3) continue;
    PendingSide = striker;
    PendingAmount = i == 2 ? -1 : 1;
    return PendingAmount;
  }
  return 0;
}

void Bonus12::Render() {
  bonus::Draw(Bar);
  bonus::Draw(Stand);
  for (GameModel* m : Flags) bonus::Draw(m);
}
