/*
 * Builds the per-triangle data for collision tests and keeps a shape's placement. Position and
 * orientation are held both in the shape and in its box, so the setters write both copies, renew
 * the transpose and clear CacheValid.
 */
#include "scene/CollisionShape.h"
#include <cmath>

namespace {
D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  D3DXVECTOR3 r;
  return *D3DXVec3Cross(&r, &a, &b);
}
D3DXVECTOR3 Unit(const D3DXVECTOR3& v) {
  D3DXVECTOR3 r;
  return *D3DXVec3Normalize(&r, &v);
}
void Put(float* at, const D3DXVECTOR3& v) {
  at[0] = v.x;
  at[1] = v.y;
  at[2] = v.z;
}
}  // namespace

void CollisionTriangle::Build(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c) {
  const D3DXVECTOR3 ab = b - a, bc = c - b, ca = a - c;
  // The length of this cross product is twice the triangle's area, and its direction is the face
  // normal for the order a, b, c.
  const D3DXVECTOR3 area = Cross(ab, c - a);
  const D3DXVECTOR3 n = Unit(area);
  Put(v, a);
  Put(v + 3, b);
  Put(v + 6, c);
  // With n from the same vertex order, n x edge points into the triangle, towards the opposite
  // vertex.
  Put(v + 9, Unit(Cross(n, ab)));
  Put(v + 12, Unit(Cross(n, bc)));
  Put(v + 15, Unit(Cross(n, ca)));
  Put(v + 18, n);
  Put(v + 21, (a + b + c) / 3.0f);
  const float twiceArea = D3DXVec3Length(&area);
  // Circumradius = product of the sides / (4 x area). Sides 3, 4, 5 have twice the area 12, so 60
  // / 24 + 0.01 = 2.51.
  v[24] = twiceArea > 0.0f ? D3DXVec3Length(&ab) * D3DXVec3Length(&bc) * D3DXVec3Length(&ca) /
                                     (2.0f * twiceArea) + 0.01f
                           : 0.0f;
}

CollisionShape::CollisionShape() {
  D3DXMatrixIdentity(&Orientation);
  D3DXMatrixIdentity(&OrientationT);
}

void CollisionShape::Init(RigidBody* owner, const D3DXVECTOR3& position,
                          const D3DXVECTOR3& halfSize, const D3DXMATRIX& matrix) {
  Owner = owner;
  Box.Set(position, halfSize, matrix);
  Position = position;
  Orientation = matrix;
  D3DXMatrixTranspose(&OrientationT, &matrix);
  // Init resets the radius, so a caller must set it afterwards.
  Radius = 0;
  CacheValid = 0;
}

void CollisionShape::SetPosition(const D3DXVECTOR3& p) {
  Position = p;
  Box.centre = p;
  CacheValid = 0;
}

void CollisionShape::SetOrientation(const D3DXMATRIX& m) {
  Orientation = m;
  D3DXMatrixTranspose(&OrientationT, &m);
  Box.orientation = m;
  CacheValid = 0;
}

void CollisionShape::Free() {
  Triangles.clear();
  Triangles.shrink_to_fit();
}
