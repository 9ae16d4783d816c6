/*
 * Manages 18 tokens that alternate between shown and hidden, and the change to the ball that a
 * taken token brings. Update ages the tokens and moves those whose time is up; HitTest finds the
 * token under a bounce and passes its kind to ApplyToken. ApplyToken writes the shared Ball
 * settings and the wobble and ghost fields, from which PlaceBallModel later places the visible
 * ball.
 */
#include "match/bonus/Bonus2.h"
#include <cmath>
#include <cstdio>
#include "match/MatchGlobals.h"
#include "match/bonus/BonusCommon.h"
#include "platform/win32/Rand15.h"
#include "scene/GameModel.h"
#include "scene/Stars.h"

Bonus2::Bonus2() {
  for (int i = 0; i < TOKENS; ++i) {
    // Lifetimes start spread over 0 to 10 seconds so the tokens do not change in step. An age of 5
    // is past the fade-in.
    Lifetime[i] = Rand15() * 0.0003051851f;
    Age[i] = 5;
    Visible[i] = Rand15() & 1;
    TokenX[i] = TokenZ[i] = 0;
  }
}

Bonus2::~Bonus2() {
  for (GameModel*& m : Covers) bonus::Free(m);
  bonus::Free(Ghost);
  for (GameModel*& m : Tokens) bonus::Free(m);
  for (Stars*& s : Bursts) {
    delete s;
    s = nullptr;
  }
  bonus::Free(Sound);
}

bool Bonus2::Load() {
  for (int i = 0; i < 2; ++i) {
    if (!bonus::LoadModel(Covers[i], "krshk002.eff")) return false;
    D3DXVECTOR3 p = bonus::PositionOf(Covers[i]);
    // The covers share one model and are shifted from its own position by 680 either way, one to
    // each half.
    p.z += i == 0 ? 680 : -680;
    bonus::Place(Covers[i], p);
  }
  if (!bonus::LoadModel(Ghost, "ball001.eff")) return false;
  bonus::SetOpacity(Ghost, 0.6f);
  for (int i = 0; i < TOKENS; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "fishk00%d.eff", KindOf(i));
    if (!bonus::LoadModel(Tokens[i], name)) return false;
    Bursts[i] = new Stars();
    // Without a device the burst object exists but is not loaded, so HitTest checks MatchDevice
    // again before launching it.
    if (MatchDevice && !Bursts[i]->Load(MatchDevice)) return false;
  }
  for (int i = 0; i < TOKENS; ++i) RandomTokenPlace(i);
  if (!bonus::LoadSound(Sound, "Sound1")) return false;
  BallScale = 1, WobbleAngle = 0, WobbleRadius = 0, GhostOn = 0;
  return true;
}

void Bonus2::RandomTokenPlace(int j) {
  // Far enough from every other token; a bound on the tries keeps a full table from
  // spinning for ever (the last draw stands).
  for (int tries = 0; tries < 1000; ++tries) {
    // The draw covers x from -650 to 650 and |z| up to 1250; anything nearer the net than 150 is
    // moved out to 150, and a further random bit picks the half.
    float x = Rand15() * 0.039674062f - 650;
    float z = Rand15() * 0.03814814f;
    if (z < 150) z = 150;
    if (Rand15() & 1) z = -z;
    TokenX[j] = x, TokenZ[j] = z;
    bool clear = true;
    for (int i = 0; i < TOKENS && clear; ++i) {
      if (i == j) continue;
      const float dx = TokenX[i] - x, dz = TokenZ[i] - z;
      // Tokens keep 200 apart, twice the reach of HitTest, so a bounce cannot be within reach of
      // two tokens that keep this distance.
      if (dx * dx + dz * dz < 200 * 200) clear = false;
    }
    if (clear) break;
  }
  bonus::Place(Tokens[j], D3DXVECTOR3(TokenX[j], 0, TokenZ[j]));
}

// Adds 1000 uniform draws to get a nearly normal value with mean 10 and deviation 2 seconds, cut
// off below at 2. The factor 0.0547 is the root of 3/1000 and brings the sum to unit deviation. A
// sum of 510 gives about 12.2 seconds.
float Bonus2::TokenLifetime() {
  float s = 0;
  for (int i = 0; i < 1000; ++i) s += Rand15() / 32767.0f;
  float v = (2 * s - 1000) * 0.0547722557505f * 2 + 10;
  return v < 2 ? 2 : v;
}

// Fades in over the first 0.2 seconds and out over the last 0.2; an age of 0.1 gives 0.5. Lifetime
// can drop below zero when Update runs without renew, and then counts as 0.
float Bonus2::TokenOpacity(int i) const {
  if (Age[i] < 0.2f) return 5 * Age[i];
  if (Lifetime[i] < 0.2f) return 5 * (Lifetime[i] < 0 ? 0 : Lifetime[i]);
  return 1;
}

void Bonus2::Update(float dt, bool renew) {
  WobbleAngle += 80 * dt;
  const bool effects = bonus::EffectsRun();
  const D3DXVECTOR3 eye = bonus::Eye();
  for (int i = 0; i < TOKENS; ++i) {
    if (effects && Bursts[i]) Bursts[i]->Update(dt, eye);
    Lifetime[i] -= dt;
    Age[i] += dt;
    if (Lifetime[i] < 0 && renew) {
      Lifetime[i] = TokenLifetime();
      Age[i] = 0;
      // Each life flips the token between shown and hidden, so a hidden token also waits out a
      // lifetime before it comes back at a new place.
      Visible[i] = !Visible[i];
      RandomTokenPlace(i);
    }
    bonus::SetOpacity(Tokens[i], TokenOpacity(i));
  }
}

bool Bonus2::HitTest(const float* ball) {
  for (int i = 0; i < TOKENS; ++i) {
    if (!Visible[i]) continue;
    const float dx = TokenX[i] - ball[0], dz = TokenZ[i] - ball[2];
    if (dx * dx + dz * dz >= 10000) continue;
    ApplyToken(KindOf(i));
    // The taken token starts a hidden life and keeps its place for now; Update draws a new place
    // when that life ends.
    Lifetime[i] = TokenLifetime();
    Age[i] = 0;
    Visible[i] = 0;
    if (Bursts[i] && MatchDevice) Bursts[i]->Launch(TokenX[i], 0, TokenZ[i], 350, 175);
    bonus::Play(Sound);
    return true;
  }
  return false;
}

void Bonus2::ApplyToken(int kind) {
  // Everything goes back to the normal ball first, so effects replace each other and do not add
  // up. A kind outside 1 to 6 therefore simply restores the normal ball.
  Ball.Gravity = 9810;
  Ball.Radius = 19;
  Ball.DragSpeed = 6000;
  Ball.Restitution = 0.85f;
  Ball.Grip = 0.7f;
  Ball.TimeScale = 0.9f;
  Ball.SpinFactor = 0.02f;
  BallOpacity = 1;
  BallScale = 1;
  WobbleRadius = 0;
  GhostOn = 0;
  WobbleAngle = 0;
  Kind = kind >= 1 && kind <= KINDS ? kind : 0;
  switch (Kind) {
    // Radius is changed along with BallScale so that contact matches the drawn size: half of 19 is
    // 9.5.
    case 1: BallScale = 0.5f, Ball.Radius = 9.5f; break;
    case 2: BallScale = 2, Ball.Radius = 38, Ball.DragSpeed = 4000, Ball.SpinFactor = 0.005f; break;
    case 3: Ball.SpinFactor = 0.05f; break;
    case 4: BallOpacity = 0.2f; break;
    case 5: WobbleRadius = 10; break;
    case 6: GhostOn = 1, BallOpacity = 0.6f; break;
    default: break;
  }
  bonus::SetOpacity(BallModel, BallOpacity);
}

void Bonus2::PlaceBallModel() {
  if (!BallModel) return;
  D3DXVECTOR3 pos, fwd, up;
  BallModel->GetFrame(&pos, &fwd, &up);
  // Only the models are displaced; Ball.Position stays as it is. The wobble draws the ball on a
  // circle of radius 10 about its true position.
  const float* b = Ball.Position;
  const float w = WobbleAngle, r = WobbleRadius;
  pos = D3DXVECTOR3(b[0] + std::sin(w) * r, b[1] + std::cos(w) * r, b[2]);
  if (GhostOn) {
    pos = D3DXVECTOR3(b[0], b[1], b[2]);
    // The ghost circles the real ball at a distance of 200, at a tenth of the wobble's rate: 8
    // radians a second against 80.
    bonus::Place(Ghost, D3DXVECTOR3(b[0] - std::sin(0.1f * w) * 200, b[1], b[2] - std::cos(0.1f * w) * 200), fwd,
                 up);
  }
  BallModel->SetFrame(&pos, &fwd, &up);
}

void Bonus2::Render() {
  for (GameModel* m : Covers) bonus::Draw(m);
  if (GhostOn) bonus::Draw(Ghost);
  for (int i = 0; i < TOKENS; ++i)
    if (Visible[i]) bonus::Draw(Tokens[i]);
  if (bonus::EffectsRun())
    for (Stars* s : Bursts)
      if (s) s->Render();
}
