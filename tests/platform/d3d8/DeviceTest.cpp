// The device drawn with real OpenGL and read back as pixels.
#include <cmath>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/d3d8/D3D8Texture.h"
#include "tests/platform/d3d8/GLFixture.h"

namespace {

float F(DWORD v) {
  float f;
  std::memcpy(&f, &v, 4);
  return f;
}
DWORD D(float f) {
  DWORD v;
  std::memcpy(&v, &f, 4);
  return v;
}

struct XyzVertex {
  float x, y, z;
  DWORD color;
};

struct LitVertex {
  float x, y, z, nx, ny, nz;
};

}  // namespace

// Pre-transformed quads cover the pixels whose centres (at integer coordinates, as Direct3D
// places them) lie inside, with the top-left rule.
TEST_F(GLTest, RhwQuadCoversDirect3DPixels) {
  struct Case {
    float x0, x1;
    int first, last;
  } cases[] = {{10.0f, 20.0f, 10, 19}, {10.5f, 20.5f, 11, 20}, {10.4f, 20.4f, 11, 20}, {9.6f, 19.6f, 10, 19}};
  dev_->SetRenderState(D3DRS_ZENABLE, FALSE);
  for (const Case& c : cases) {
    Clear(0xFF000000);
    DrawRect(c.x0, c.x0, c.x1, c.x1, 0xFFFFFFFF);
    auto px = Pixels();
    for (int i = 0; i < int(kW); ++i) {
      bool inside = i >= c.first && i <= c.last;
      EXPECT_EQ(px[size_t(15) * kW + size_t(i)] != 0, inside) << "x " << i << " of quad " << c.x0 << ".." << c.x1;
      EXPECT_EQ(px[size_t(i) * kW + 15] != 0, inside) << "y " << i << " of quad " << c.x0 << ".." << c.x1;
    }
  }
}

// Texels written through LockRect come out on the screen, in every format the game creates.
TEST_F(GLTest, LockedTexelsReachTheScreen) {
  struct Case {
    D3DFORMAT format;
    int tolerance;
  } cases[] = {{D3DFMT_A8R8G8B8, 0}, {D3DFMT_X8R8G8B8, 0}, {D3DFMT_A4R4G4B4, 17}, {D3DFMT_R5G6B5, 8}};
  const DWORD texels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  dev_->SetRenderState(D3DRS_ZENABLE, FALSE);
  for (const Case& c : cases) {
    IDirect3DTexture8* tex = nullptr;
    ASSERT_EQ(dev_->CreateTexture(2, 2, 1, 0, c.format, D3DPOOL_MANAGED, &tex), D3D_OK);
    D3DLOCKED_RECT lr;
    ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) {
        DWORD t = texels[y * 2 + x];
        BYTE* p = static_cast<BYTE*>(lr.pBits) + y * lr.Pitch;
        if (c.format == D3DFMT_A8R8G8B8 || c.format == D3DFMT_X8R8G8B8) {
          std::memcpy(p + x * 4, &t, 4);
        } else if (c.format == D3DFMT_A4R4G4B4) {
          WORD w = WORD(0xF000 | ((t >> 20) & 0xF) << 8 | ((t >> 12) & 0xF) << 4 | ((t >> 4) & 0xF));
          std::memcpy(p + x * 2, &w, 2);
        } else {
          WORD w = WORD(((t >> 19) & 31) << 11 | ((t >> 10) & 63) << 5 | ((t >> 3) & 31));
          std::memcpy(p + x * 2, &w, 2);
        }
      }
    ASSERT_EQ(tex->UnlockRect(0), D3D_OK);
    Clear(0xFF000000);
    struct V {
      float x, y, z, rhw, u, v;
    } quad[4] = {{0, 0, 0.5f, 1, 0, 0}, {2, 0, 0.5f, 1, 1, 0}, {0, 2, 0.5f, 1, 0, 1}, {2, 2, 0.5f, 1, 1, 1}};
    dev_->SetTexture(0, tex);
    dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    dev_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    dev_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_TEX1);
    ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(V)), D3D_OK);
    for (int i = 0; i < 4; ++i)
      EXPECT_COLOR_NEAR(Pixel(UINT(i % 2), UINT(i / 2)), texels[i] & 0xFFFFFF, c.tolerance) << " format " << c.format;
    // The texels read back through a second lock are the ones written.
    ASSERT_EQ(tex->LockRect(0, &lr, nullptr, D3DLOCK_READONLY), D3D_OK);
    if (c.format == D3DFMT_A8R8G8B8) { EXPECT_EQ(*static_cast<DWORD*>(lr.pBits), texels[0]); }
    tex->UnlockRect(0);
    dev_->SetTexture(0, nullptr);
    EXPECT_EQ(tex->Release(), 0u);
  }
}

// Culling names the winding that is removed, as seen on screen, for transformed and
// pre-transformed vertices alike.
TEST_F(GLTest, CullingUsesDirect3DWinding) {
  SetIdentityTransforms();
  dev_->SetRenderState(D3DRS_LIGHTING, FALSE);
  dev_->SetRenderState(D3DRS_ZENABLE, FALSE);
  // Clockwise on screen: bottom-left, top, bottom-right (clip y points up).
  XyzVertex cw[3] = {{-0.8f, -0.8f, 0.5f, 0xFFFFFFFF}, {0.0f, 0.8f, 0.5f, 0xFFFFFFFF}, {0.8f, -0.8f, 0.5f, 0xFFFFFFFF}};
  XyzVertex ccw[3] = {cw[0], cw[2], cw[1]};
  RhwVertex rcw[3] = {{10, 50, 0.5f, 1, 0xFFFFFFFF}, {32, 10, 0.5f, 1, 0xFFFFFFFF}, {54, 50, 0.5f, 1, 0xFFFFFFFF}};
  RhwVertex rccw[3] = {rcw[0], rcw[2], rcw[1]};
  struct Case {
    DWORD cull;
    bool cwDrawn, ccwDrawn;
  } cases[] = {{D3DCULL_CCW, true, false}, {D3DCULL_CW, false, true}, {D3DCULL_NONE, true, true}};
  for (const Case& c : cases) {
    dev_->SetRenderState(D3DRS_CULLMODE, c.cull);
    for (int rhw = 0; rhw < 2; ++rhw)
      for (int wind = 0; wind < 2; ++wind) {
        Clear(0xFF000000);
        if (rhw) {
          dev_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
          dev_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, wind ? rccw : rcw, sizeof(RhwVertex));
        } else {
          dev_->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
          dev_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, wind ? ccw : cw, sizeof(XyzVertex));
        }
        bool drawn = Pixel(32, 36) != 0;
        EXPECT_EQ(drawn, wind ? c.ccwDrawn : c.cwDrawn) << "cull " << c.cull << " rhw " << rhw << " ccw " << wind;
      }
  }
}

// Depth runs from 0 (near) to 1 (far): a nearer quad wins whatever the order, and a vertex
// behind z = 0 is clipped as Direct3D clips it.
TEST_F(GLTest, DepthRangeZeroToOne) {
  SetIdentityTransforms();
  dev_->SetRenderState(D3DRS_LIGHTING, FALSE);
  dev_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  dev_->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  auto quad = [&](float z, DWORD color) {
    XyzVertex v[4] = {{-1, -1, z, color}, {1, -1, z, color}, {-1, 1, z, color}, {1, 1, z, color}};
    ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(XyzVertex)), D3D_OK);
  };
  Clear(0xFF000000);
  quad(0.2f, 0xFFFF0000);
  quad(0.8f, 0xFF00FF00);
  EXPECT_EQ(Pixel(32, 32), 0xFF0000u);
  Clear(0xFF000000);
  quad(0.8f, 0xFF00FF00);
  quad(0.2f, 0xFFFF0000);
  EXPECT_EQ(Pixel(32, 32), 0xFF0000u);
  Clear(0xFF000000);
  quad(-0.1f, 0xFFFF0000);
  EXPECT_EQ(Pixel(32, 32), 0u) << "a quad in front of the near plane is clipped";
  quad(0.01f, 0xFF0000FF);
  EXPECT_EQ(Pixel(32, 32), 0x0000FFu);
  // Pre-transformed z is the depth value itself.
  Clear(0xFF000000);
  DrawRect(0, 0, 64, 64, 0xFF00FF00, 0.3f);
  DrawRect(0, 0, 64, 64, 0xFFFF0000, 0.6f);
  EXPECT_EQ(Pixel(32, 32), 0x00FF00u);
}

TEST_F(GLTest, AlphaBlendAndAlphaTest) {
  dev_->SetRenderState(D3DRS_ZENABLE, FALSE);
  Clear(0xFFFFFFFF);
  dev_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  dev_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  dev_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  dev_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  dev_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  dev_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  DrawRect(0, 0, 32, 32, 0x80FF0000);
  EXPECT_COLOR_NEAR(Pixel(5, 5), 0xFF7F7Fu, 2);
  // Shadow volumes blend ZERO/ONE: nothing changes on screen, alpha included, while the
  // stencil still counts their pixels; the next blend writes colour again.
  dev_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
  dev_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  dev_->SetRenderState(D3DRS_STENCILENABLE, TRUE);
  dev_->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
  dev_->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_INCR);
  DrawRect(32, 0, 64, 32, 0x0000FF00);
  DWORD argb = 0;
  D3D8_ReadBackBuffer(dev_, 40, 5, 1, 1, &argb);
  EXPECT_EQ(argb, 0xFFFFFFFFu);
  dev_->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
  dev_->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
  dev_->SetRenderState(D3DRS_STENCILREF, 1);
  dev_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  dev_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  DrawRect(16, 0, 64, 32, 0xFF0000FF);
  EXPECT_EQ(Pixel(40, 5), 0x0000FFu) << "counted by the stencil, drawn by the next blend";
  EXPECT_COLOR_NEAR(Pixel(20, 5), 0xFF7F7Fu, 2) << "not counted";
  dev_->SetRenderState(D3DRS_STENCILENABLE, FALSE);
  dev_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);

  dev_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  dev_->SetRenderState(D3DRS_ALPHAREF, 0x80);
  dev_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  DrawRect(0, 32, 32, 64, 0x7F0000FF);
  DrawRect(32, 32, 64, 64, 0x800000FF);
  EXPECT_EQ(Pixel(5, 40), 0xFFFFFFu) << "alpha 0x7F fails ref 0x80";
  EXPECT_EQ(Pixel(40, 40), 0x0000FFu) << "alpha 0x80 passes ref 0x80";
}

// Lights in view space: a directional light by the angle to the normal, a point light by its
// attenuation and range, plus the global ambient.
TEST_F(GLTest, DirectionalAndPointLights) {
  SetIdentityTransforms();
  dev_->SetRenderState(D3DRS_ZENABLE, FALSE);
  dev_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  dev_->SetRenderState(D3DRS_LIGHTING, TRUE);
  dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  dev_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  D3DMATERIAL8 mat{};
  mat.Diffuse = {1, 1, 1, 1};
  mat.Ambient = {1, 1, 1, 1};
  dev_->SetMaterial(&mat);
  dev_->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL);
  // A quad facing the viewer (who looks along +z).
  LitVertex q[4] = {{-1, -1, 0.5f, 0, 0, -1}, {1, -1, 0.5f, 0, 0, -1}, {-1, 1, 0.5f, 0, 0, -1}, {1, 1, 0.5f, 0, 0, -1}};
  auto draw = [&]() {
    Clear(0xFF000000);
    ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q, sizeof(LitVertex)), D3D_OK);
  };
  D3DLIGHT8 dir{};
  dir.Type = D3DLIGHT_DIRECTIONAL;
  dir.Diffuse = {1, 1, 1, 1};
  dir.Direction = {0, 0, 1};
  dev_->SetLight(0, &dir);
  dev_->LightEnable(0, TRUE);
  draw();
  EXPECT_COLOR_NEAR(Pixel(32, 32), 0xFFFFFFu, 1);
  dir.Direction = {0, std::sin(1.0471976f), std::cos(1.0471976f)};  // 60 degrees off the normal
  dev_->SetLight(0, &dir);
  draw();
  EXPECT_COLOR_NEAR(Pixel(32, 32), 0x808080u, 2);
  dev_->LightEnable(0, FALSE);

  D3DLIGHT8 pt{};
  pt.Type = D3DLIGHT_POINT;
  pt.Diffuse = {1, 1, 1, 1};
  pt.Position = {0, 0, -1.5f};  // 2 units in front of the quad's centre
  pt.Range = 100;
  pt.Attenuation1 = 1.0f;  // 1 / distance
  dev_->SetLight(1, &pt);
  dev_->LightEnable(1, TRUE);
  // Lit per vertex, as Direct3D does: at the corners the distance is sqrt(6), and
  // N.L / distance = (2 / sqrt(6)) / sqrt(6) = 1/3 everywhere across the quad.
  draw();
  EXPECT_COLOR_NEAR(Pixel(32, 32), 0x555555u, 3);
  pt.Range = 1.5f;  // the quad lies beyond the light's range
  dev_->SetLight(1, &pt);
  dev_->SetRenderState(D3DRS_AMBIENT, 0x00404040);
  draw();
  EXPECT_COLOR_NEAR(Pixel(32, 32), 0x404040u, 1) << "out of range: only the ambient light";
}

// With lighting on and no vertex colour, the diffuse alpha is the material's: that is how
// pictures fade.
TEST_F(GLTest, MaterialAlphaFadesUnlitGeometry) {
  SetIdentityTransforms();
  dev_->SetRenderState(D3DRS_ZENABLE, FALSE);
  dev_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  Clear(0xFF000000);
  D3DMATERIAL8 mat{};
  mat.Diffuse = {1, 1, 1, 0.5f};
  mat.Ambient = {1, 1, 1, 0.5f};
  mat.Emissive = {1, 1, 1, 0};  // no light is on: the colour is the emissive white
  dev_->SetMaterial(&mat);
  dev_->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);  // absent: falls back to the material
  dev_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  dev_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  dev_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  dev_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);  // nothing bound: the stage passes the colour on
  dev_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  dev_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
  struct V {
    float x, y, z, u, v;
  } q[4] = {{-1, -1, 0.5f, 0, 1}, {1, -1, 0.5f, 1, 1}, {-1, 1, 0.5f, 0, 0}, {1, 1, 0.5f, 1, 0}};
  dev_->SetVertexShader(D3DFVF_XYZ | D3DFVF_TEX1);
  ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q, sizeof(V)), D3D_OK);
  EXPECT_COLOR_NEAR(Pixel(32, 32), 0x808080u, 2);
}

TEST_F(GLTest, LinearFogByViewDepth) {
  SetIdentityTransforms();
  dev_->SetRenderState(D3DRS_ZENABLE, FALSE);
  dev_->SetRenderState(D3DRS_LIGHTING, FALSE);
  dev_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  dev_->SetRenderState(D3DRS_FOGENABLE, TRUE);
  dev_->SetRenderState(D3DRS_FOGCOLOR, 0xFF0000FF);
  dev_->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
  dev_->SetRenderState(D3DRS_FOGSTART, D(0.0f));
  dev_->SetRenderState(D3DRS_FOGEND, D(1.0f));
  dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  dev_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  dev_->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  const float depths[] = {0.25f, 0.75f};
  for (float z : depths) {
    Clear(0xFF000000);
    XyzVertex v[4] = {{-1, -1, z, 0xFFFF0000}, {1, -1, z, 0xFFFF0000}, {-1, 1, z, 0xFFFF0000}, {1, 1, z, 0xFFFF0000}};
    ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(XyzVertex)), D3D_OK);
    DWORD p = Pixel(32, 32);
    EXPECT_NEAR(R(p), 255 * (1 - z), 3) << "depth " << z;
    EXPECT_NEAR(B(p), 255 * z, 3) << "depth " << z;
  }
  EXPECT_EQ(F(D(0.5f)), 0.5f);
}

// Stencil INCR and DECR wrap around (shadow volumes count through zero).
TEST_F(GLTest, StencilIncrementAndDecrementWrap) {
  dev_->SetRenderState(D3DRS_ZENABLE, FALSE);
  Clear(0xFF000000);
  dev_->SetRenderState(D3DRS_STENCILENABLE, TRUE);
  dev_->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
  dev_->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_DECR);
  dev_->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
  DrawRect(0, 0, 32, 64, 0xFFFFFFFF);  // left half: 0 - 1 wraps to 255
  dev_->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_INCR);
  DrawRect(32, 0, 64, 64, 0xFFFFFFFF);  // right half: 1
  dev_->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
  dev_->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
  dev_->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
  dev_->SetRenderState(D3DRS_STENCILREF, 255);
  DrawRect(0, 0, 64, 64, 0xFFFF0000);
  EXPECT_EQ(Pixel(10, 10), 0xFF0000u);
  EXPECT_EQ(Pixel(50, 10), 0u);
  // The darkening pass of the shadows: draw where 1 <= stencil.
  dev_->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_LESSEQUAL);
  dev_->SetRenderState(D3DRS_STENCILREF, 1);
  DrawRect(0, 0, 64, 64, 0xFF00FF00);
  EXPECT_EQ(Pixel(10, 10), 0x00FF00u);
  EXPECT_EQ(Pixel(50, 10), 0x00FF00u);
  // And 255 + 1 wraps back to 0.
  dev_->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
  dev_->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_INCR);
  dev_->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
  DrawRect(0, 0, 32, 64, 0);
  dev_->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
  dev_->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
  dev_->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
  dev_->SetRenderState(D3DRS_STENCILREF, 0);
  DrawRect(0, 0, 64, 64, 0xFF0000FF);
  EXPECT_EQ(Pixel(10, 10), 0x0000FFu);
}

// Stage 0 modulates texture and diffuse; stage 1 blends a lightmap in by its alpha.
TEST_F(GLTest, TwoTextureStages) {
  dev_->SetRenderState(D3DRS_ZENABLE, FALSE);
  auto solid = [&](DWORD argb) {
    IDirect3DTexture8* t = nullptr;
    EXPECT_EQ(dev_->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3D_OK);
    D3DLOCKED_RECT lr;
    t->LockRect(0, &lr, nullptr, 0);
    std::memcpy(lr.pBits, &argb, 4);
    t->UnlockRect(0);
    return t;
  };
  IDirect3DTexture8* base = solid(0xFFFF0000);
  IDirect3DTexture8* light = solid(0x8000FF00);
  dev_->SetTexture(0, base);
  dev_->SetTexture(1, light);
  dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  dev_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  dev_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  dev_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA);
  dev_->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  dev_->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
  Clear(0xFF000000);
  struct V {
    float x, y, z, rhw;
    DWORD c;
    float u0, v0, u1, v1;
  } q[4] = {{0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0, 0},
            {64, 0, 0.5f, 1, 0xFFFFFFFF, 1, 0, 1, 0},
            {0, 64, 0.5f, 1, 0xFFFFFFFF, 0, 1, 0, 1},
            {64, 64, 0.5f, 1, 0xFFFFFFFF, 1, 1, 1, 1}};
  dev_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX2);
  ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q, sizeof(V)), D3D_OK);
  EXPECT_COLOR_NEAR(Pixel(32, 32), 0x7F8000u, 2);
  // Stage 1 disabled: the modulated base alone.
  dev_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  q[0].c = q[1].c = q[2].c = q[3].c = 0xFF808080;
  ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q, sizeof(V)), D3D_OK);
  EXPECT_COLOR_NEAR(Pixel(32, 32), 0x800000u, 2);
  dev_->SetTexture(0, nullptr);
  dev_->SetTexture(1, nullptr);
  base->Release();
  light->Release();
}

// Vertex and index buffers: locks read back what was written, draws from them work, and draws
// or locks beyond their ends are refused instead of reading outside them.
TEST_F(GLTest, BuffersDrawAndRefuseOutOfRange) {
  SetIdentityTransforms();
  dev_->SetRenderState(D3DRS_LIGHTING, FALSE);
  dev_->SetRenderState(D3DRS_ZENABLE, FALSE);
  dev_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  IDirect3DVertexBuffer8* vb = nullptr;
  ASSERT_EQ(dev_->CreateVertexBuffer(4 * sizeof(XyzVertex), 0, D3DFVF_XYZ | D3DFVF_DIFFUSE, D3DPOOL_MANAGED, &vb),
            D3D_OK);
  XyzVertex quad[4] = {{-1, -1, 0.5f, 0xFF00FF00}, {1, -1, 0.5f, 0xFF00FF00}, {-1, 1, 0.5f, 0xFF00FF00},
                       {1, 1, 0.5f, 0xFF00FF00}};
  BYTE* p = nullptr;
  ASSERT_EQ(vb->Lock(0, 0, &p, 0), D3D_OK);
  std::memcpy(p, quad, sizeof(quad));
  vb->Unlock();
  ASSERT_EQ(vb->Lock(0, 0, &p, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(std::memcmp(p, quad, sizeof(quad)), 0);
  vb->Unlock();
  EXPECT_EQ(vb->Lock(sizeof(quad) - 4, 8, &p, 0), D3DERR_INVALIDCALL);

  IDirect3DIndexBuffer8* ib = nullptr;
  ASSERT_EQ(dev_->CreateIndexBuffer(6 * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib), D3D_OK);
  const WORD idx[6] = {0, 1, 2, 2, 1, 3};
  ASSERT_EQ(ib->Lock(0, 0, &p, 0), D3D_OK);
  std::memcpy(p, idx, sizeof(idx));
  ib->Unlock();

  dev_->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  dev_->SetStreamSource(0, vb, sizeof(XyzVertex));
  dev_->SetIndices(ib, 0);
  Clear(0xFF000000);
  ASSERT_EQ(dev_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3D_OK);
  EXPECT_EQ(Pixel(32, 32), 0x00FF00u);
  // A later lock and change reaches the next draw.
  ASSERT_EQ(vb->Lock(0, 0, &p, 0), D3D_OK);
  for (int i = 0; i < 4; ++i) reinterpret_cast<XyzVertex*>(p)[i].color = 0xFF0000FF;
  vb->Unlock();
  ASSERT_EQ(dev_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
  EXPECT_EQ(Pixel(32, 32), 0x0000FFu);

  EXPECT_EQ(dev_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 1, 2), D3DERR_INVALIDCALL);
  EXPECT_EQ(dev_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 3, 2), D3DERR_INVALIDCALL);
  dev_->SetIndices(ib, 1);  // index 3 + base 1 names a fifth vertex
  EXPECT_EQ(dev_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3DERR_INVALIDCALL);
  dev_->SetStreamSource(0, nullptr, 0);
  dev_->SetIndices(nullptr, 0);
  EXPECT_EQ(dev_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3DERR_INVALIDCALL);
  EXPECT_EQ(vb->Release(), 0u);
  EXPECT_EQ(ib->Release(), 0u);

  // Fresh buffers (their memory is taken at the first lock) read zeros and keep their size.
  ASSERT_EQ(dev_->CreateVertexBuffer(4096, 0, 0, D3DPOOL_MANAGED, &vb), D3D_OK);
  ASSERT_EQ(dev_->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib), D3D_OK);
  D3DVERTEXBUFFER_DESC vd;
  ASSERT_EQ(vb->GetDesc(&vd), D3D_OK);
  EXPECT_EQ(vd.Size, 4096u);
  BYTE* bytes = nullptr;
  ASSERT_EQ(vb->Lock(4000, 96, &bytes, D3DLOCK_READONLY), D3D_OK);
  int nonzero = 0;
  for (int i = 0; i < 96; ++i) nonzero += bytes[i] != 0;
  vb->Unlock();
  ASSERT_EQ(ib->Lock(0, 0, &bytes, 0), D3D_OK);
  for (int i = 0; i < 64; ++i) nonzero += bytes[i] != 0;
  ib->Unlock();
  EXPECT_EQ(nonzero, 0);
  EXPECT_EQ(vb->Release(), 0u);
  EXPECT_EQ(ib->Release(), 0u);
}

// A lost device answers DEVICELOST, then DEVICENOTRESET; Reset is refused while a
// default-pool resource lives (even one only the device still has bound) and works after.
TEST_F(GLTest, LostDeviceResetsOnlyWithoutDefaultPoolResources) {
  EXPECT_EQ(dev_->TestCooperativeLevel(), D3D_OK);
  IDirect3DVertexBuffer8* vb = nullptr;
  ASSERT_EQ(dev_->CreateVertexBuffer(80, D3DUSAGE_WRITEONLY, 0x102, D3DPOOL_DEFAULT, &vb), D3D_OK);
  IDirect3DTexture8* managed = nullptr;
  ASSERT_EQ(dev_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed), D3D_OK);
  dev_->SetStreamSource(0, vb, 20);
  D3D8_ForceDeviceLost(dev_);
  EXPECT_EQ(dev_->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  EXPECT_EQ(dev_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  D3DPRESENT_PARAMETERS pp{};
  pp.BackBufferWidth = 32;
  pp.BackBufferHeight = 32;
  pp.Windowed = TRUE;
  pp.EnableAutoDepthStencil = TRUE;
  pp.AutoDepthStencilFormat = D3DFMT_D24S8;
  EXPECT_EQ(dev_->Reset(&pp), D3DERR_INVALIDCALL);
  EXPECT_EQ(dev_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(vb->Release(), 0u);  // still bound to stream 0, but no longer the caller's
  ASSERT_EQ(dev_->Reset(&pp), D3D_OK);
  EXPECT_EQ(dev_->TestCooperativeLevel(), D3D_OK);
  D3DDISPLAYMODE mode;
  dev_->GetDisplayMode(&mode);
  EXPECT_EQ(mode.Width, 32u);
  IDirect3DSurface8* zs = nullptr;
  ASSERT_EQ(dev_->GetDepthStencilSurface(&zs), D3D_OK);
  D3DSURFACE_DESC desc;
  zs->GetDesc(&desc);
  EXPECT_EQ(desc.Format, D3DFMT_D24S8);
  EXPECT_EQ(desc.Width, 32u);
  zs->Release();
  // The managed texture survived and still draws; a reset device renders again.
  Clear(0xFF00FF00);
  EXPECT_EQ(Pixel(16, 16), 0x00FF00u);
  EXPECT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_EQ(managed->Release(), 0u);
}

// Recording a block leaves the device as it is; Apply sets the recorded values; Capture
// refreshes them from the device; a block of all states restores everything.
TEST_F(GLTest, StateBlocksRecordCaptureApply) {
  DWORD v = 0;
  ASSERT_EQ(dev_->BeginStateBlock(), D3D_OK);
  dev_->SetRenderState(D3DRS_ZENABLE, FALSE);
  dev_->SetRenderState(D3DRS_ALPHAREF, 1);
  dev_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  DWORD block = 0;
  ASSERT_EQ(dev_->EndStateBlock(&block), D3D_OK);
  dev_->GetRenderState(D3DRS_ZENABLE, &v);
  EXPECT_EQ(v, DWORD(TRUE)) << "recording does not change the device";
  ASSERT_EQ(dev_->ApplyStateBlock(block), D3D_OK);
  dev_->GetRenderState(D3DRS_ZENABLE, &v);
  EXPECT_EQ(v, DWORD(FALSE));
  dev_->GetTextureStageState(0, D3DTSS_MAGFILTER, &v);
  EXPECT_EQ(v, DWORD(D3DTEXF_LINEAR));
  // Capture takes the device's current values of the recorded states only.
  dev_->SetRenderState(D3DRS_ZENABLE, TRUE);
  dev_->SetRenderState(D3DRS_ALPHAREF, 7);
  ASSERT_EQ(dev_->CaptureStateBlock(block), D3D_OK);
  dev_->SetRenderState(D3DRS_ZENABLE, FALSE);
  dev_->SetRenderState(D3DRS_ALPHAREF, 9);
  dev_->SetRenderState(D3DRS_FOGENABLE, TRUE);
  dev_->ApplyStateBlock(block);
  dev_->GetRenderState(D3DRS_ZENABLE, &v);
  EXPECT_EQ(v, DWORD(TRUE));
  dev_->GetRenderState(D3DRS_ALPHAREF, &v);
  EXPECT_EQ(v, 7u);
  dev_->GetRenderState(D3DRS_FOGENABLE, &v);
  EXPECT_EQ(v, DWORD(TRUE)) << "a state outside the block is left alone";

  // A block of everything, with a texture and a transform.
  IDirect3DTexture8* tex = nullptr;
  ASSERT_EQ(dev_->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex), D3D_OK);
  dev_->SetTexture(0, tex);
  D3DMATRIX m{};
  m._11 = m._22 = m._33 = m._44 = 2;
  dev_->SetTransform(D3DTS_VIEW, &m);
  DWORD all = 0;
  ASSERT_EQ(dev_->CreateStateBlock(D3DSBT_ALL, &all), D3D_OK);
  dev_->SetTexture(0, nullptr);
  EXPECT_EQ(tex->Release(), 0u) << "the block holds the texture without the caller's reference";
  D3DMATRIX id{};
  id._11 = id._22 = id._33 = id._44 = 1;
  dev_->SetTransform(D3DTS_VIEW, &id);
  dev_->SetRenderState(D3DRS_FOGENABLE, FALSE);
  dev_->ApplyStateBlock(all);
  IDirect3DBaseTexture8* bound = nullptr;
  dev_->GetTexture(0, &bound);
  EXPECT_EQ(bound, static_cast<IDirect3DBaseTexture8*>(tex));
  if (bound) bound->Release();
  D3DMATRIX got;
  dev_->GetTransform(D3DTS_VIEW, &got);
  EXPECT_EQ(got._11, 2.0f);
  dev_->GetRenderState(D3DRS_FOGENABLE, &v);
  EXPECT_EQ(v, DWORD(TRUE));
  dev_->SetTexture(0, nullptr);
  EXPECT_EQ(dev_->DeleteStateBlock(all), D3D_OK);
  EXPECT_EQ(dev_->DeleteStateBlock(block), D3D_OK);
  EXPECT_EQ(dev_->ApplyStateBlock(block), D3DERR_INVALIDCALL);
  EXPECT_EQ(dev_->EndStateBlock(&block), D3DERR_INVALIDCALL);
}

// Each texture-stage operation against its Direct3D formula: texture T = (C0, 40, 20, a 0.5),
// diffuse D = (40, 80, 40, a 1), texture factor with alpha 0.25. Alpha reaches the back
// buffer, which keeps it.
TEST_F(GLTest, TextureStageOperations) {
  dev_->SetRenderState(D3DRS_ZENABLE, FALSE);
  dev_->SetRenderState(D3DRS_TEXTUREFACTOR, 0x40FFFFFF);
  IDirect3DTexture8* tex = nullptr;
  ASSERT_EQ(dev_->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex), D3D_OK);
  D3DLOCKED_RECT lr;
  tex->LockRect(0, &lr, nullptr, 0);
  *static_cast<DWORD*>(lr.pBits) = 0x80C04020;
  tex->UnlockRect(0);
  dev_->SetTexture(0, tex);
  struct V {
    float x, y, z, rhw;
    DWORD c;
    float u, v;
  } q[4] = {{0, 0, 0.5f, 1, 0xFF408040, 0, 0},
            {64, 0, 0.5f, 1, 0xFF408040, 1, 0},
            {0, 64, 0.5f, 1, 0xFF408040, 0, 1},
            {64, 64, 0.5f, 1, 0xFF408040, 1, 1}};
  dev_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
  struct Case {
    const char* name;
    DWORD colorOp, arg1, arg2, alphaOp, alphaArg1, alphaArg2;
    DWORD expected;  // 0xAARRGGBB
  } cases[] = {
      {"select texture", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, 0, 0x80C04020},
      {"select diffuse", D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, 0, 0xFF408040},
      {"modulate", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR,
       0x20302008},
      {"modulate 2x", D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, 0, 0, 0xFF604010},
      {"add", D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, 0, 0, 0xFFFFC060},
      {"subtract", D3DTOP_SUBTRACT, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, 0, 0, 0xFF800000},
      {"add signed", D3DTOP_ADDSIGNED, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, 0, 0, 0xFF804000},
      {"blend texture alpha", D3DTOP_BLENDTEXTUREALPHA, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, 0, 0,
       0xFF806030},
      {"blend diffuse alpha", D3DTOP_BLENDDIFFUSEALPHA, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, 0, 0,
       0xFFC04020},
      {"blend factor alpha", D3DTOP_BLENDFACTORALPHA, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, 0, 0, 0xFF607038},
      {"complement", D3DTOP_SELECTARG1, D3DTA_TEXTURE | D3DTA_COMPLEMENT, 0, D3DTOP_SELECTARG1,
       D3DTA_TEXTURE | D3DTA_COMPLEMENT, 0, 0x7F3FBFDF},
      {"alpha replicate", D3DTOP_SELECTARG1, D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE, 0, D3DTOP_DISABLE, 0, 0,
       0xFF808080},
      {"modulate alpha, add colour", D3DTOP_MODULATEALPHA_ADDCOLOR, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, 0, 0,
       0xFFE08040},
  };
  for (const Case& c : cases) {
    dev_->SetTextureStageState(0, D3DTSS_COLOROP, c.colorOp);
    dev_->SetTextureStageState(0, D3DTSS_COLORARG1, c.arg1);
    dev_->SetTextureStageState(0, D3DTSS_COLORARG2, c.arg2);
    dev_->SetTextureStageState(0, D3DTSS_ALPHAOP, c.alphaOp);
    dev_->SetTextureStageState(0, D3DTSS_ALPHAARG1, c.alphaArg1);
    dev_->SetTextureStageState(0, D3DTSS_ALPHAARG2, c.alphaArg2);
    ASSERT_EQ(dev_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0), D3D_OK);
    ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q, sizeof(V)), D3D_OK);
    DWORD p = 0;
    D3D8_ReadBackBuffer(dev_, 32, 32, 1, 1, &p);
    EXPECT_COLOR_NEAR(p, c.expected & 0xFFFFFF, 2) << " " << c.name;
    EXPECT_NEAR(int(p >> 24), int(c.expected >> 24), 2) << c.name;
  }
  dev_->SetTexture(0, nullptr);
  tex->Release();
}

// Without a wait for vertical sync, Present holds the frames to the mode's refresh rate (60
// frames a second when the parameters name none) by sleeping, not by spinning.
TEST_F(GLTest, PresentHoldsFramesToTheRefreshRateBySleeping) {
  D3D8_SetFramePacing(dev_, true);
  auto now = [](clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
  };
  ASSERT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  const int frames = 13;
  double wall0 = now(CLOCK_MONOTONIC), cpu0 = now(CLOCK_THREAD_CPUTIME_ID);
  for (int i = 0; i < frames; ++i) {
    Clear(0xFF000000 | DWORD(i));
    ASSERT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  }
  double wall = now(CLOCK_MONOTONIC) - wall0, cpu = now(CLOCK_THREAD_CPUTIME_ID) - cpu0;
  EXPECT_GE(wall, 0.95 * frames / 60.0) << "frames came faster than the refresh rate";
  EXPECT_LT(cpu, 0.5 * wall) << "the wait spent the processor";
  D3D8_SetFramePacing(dev_, false);
}

// A stage whose first colour argument is an unbound texture counts as disabled: it and the
// later stages pass the current colour on (an untextured picture shows its diffuse colour, a
// caret its own colour). An unbound texture read as the second argument is opaque black.
TEST_F(GLTest, UnboundTextureStageFollowsDirect3D) {
  dev_->SetRenderState(D3DRS_ZENABLE, FALSE);
  dev_->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF2020FF);
  dev_->SetTexture(0, nullptr);
  dev_->SetTexture(1, nullptr);
  struct V {
    float x, y, z, rhw;
    DWORD c;
    float u, v;
  } q[4] = {{0, 0, 0.5f, 1, 0xC0408040, 0, 0},
            {64, 0, 0.5f, 1, 0xC0408040, 1, 0},
            {0, 64, 0.5f, 1, 0xC0408040, 0, 1},
            {64, 64, 0.5f, 1, 0xC0408040, 1, 1}};
  dev_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
  struct StageSetup {
    DWORD op, arg1, arg2;
  };
  struct Case {
    const char* name;
    StageSetup stage[3];
    DWORD expected;  // 0xAARRGGBB
  } cases[] = {
      {"select the texture", {{D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE}, {D3DTOP_DISABLE, 0, 0}, {}},
       0xC0408040},
      {"modulate texture and diffuse", {{D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE}, {D3DTOP_DISABLE, 0, 0}, {}},
       0xC0408040},
      {"later stages pass the colour on too",
       {{D3DTOP_SELECTARG1, D3DTA_DIFFUSE, 0},
        {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT},
        {D3DTOP_SELECTARG1, D3DTA_TFACTOR, 0}},
       0xC0408040},
      {"texture as second argument is opaque black",
       {{D3DTOP_SELECTARG2, D3DTA_DIFFUSE, D3DTA_TEXTURE}, {D3DTOP_DISABLE, 0, 0}, {}}, 0xC0000000},
      {"modulated by an unbound second argument",
       {{D3DTOP_MODULATE, D3DTA_DIFFUSE, D3DTA_TEXTURE}, {D3DTOP_DISABLE, 0, 0}, {}}, 0xC0000000},
  };
  for (const Case& c : cases) {
    for (DWORD s = 0; s < 3; ++s) {
      dev_->SetTextureStageState(s, D3DTSS_COLOROP, c.stage[s].op ? c.stage[s].op : DWORD(D3DTOP_DISABLE));
      dev_->SetTextureStageState(s, D3DTSS_COLORARG1, c.stage[s].arg1);
      dev_->SetTextureStageState(s, D3DTSS_COLORARG2, c.stage[s].arg2);
      dev_->SetTextureStageState(s, D3DTSS_ALPHAOP, DWORD(s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE));
      dev_->SetTextureStageState(s, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    }
    ASSERT_EQ(dev_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1, 0), D3D_OK);
    ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q, sizeof(V)), D3D_OK);
    DWORD p = 0;
    D3D8_ReadBackBuffer(dev_, 32, 32, 1, 1, &p);
    EXPECT_COLOR_NEAR(p, c.expected & 0xFFFFFF, 2) << " " << c.name;
    EXPECT_NEAR(int(p >> 24), int(c.expected >> 24), 2) << c.name;
  }
  for (DWORD s = 1; s < 3; ++s) dev_->SetTextureStageState(s, D3DTSS_COLOROP, D3DTOP_DISABLE);
}

// A stage whose result goes to the temporary register leaves current alone; a later stage
// reads the register back through D3DTA_TEMP (zero until a stage writes it).
TEST_F(GLTest, ResultArgTempFeedsALaterStage) {
  dev_->SetRenderState(D3DRS_ZENABLE, FALSE);
  dev_->SetRenderState(D3DRS_LIGHTING, FALSE);
  dev_->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF400000);
  dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  dev_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
  dev_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  dev_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
  dev_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
  dev_->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
  dev_->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TEMP);
  dev_->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  dev_->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
  struct Case {
    DWORD result0;
    DWORD expected;
  } cases[] = {{D3DTA_CURRENT, 0x400000}, {D3DTA_TEMP, 0x400040}};
  for (const Case& c : cases) {
    dev_->SetTextureStageState(0, D3DTSS_RESULTARG, c.result0);
    Clear(0);
    DrawRect(0, 0, 64, 64, 0xFF000040);
    EXPECT_COLOR_NEAR(Pixel(32, 32), c.expected, 2) << "result argument " << c.result0;
  }
}

// A texture changed while it stays bound shows the new texels at the next draw; textures and
// buffers made, filled and released on another thread (as a network thread may when it
// changes an interface text) work, and the GL context stays with the drawing thread.
// A managed texture gives its memory copy back once GL has it; a lock reads the texels back
// from GL, and a later write reaches the screen without disturbing the rest of the level.
TEST_F(GLTest, UploadedTextureKeepsNoMemoryCopyAndLocksReadBackFromGL) {
  dev_->SetRenderState(D3DRS_ZENABLE, FALSE);
  dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  dev_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  dev_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
  dev_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
  struct V {
    float x, y, z, rhw, u, v;
  } q[4] = {{0, 0, 0.5f, 1, 0, 0}, {64, 0, 0.5f, 1, 1, 0}, {0, 64, 0.5f, 1, 0, 1}, {64, 64, 0.5f, 1, 1, 1}};
  dev_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_TEX1);
  struct Case {
    D3DFORMAT format;
    DWORD texel[4];  // in the format's bytes, two per texel for 16-bit formats
  } cases[] = {{D3DFMT_A8R8G8B8, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF}},
               {D3DFMT_R5G6B5, {0xF800, 0x07E0, 0x003F, 0xFFFF}},  // the lowest green bit too
               {D3DFMT_A4R4G4B4, {0xFF00, 0xF0F0, 0xF00F, 0x8FFF}}};
  for (const Case& c : cases) {
    IDirect3DTexture8* tex = nullptr;
    ASSERT_EQ(dev_->CreateTexture(2, 2, 2, 0, c.format, D3DPOOL_MANAGED, &tex), D3D_OK);
    const UINT bpp = c.format == D3DFMT_A8R8G8B8 ? 4 : 2;
    auto put = [&](int x, int y, DWORD v, BYTE* bits, INT pitch) { std::memcpy(bits + y * pitch + x * bpp, &v, bpp); };
    D3DLOCKED_RECT lr;
    ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
    for (int i = 0; i < 4; ++i) put(i % 2, i / 2, c.texel[i], static_cast<BYTE*>(lr.pBits), lr.Pitch);
    tex->UnlockRect(0);
    ASSERT_EQ(tex->LockRect(1, &lr, nullptr, 0), D3D_OK);
    put(0, 0, c.texel[3], static_cast<BYTE*>(lr.pBits), lr.Pitch);
    tex->UnlockRect(1);
    D3D8Texture* t = static_cast<D3D8Texture*>(tex);
    EXPECT_GT(t->MemoryBytes(), 0u);
    dev_->SetTexture(0, tex);
    dev_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q, sizeof(V)), D3D_OK);
    DWORD before = Pixel(48, 16);
    EXPECT_EQ(t->MemoryBytes(), 0u) << "format " << c.format << ": the copy stays after the upload";
    D3DSURFACE_DESC desc;
    ASSERT_EQ(tex->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Size, 2u * (bpp == 4 ? 8u : 4u));

    // Read back from GL: every texel of both levels as it was written.
    ASSERT_EQ(tex->LockRect(0, &lr, nullptr, D3DLOCK_READONLY), D3D_OK);
    for (int i = 0; i < 4; ++i) {
      DWORD v = 0;
      std::memcpy(&v, static_cast<BYTE*>(lr.pBits) + (i / 2) * lr.Pitch + (i % 2) * bpp, bpp);
      EXPECT_EQ(v, c.texel[i]) << "format " << c.format << " texel " << i;
    }
    tex->UnlockRect(0);
    ASSERT_EQ(tex->LockRect(1, &lr, nullptr, D3DLOCK_READONLY), D3D_OK);
    DWORD small = 0;
    std::memcpy(&small, lr.pBits, bpp);
    EXPECT_EQ(small, c.texel[3]) << "format " << c.format << " level 1";
    tex->UnlockRect(1);

    // One texel written again: it changes on the screen, its neighbour does not.
    RECT one = {0, 0, 1, 1};
    ASSERT_EQ(tex->LockRect(0, &lr, &one, 0), D3D_OK);
    put(0, 0, c.texel[1], static_cast<BYTE*>(lr.pBits), lr.Pitch);
    tex->UnlockRect(0);
    dev_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q, sizeof(V)), D3D_OK);
    EXPECT_EQ(Pixel(16, 16), before) << "format " << c.format << ": the written texel";
    EXPECT_EQ(Pixel(48, 16), before) << "format " << c.format << ": its neighbour";
    dev_->SetTexture(0, nullptr);
    tex->Release();
  }
}

// A texture's fill runs when its texels are first needed. A draw without mipmaps puts only the
// top level in GL, a draw that samples the others runs the fill again; a write ends the fill
// and keeps every level; a texture left undrawn gives GL its storage back and is filled again;
// a fill that fails leaves the texture black and is not run again.
TEST_F(GLTest, TextureFillRunsWhenFirstNeededAndAgainForMipmaps) {
  dev_->SetRenderState(D3DRS_ZENABLE, FALSE);
  dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  dev_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  dev_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
  dev_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
  dev_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_TEX1);
  struct V {
    float x, y, z, rhw, u, v;
  };
  // The whole texture on a quad of `side` pixels at the top-left corner, read at its first pixel.
  auto draw = [&](float side, DWORD mip) {
    V q[4] = {{0, 0, 0.5f, 1, 0, 0}, {side, 0, 0.5f, 1, 1, 0}, {0, side, 0.5f, 1, 0, 1}, {side, side, 0.5f, 1, 1, 1}};
    dev_->SetTextureStageState(0, D3DTSS_MIPFILTER, mip);
    dev_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF808080, 1.0f, 0);
    EXPECT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q, sizeof(V)), D3D_OK);
    return Pixel(0, 0);
  };
  const DWORD level[3] = {0xFF0000, 0x00FF00, 0x0000FF};
  int runs = 0;
  bool fails = false;
  auto fill = [&](IDirect3DTexture8* t) {
    ++runs;
    if (fails) return false;
    for (UINT l = 0; l < 3; ++l) {
      D3DLOCKED_RECT lr;
      if (t->LockRect(l, &lr, nullptr, 0) != D3D_OK) return false;
      UINT side = 4 >> l;
      for (UINT y = 0; y < side; ++y)
        for (UINT x = 0; x < side; ++x)
          reinterpret_cast<DWORD*>(static_cast<BYTE*>(lr.pBits) + y * lr.Pitch)[x] = 0xFF000000 | level[l];
      t->UnlockRect(l);
    }
    return true;
  };
  auto make = [&]() {
    IDirect3DTexture8* tex = nullptr;
    EXPECT_EQ(dev_->CreateTexture(4, 4, 3, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex), D3D_OK);
    D3D8_SetTextureFill(tex, fill);
    runs = 0;
    dev_->SetTexture(0, tex);
    return tex;
  };

  // Drawn: first without mipmaps, then minified with them.
  IDirect3DTexture8* tex = make();
  D3D8Texture* t = static_cast<D3D8Texture*>(tex);
  EXPECT_EQ(t->MemoryBytes(), 0u);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(draw(64, D3DTEXF_NONE), level[0]);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(t->LevelsInGL(), 1u);
  EXPECT_EQ(t->MemoryBytes(), 0u);
  EXPECT_EQ(draw(1, D3DTEXF_POINT), level[2]);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(t->LevelsInGL(), 3u);
  EXPECT_EQ(t->MemoryBytes(), 0u);
  EXPECT_EQ(draw(64, D3DTEXF_NONE), level[0]);
  EXPECT_EQ(runs, 2);
  D3DLOCKED_RECT lr;
  ASSERT_EQ(tex->LockRect(1, &lr, nullptr, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(*static_cast<DWORD*>(lr.pBits), 0xFF000000 | level[1]);
  tex->UnlockRect(1);
  EXPECT_EQ(runs, 2);
  dev_->SetTexture(0, nullptr);
  tex->Release();

  // Written before any draw: the lock finds the filled texels, the fill ends, every level stays.
  tex = make();
  t = static_cast<D3D8Texture*>(tex);
  RECT one = {0, 0, 1, 1};
  ASSERT_EQ(tex->LockRect(0, &lr, &one, 0), D3D_OK);
  EXPECT_EQ(*static_cast<DWORD*>(lr.pBits), 0xFF000000 | level[0]);
  *static_cast<DWORD*>(lr.pBits) = 0xFFFFFFFF;
  tex->UnlockRect(0);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(t->HasFill());
  EXPECT_EQ(draw(64, D3DTEXF_NONE), 0xFFFFFFu);
  EXPECT_EQ(draw(1, D3DTEXF_POINT), level[2]);
  EXPECT_EQ(runs, 1);
  dev_->SetTexture(0, nullptr);
  tex->Release();

  // Not drawn for a while: GL gives it back, the next draw fills it again.
  tex = make();
  t = static_cast<D3D8Texture*>(tex);
  EXPECT_EQ(draw(64, D3DTEXF_NONE), level[0]);
  dev_->SetTexture(0, nullptr);
  for (unsigned i = 0; i < D3D8Texture::kIdleFrames + 64 && t->LevelsInGL() > 0; ++i)
    dev_->Present(nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(t->LevelsInGL(), 0u);
  EXPECT_TRUE(t->HasFill());
  dev_->SetTexture(0, tex);
  EXPECT_EQ(draw(1, D3DTEXF_POINT), level[2]);
  EXPECT_EQ(runs, 2);
  dev_->SetTexture(0, nullptr);
  tex->Release();

  // A fill that fails: black, tried once.
  fails = true;
  tex = make();
  EXPECT_EQ(draw(64, D3DTEXF_NONE), 0u);
  EXPECT_EQ(draw(1, D3DTEXF_POINT), 0u);
  EXPECT_EQ(runs, 1);
  dev_->SetTexture(0, nullptr);
  tex->Release();
}

TEST_F(GLTest, TextureUpdatesAndResourcesFromAnotherThread) {
  dev_->SetRenderState(D3DRS_ZENABLE, FALSE);
  dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  struct V {
    float x, y, z, rhw, u, v;
  } q[4] = {{0, 0, 0.5f, 1, 0, 0}, {64, 0, 0.5f, 1, 1, 0}, {0, 64, 0.5f, 1, 0, 1}, {64, 64, 0.5f, 1, 1, 1}};
  dev_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_TEX1);
  auto fill = [](IDirect3DTexture8* t, DWORD argb) {
    D3DLOCKED_RECT lr;
    ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
    *static_cast<DWORD*>(lr.pBits) = argb;
    ASSERT_EQ(t->UnlockRect(0), D3D_OK);
  };
  auto draw = [&]() -> DWORD {
    dev_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    EXPECT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q, sizeof(V)), D3D_OK);
    return Pixel(32, 32);
  };
  IDirect3DTexture8* tex = nullptr;
  ASSERT_EQ(dev_->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex), D3D_OK);
  fill(tex, 0xFFFF0000);
  dev_->SetTexture(0, tex);
  EXPECT_EQ(draw(), 0xFF0000u);
  fill(tex, 0xFF00FF00);  // still bound
  EXPECT_EQ(draw(), 0x00FF00u);

  IDirect3DTexture8* other = nullptr;
  IDirect3DVertexBuffer8* vb = nullptr;
  std::thread worker([&] {
    EXPECT_EQ(dev_->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &other), D3D_OK);
    fill(other, 0xFF0000FF);
    fill(tex, 0xFFFFFF00);
    EXPECT_EQ(dev_->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &vb), D3D_OK);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr) << "no context is taken to this thread";
  });
  worker.join();
  EXPECT_EQ(draw(), 0xFFFF00u);
  dev_->SetTexture(0, other);
  EXPECT_EQ(draw(), 0x0000FFu);
  dev_->SetTexture(0, tex);
  EXPECT_EQ(draw(), 0xFFFF00u);
  // Released elsewhere: the GL objects go at the next draw here, and drawing goes on.
  std::thread releaser([&] {
    EXPECT_EQ(other->Release(), 0u);
    EXPECT_EQ(vb->Release(), 0u);
  });
  releaser.join();
  EXPECT_EQ(draw(), 0xFFFF00u);
  dev_->SetTexture(0, nullptr);
  EXPECT_EQ(tex->Release(), 0u);
}
// The colour sources of lit vertices: with COLORVERTEX on, a source of COLOR1 takes the
// vertex colour; with it off, every source is the material. The alpha here comes from the
// (unbound) texture, so the material's diffuse colour plays no part in the picture: its
// ambient colour must reach the program all the same.
TEST_F(GLTest, LitColourSourcesWithAndWithoutVertexColour) {
  SetIdentityTransforms();
  dev_->SetRenderState(D3DRS_ZENABLE, FALSE);
  dev_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  dev_->SetRenderState(D3DRS_LIGHTING, TRUE);
  dev_->SetRenderState(D3DRS_AMBIENT, 0xFF404040);
  dev_->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
  dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  dev_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  D3DMATERIAL8 mat{};
  mat.Ambient = {1, 0, 0, 1};
  mat.Diffuse = {1, 1, 1, 1};
  dev_->SetMaterial(&mat);
  struct V {
    float x, y, z, nx, ny, nz;
    DWORD c;
  } q[4] = {{-1, -1, 0.5f, 0, 0, -1, 0xFF0000FF},
            {1, -1, 0.5f, 0, 0, -1, 0xFF0000FF},
            {-1, 1, 0.5f, 0, 0, -1, 0xFF0000FF},
            {1, 1, 0.5f, 0, 0, -1, 0xFF0000FF}};
  dev_->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE);
  struct Case {
    BOOL colorVertex;
    DWORD expected;
  } cases[] = {{TRUE, 0x000040}, {FALSE, 0x400000}, {TRUE, 0x000040}};
  for (const Case& c : cases) {
    dev_->SetRenderState(D3DRS_COLORVERTEX, c.colorVertex);
    Clear(0);
    ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q, sizeof(V)), D3D_OK);
    EXPECT_COLOR_NEAR(Pixel(32, 32), c.expected, 1) << "COLORVERTEX " << c.colorVertex;
  }
}
