// A point force on particles: pulls towards a point (or towards a point swinging back and
// forth along its line) with a strength that grows with the distance.
#pragma once
#include "platform/d3dx8/d3dx8.h"

struct ForceDesc {
  D3DXVECTOR3 point{1, 0, 0};
  float scale = 100;
  float period = 100;
  int oneSided = 0;
  float strength = 0;
};

class ParticleForce {
 public:
  virtual ~ParticleForce() = default;
  void Set(const ForceDesc& d);
  // The force at `position`; the swing advances once per distinct `time`.
  const D3DXVECTOR3& Apply(float dt, const D3DXVECTOR3& position, float time);

  D3DXVECTOR3 Point{0, 0, 0};
  float Period = 0;
  int OneSided = 0;
  float Phase = 0, PhaseSpeed = 0;
  float Strength = 0;
  float LastTime = -1;
  D3DXVECTOR3 Force{0, 0, 0};
};
