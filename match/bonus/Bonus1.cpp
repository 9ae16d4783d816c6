/*
 * Runs two independent sets of sliding lids, one for each half of the table. A resting half keeps
 * its lids still; OnContact wakes it, and from then on Update advances Phase by time and Direction
 * while PlaceLids turns Phase into lid positions. SurfaceUnder and Render read the state left
 * behind, so Load, OnContact, Update and Reset all end up in PlaceLids. Load comes first, as it
 * supplies the models and sounds.
 */
#include "match/bonus/Bonus1.h"
#include <cmath>
#include <initializer_list>
#include "app/Globals.h"
#include "match/bonus/BonusCommon.h"
#include "platform/win32/Rand15.h"
#include "scene/GameModel.h"

// Before C++17 a static constexpr array that is indexed at run time also needs this definition
// outside the class.
constexpr float Bonus1::QuadX[4];
constexpr float Bonus1::QuadZ[4];

Bonus1::~Bonus1() {
  for (GameModel*& m : Lids) bonus::Free(m);
  for (ITonbrelSound*& s : Sounds) bonus::Free(s);
}

bool Bonus1::Load() {
  for (GameModel*& m : Lids)
    if (!bonus::LoadModel(m, "krshk001.eff")) return false;
  for (int h = 0; h < 2; ++h) {
    Phase[h] = Rand15() * Period / 32767.0f;
    Direction[h] = bonus::RandomSign();
  }
  if (!bonus::LoadSound(Sounds[0], "Sound3") || !bonus::LoadSound(Sounds[1], "Sound4")) return false;
  Update(0);
  SoundFlag = 0;
  return true;
}

int Bonus1::HoleQuadrant(float phase) {
  // These are the quadrants missing from each row of the from table in MovingLayout; the two
  // tables must change together.
  static const int hole[4] = {2, 3, 0, 1};  // q3, q4, q1, q2 at the start of each quarter
  int k = static_cast<int>(std::floor(phase / Period));
  k = ((k % 4) + 4) % 4;  // phase 7.2 after a reversal is the same covering as phase 0
  return hole[k];
}

void Bonus1::MovingLayout(float phase, int lid, float* x, float* z) {
  // Per quarter: from and to quadrant of the first, second and third lid.
  static const int from[4][3] = {{3, 0, 1}, {2, 0, 1}, {2, 3, 1}, {2, 3, 0}};
  static const int to[4][3] = {{2, 0, 1}, {2, 3, 1}, {2, 3, 0}, {1, 3, 0}};
  int k = static_cast<int>(std::floor(phase / Period));
  float t = (phase - Period * k) / Period;
  // Outside the four quarters the layout snaps to the start of the wrapped quarter, so a phase
  // that falls in quarter 4 reads as quarter 0 with t = 0.
  if (k < 0 || k > 3) {
    k = ((k % 4) + 4) % 4;
    t = 0;
  }
  if (t < 0) t = 0;
  if (t > 1) t = 1;
  const int a = from[k][lid], b = to[k][lid];
  *x = QuadX[a] + (QuadX[b] - QuadX[a]) * t;
  *z = QuadZ[a] + (QuadZ[b] - QuadZ[a]) * t;
}

void Bonus1::PlaceLids() {
  for (int h = 0; h < 2; ++h) {
    const float s = h == 0 ? -1.0f : 1.0f;
    for (int i = 0; i < 3; ++i) {
      const int lid = h * 3 + i;
      float x, z;
      if (Resting[h]) x = QuadX[i], z = QuadZ[i];
      else MovingLayout(Phase[h], i, &x, &z);
      LidX[lid] = x, LidY[lid] = 0, LidZ[lid] = z * s;
    }
    // Lids 6 and 7 are the extra lids. While one sinks, its x and z are left alone here, because
    // OnContact has put it on the quadrant that was hit. At SinkTimer 0.5 it is 150 down and half
    // opaque.
    const int extra = 6 + h;
    if (Resting[h]) {
      ExtraOpacity[h] = 1;
      LidY[extra] = 0;
      LidX[extra] = QuadX[3], LidZ[extra] = QuadZ[3] * s;
    } else if (SinkTimer[h] < 1) {
      LidY[extra] = -300 * SinkTimer[h];
      ExtraOpacity[h] = 1 - SinkTimer[h];
    }
    for (int lid : {h * 3, h * 3 + 1, h * 3 + 2, extra})
      bonus::Place(Lids[lid], D3DXVECTOR3(LidX[lid], LidY[lid], LidZ[lid]));
    bonus::SetOpacity(Lids[extra], ExtraOpacity[h]);
  }
}

int Bonus1::Update(float dt) {
  int code = 0;
  for (int h = 0; h < 2; ++h) {
    if (Resting[h]) continue;
    float next = Phase[h] + dt * Direction[h];
    // A sound marks each crossing into another quarter, in either direction. Comparing floors has
    // to happen before Phase is overwritten.
    if (OtherSoundOn && std::floor(next / Period) != std::floor(Phase[h] / Period)) {
      bonus::Play(Sounds[h]);
      SoundFlag = 1;
      // One code covers both halves: if both cross in the same step, the far half's 1 replaces the
      // near half's 2.
      code = h == 1 ? 1 : (code == 1 ? 1 : 2);
    }
    Phase[h] = next;
    // Phases 0 and Cycle cover the same quadrants, so the wrap is not visible. One time in five
    // the lids turn back instead, which means starting from the opposite end of the range with
    // Direction flipped.
    if (Phase[h] >= Cycle) {
      Phase[h] = 0;
      if (Rand15() % 5 == 0) Direction[h] = -Direction[h], Phase[h] = Cycle;
    } else if (Phase[h] < 0) {
      Phase[h] = Cycle;
      if (Rand15() % 5 == 0) Direction[h] = -Direction[h], Phase[h] = 0;
    }
    SinkTimer[h] += dt;
    // The value 2 stands for fully sunk and keeps the timer from growing; Render stops drawing the
    // extra lid from 1 on.
    if (SinkTimer[h] > 1) SinkTimer[h] = 2;
  }
  PlaceLids();
  return code;
}

int Bonus1::OnContact(const float* ball) {
  const int h = ball[2] > 0 ? 1 : 0;
  if (!Resting[h]) return 0;
  const float s = h == 0 ? -1.0f : 1.0f;
  // Inverse of HoleQuadrant: the start phase whose hole is the quadrant that was hit. A hit on
  // quadrant 0 starts at 3.6, quarter 2, where the hole is 0, so the other three lids cover the
  // rest.
  static const float start[4] = {3.6f, 5.4f, 0.0f, 1.8f};
  for (int q = 0; q < 4; ++q) {
    if (std::fabs(ball[0] - QuadX[q]) < 330 && std::fabs(ball[2] - QuadZ[q] * s) < 330) {
      Resting[h] = 0;
      SinkTimer[h] = 0;
      LidX[6 + h] = QuadX[q], LidZ[6 + h] = QuadZ[q] * s;
      Direction[h] = bonus::RandomSign();
      Phase[h] = start[q];
      bonus::Play(Sounds[h]);
      if (OtherSoundOn) SoundFlag = 1;
      // A zero step moves no phase but places the lids at once, so SurfaceUnder already sees the
      // new hole.
      Update(0);
      return h == 1 ? 1 : 2;
    }
  }
  return 0;
}

void Bonus1::Reset() {
  for (int h = 0; h < 2; ++h) {
    Resting[h] = 1;
    SinkTimer[h] = 2;
    ExtraOpacity[h] = 1;
  }
  if (SoundFlag) {
    SoundFlag = 0;
    if (OtherSoundOn)
      for (ITonbrelSound* s : Sounds) bonus::Stop(s);
  }
  PlaceLids();
}

bool Bonus1::SurfaceUnder(const float* ball) const {
  const float x = ball[0], z = ball[2];
  // Lids reach 330 from their centres at 350 and 1010, so they cover |z| from 20 to 1340 and |x|
  // up to 660. Lids of the other half cannot match, since they end at |z| 20.
  const bool area = std::fabs(x) < 660 && std::fabs(z) > 20 && std::fabs(z) < 1340;
  if (!area) return true;
  for (int lid = 0; lid < 8; ++lid) {
    if (lid >= 6 && !Resting[lid - 6]) continue;
    if (std::fabs(LidX[lid] - x) <= 330 && std::fabs(LidZ[lid] - z) <= 330) return true;
  }
  return false;
}

void Bonus1::Render() {
  for (int lid = 0; lid < 6; ++lid) bonus::Draw(Lids[lid]);
  for (int h = 0; h < 2; ++h)
    if (Resting[h] || SinkTimer[h] < 1) bonus::Draw(Lids[6 + h]);
}
