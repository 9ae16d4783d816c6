/*
 * Plays one coin on each half, chosen by Index from three sizes. OnBounce scores a hit, steps to
 * the next smaller coin and moves it, or counts a miss and eventually steps back to a bigger one.
 * Update turns the coins, and PlaceCoins writes position and heading to the models. Half 0 lies at
 * positive z and uses coins 0 to 2, half 1 at negative z and uses 3 to 5.
 */
#include "match/bonus/Bonus3.h"
#include <cmath>
#include "match/MatchGlobals.h"
#include "match/bonus/BonusCommon.h"
#include "platform/win32/Rand15.h"
#include "scene/GameModel.h"

Bonus3::~Bonus3() {
  for (GameModel*& m : Covers) bonus::Free(m);
  for (GameModel*& m : Coins) bonus::Free(m);
  for (GameModel*& m : Shadows) bonus::Free(m);
  bonus::Free(Sound);
}

bool Bonus3::Load() {
  for (int i = 0; i < 2; ++i) {
    if (!bonus::LoadModel(Covers[i], "krshk002.eff")) return false;
    D3DXVECTOR3 p = bonus::PositionOf(Covers[i]);
    p.z += i == 0 ? 680 : -680;
    bonus::Place(Covers[i], p);
  }
  static const char* coin[3] = {"coin003.eff", "coin002.eff", "coin001.eff"};
  static const char* shadow[3] = {"coish003.eff", "coish002.eff", "coish001.eff"};
  for (int i = 0; i < 6; ++i) {
    if (!bonus::LoadModel(Coins[i], coin[i % 3]) || !bonus::LoadModel(Shadows[i], shadow[i % 3])) return false;
    Shadows[i]->SetScale(1.1f, 1.1f, 1.1f);
  }
  if (!bonus::LoadSound(Sound, "Sound2")) return false;
  // This places the coin models, so it has to follow their loading.
  NewGame();
  return true;
}

void Bonus3::RandomCoinPlace(int half, float s) {
  // The draw gives x from -560 to 560 and |z| from 600 to 1150, and s picks the half.
  CoinX[half] = Rand15() * 0.03418073f - 560;
  float z = Rand15() * 0.01678518f + 600;
  CoinZ[half] = s * (z < 400 ? 400 : z);
}

void Bonus3::NewGame() {
  Index[0] = 0, Index[1] = 3;
  RandomCoinPlace(0, 1);
  RandomCoinPlace(1, -1);
  Misses[0] = Misses[1] = 0;
  PlaceCoins();
}

void Bonus3::PlaceCoins() {
  for (int half = 0; half < 2; ++half) {
    const float a = Spin[half];
    const D3DXVECTOR3 fwd(std::sin(a), 0, std::cos(a)), up(0, 1, 0);
    // The coin bobs between 0 and 20 four times in each turn, while its shadow stays at height 2.
    const float y = 10 * (std::sin(4 * a) + 1);
    // All three sizes are placed, not just the visible one, so a change of Index shows a coin that
    // already stands right.
    for (int i = half * 3; i < half * 3 + 3; ++i) {
      bonus::Place(Coins[i], D3DXVECTOR3(CoinX[half], y, CoinZ[half]), fwd, up);
      bonus::Place(Shadows[i], D3DXVECTOR3(CoinX[half], 2, CoinZ[half]), fwd, up);
    }
  }
}

void Bonus3::Update(float dt) {
  for (float& a : Spin) {
    a += dt;
    if (a > 6.28f) a -= 6.28f;
  }
  PlaceCoins();
}

int Bonus3::OnBounce(const float* ball, int striker) {
  const float s = bonus::TargetSign(striker);
  if (ball[2] * s <= 0) return 0;  // the striker's own half
  const int half = striker == 2 ? 1 : 0;
  const int lo = half * 3, hi = half * 3 + 2;
  // The bounce counts as a miss until the test below clears it.
  Misses[half] += 1;
  // Coin radius plus the ball's 19: the biggest coin is hit within 219 of its centre, the smallest
  // within 119.
  const float r = Radius(Index[half]) + 19;
  const float dx = ball[0] - CoinX[half], dz = ball[2] - CoinZ[half];
  if (r * r > dx * dx + dz * dz) {
    // Read before Index moves on, so the points are those of the coin that was hit. Hitting coin 0
    // pays 1 and brings coin 1; the smallest coin stays and pays 3 again.
    const int value = Value(Index[half]);
    Misses[half] = 0;
    if (Index[half] < hi) Index[half] += 1;
    RandomCoinPlace(half, s);
    PlaceCoins();
    bonus::Play(Sound);
    return value;
  }
  // The fifth miss in a row brings back the next bigger coin. The count starts over even when the
  // biggest is already in play.
  if (Misses[half] > 4) {
    Misses[half] = 0;
    if (Index[half] > lo) Index[half] -= 1;
  }
  return 0;
}

void Bonus3::Render() {
  for (GameModel* m : Covers) bonus::Draw(m);
  // Coins and shadows are drawn unlit. Lighting is then switched on outright, not restored to its
  // earlier value.
  if (MatchDevice) MatchDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
  for (int half = 0; half < 2; ++half) {
    bonus::Draw(Coins[Index[half]]);
    bonus::Draw(Shadows[Index[half]]);
  }
  if (MatchDevice) MatchDevice->SetRenderState(D3DRS_LIGHTING, TRUE);
}
