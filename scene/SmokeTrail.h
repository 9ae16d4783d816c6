// A smoke ribbon behind the ball: a ring of up to 100 puffs, one every 5 ms along the
// ball's path (at most ten a frame), each shrinking and fading over a second.
#pragma once
#include "platform/d3d8/d3d8.h"
#include "scene/Billboard.h"
#include "scene/TextureRef.h"

class SmokeTrail {
 public:
  enum { POINTS = 100, MAX_PER_FRAME = 10 };
  static constexpr float INTERVAL = 0.005f, LIFETIME = 1.0f;

  SmokeTrail() = default;
  virtual ~SmokeTrail() { Release(); }
  SmokeTrail(const SmokeTrail&) = delete;
  SmokeTrail& operator=(const SmokeTrail&) = delete;

  bool Load(IDirect3DDevice8* device, const D3DXVECTOR3& ball);
  void Update(float dt, const D3DXVECTOR3& ball, const D3DXVECTOR3& eye);
  void Render();
  void Release();

  D3DXVECTOR3 Points[POINTS];
  float Age[POINTS] = {};
  int Head = 0;
  D3DXVECTOR3 LastBall{0, 0, 0};
  float Accumulator = 0;
  int Added = 0;  // points added by the last update

 private:
  IDirect3DDevice8* device = nullptr;
  IDirect3DVertexBuffer8* vb = nullptr;
  TextureRef texture;
  Billboard::Vertex cpu[POINTS * 6];
};
