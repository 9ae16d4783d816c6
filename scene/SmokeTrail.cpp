/*
 * Lays puffs along the ball's path in a ring buffer and, on every Update, rebuilds each one as a
 * quad facing the eye and uploads them all for Render.
 */
#include "scene/SmokeTrail.h"
#include <algorithm>
#include <cmath>
#include "app/Globals.h"
#include "scene/NSLoader.h"

bool SmokeTrail::Load(IDirect3DDevice8* dev, const D3DXVECTOR3& ball) {
  Release();
  device = dev;
  for (int i = 0; i < POINTS; ++i) {
    Points[i] = ball;
    // Older than LIFETIME, so puffs not yet laid have zero size.
    Age[i] = 10;
  }
  LastBall = ball;
  Head = 0;
  Accumulator = 0;
  if (ModelLoader) ModelLoader->LoadTexture("Data\\Textures\\Game\\smok001.tga", texture);
  vb = Billboard::CreateBuffer(device, POINTS, cpu);
  return vb != nullptr;
}

void SmokeTrail::Update(float dt, const D3DXVECTOR3& ball, const D3DXVECTOR3& eye) {
  Accumulator += dt;
  Added = 0;
  if (Accumulator > INTERVAL) {
    int n = int(std::floor(Accumulator / INTERVAL));
    // The whole backlog is paid off before the cap: 0.018 s gives 3 puffs and leaves 0.003, while
    // 0.102 s counts 20 but lays 10, spread over the same path from LastBall towards ball.
    Accumulator -= n * INTERVAL;
    n = std::min(n, int(MAX_PER_FRAME));
    for (int k = 0; k < n; ++k) {
      Head = (Head + 1) % POINTS;
      Points[Head] = LastBall + (ball - LastBall) * (float(k) / n);
      Age[Head] = 0;
    }
    Added = n;
    LastBall = ball;
  }
  for (int i = 0; i < POINTS; ++i) {
    Age[i] = std::min(Age[i] + dt, LIFETIME);
    const float t = std::max(0.0f, 1.0f - Age[i]);
    Billboard::Vertex* q = cpu + i * 6;
    Billboard::Face(q, Points[i], eye, 20 * t, 20 * t);
    const DWORD c = Billboard::Grey(0.3f * t, 0.3f * t);
    for (int k = 0; k < 6; ++k) q[k].color = c;
  }
  Billboard::Upload(vb, cpu, POINTS * 6);
}

void SmokeTrail::Render() { Billboard::Draw(device, vb, texture.Get(), 0, 2 * POINTS, false); }

void SmokeTrail::Release() {
  if (vb) vb->Release();
  vb = nullptr;
  texture.Release();
}
