// Steam: bursts of up to 200 puffs that drift away from a vent and rise as they go, with a
// hiss at the start of each burst; bursts and pauses of 5 to 10 seconds take turns.
#pragma once
#include "platform/d3d8/d3d8.h"
#include "platform/d3dx8/d3dx8.h"
#include "scene/Billboard.h"
#include "scene/TextureRef.h"

struct ITonbrelSound;

class Par {
 public:
  enum { MAX_PUFFS = 200 };
  struct Puff {
    D3DXVECTOR3 position;
    float dx, dy;  // travel offset
    float t, distance, angle, speed;
  };

  Par() = default;
  virtual ~Par() { Release(); }
  Par(const Par&) = delete;
  Par& operator=(const Par&) = delete;

  // Throws the sound component's texts when a sound object cannot be made.
  bool Load(float x, float y, float z, float radius, int count);
  void Update(float dt, const D3DXVECTOR3& eye);
  void Render();
  void Release();

  Puff Puffs[MAX_PUFFS] = {};
  D3DXVECTOR3 Centre{0, 0, 0};
  float Radius = 0;
  int Count = 0;
  int Burst = 0;
  float Timer = 0, NextSwitch = 0;
  ITonbrelSound* Hiss = nullptr;

 private:
  void Roll(Puff& p);
  IDirect3DDevice8* device = nullptr;
  IDirect3DVertexBuffer8* vb = nullptr;
  TextureRef texture;
  Billboard::Vertex cpu[MAX_PUFFS * 6];
};
