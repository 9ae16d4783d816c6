/*
 * Slides a barrier from side to side, tests the ball against it as a box and lights it briefly
 * after a real hit. HitTest sets Glow to 0, Update raises it by the elapsed time, and Render draws
 * without lighting while it is below 0.2, so the flash lasts about 0.2 seconds.
 */
#include "match/bonus/Bonus9.h"
#include <cmath>
#include "match/MatchGlobals.h"
#include "match/bonus/BonusCommon.h"
#include "scene/GameModel.h"

Bonus9::~Bonus9() {
  bonus::Free(Barrier);
  bonus::Free(Second);
  bonus::Free(Sound);
}

bool Bonus9::Load() {
  Speed = 150.0f * bonus::RandomSign();
  if (!bonus::LoadModel(Barrier, "pregr001.EFF") || !bonus::LoadModel(Second, "pregr002.EFF")) return false;
  // A step of no time puts the model in place before the first frame.
  Update(0);
  return bonus::LoadSound(Sound, "Sound1");
}

void Bonus9::Update(float dt) {
  Glow = std::fmin(1.0f, Glow + dt);
  X += dt * Speed;
  if (X > Bound) X = Bound, Speed = -std::fabs(Speed);
  if (X < -Bound) X = -Bound, Speed = std::fabs(Speed);
  bonus::Place(Barrier, D3DXVECTOR3(X, CentreY, CurrentNetZ()), D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, 0, -1));
}

bool Bonus9::HitTest(const float* ball, float z, bool real) {
  if (!(std::fabs(z - ball[2]) <= 19 && std::fabs(X - ball[0]) < Width / 2 && std::fabs(CentreY - ball[1]) < 90))
    return false;
  if (real) {
    Glow = 0;
    bonus::Play(Sound);
  }
  return true;
}

void Bonus9::Render() {
  const bool lit = Glow < 0.2f && MatchDevice;
  if (lit) MatchDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
  bonus::Draw(Barrier);
  // Lighting goes back on for whatever is drawn next.
  if (lit) MatchDevice->SetRenderState(D3DRS_LIGHTING, TRUE);
}
