/*
 * Builds the camera's projection and view matrices for row vectors, with the translation in the
 * fourth row.
 */
#include "scene/MatrixFunctions.h"
#include <cmath>
#include <cstring>

D3DXMATRIX* D3DXMatrixProjectionFovHV(D3DXMATRIX* out, float fovH, float fovV, float zn, float zf) {
  if (!out) return nullptr;
  std::memset(out, 0, sizeof(D3DXMATRIX));
  // The scale is the cotangent of the half angle: 90 degrees gives 1. Angles are in radians.
  out->_11 = 1.0f / std::tan(fovH / 2);
  out->_22 = 1.0f / std::tan(fovV / 2);
  out->_33 = zf / (zf - zn);
  // Makes depth 0 at the near plane: with zn = 1 and zf = 101, _33 is 1.01 and _43 is -1.01.
  out->_43 = -zn * out->_33;
  out->_34 = 1.0f;
  out->_44 = 1.0f;
  return out;
}

D3DXMATRIX* D3DXMatrixViewLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* dir,
                             const D3DXVECTOR3* up) {
  if (!out || !eye || !dir || !up) return out;
  const D3DXVECTOR3 &e = *eye, &d = *dir, &u = *up;
  float rx = u.y * d.z - u.z * d.y, ry = u.z * d.x - u.x * d.z, rz = u.x * d.y - u.y * d.x;
  // Right shortens when up is not perpendicular to dir, hence the division. A zero length means
  // they are parallel, and the right and up columns stay 0.
  float len = std::sqrt(rx * rx + ry * ry + rz * rz);
  if (len > 0) {
    rx /= len;
    ry /= len;
    rz /= len;
  }
  float ux = d.y * rz - d.z * ry, uy = d.z * rx - d.x * rz, uz = d.x * ry - d.y * rx;
  std::memset(out, 0, sizeof(D3DXMATRIX));
  out->_11 = rx; out->_21 = ry; out->_31 = rz;
  out->_12 = ux; out->_22 = uy; out->_32 = uz;
  out->_13 = d.x; out->_23 = d.y; out->_33 = d.z;
  // Minus the eye's coordinates along the three axes, so the eye itself lands on the origin.
  out->_41 = -(rx * e.x + ry * e.y + rz * e.z);
  out->_42 = -(ux * e.x + uy * e.y + uz * e.z);
  out->_43 = -(d.x * e.x + d.y * e.y + d.z * e.z);
  out->_44 = 1.0f;
  return out;
}
