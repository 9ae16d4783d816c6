// Vector and matrix math of D3DX: row vectors, left-handed, translation in the fourth row.
#include <cmath>
#include <cstring>

#include "platform/d3dx8/d3dx8.h"

// Supplies the vector, matrix, plane and colour arithmetic for code that puts row vectors on the
// left, so in a product the left matrix acts first. Functions with an out parameter finish the
// whole result before storing it, so out may also be an input, and they return out so calls can
// nest. The camera and rotation builders rest on the normalise, cross, dot and multiply functions
// here. Nothing is kept between calls, and the pointers must be valid; only the inverse's
// determinant pointer may be null.
D3DXMATRIX::D3DXMATRIX(const float* f) { std::memcpy(&_11, f, sizeof(float) * 16); }

// Arguments run row by row, so a transform's translation goes in the 13th to 15th.
D3DXMATRIX::D3DXMATRIX(float f11, float f12, float f13, float f14, float f21, float f22, float f23, float f24,
                       float f31, float f32, float f33, float f34, float f41, float f42, float f43, float f44) {
  _11 = f11; _12 = f12; _13 = f13; _14 = f14;
  _21 = f21; _22 = f22; _23 = f23; _24 = f24;
  _31 = f31; _32 = f32; _33 = f33; _34 = f34;
  _41 = f41; _42 = f42; _43 = f43; _44 = f44;
}

D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& b) {
  // Passing this as both output and left operand works because the product is built in a local
  // first.
  D3DXMatrixMultiply(this, this, &b);
  return *this;
}

D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& b) const {
  D3DXMATRIX r;
  D3DXMatrixMultiply(&r, this, &b);
  return r;
}

// Compares bits, not values: 0.0 and -0.0 differ. D3DXMatrixRotationX(0) holds a -0.0, so it is
// unequal to the identity here although D3DXMatrixIsIdentity accepts it.
bool D3DXMATRIX::operator==(const D3DXMATRIX& b) const { return std::memcmp(m, b.m, sizeof(m)) == 0; }

D3DXCOLOR::D3DXCOLOR(D3DCOLOR c)
    : r(float((c >> 16) & 255) / 255.0f),
      g(float((c >> 8) & 255) / 255.0f),
      b(float(c & 255) / 255.0f),
      a(float(c >> 24) / 255.0f) {}

D3DXCOLOR::operator D3DCOLOR() const {
  auto to = [](float v) -> DWORD {
    // Written as a negated test so that NaN also gives 0; converting NaN to an integer is
    // undefined.
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    // Adding a half rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
    return DWORD(v * 255.0f + 0.5f);
  };
  return (to(a) << 24) | (to(r) << 16) | (to(g) << 8) | to(b);
}

// ---- vectors ----

float D3DXVec2Length(const D3DXVECTOR2* v) { return std::sqrt(v->x * v->x + v->y * v->y); }

D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* out, const D3DXVECTOR2* v) {
  float l = D3DXVec2Length(v);
  // A NaN length fails this test too and gives the zero vector.
  if (l > 0.0f) {
    *out = D3DXVECTOR2(v->x / l, v->y / l);
  } else {
    *out = D3DXVECTOR2(0, 0);
  }
  return out;
}

float D3DXVec3Length(const D3DXVECTOR3* v) { return std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z); }
float D3DXVec3LengthSq(const D3DXVECTOR3* v) { return v->x * v->x + v->y * v->y + v->z * v->z; }
float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b) { return a->x * b->x + a->y * b->y + a->z * b->z; }

// Operand order sets the sign: (1,0,0) with (0,1,0) gives (0,0,1), and swapping them gives
// (0,0,-1).
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  D3DXVECTOR3 r(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
  *out = r;
  return out;
}

D3DXVECTOR3* D3DXVec3Add(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = D3DXVECTOR3(a->x + b->x, a->y + b->y, a->z + b->z);
  return out;
}

D3DXVECTOR3* D3DXVec3Subtract(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = D3DXVECTOR3(a->x - b->x, a->y - b->y, a->z - b->z);
  return out;
}

D3DXVECTOR3* D3DXVec3Scale(D3DXVECTOR3* out, const D3DXVECTOR3* v, float s) {
  *out = D3DXVECTOR3(v->x * s, v->y * s, v->z * s);
  return out;
}

// s is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate. From 2 to 10
// with s = 0.25 gives 4.
D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float s) {
  *out = D3DXVECTOR3(a->x + s * (b->x - a->x), a->y + s * (b->y - a->y), a->z + s * (b->z - a->z));
  return out;
}

// Works per component, so the result may equal neither input. If one operand is NaN, fmin returns
// the other.
D3DXVECTOR3* D3DXVec3Minimize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = D3DXVECTOR3(std::fmin(a->x, b->x), std::fmin(a->y, b->y), std::fmin(a->z, b->z));
  return out;
}

D3DXVECTOR3* D3DXVec3Maximize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = D3DXVECTOR3(std::fmax(a->x, b->x), std::fmax(a->y, b->y), std::fmax(a->z, b->z));
  return out;
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
  float l = D3DXVec3Length(v);
  // Besides a zero vector, one so small that its squares underflow to 0 ends as zero.
  if (l > 0.0f) {
    *out = D3DXVECTOR3(v->x / l, v->y / l, v->z / l);
  } else {
    *out = D3DXVECTOR3(0, 0, 0);
  }
  return out;
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  float x = v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + m->_41;
  float y = v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + m->_42;
  float z = v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + m->_43;
  float w = v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + m->_44;
  // Affine matrices give w = 1 and need no division. At w = 0 there is no finite point, so x, y
  // and z stay undivided.
  if (w != 0.0f && w != 1.0f) {
    x /= w;
    y /= w;
    z /= w;
  }
  *out = D3DXVECTOR3(x, y, z);
  return out;
}

// Reads only the upper 3 x 3 part. The result is not renormalised, so a scaling matrix changes its
// length.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  D3DXVECTOR3 r(v->x * m->_11 + v->y * m->_21 + v->z * m->_31, v->x * m->_12 + v->y * m->_22 + v->z * m->_32,
                v->x * m->_13 + v->y * m->_23 + v->z * m->_33);
  *out = r;
  return out;
}

D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  D3DXVECTOR4 r(v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + m->_41,
                v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + m->_42,
                v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + m->_43,
                v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + m->_44);
  *out = r;
  return out;
}

// The input w weights the translation row: 1 moves the vector as a point, 0 treats it as a
// direction.
D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m) {
  D3DXVECTOR4 r(v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + v->w * m->_41,
                v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + v->w * m->_42,
                v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + v->w * m->_43,
                v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + v->w * m->_44);
  *out = r;
  return out;
}

float D3DXVec4Dot(const D3DXVECTOR4* a, const D3DXVECTOR4* b) {
  return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

// ---- matrices ----

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
  *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  return out;
}

// The comparison is exact, so a product that is the identity only up to rounding returns FALSE.
BOOL D3DXMatrixIsIdentity(const D3DXMATRIX* m) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (m->m[i][j] != (i == j ? 1.0f : 0.0f)) return FALSE;
  return TRUE;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
  // Collected in a local because every row of the result needs all of b and a whole row of a,
  // which writing straight to out would overwrite if they were the same matrix.
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] + a->m[i][3] * b->m[3][j];
  *out = r;
  return out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m->m[j][i];
  *out = r;
  return out;
}

namespace {
// The 2 x 2 minors of the top two rows (s) and the bottom two rows (c) that both the
// determinant and the inverse are built from.
struct Minors {
  float s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5;
  // Index k picks the same column pair in both halves: 0 to 5 stand for columns 01, 02, 03, 12, 13
  // and 23. Thus s[k] and c[5-k] together cover all four columns, which is how the determinant
  // pairs them.
  explicit Minors(const float (*m)[4]) {
    s0 = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    s1 = m[0][0] * m[1][2] - m[1][0] * m[0][2];
    s2 = m[0][0] * m[1][3] - m[1][0] * m[0][3];
    s3 = m[0][1] * m[1][2] - m[1][1] * m[0][2];
    s4 = m[0][1] * m[1][3] - m[1][1] * m[0][3];
    s5 = m[0][2] * m[1][3] - m[1][2] * m[0][3];
    c5 = m[2][2] * m[3][3] - m[3][2] * m[2][3];
    c4 = m[2][1] * m[3][3] - m[3][1] * m[2][3];
    c3 = m[2][1] * m[3][2] - m[3][1] * m[2][2];
    c2 = m[2][0] * m[3][3] - m[3][0] * m[2][3];
    c1 = m[2][0] * m[3][2] - m[3][0] * m[2][2];
    c0 = m[2][0] * m[3][1] - m[3][0] * m[2][1];
  }
  // Laplace expansion over the top two rows. For a scaling by 2, 3, 4 only s0 = 6 and c5 = 4 are
  // non-zero, giving 24.
  float Determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};
}  // namespace

float D3DXMatrixDeterminant(const D3DXMATRIX* mat) { return Minors(mat->m).Determinant(); }

D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* mat) {
  const float(*m)[4] = mat->m;
  const Minors n(m);
  const float s0 = n.s0, s1 = n.s1, s2 = n.s2, s3 = n.s3, s4 = n.s4, s5 = n.s5;
  const float c0 = n.c0, c1 = n.c1, c2 = n.c2, c3 = n.c3, c4 = n.c4, c5 = n.c5;
  float det = n.Determinant();
  // Stored before the singular test, so the caller gets the value even when null is returned.
  if (determinant) *determinant = det;
  // Only an exact zero, infinity or NaN is refused; a nearly singular matrix still yields an
  // inverse, with very large entries.
  if (det == 0.0f || !std::isfinite(det)) return nullptr;
  float i = 1.0f / det;
  D3DXMATRIX r;
  // Each entry is a cofactor, already transposed, times 1/det. Columns 0 and 1 combine the top
  // rows with the c minors, columns 2 and 3 the bottom rows with the s minors. For a translation
  // by (5, 0, 0), c1 = -5 and r.m[3][0] becomes -5.
  r.m[0][0] = (m[1][1] * c5 - m[1][2] * c4 + m[1][3] * c3) * i;
  r.m[0][1] = (-m[0][1] * c5 + m[0][2] * c4 - m[0][3] * c3) * i;
  r.m[0][2] = (m[3][1] * s5 - m[3][2] * s4 + m[3][3] * s3) * i;
  r.m[0][3] = (-m[2][1] * s5 + m[2][2] * s4 - m[2][3] * s3) * i;
  r.m[1][0] = (-m[1][0] * c5 + m[1][2] * c2 - m[1][3] * c1) * i;
  r.m[1][1] = (m[0][0] * c5 - m[0][2] * c2 + m[0][3] * c1) * i;
  r.m[1][2] = (-m[3][0] * s5 + m[3][2] * s2 - m[3][3] * s1) * i;
  r.m[1][3] = (m[2][0] * s5 - m[2][2] * s2 + m[2][3] * s1) * i;
  r.m[2][0] = (m[1][0] * c4 - m[1][1] * c2 + m[1][3] * c0) * i;
  r.m[2][1] = (-m[0][0] * c4 + m[0][1] * c2 - m[0][3] * c0) * i;
  r.m[2][2] = (m[3][0] * s4 - m[3][1] * s2 + m[3][3] * s0) * i;
  r.m[2][3] = (-m[2][0] * s4 + m[2][1] * s2 - m[2][3] * s0) * i;
  r.m[3][0] = (-m[1][0] * c3 + m[1][1] * c1 - m[1][2] * c0) * i;
  r.m[3][1] = (m[0][0] * c3 - m[0][1] * c1 + m[0][2] * c0) * i;
  r.m[3][2] = (-m[3][0] * s3 + m[3][1] * s1 - m[3][2] * s0) * i;
  r.m[3][3] = (m[2][0] * s3 - m[2][1] * s1 + m[2][2] * s0) * i;
  *out = r;
  return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
  *out = D3DXMATRIX(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
  *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
  return out;
}

// The angle is in radians, and a quarter turn takes +y to +z.
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float a) {
  float c = std::cos(a), s = std::sin(a);
  *out = D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
  return out;
}

// The minus sign sits in the first row, unlike the X and Z versions, so a quarter turn takes +z to
// +x.
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float a) {
  float c = std::cos(a), s = std::sin(a);
  *out = D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
  return out;
}

// A quarter turn takes +x to +y.
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float a) {
  float c = std::cos(a), s = std::sin(a);
  *out = D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float a) {
  D3DXVECTOR3 v;
  // Normalises into a local, leaving the caller's axis untouched. The axis must not be zero: v
  // would be zero and the matrix a plain scaling by cos(a). With (0, 0, 1) the result matches
  // D3DXMatrixRotationZ.
  D3DXVec3Normalize(&v, axis);
  float c = std::cos(a), s = std::sin(a), t = 1.0f - c;
  *out = D3DXMATRIX(t * v.x * v.x + c, t * v.x * v.y + s * v.z, t * v.x * v.z - s * v.y, 0,
                    t * v.x * v.y - s * v.z, t * v.y * v.y + c, t * v.y * v.z + s * v.x, 0,
                    t * v.x * v.z + s * v.y, t * v.y * v.z - s * v.x, t * v.z * v.z + c, 0, 0, 0, 0, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll) {
  D3DXMATRIX z, x, y;
  D3DXMatrixRotationZ(&z, roll);
  D3DXMatrixRotationX(&x, pitch);
  D3DXMatrixRotationY(&y, yaw);
  // Roll is applied first, then pitch, then yaw. Changing the order of the products gives a
  // different orientation.
  D3DXMatrixMultiply(out, &z, &x);
  return D3DXMatrixMultiply(out, out, &y);
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
  // Needs eye and at to differ and up not to be parallel to the view direction; otherwise a
  // normalise returns zero and the matrix is singular.
  D3DXVECTOR3 z = *at - *eye, x, y;
  D3DXVec3Normalize(&z, &z);
  // up x z, in this order, points right in a left-handed system.
  D3DXVec3Cross(&x, up, &z);
  D3DXVec3Normalize(&x, &x);
  // z and x are already unit length and perpendicular, so y needs no normalising. The axes go into
  // the columns, which inverts the camera's rotation, and the dot products undo its position: an
  // eye at (0, 0, -5) looking at the origin puts the origin at z = 5.
  D3DXVec3Cross(&y, &z, &x);
  *out = D3DXMATRIX(x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, -D3DXVec3Dot(&x, eye),
                    -D3DXVec3Dot(&y, eye), -D3DXVec3Dot(&z, eye), 1);
  return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovy, float aspect, float zn, float zf) {
  // fovy is the full vertical angle in radians, hence the half; 90 degrees gives ys = 1. The
  // matrix copies view z into w, so after the divide depth is 0 at zn and 1 at zf, which must
  // differ.
  float ys = 1.0f / std::tan(fovy * 0.5f), xs = ys / aspect;
  *out = D3DXMATRIX(xs, 0, 0, 0, 0, ys, 0, 0, 0, 0, zf / (zf - zn), 1, 0, 0, -zn * zf / (zf - zn), 0);
  return out;
}

// w and h are the view's size at the near plane, so moving zn alone also changes the field of
// view.
D3DXMATRIX* D3DXMatrixPerspectiveLH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
  *out = D3DXMATRIX(2 * zn / w, 0, 0, 0, 0, 2 * zn / h, 0, 0, 0, 0, zf / (zf - zn), 1, 0, 0, zn * zf / (zn - zf), 0);
  return out;
}

// w stays 1, so depth is linear: with zn = 1 and zf = 101, z = 51 gives 0.5.
D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
  *out = D3DXMATRIX(2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, 1 / (zf - zn), 0, 0, 0, zn / (zn - zf), 1);
  return out;
}

// Maps l to -1 and r to 1, b to -1 and t to 1. With l = 0 and r = 640, x = 640 gives 2 - 1 = 1.
// Passing b greater than t turns y downwards.
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t, float zn, float zf) {
  *out = D3DXMATRIX(2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, 1 / (zf - zn), 0, (l + r) / (l - r),
                    (t + b) / (b - t), zn / (zn - zf), 1);
  return out;
}

// d is chosen so that p itself evaluates to 0: p = (0, 5, 0) and n = (0, 1, 0) give d = -5. The
// normal is stored as given.
D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* out, const D3DXVECTOR3* p, const D3DXVECTOR3* n) {
  *out = D3DXPLANE(n->x, n->y, n->z, -D3DXVec3Dot(p, n));
  return out;
}

// Positive on the side the normal points to; a true distance only if the normal has unit length.
float D3DXPlaneDotCoord(const D3DXPLANE* p, const D3DXVECTOR3* v) {
  return p->a * v->x + p->b * v->y + p->c * v->z + p->d;
}
