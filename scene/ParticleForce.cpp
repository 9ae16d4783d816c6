/*
 * Turns a description into a pull towards a fixed or swinging point; its size is Strength times
 * the square of the distance, because the difference vector is scaled by its own length.
 */
#include "scene/ParticleForce.h"

void ParticleForce::Set(const ForceDesc& d) {
  Point = d.point * d.scale;
  Period = d.period;
  OneSided = d.oneSided;
  Phase = 0;
  PhaseSpeed = d.period != 0 ? 2.0f / d.period : 0.0f;
  Strength = d.strength;
  LastTime = -1;
  Force = D3DXVECTOR3(0, 0, 0);
}

const D3DXVECTOR3& ParticleForce::Apply(float dt, const D3DXVECTOR3& position, float time) {
  if (Period == 0) {
    const D3DXVECTOR3 d = Point - position;
    Force = d * (Strength * D3DXVec3Length(&d));
    return Force;
  }
  const D3DXVECTOR3 d = Point * Phase - position;
  Force = d * (Strength * D3DXVec3Length(&d));
  // Calls that share one time move the phase once, after the force is taken.
  if (time != LastTime) {
    LastTime = time;
    Phase += dt * PhaseSpeed;
    const float low = OneSided ? 0.0f : -1.0f;
    if (Phase < low || Phase > 1.0f) PhaseSpeed = -PhaseSpeed;
  }
  return Force;
}
