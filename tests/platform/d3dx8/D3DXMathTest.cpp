// D3DX math: conventions (row vectors, left-handed rotations, translation in row 4) checked
// with points whose images are known.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/d3dx8/d3dx8.h"

namespace {
// The tolerance of 1e-5 absorbs single-precision rounding: the cosine of D3DX_PI / 2 comes out
// near -4e-8, not 0, so exact comparison would fail. The text in `what` tells which case failed,
// since table rows share one call.
void ExpectVec(const D3DXVECTOR3& v, float x, float y, float z, const char* what) {
  EXPECT_NEAR(v.x, x, 1e-5f) << what;
  EXPECT_NEAR(v.y, y, 1e-5f) << what;
  EXPECT_NEAR(v.z, z, 1e-5f) << what;
}
}  // namespace

TEST(D3DXMath, RotationsTurnAxesAsDirect3D) {
  const float q = D3DX_PI / 2;
  D3DXMATRIX m;
  D3DXVECTOR3 r;
  struct Case {
    const char* what;
    // The three named rotations have the same signature, so one loop can call them through this
    // pointer.
    D3DXMATRIX* (*build)(D3DXMATRIX*, float);
    D3DXVECTOR3 in, out;
  } cases[] = {
      {"x turns y to z", D3DXMatrixRotationX, {0, 1, 0}, {0, 0, 1}},
      {"y turns z to x", D3DXMatrixRotationY, {0, 0, 1}, {1, 0, 0}},
      {"z turns x to y", D3DXMatrixRotationZ, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    c.build(&m, q);
    D3DXVec3TransformCoord(&r, &c.in, &m);
    ExpectVec(r, c.out.x, c.out.y, c.out.z, c.what);
  }
  // About an arbitrary axis: the same as the named rotations for the unit axes, any length.
  D3DXVECTOR3 axis(0, 3, 0), in(0, 0, 1);
  D3DXMatrixRotationAxis(&m, &axis, q);
  D3DXVec3TransformCoord(&r, &in, &m);
  ExpectVec(r, 1, 0, 0, "axis (0, 3, 0)");
  D3DXVECTOR3 diag(1, 1, 1), x(1, 0, 0);
  // 120 degrees about (1, 1, 1) carries x to y, y to z and z to x, so (1, 0, 0) must land on (0,
  // 1, 0). The axis has length sqrt(3), so it must be normalised for this to hold.
  D3DXMatrixRotationAxis(&m, &diag, 2 * D3DX_PI / 3);
  D3DXVec3TransformCoord(&r, &x, &m);
  ExpectVec(r, 0, 1, 0, "a third of a turn about the diagonal cycles the axes");
}

TEST(D3DXMath, MultiplyAppliesLeftMatrixFirstAndInverseUndoes) {
  D3DXMATRIX t, s, ts, st, inv, prod;
  D3DXMatrixTranslation(&t, 1, 2, 3);
  D3DXMatrixScaling(&s, 2, 2, 2);
  // The origin tells the two orders apart: (0 + 1) * 2 = 2 when the translation comes first, 0 * 2
  // + 1 = 1 when the scaling does.
  D3DXMatrixMultiply(&ts, &t, &s);
  D3DXMatrixMultiply(&st, &s, &t);
  D3DXVECTOR3 o(0, 0, 0), r;
  D3DXVec3TransformCoord(&r, &o, &ts);
  ExpectVec(r, 2, 4, 6, "translate then scale");
  D3DXVec3TransformCoord(&r, &o, &st);
  ExpectVec(r, 1, 2, 3, "scale then translate");
  // The comparison is exact, so the operator and the function must agree to the last bit. The
  // function returns its output pointer, which is dereferenced here.
  EXPECT_TRUE((ts * D3DXMATRIX(s)) == *D3DXMatrixMultiply(&prod, &ts, &s));
  float det = 0;
  ASSERT_NE(D3DXMatrixInverse(&inv, &det, &ts), nullptr);
  // The determinant is 2 * 2 * 2 = 8; the translation row adds nothing to it.
  EXPECT_NEAR(det, 8.0f, 1e-5f);
  D3DXMatrixMultiply(&prod, &ts, &inv);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(prod.m[i][j], i == j ? 1.0f : 0.0f, 1e-5f);
  D3DXMATRIX singular;
  // A zero scale on y makes the determinant 0. The failure shows as a null return, and the
  // determinant pointer may itself be null.
  D3DXMatrixScaling(&singular, 1, 0, 1);
  EXPECT_EQ(D3DXMatrixInverse(&inv, nullptr, &singular), nullptr);
  D3DXMatrixTranspose(&prod, &t);
  // The x translation of 1 moves from _41 to _14, which leaves 0 behind.
  EXPECT_EQ(prod._14, 1.0f);
  EXPECT_EQ(prod._41, 0.0f);
  // Normals ignore the translation; normalising a zero vector gives zero, not NaN.
  D3DXVECTOR3 n(0, 1, 0), z(0, 0, 0);
  D3DXVec3TransformNormal(&r, &n, &t);
  ExpectVec(r, 0, 1, 0, "normal");
  D3DXVec3Normalize(&r, &z);
  ExpectVec(r, 0, 0, 0, "zero vector");
  D3DXVECTOR3 a(3, 0, 4);
  D3DXVec3Normalize(&r, &a);
  ExpectVec(r, 0.6f, 0, 0.8f, "normalised");
}

TEST(D3DXMath, ProjectionsMapTheirVolumeToDirect3DClipSpace) {
  D3DXMATRIX m;
  D3DXVECTOR3 r;
  // Screen-sized ortho with z 0..1: the right edge to x = 1, z = 1 to depth 1.
  D3DXMatrixOrthoLH(&m, 800, 600, 0, 1);
  D3DXVECTOR3 corner(400, -300, 1);
  D3DXVec3TransformCoord(&r, &corner, &m);
  ExpectVec(r, 1, -1, 1, "ortho corner");
  D3DXMatrixPerspectiveFovLH(&m, D3DX_PI / 2, 1, 1, 10);
  // With a 90 degree field of view and aspect 1, the half-width at z = 1 is tan(45) * 1 = 1, so
  // (1, 1, 1) is the top right near corner. Depth reaches 0 to 1 only after the division by w in
  // D3DXVec3TransformCoord.
  D3DXVECTOR3 nearC(1, 1, 1), farC(0, 0, 10);
  D3DXVec3TransformCoord(&r, &nearC, &m);
  ExpectVec(r, 1, 1, 0, "near corner at depth 0");
  D3DXVec3TransformCoord(&r, &farC, &m);
  ExpectVec(r, 0, 0, 1, "far centre at depth 1");
  D3DXVECTOR3 eye(0, 0, -5), at(0, 0, 0), up(0, 1, 0), p(1, 2, 0);
  D3DXMatrixLookAtLH(&m, &eye, &at, &up);
  D3DXVec3TransformCoord(&r, &p, &m);
  ExpectVec(r, 1, 2, 5, "look along +z from z = -5");
  D3DXCOLOR c(0xFF336699u);
  EXPECT_EQ(D3DCOLOR(c), 0xFF336699u);
}
