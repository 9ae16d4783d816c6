// Model drawing by mode and material, and the light set mirrored on a real device.
#include "scene/LightSet.h"
#include "scene/Model.h"
#include "tests/scene/SceneFixture.h"

using namespace scenetest;

namespace {

// The materials are set up by hand with no model file, and each Render result is compared with the
// number of materials that mode should draw.
TEST(ModelRender, ModesSelectOverlayOrNormalMaterialsAndSkipUnknownBlends) {
  REQUIRE_DEVICE(dev);
  Model m;
  m.Device = dev;
  m.TriangleCount = 3;
  // Three triangles of three 40-byte vertices: position, normal and two texture coordinate pairs,
  // ten floats each.
  ASSERT_EQ(dev->CreateVertexBuffer(3 * 120, 0, 0x212, D3DPOOL_MANAGED, &m.VertexBuffer), S_OK);
  ASSERT_EQ(dev->CreateIndexBuffer(3 * 6, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &m.IndexBuffer), S_OK);
  m.Materials = new Material[3];
  m.MaterialCount = 3;
  // Material 0 is normal, 1 is an overlay with blend 4, and 2 is normal with blend 2, which is not
  // drawn. So drawing all gives 2, and normal or overlay alone gives 1.
  const int overlay[3] = {0, 1, 0}, blend[3] = {0, 4, 2};
  for (int i = 0; i < 3; ++i) {
    m.Materials[i].Overlay = overlay[i];
    m.Materials[i].Blend = blend[i];
    m.Materials[i].FirstIndex = 3 * i;
    m.Materials[i].IndexCount = 3;
  }
  EXPECT_EQ(m.Render(Model::RENDER_ALL), 2);
  EXPECT_EQ(m.Render(Model::RENDER_NORMAL), 1);
  EXPECT_EQ(m.Render(Model::RENDER_OVERLAY), 1);
  EXPECT_EQ(m.Render(Model::RENDER_NO_LIGHTMAP), 2);
  // A blended draw leaves blending and alpha test off for whatever is drawn next.
  DWORD v = 1;
  // v starts at 1, so this first zero has to come from the device.
  dev->GetRenderState(D3DRS_ALPHABLENDENABLE, &v);
  EXPECT_EQ(v, 0u);
  dev->GetRenderState(D3DRS_ALPHATESTENABLE, &v);
  EXPECT_EQ(v, 0u);

  Material copy;
  m.GetMaterial(1, &copy);
  EXPECT_EQ(copy.Blend, 4);
  m.GetMaterial(7, &copy);  // out of range: nothing
  D3DMATERIAL8 faded = {};
  faded.Diffuse.a = 0.25f;
  m.SetMaterialColors(1, &faded);
  m.SetMaterialColors(-1, &faded);
  EXPECT_EQ(m.Materials[1].Colors.Diffuse.a, 0.25f);
}

TEST(LightSetTest, LightsAreMirroredOnTheDeviceAndLimitedToEight) {
  REQUIRE_DEVICE(dev);
  LightSet lights;
  int index = -1;
  EXPECT_EQ(lights.AddLight(D3DLIGHT_POINT, &index), E_FAIL) << "no device yet";
  // The device must be set before the first light is added; the refused call above takes no slot,
  // so this light gets index 0.
  lights.SetDevice(dev);
  ASSERT_EQ(lights.AddLight(D3DLIGHT_POINT, &index), S_OK);
  EXPECT_EQ(index, 0);
  D3DLIGHT8 l;
  ASSERT_EQ(dev->GetLight(0, &l), S_OK);
  EXPECT_EQ(l.Type, D3DLIGHT_POINT);
  EXPECT_EQ(l.Position.y, 500.0f);
  EXPECT_EQ(l.Range, 1000.0f);
  EXPECT_EQ(l.Attenuation0, 1.0f);
  EXPECT_EQ(l.Diffuse.g, 1.0f);
  EXPECT_EQ(l.Ambient.a, 0.0f);

  // The direction has length 5, so the directional light further down shows the scaling: 5 / 5 =
  // 1.
  D3DXVECTOR3 pos(0, 3000, -3000), dir(0, 0, 5);
  lights.SetVector(0, LightSet::VEC_POSITION, &pos);
  lights.SetVector(0, LightSet::VEC_DIRECTION, &dir);  // not a directional light: unchanged
  lights.SetParam(0, LightSet::PARAM_RANGE, 8000);
  lights.SetParam(0, 9, 1);
  lights.SetColor(0, LightSet::COLOR_AMBIENT, 0.1f, 0.2f, 0.3f, 0.4f);
  lights.Enable(0, true);
  lights.SetParam(5, LightSet::PARAM_RANGE, 1);  // not held: ignored
  // One read after all the setters shows both that accepted values reached the device and that the
  // ignored calls changed none of the values checked.
  ASSERT_EQ(dev->GetLight(0, &l), S_OK);
  EXPECT_EQ(l.Position.z, -3000.0f);
  EXPECT_EQ(l.Direction.z, 0.0f);
  EXPECT_EQ(l.Range, 8000.0f);
  EXPECT_EQ(l.Ambient.b, 0.3f);
  BOOL on = FALSE;
  dev->GetLightEnable(0, &on);
  EXPECT_TRUE(on);

  ASSERT_EQ(lights.AddLight(D3DLIGHT_DIRECTIONAL, &index), S_OK);
  lights.SetVector(1, LightSet::VEC_DIRECTION, &dir);
  ASSERT_EQ(dev->GetLight(1, &l), S_OK);
  EXPECT_FLOAT_EQ(l.Direction.z, 1.0f) << "directions are normalised";
  while (lights.Count() < 8) ASSERT_EQ(lights.AddLight(D3DLIGHT_POINT, &index), S_OK);
  // Two lights plus six from the loop fill the set; the refused ninth leaves the count at 8.
  EXPECT_EQ(lights.AddLight(D3DLIGHT_POINT, &index), E_FAIL);
  EXPECT_EQ(lights.Count(), 8);
  lights.Clear();
  // on is still TRUE from the earlier query, so FALSE here shows that Clear switched the light off
  // on the device too.
  dev->GetLightEnable(0, &on);
  EXPECT_FALSE(on);
}

}  // namespace
