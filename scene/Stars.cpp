/*
 * Moves a fixed set of stars along ballistic paths computed from their launch values, not
 * integrated step by step. Launch draws the velocities and restarts the clock, Update advances it
 * and rebuilds the quads facing the eye, and Render draws while Active is set.
 */
#include "scene/Stars.h"
#include <cmath>
#include "app/Globals.h"
#include "platform/win32/Rand15.h"
#include "scene/NSLoader.h"

bool Stars::Load(IDirect3DDevice8* dev) {
  Release();
  device = dev;
  Active = 0;
  if (!ModelLoader || !ModelLoader->LoadTexture("Data\\Textures\\Game\\star001.tga", texture) ||
      !texture.Get())
    return false;
  vb = Billboard::CreateBuffer(device, STARS, cpu);
  return vb != nullptr;
}

void Stars::Launch(float x, float y, float z, float height, float spread) {
  Origin = D3DXVECTOR3(x, y, z);
  Time = 0;
  // The speed that just reaches height: 500 gives about 3132, hence a Duration of about 0.52, or
  // 0.74 s of real time at SLOW.
  const float w = std::sqrt(2 * GRAVITY * std::max(height, 0.0f));
  for (D3DXVECTOR3& v : Velocity) {
    const float angle = Rand15() * 2 * 3.14159265f / 32767.0f;
    const float across = w > 0 ? Rand15() / 32767.0f * GRAVITY / w * spread : 0.0f;
    v = D3DXVECTOR3(across * std::cos(angle), w * (0.7f + 0.3f * Rand15() / 32767.0f),
                    across * std::sin(angle));
  }
  Duration = w / GRAVITY * 1.62f;
  Active = 1;
  Update(0, eye);
}

D3DXVECTOR3 Stars::StarPosition(int i) const {
  // The last term starts the stars on a circle of radius 40 instead of at one point.
  return Origin + Velocity[i] * Time - D3DXVECTOR3(0, Time * Time * GRAVITY / 2, 0) +
         D3DXVECTOR3(40 * std::sin(float(i)), 0, 40 * std::cos(float(i)));
}

void Stars::Update(float dt, const D3DXVECTOR3& viewer) {
  // Kept even when idle, because Launch builds its first quads with this eye.
  eye = viewer;
  if (!Active) return;
  const bool last = Time > Duration;
  Time += SLOW * dt;
  for (int i = 0; i < STARS; ++i) Billboard::Face(cpu + i * 6, StarPosition(i), eye, 15, 15);
  Billboard::Upload(vb, cpu, STARS * 6);
  if (last) Active = 0;
}

void Stars::Render() {
  if (Active) Billboard::Draw(device, vb, texture.Get(), 0, 2 * STARS, true);
}

void Stars::Release() {
  if (vb) vb->Release();
  vb = nullptr;
  texture.Release();
}
