// The camera's matrix builders and the model's frame, scale and bounds: plain math.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <cmath>
#include "scene/Camera.h"
#include "scene/MatrixFunctions.h"
#include "scene/Model.h"

namespace {

void ExpectMatrix(const D3DXMATRIX& m, const float (&want)[16], float tol, const char* what) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i / 4][i % 4], want[i], tol) << what << " element " << i;
}

TEST(MatrixFunctions, ProjectionGoldenValues) {
  D3DXMATRIX m;
  ASSERT_EQ(D3DXMatrixProjectionFovHV(&m, 1.5707964f, 1.5707964f, 1, 2), &m);
  const float square[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 1, 0, 0, -2, 1};
  ExpectMatrix(m, square, 1e-6f, "90 degrees");

  D3DXMatrixProjectionFovHV(&m, 1.0471976f, 0.8028515f, 0.0001f, 100.0f);
  const float match[16] = {1.7320507f, 0, 0, 0, 0, 2.3558523f, 0, 0,
                           0, 0, 1.000001f, 1, 0, 0, -0.0001000001f, 1};
  ExpectMatrix(m, match, 2e-6f, "match camera");
  EXPECT_EQ(D3DXMatrixProjectionFovHV(nullptr, 1, 1, 1, 2), nullptr);
}

TEST(MatrixFunctions, ViewGoldenValues) {
  D3DXMATRIX m;
  D3DXVECTOR3 eye(0, 0, -5), dir(0, 0, 1), up(0, 1, 0);
  ASSERT_EQ(D3DXMatrixViewLH(&m, &eye, &dir, &up), &m);
  const float simple[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1};
  ExpectMatrix(m, simple, 1e-6f, "on the z axis");

  // The match camera: behind side 1, up and to the right, looking at the net.
  D3DXVECTOR3 e(700, 1200, -2800);
  float len = std::sqrt(700.f * 700 + 1200.f * 1200 + 2800.f * 2800);
  D3DXVECTOR3 d(-700 / len, -1200 / len, 2800 / len);
  D3DXMatrixViewLH(&m, &e, &d, &up);
  EXPECT_NEAR(m._11, 0.97014f, 1e-5f);
  EXPECT_NEAR(m._21, 0.0f, 1e-6f);
  EXPECT_NEAR(m._31, 0.24254f, 1e-5f);
  EXPECT_NEAR(m._12, -0.09311f, 1e-5f);
  EXPECT_NEAR(m._22, 0.92337f, 1e-5f);
  EXPECT_NEAR(m._32, 0.37245f, 1e-5f);
  EXPECT_NEAR(m._41, 0.0f, 1e-2f);
  EXPECT_NEAR(m._42, 0.0f, 1e-2f);
  EXPECT_NEAR(m._43, 3125.70f, 1e-2f);
  EXPECT_EQ(m._44, 1.0f);
  // Not normalised again: up' = dir x right keeps the length of dir times |right| (1 here).
  D3DXVECTOR3 longDir(0, 0, 2);
  D3DXMatrixViewLH(&m, &eye, &longDir, &up);
  EXPECT_FLOAT_EQ(m._22, 2.0f);
  EXPECT_FLOAT_EQ(m._33, 2.0f);
}

// A program linked with the scene exports both builders by name (this test program too).
TEST(MatrixFunctions, AreExportedFromTheProgram) {
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "D3DXMatrixProjectionFovHV"), (void*)&D3DXMatrixProjectionFovHV);
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "D3DXMatrixViewLH"), (void*)&D3DXMatrixViewLH);
}

TEST(CameraTest, KeepsItsVectorsAndBuildsBothMatrices) {
  Camera c;
  EXPECT_EQ(c.SetProjection(1.0471976f, 0.8028515f, 0.0001f, 100.0f), E_FAIL) << "no device";
  EXPECT_FLOAT_EQ(c.Projection._11, 1.7320507f);
  D3DXVECTOR3 eye(0, 0, -5), up(0, 1, 0), dir(0, 0, 1);
  c.SetView(&eye, &dir, &up);
  D3DXVECTOR3 newEye(1, 2, 3);
  c.SetView(&newEye, nullptr, nullptr);  // direction and up are kept
  D3DXVECTOR3 e, d, u;
  EXPECT_EQ(c.GetView(&e, &d, &u), S_OK);
  EXPECT_EQ(e, newEye);
  EXPECT_EQ(d, dir);
  EXPECT_EQ(u, up);
  EXPECT_FLOAT_EQ(c.View._43, -3.0f);
}

TEST(ModelFrame, SetFrameSetScaleAndBoundingSphere) {
  Model m;
  D3DXVECTOR3 pos(10, 20, 30), fwd(1, 0, 0);
  m.SetFrame(&pos, &fwd, nullptr);  // null up: upright
  D3DXVECTOR3 p, f, u;
  m.GetFrame(&p, &f, &u);
  EXPECT_EQ(p, pos);
  EXPECT_NEAR(f.x, 1, 1e-6f);
  EXPECT_NEAR(u.y, 1, 1e-6f);
  EXPECT_NEAR(m.World._11, 0, 1e-6f);
  EXPECT_NEAR(m.World._13, -1, 1e-6f) << "right = up x forward";

  D3DXVECTOR3 moved(1, 2, 3);
  m.SetFrame(&moved, nullptr, nullptr);  // only a new position: orientation kept
  m.GetFrame(&p, &f, nullptr);
  EXPECT_EQ(p, moved);
  EXPECT_NEAR(f.x, 1, 1e-6f);

  m.SetScale(2, 2, 2);
  m.SetScale(2, 2, 2);
  EXPECT_NEAR(m.World._31, 2, 1e-5f) << "scale 2, not 4";
  EXPECT_NEAR(m.World._41, 1, 1e-5f) << "the position is not scaled";
  m.SetScale(0, 1, 1);  // ignored: a zero factor could never be undone
  EXPECT_NEAR(m.World._31, 2, 1e-5f);
  m.SetFrame(&moved, &fwd, nullptr);  // a new frame keeps the scale
  EXPECT_NEAR(m.World._31, 2, 1e-5f);

  // Centre of the box rotated by the frame, not moved; the flag divides the radius by sqrt 3.
  m.BoxMax[0] = 4; m.BoxMin[0] = 2;
  m.BoxMax[1] = 1; m.BoxMin[1] = -1;
  m.BoxMax[2] = 1; m.BoxMin[2] = -1;
  m.Radius = 3;
  m.RadiusFlag = 1;
  D3DXVECTOR3 c;
  float r;
  m.GetBoundingSphere(&c, &r);
  EXPECT_NEAR(c.x, 0, 1e-5f);
  EXPECT_NEAR(c.z, -6, 1e-5f);
  EXPECT_FLOAT_EQ(r, 3 / 1.7320508f);
  m.GetBoundingSphere(nullptr, nullptr);
}

}  // namespace
