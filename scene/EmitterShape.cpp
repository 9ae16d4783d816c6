/*
 * Turns shape descriptions into unit axes plus sizes, and picks random points from them. Init must
 * precede the other calls, which the constructors see to; Random supplies the numbers for both
 * shapes.
 */
#include "scene/EmitterShape.h"
#include <cmath>
#include "platform/win32/Rand15.h"

namespace {
D3DXVECTOR3 Unit(const D3DXVECTOR3& v) {
  D3DXVECTOR3 r;
  return *D3DXVec3Normalize(&r, &v);
}
}  // namespace

float EmitterShape::Random() { return Rand15() * 2.0f / 32767.0f - 1.0f; }

void EmitterEllipse::Init(const void* description) {
  const EllipseDesc& d = *static_cast<const EllipseDesc*>(description);
  centre = d.centre;
  radius1 = d.radius1;
  radius2 = d.radius2;
  axis1 = Unit(d.axis1);
  axis2 = Unit(d.axis2);
}

D3DXVECTOR3 EmitterEllipse::RandomPoint() {
  const float r2 = Random(), r1 = Random();
  D3DXVECTOR3 d = Unit(axis2 * (r2 * radius2) + axis1 * (r1 * radius1));
  const float a2 = D3DXVec3Dot(&d, &axis2), a1 = D3DXVec3Dot(&d, &axis1);
  // Dividing by k stretches the unit direction to the rim. With radius1 = 2 and d along axis1, k =
  // 0.5 and d becomes 2 long; the last factor in [-1, 1] then picks a point on that diameter.
  const float k = std::sqrt(a2 * a2 / (radius2 * radius2) + a1 * a1 / (radius1 * radius1));
  if (k > 0) d /= k;
  return centre + d * Random();
}

void EmitterBox::Init(const void* description) {
  const BoxDesc& d = *static_cast<const BoxDesc*>(description);
  corner = d.corner;
  size[0] = d.sizeX;
  size[1] = d.sizeY;
  size[2] = d.sizeZ;
  axis[0] = Unit(d.axis1);
  axis[1] = Unit(d.axis2);
  D3DXVec3Cross(&axis[2], &axis[0], &axis[1]);
  axis[2] = Unit(axis[2]);
}

bool EmitterBox::Contains(const D3DXVECTOR3& point) const {
  const D3DXVECTOR3 p = point - corner;
  for (int i = 0; i < 3; ++i) {
    // This is the coordinate along an axis provided axis1 and axis2 are perpendicular.
    const float along = D3DXVec3Dot(&p, &axis[i]);
    if (along < 0 || along > size[i]) return false;
  }
  return true;
}

D3DXVECTOR3 EmitterBox::RandomPoint() {
  D3DXVECTOR3 p = corner;
  for (int i = 0; i < 3; ++i) p += axis[i] * ((Random() + 1) / 2 * size[i]);
  return p;
}
