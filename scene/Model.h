// One mesh loaded by the model loader: 40-byte vertices (position, normal, texture and
// lightmap coordinates) drawn as an indexed triangle list, a world matrix that contains a
// separate scale, model-space bounds and the materials that cover its triangles.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/d3d8/d3d8.h"
#include "platform/d3dx8/d3dx8.h"
#include "scene/Material.h"

namespace NSLoader { class Loader; }

class Model {
 public:
  enum { RENDER_ALL = 0, RENDER_NORMAL = 1, RENDER_OVERLAY = 2, RENDER_NO_LIGHTMAP = 3 };
  enum { VERTEX_FORMAT = 0x212, VERTEX_SIZE = 40 };

  Model();
  virtual int Render(int mode);
  virtual ~Model();

  void GetMatrix(D3DXMATRIX* out) const;
  void GetFrame(D3DXVECTOR3* position, D3DXVECTOR3* forward, D3DXVECTOR3* up) const;
  void SetFrame(const D3DXVECTOR3* position, const D3DXVECTOR3* forward, const D3DXVECTOR3* up);
  void SetScale(float x, float y, float z);
  void GetBoundingSphere(D3DXVECTOR3* centre, float* radius) const;
  void GetMaterial(int index, Material* out) const;
  void SetMaterialColors(int index, const D3DMATERIAL8* colors);
  void Release();

  IDirect3DDevice8* Device;
  IDirect3DVertexBuffer8* VertexBuffer;
  IDirect3DIndexBuffer8* IndexBuffer;
  int Stride;
  int VertexFormat;
  uint32_t TriangleCount;
  int MaterialCount;
  D3DXMATRIX World;
  float Scale[3];
  float BoxMax[3];
  float BoxMin[3];
  float Radius;
  int RadiusFlag;
  char Name[48];
  int16_t FileWord;
  D3DXVECTOR3 FramePosition, FrameForward, FrameUp;
  Material* Materials;

  // Material ranges (and models) wholly outside the view volume are not drawn; their states
  // are still set, so what follows sees the device as before. Off only to compare pictures.
  static bool FrustumCulling;

 private:
  struct Box {
    float min[3], max[3];
  };
  void DrawMaterial(const Material& m, int index) const;
  // Bounds of every material's triangles from the buffers, made on the first draw.
  bool MakeMaterialBounds();
  // What the next draws can see, from the device's world, view and projection matrices.
  void UpdateVisibility();
  std::vector<Box> materialBounds_;
  std::vector<uint8_t> materialVisible_;
  bool boundsTried_ = false;
  const void* boundsFrom_ = nullptr;  // the vertex buffer the bounds were made from
  bool cullThisDraw_ = false;
};
