/*
 * Moves one round target over each half and pays 1 to 5 points by how near its centre the ball
 * bounces. Load gives each target a random place and direction, Update slides it and turns it back
 * at the limits, and OnBounce measures the hit and picks a new direction. Digits shows the points
 * at the spot of the hit and runs along with Update and Render.
 */
#include "match/bonus/Bonus4.h"
#include <cmath>
#include "match/MatchGlobals.h"
#include "match/bonus/BonusCommon.h"
#include "platform/win32/Rand15.h"
#include "scene/Cyfry.h"
#include "scene/GameModel.h"

Bonus4::~Bonus4() {
  bonus::Free(Model);
  for (GameModel*& m : Targets) bonus::Free(m);
  bonus::Free(Sound);
  delete Digits;
}

bool Bonus4::Load() {
  if (!bonus::LoadModel(Model, "krish031.EFF")) return false;
  for (int i = 0; i < 2; ++i) {
    if (!bonus::LoadModel(Targets[i], "aim001.EFF")) return false;
    const float s = i == 0 ? 1.0f : -1.0f;
    // Starts at x from -400 to 400 and |z| from 400 to 1150, inside the limits that Update keeps.
    TargetX[i] = Rand15() * 0.024414808f - 400;
    float z = Rand15() * 0.035096288f;
    TargetZ[i] = s * (z < 400 ? 400 : z);
    Direction[i] = bonus::RandomDirection();
    bonus::Place(Targets[i], D3DXVECTOR3(TargetX[i], 0, TargetZ[i]));
  }
  Digits = new Cyfry();
  if (MatchDevice && !Digits->Load(MatchDevice)) return false;
  return bonus::LoadSound(Sound, "Sound5");
}

int Bonus4::PointsAt(float d) {
  const float rim = TargetRadius + 19;
  if (!(d * d < rim * rim)) return 0;
  // Rings are 40 wide, and a distance on a boundary falls to the outer ring: 79 pays 4 and 80 pays
  // 3. From 160 out to the rim it pays 1.
  return d < 40 ? 5 : d < 80 ? 4 : d < 120 ? 3 : d < 160 ? 2 : 1;
}

void Bonus4::Update(float dt) {
  for (int i = 0; i < 2; ++i) {
    const float x = TargetX[i] + Direction[i].x * Speed * dt;
    const float z = TargetZ[i] + Direction[i].z * Speed * dt;
    // A step that would leave the limits is dropped on that axis and only the direction turns, so
    // a target that starts inside stays inside. The other axis still moves.
    if (x < -562.5f || x > 562.5f) Direction[i].x = -Direction[i].x;
    else TargetX[i] = x;
    // Each target keeps to its own side, with |z| between 200 and 1170.
    const bool inBand = i == 0 ? (z >= 200 && z <= 1170) : (z >= -1170 && z <= -200);
    if (!inBand) Direction[i].z = -Direction[i].z;
    else TargetZ[i] = z;
    bonus::Place(Targets[i], D3DXVECTOR3(TargetX[i], 0, TargetZ[i]));
  }
  UpdateDigits(dt);
}

void Bonus4::UpdateDigits(float dt) {
  if (bonus::EffectsRun() && Digits) Digits->Update(dt, bonus::Eye());
}

int Bonus4::OnBounce(const float* ball, int striker) {
  // Striker 2 plays for the target at negative z, any other for the one at positive z.
  const int i = striker == 2 ? 1 : 0;
  const float dx = ball[0] - TargetX[i], dz = ball[2] - TargetZ[i];
  const int points = PointsAt(std::sqrt(dx * dx + dz * dz));
  if (!points) return 0;
  Direction[i] = bonus::RandomDirection();
  bonus::Play(Sound);
  // Show gets points - 1, which runs from 0 to 4. The device test matches Load, which loads the
  // digits only when there is a device.
  if (Digits && MatchDevice) Digits->Show(i, D3DXVECTOR3(ball[0], ball[1], ball[2]), points - 1);
  return points;
}

void Bonus4::Render() {
  bonus::Draw(Model);
  for (GameModel* m : Targets) bonus::Draw(m);
  if (bonus::EffectsRun() && Digits) Digits->Render();
}
