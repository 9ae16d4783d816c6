// Ring targets: a target drifts on each half; a bounce inside the target of the half the
// striker plays to earns 5..1 points by the distance from its centre, shown by a rising
// digit.
#pragma once
#include "platform/d3dx8/d3dx8.h"

class GameModel;
class Cyfry;
struct ITonbrelSound;

class Bonus4 {
 public:
  Bonus4() = default;
  virtual ~Bonus4();
  Bonus4(const Bonus4&) = delete;
  Bonus4& operator=(const Bonus4&) = delete;

  static constexpr float Speed = 100, TargetRadius = 200;
  // Points of a bounce at distance d from the centre: 5 below 40 ... 1 up to the rim, 0
  // beyond the rim (ball radius included).
  static int PointsAt(float d);

  bool Load();
  void Render();
  void Update(float dt);
  // The digit pop-ups alone (the network client, whose targets the host places).
  void UpdateDigits(float dt);
  int OnBounce(const float* ball, int striker);

  GameModel* Model = nullptr;
  GameModel* Targets[2] = {};    // side 1's target (far half), side 2's (near half)
  ITonbrelSound* Sound = nullptr;
  Cyfry* Digits = nullptr;
  D3DXVECTOR3 Direction[2];
  float TargetX[2] = {0, 0}, TargetZ[2] = {700, -700};
};
