// A burst of stars thrown up from an impact and falling back, in slow motion.
#pragma once
#include "platform/d3d8/d3d8.h"
#include "platform/d3dx8/d3dx8.h"
#include "scene/Billboard.h"
#include "scene/TextureRef.h"

class Stars {
 public:
  enum { STARS = 50 };
  static constexpr float GRAVITY = 9810.0f, SLOW = 0.7f;

  Stars() = default;
  virtual ~Stars() { Release(); }
  Stars(const Stars&) = delete;
  Stars& operator=(const Stars&) = delete;

  bool Load(IDirect3DDevice8* device);  // false without the star picture
  void Launch(float x, float y, float z, float height, float spread);
  void Update(float dt, const D3DXVECTOR3& eye);
  void Render();
  void Release();

  D3DXVECTOR3 StarPosition(int i) const;

  D3DXVECTOR3 Velocity[STARS];
  D3DXVECTOR3 Origin{0, 0, 0};
  float Time = 0, Duration = 0;
  int Active = 0;

 private:
  IDirect3DDevice8* device = nullptr;
  IDirect3DVertexBuffer8* vb = nullptr;
  TextureRef texture;
  Billboard::Vertex cpu[STARS * 6];
  D3DXVECTOR3 eye{0, 0, 0};
};
