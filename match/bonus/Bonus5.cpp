/*
 * Tests a bounce against eight fixed circles by squared distance, 4900 being 70 squared, and plays
 * the sound on a hit; spot centres lie at least 615 apart, so no point matches two.
 */
#include "match/bonus/Bonus5.h"
#include "match/bonus/BonusCommon.h"
#include "scene/GameModel.h"

constexpr float Bonus5::SpotX[8];
constexpr float Bonus5::SpotZ[8];

Bonus5::~Bonus5() {
  bonus::Free(Model);
  bonus::Free(Sound);
}

bool Bonus5::Load() { return bonus::LoadModel(Model, "krish032.EFF") && bonus::LoadSound(Sound, "Sound6"); }

int Bonus5::SpotAt(float x, float z) {
  for (int i = 0; i < 8; ++i) {
    const float dx = x - SpotX[i], dz = z - SpotZ[i];
    if (dx * dx + dz * dz < 4900) return i;
  }
  return -1;
}

bool Bonus5::HitTest(const float* ball) {
  if (SpotAt(ball[0], ball[2]) < 0) return false;
  bonus::Play(Sound);
  return true;
}

void Bonus5::Render() { bonus::Draw(Model); }
