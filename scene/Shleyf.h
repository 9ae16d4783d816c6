// A ribbon that follows a racket through fast swings: two edges of points fixed in the
// racket's frame are recorded every 20 ms; the ribbon between them shows while the racket
// moves faster than the threshold.
#pragma once
#include <vector>
#include "platform/d3d8/d3d8.h"
#include "platform/d3dx8/d3dx8.h"
#include "app/String260.h"
#include "scene/Billboard.h"
#include "scene/TextureRef.h"

class GameModel;
namespace NSLoader { class Loader; }

struct ShleyfDesc {
  D3DXVECTOR3 edgeA{0, 92, 0};   // (right, up, forward) in the followed model's frame
  D3DXVECTOR3 edgeB{0, -187, 0};
  int points = 6;
  float interval = 0.02f;
  float alpha = 0.3f;
  float threshold = 3000;  // mm/s
  GameModel* model = nullptr;
  String260 textureName;
};

class Shleyf {
 public:
  enum { MAX_POINTS = 10000 };

  Shleyf() = default;
  virtual ~Shleyf() { Release(); }
  Shleyf(const Shleyf&) = delete;
  Shleyf& operator=(const Shleyf&) = delete;

  bool Load(const ShleyfDesc& description, NSLoader::Loader* loader);
  void Update(float dt, bool allowed);
  void Reset();
  void Render();
  void Release();

  static float SegmentsBetween(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float dt);
  void EdgePoints(D3DXVECTOR3& a, D3DXVECTOR3& b) const;

  ShleyfDesc Desc;
  std::vector<D3DXVECTOR3> A, B;  // newest first
  float Timer = 0;
  int Visible = 0;

 private:
  IDirect3DDevice8* device = nullptr;
  IDirect3DVertexBuffer8* vb = nullptr;
  TextureRef texture;
  std::vector<Billboard::Vertex> cpu;
};
