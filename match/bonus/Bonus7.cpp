/*
 * Slides two fans along the table, hums and spins them, and turns their places into wind on the
 * ball. StartPoint sets them off from the middle in opposite directions, Update moves them by the
 * rally state, and PlaceFans copies the result to the models. Force and the hum volume both read
 * FanZ, so what is seen, heard and felt stays together.
 */
#include "match/bonus/Bonus7.h"
#include <cmath>
#include "app/Globals.h"
#include "match/MatchGlobals.h"
#include "match/bonus/BonusCommon.h"
#include "platform/win32/Rand15.h"
#include "scene/GameModel.h"
#include "sound/tonbrel/ITonbrelSound.h"

Bonus7::~Bonus7() {
  for (GameModel*& m : Bodies) bonus::Free(m);
  for (GameModel*& m : Blades) bonus::Free(m);
  for (ITonbrelSound*& s : Sounds) bonus::Free(s);
}

bool Bonus7::Load() {
  for (int i = 0; i < 2; ++i)
    if (!bonus::LoadModel(Bodies[i], "vent001.EFF")) return false;
  for (int i = 0; i < 2; ++i)
    if (!bonus::LoadModel(Blades[i], "vent002.EFF")) return false;
  if (!bonus::LoadSound(Sounds[0], "CullerL") || !bonus::LoadSound(Sounds[1], "CullerR")) return false;
  StartPoint();
  SoundTimer = 10;
  PlaceFans();
  return true;
}

void Bonus7::StartPoint() {
  FanZ[0] = FanZ[1] = 0;
  FanSpeed[0] = BaseSpeed, FanSpeed[1] = -BaseSpeed;
  // Both signs flip together, so the fans still run against each other.
  if (Rand15() & 1) FanSpeed[0] = -FanSpeed[0], FanSpeed[1] = -FanSpeed[1];
}

long Bonus7::Volume(float z, long v) {
  // The factor runs from 0.5 at z = 1200 to 1 at z = -1200, applied above a floor of -5000. With v
  // = 0 the fan gives -2500 at the far end, -1250 in the middle and 0 at the near end.
  return static_cast<long>((0.5f + (1200 - z) / 4800) * (v + 5000) - 5000);
}

float Bonus7::Falloff(float d) {
  // Full strength at the plane or behind it, 0.6 at 1000 and nothing from 2500 on.
  float D = 1 - 0.0004f * d;
  return D < 0 ? 0 : (D > 1 ? 1 : D);
}

void Bonus7::Update(float dt, int move) {
  // With move 0 the places are left as they are, and only the hum, blades and models follow them.
  if (move) {
    if (RallyState == RALLY_PLAY || RallyState == RALLY_SERVE) {
      for (int i = 0; i < 2; ++i) {
        FanZ[i] += dt * FanSpeed[i];
        if (FanZ[i] > Range) FanZ[i] = Range, FanSpeed[i] = -std::fabs(FanSpeed[i]);
        if (FanZ[i] < -Range) FanZ[i] = -Range, FanSpeed[i] = std::fabs(FanSpeed[i]);
      }
      // Kept up to date during the rally so that, once the point is over, the fan further out
      // needs one second to reach the middle.
      ReturnSpeed = std::fmax(std::fabs(FanZ[0]), std::fabs(FanZ[1]));
    } else if (RallyState == RALLY_POINT_OVER) {
      for (float& z : FanZ) {
        const float step = dt * ReturnSpeed;
        // Snapping to 0 within one step keeps a fan from swinging about the middle.
        if (std::fabs(z) <= step) z = 0;
        else z -= z > 0 ? step : -step;
      }
    }
  }
  if (OtherSoundOn)
    for (int i = 0; i < 2; ++i) bonus::SetVolume(Sounds[i], Volume(FanZ[i], OtherSoundVolume));
  BladeAngle[0] += 30 * dt;
  BladeAngle[1] -= 30 * dt;
  for (float& a : BladeAngle) a = std::fmod(a, 6.2831853f);
  PlaceFans();
  SoundTimer += dt;
  // The timer starts at 10, so the first update with sound on plays at once; after that the hum
  // restarts about every 0.292 seconds.
  if (SoundTimer > 0.292f && OtherSoundOn) {
    for (ITonbrelSound* s : Sounds)
      if (s) s->Play();
    SoundTimer = 0;
  }
}

void Bonus7::PlaceFans() {
  for (int i = 0; i < 2; ++i) {
    const float sx = i == 0 ? -1.0f : 1.0f;
    const D3DXVECTOR3 p(1600 * sx, 200, FanZ[i]);
    // The first model turns about the fan's axis (x); the second keeps facing up.
    const float a = BladeAngle[i];
    bonus::Place(Bodies[i], p, D3DXVECTOR3(0, std::cos(a), std::sin(a)), D3DXVECTOR3(-sx, 0, 0));
    bonus::Place(Blades[i], p, D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(-sx, 0, 0));
  }
}

D3DXVECTOR3 Bonus7::Force(const float* ball) const {
  D3DXVECTOR3 acc(0, 0, 0);
  static const float cosHalf = std::cos(HalfAngle);
  // Scaled so that a wind as fast as DragSpeed pushes with an acceleration equal to Gravity.
  const float wind = Ball.Gravity / (Ball.DragSpeed * Ball.DragSpeed);
  for (int i = 0; i < 2; ++i) {
    const float axis = i == 0 ? 1.0f : -1.0f;   // the wind blows towards the table
    const float ax = -1500 * axis, ay = 200, az = FanZ[i];
    const float dx = ball[0] - ax, dy = ball[1] - ay, dz = ball[2] - az;
    const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!(len > 1e-3f)) continue;
    if (!(dx * axis / len > cosHalf)) continue;
    const float plane = -1100 * axis;
    // The cone starts at x = 1500 but the strength is measured from x = 1100, on the fan's own
    // side. For fan 0 a ball at x = -100 is 1000 past the plane, so the wind there is 6000 * 0.6 =
    // 3600.
    const float D = Falloff((ball[0] - plane) * axis);
    const float speed = 6000 * D;
    const float k = wind * speed * speed / len;
    acc.x += dx * k, acc.y += dy * k, acc.z += dz * k;
  }
  return acc;
}

void Bonus7::Render() {
  for (GameModel* m : Bodies) bonus::Draw(m);
  for (GameModel* m : Blades) bonus::Draw(m);
}
