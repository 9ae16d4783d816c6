/*
 * Moves two whirlwinds inside their own halves and turns their places into a pull on the ball.
 * Load draws the starting places and directions, Update drifts and spins them, and OnBounce only
 * changes a direction, which the next Update follows. Force reads the same places without changing
 * anything, so a flight prediction can call it as well.
 */
#include "match/bonus/Bonus6.h"
#include <cmath>
#include "match/MatchGlobals.h"
#include "match/bonus/BonusCommon.h"
#include "platform/win32/Rand15.h"
#include "scene/GameModel.h"
#include "scene/SmokeTrail.h"

Bonus6::~Bonus6() {
  for (GameModel*& m : Bases) bonus::Free(m);
  for (GameModel*& m : Whirls) bonus::Free(m);
  delete Smoke;
}

bool Bonus6::Load() {
  for (int i = 0; i < 2; ++i)
    if (!bonus::LoadModel(Bases[i], "pritg001.EFF") || !bonus::LoadModel(Whirls[i], "vihr001.EFF")) return false;
  Smoke = new SmokeTrail();
  if (MatchDevice &&
      !Smoke->Load(MatchDevice, D3DXVECTOR3(Ball.Position[0], Ball.Position[1], Ball.Position[2])))
    return false;
  for (int i = 0; i < 2; ++i) {
    WhirlX[i] = Rand15() * 0.024414808f - 400;
    float z = Rand15() * 0.035096288f;
    // The draws give x from -400 to 400 and z from 0 to 1150, raised to at least 400, so both
    // start inside the bands Update keeps.
    WhirlZ[i] = (i == 0 ? 1 : -1) * (z < 400 ? 400 : z);
    Direction[i] = bonus::RandomDirection();
  }
  PlaceWhirls();
  return true;
}

void Bonus6::PlaceWhirls() {
  const D3DXVECTOR3 fwd(std::sin(Turn), 0, std::cos(Turn)), up(0, 1, 0);
  for (int i = 0; i < 2; ++i) {
    const D3DXVECTOR3 p(WhirlX[i], 0, WhirlZ[i]);
    bonus::Place(Bases[i], p);
    bonus::Place(Whirls[i], p, fwd, up);
  }
}

void Bonus6::UpdateSmoke(float dt) {
  if (bonus::EffectsRun() && Smoke)
    Smoke->Update(dt, D3DXVECTOR3(Ball.Position[0], Ball.Position[1], Ball.Position[2]), bonus::Eye());
}

void Bonus6::Update(float dt) {
  UpdateSmoke(dt);
  for (int i = 0; i < 2; ++i) {
    const float x = WhirlX[i] + Direction[i].x * Speed * dt;
    const float z = WhirlZ[i] + Direction[i].z * Speed * dt;
    // A step that would leave the band is not taken on that axis; only the direction turns, so the
    // place never lies outside the limits.
    if (x < -562.5f || x > 562.5f) Direction[i].x = -Direction[i].x;
    else WhirlX[i] = x;
    const bool inBand = i == 0 ? (z >= 200 && z <= 1170) : (z >= -1170 && z <= -200);
    if (!inBand) Direction[i].z = -Direction[i].z;
    else WhirlZ[i] = z;
  }
  Turn += dt;
  if (Turn > 6.2831853f) Turn -= 6.2831853f;
  PlaceWhirls();
}

D3DXVECTOR3 Bonus6::Force(const float* ball) const {
  D3DXVECTOR3 a(0, 0, 0);
  for (int i = 0; i < 2; ++i) {
    const float rx = WhirlX[i] - ball[0], ry = 19 - ball[1], rz = WhirlZ[i] - ball[2];
    const float r2 = rx * rx + ry * ry + rz * rz;
    const float r = std::sqrt(r2);
    if (!(r > 1e-3f)) continue;  // exactly at the centre: no direction to pull in
    // The pull is 6.25e8 / q, and the extra division by r makes the offset a unit vector. At r =
    // 250 it is 10000; below 111.8 q stays 12500 and the pull stays at 50000 instead of growing
    // without bound.
    const float q = r2 > 12500 ? r2 : 12500;
    const float k = 25000.0f * 25000.0f / q / r;
    a.x += rx * k, a.y += ry * k, a.z += rz * k;
  }
  return a;
}

void Bonus6::OnBounce(const float* ball, int striker) {
  const int i = striker == 2 ? 1 : 0;
  const float dx = ball[0] - WhirlX[i], dz = ball[2] - WhirlZ[i];
  // 219 is WhirlRadius plus 19; height plays no part.
  if (dx * dx + dz * dz < 219.0f * 219.0f) Direction[i] = bonus::RandomDirection();
}

void Bonus6::Render() {
  for (GameModel* m : Bases) bonus::Draw(m);
  for (GameModel* m : Whirls) bonus::Draw(m);
  if (bonus::EffectsRun() && Smoke) Smoke->Render();
}
