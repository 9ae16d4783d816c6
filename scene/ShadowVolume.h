// Stencil shadow volume of one model: the faces and their shared edges are found once; each
// update marks the faces turned away from the light, keeps them as the volume's cap and
// extrudes the silhouette edges away from the light to a far apex. Rendering only counts
// into the stencil buffer (front faces increment, back faces decrement); the match darkens
// the counted pixels afterwards with one screen-sized quad.
#pragma once
#include <vector>
#include "platform/d3d8/d3d8.h"
#include "platform/d3dx8/d3dx8.h"

class Model;

class ShadowVolume {
 public:
  virtual bool Create(IDirect3DDevice8* device, const D3DXVECTOR3* lightPosition,
                      const D3DXVECTOR3* lightDirection, Model* model, int mode, float extrusion) = 0;
  virtual bool BuildFaces(float extrusion) = 0;
  virtual bool Render() = 0;
  virtual void Release() = 0;
  virtual bool Update(const D3DXVECTOR3* lightPosition, const D3DXVECTOR3* lightDirection) = 0;
  virtual ~ShadowVolume() = default;
};

struct ShadowEdge {
  struct Link { int face, edge; };
  D3DXVECTOR3 start, end;
  int done = 0;
  std::vector<Link> neighbours;  // edges of other faces with the same two end points
};

struct ShadowFace {
  ShadowEdge edges[3];  // 0: p0 -> p1, 1: p1 -> p2, 2: p2 -> p0
  D3DXVECTOR3 normal;
  int lit = 0;
  D3DXVECTOR3 p[3];
};

class ShadowVolumeImpl : public ShadowVolume {
 public:
  // A lit face writes its own triangle and at most three silhouette edges of four triangles.
  enum { VERTICES_PER_FACE = 3 + 3 * 12 };

  ShadowVolumeImpl() = default;
  ~ShadowVolumeImpl() override { Release(); }

  bool Create(IDirect3DDevice8* device, const D3DXVECTOR3* lightPosition,
              const D3DXVECTOR3* lightDirection, Model* model, int mode, float extrusion) override;
  bool BuildFaces(float extrusion) override;
  bool Render() override;
  void Release() override;
  bool Update(const D3DXVECTOR3* lightPosition, const D3DXVECTOR3* lightDirection) override;

  int VertexCount() const { return vertexCount; }
  const D3DXVECTOR3* Vertices() const { return vertices.data(); }
  int FaceCount() const { return (int)faces.size(); }
  const ShadowFace& Face(int i) const { return faces[i]; }
  const D3DXVECTOR3* LightDirection() const { return hasDirection ? &lightDirection : nullptr; }
  int Rebuilds() const { return rebuilds; }  // updates that rewrote the volume
  // The rectangle of the viewport `vp` (pixels, right and bottom exclusive) that the volume's
  // triangles can touch when `viewProj` takes world space to clip space, with a margin for the
  // rasterizer's rounding; empty without triangles. False when a corner lies at or behind the
  // eye: the projection then bounds nothing.
  bool ScreenBounds(const D3DXMATRIX& viewProj, const D3DVIEWPORT8& vp, RECT* r) const;

 private:
  void Emit(const D3DXVECTOR3& v) {
    if (vertexCount < (int)vertices.size()) vertices[vertexCount++] = v;
  }

  IDirect3DDevice8* device = nullptr;
  Model* model = nullptr;
  bool hasPosition = false, hasDirection = false;
  bool directionDerived = false;  // the kept direction was derived from the kept position
  D3DXVECTOR3 lightPosition{0, 0, 0}, lightDirection{0, 0, 0};
  int vertexCount = 0;
  std::vector<D3DXVECTOR3> vertices;
  int mode = 1;
  std::vector<ShadowFace> faces;
  IDirect3DVertexBuffer8* vertexBuffer = nullptr;
  float extrusion = 0;
  // What the last rebuild used: an update with the same model matrix and light is skipped.
  bool built = false;
  D3DXMATRIX builtMatrix;
  D3DXVECTOR3 builtDirection{0, 0, 0}, builtPosition{0, 0, 0};
  int rebuilds = 0;
};
