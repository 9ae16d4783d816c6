/*
 * Plain functions on D3DX types that use the row-vector layout: the axes lie in rows 0 to 2 and
 * the translation in row 3. RotateVector follows that layout, while MatrixTimesVector uses the
 * transposed product, which for a pure rotation is the inverse turn.
 */
#include "scene/BodyMath.h"

D3DXVECTOR3 MatrixTimesVector(const D3DXMATRIX& m, const D3DXVECTOR3& v) {
  return D3DXVECTOR3(m._11 * v.x + m._12 * v.y + m._13 * v.z,
                     m._21 * v.x + m._22 * v.y + m._23 * v.z,
                     m._31 * v.x + m._32 * v.y + m._33 * v.z);
}

D3DXVECTOR3 RotateVector(const D3DXVECTOR3& v, const D3DXMATRIX& m) {
  return D3DXVECTOR3(v.x * m._11 + v.y * m._21 + v.z * m._31,
                     v.x * m._12 + v.y * m._22 + v.z * m._32,
                     v.x * m._13 + v.y * m._23 + v.z * m._33);
}

D3DXMATRIX MatrixFromFrame(const D3DXVECTOR3& position, const D3DXVECTOR3& forward,
                           const D3DXVECTOR3& up) {
  D3DXVECTOR3 right, up2;
  // The operand order fixes the handedness: up (0, 1, 0) x forward (0, 0, 1) gives right (1, 0,
  // 0). An up parallel to forward makes this row and the next zero.
  D3DXVec3Cross(&right, &up, &forward);
  D3DXVec3Cross(&up2, &forward, &right);
  D3DXMATRIX m;
  const D3DXVECTOR3 rows[4] = {right, up2, forward, position};
  for (int r = 0; r < 4; ++r) {
    m.m[r][0] = rows[r].x;
    m.m[r][1] = rows[r].y;
    m.m[r][2] = rows[r].z;
    m.m[r][3] = r == 3 ? 1.0f : 0.0f;
  }
  return m;
}

D3DXVECTOR3* ProjectOntoAxis(D3DXVECTOR3* out, const D3DXVECTOR3* axis, const D3DXVECTOR3* v) {
  if (!out || !axis || !v) return nullptr;
  D3DXVECTOR3 a;
  // A unit copy makes the axis length irrelevant: axis (0, 2, 0) and v (3, 4, 5) give (0, 4, 0).
  D3DXVec3Normalize(&a, axis);
  *out = a * D3DXVec3Dot(&a, v);
  return out;
}

void Orthonormalize(D3DXMATRIX& m) {
  D3DXVECTOR3 r[3];
  for (int i = 0; i < 3; ++i) r[i] = D3DXVECTOR3(m.m[i][0], m.m[i][1], m.m[i][2]);
  D3DXVec3Normalize(&r[0], &r[0]);
  // Row 0 keeps its direction and the later rows give way. Row 1 must be of unit length before row
  // 2 subtracts its share of it.
  r[1] -= r[0] * D3DXVec3Dot(&r[0], &r[1]);
  D3DXVec3Normalize(&r[1], &r[1]);
  r[2] -= r[0] * D3DXVec3Dot(&r[0], &r[2]) + r[1] * D3DXVec3Dot(&r[1], &r[2]);
  D3DXVec3Normalize(&r[2], &r[2]);
  for (int i = 0; i < 3; ++i) {
    m.m[i][0] = r[i].x;
    m.m[i][1] = r[i].y;
    m.m[i][2] = r[i].z;
    m.m[i][3] = 0;
  }
  m._41 = m._42 = m._43 = 0;
  m._44 = 1;
}
