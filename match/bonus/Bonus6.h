// Whirlwinds: two whirlwinds drift over the halves and pull the ball towards them; a bounce
// near the whirlwind of the half the striker plays to sends it another way.
#pragma once
#include "platform/d3dx8/d3dx8.h"

class GameModel;
class SmokeTrail;

class Bonus6 {
 public:
  Bonus6() = default;
  virtual ~Bonus6();
  Bonus6(const Bonus6&) = delete;
  Bonus6& operator=(const Bonus6&) = delete;

  static constexpr float Speed = 100, WhirlRadius = 200;
  static constexpr float MaxPull = 50000;  // mm/s^2, reached within 111.8 of a centre

  bool Load();
  void Render();
  void Update(float dt);
  // The smoke trail alone (the network client, whose whirlwinds the host places).
  void UpdateSmoke(float dt);
  // The pull of both whirlwinds on a ball at `ball` (mm/s^2).
  D3DXVECTOR3 Force(const float* ball) const;
  void OnBounce(const float* ball, int striker);

  GameModel* Bases[2] = {};   // whirlwind 1 (far half), whirlwind 2 (near half)
  GameModel* Whirls[2] = {};
  SmokeTrail* Smoke = nullptr;
  D3DXVECTOR3 Direction[2];
  float WhirlX[2] = {0, 0}, WhirlZ[2] = {700, -700};
  float Turn = 0;

 private:
  void PlaceWhirls();
};
