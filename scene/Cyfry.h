// Point digits: up to two rising, swaying digits that show what a bonus hit scored and fade
// out within two seconds.
#pragma once
#include "platform/d3d8/d3d8.h"
#include "platform/d3dx8/d3dx8.h"
#include "scene/Billboard.h"
#include "scene/TextureRef.h"

class Cyfry {
 public:
  enum { SLOTS = 2, DIGITS = 5 };
  struct Slot {
    float age = 2;
    D3DXVECTOR3 position{0, 20, -1000};
    int value = 0;  // 0..4: the picture cyfra1..cyfra5
    int shown = 0;
  };

  Cyfry() = default;
  virtual ~Cyfry() { Release(); }
  Cyfry(const Cyfry&) = delete;
  Cyfry& operator=(const Cyfry&) = delete;

  bool Load(IDirect3DDevice8* device);
  void Show(int slot, const D3DXVECTOR3& position, int value);
  void Update(float dt, const D3DXVECTOR3& eye);
  void Render();
  void Release();

  // Where a digit of `age` stands above its start, how far it sways and how opaque it is.
  static float Lift(float age) { return 150 * age; }
  static float Sway(float age);
  static float Alpha(float age);

  Slot Slots[SLOTS];
  const Billboard::Vertex* Written() const { return cpu; }

 private:
  IDirect3DDevice8* device = nullptr;
  IDirect3DVertexBuffer8* vb = nullptr;
  TextureRef textures[DIGITS];
  Billboard::Vertex cpu[SLOTS * 6];
};
