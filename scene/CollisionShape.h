// The collision data a rigid body carries: an oriented bounding box and one collision
// triangle per triangle of its model's mesh.
#pragma once
#include <vector>
#include "platform/d3dx8/d3dx8.h"

class RigidBody;

struct OrientedBox {
  D3DXVECTOR3 centre{0, 0, 0};
  D3DXVECTOR3 halfSize{0, 0, 0};
  D3DXMATRIX orientation;
  OrientedBox() { D3DXMatrixIdentity(&orientation); }
  void Set(const D3DXVECTOR3& c, const D3DXVECTOR3& half, const D3DXMATRIX& m) {
    centre = c;
    halfSize = half;
    orientation = m;
  }
};

// 25 floats: vertices a, b, c; the normals n x edge of the edges a->b, b->c, c->a in the
// triangle's plane; the face normal; the centroid; the bounding radius (circumradius plus
// 0.01 mm, 0 for a degenerate triangle).
struct CollisionTriangle {
  float v[25];
  void Build(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c);
  D3DXVECTOR3 Vertex(int i) const { return D3DXVECTOR3(v + 3 * i); }
  D3DXVECTOR3 EdgeNormal(int i) const { return D3DXVECTOR3(v + 9 + 3 * i); }
  D3DXVECTOR3 Normal() const { return D3DXVECTOR3(v + 18); }
  D3DXVECTOR3 Centroid() const { return D3DXVECTOR3(v + 21); }
  float Radius() const { return v[24]; }
};

class CollisionShape {
 public:
  CollisionShape();
  ~CollisionShape() { Free(); }
  CollisionShape(const CollisionShape&) = delete;
  CollisionShape& operator=(const CollisionShape&) = delete;

  void Init(RigidBody* owner, const D3DXVECTOR3& position, const D3DXVECTOR3& halfSize,
            const D3DXMATRIX& matrix);
  void SetPosition(const D3DXVECTOR3& p);
  void SetOrientation(const D3DXMATRIX& m);
  void Free();

  RigidBody* Owner = nullptr;
  OrientedBox Box;
  float Radius = 0;
  D3DXVECTOR3 Position{0, 0, 0};
  D3DXMATRIX Orientation, OrientationT;
  int Kind = 2;
  int CacheValid = 0;
  std::vector<CollisionTriangle> Triangles;
};
