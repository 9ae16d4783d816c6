// A small lit, fogged, textured and blended scene drawn as the game draws (vertex and index
// buffers, D3DX matrices, two lights, a pre-transformed overlay), checked at a few pixels
// and written to d3d8_scene.png for a look.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <png.h>

#include "platform/d3dx8/d3dx8.h"
#include "tests/platform/d3d8/GLFixture.h"

namespace {

// Draws one frame through the fixed-function pipeline and checks it by its pixels. A single cube
// mesh, kept in one vertex and one index buffer, serves as floor, three cubes and pane; only the
// world matrix, material and stage states change between draws. Opaque things come first, then the
// blended pane, then the overlay with depth testing off, since each blend needs what lies behind
// it already in the buffer. The frame is then read back once, and both the PNG and the pixel
// checks use that copy.
struct LitVertex {
  float x, y, z, nx, ny, nz, u, v;
};

DWORD D(float f) {
  DWORD v;
  std::memcpy(&v, &f, 4);
  return v;
}

// A unit cube's 24 vertices (4 per face, with the face's normal) and 36 indices, front
// faces clockwise as seen from outside.
void Cube(std::vector<LitVertex>* v, std::vector<WORD>* idx) {
  const float n[6][3] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  for (int f = 0; f < 6; ++f) {
    D3DXVECTOR3 N(n[f][0], n[f][1], n[f][2]);
    // The top and bottom faces need another up vector: with (0, 1, 0) parallel to the normal, the
    // cross product below would be zero and the face would collapse.
    D3DXVECTOR3 up = std::fabs(N.y) > 0.5f ? D3DXVECTOR3(0, 0, 1) : D3DXVECTOR3(0, 1, 0), right;
    D3DXVec3Cross(&right, &up, &N);
    WORD base = WORD(v->size());
    // Seen from outside, these corners run counter-clockwise. For the normal (0, 0, -1), right
    // comes out as (-1, 0, 0), so corner 0 is at the bottom right, 1 at the top right and 2 at the
    // top left.
    const float c[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (auto& k : c) {
      D3DXVECTOR3 p = N * 0.5f + right * (0.5f * k[0]) + up * (0.5f * k[1]);
      // Texture v runs downwards, so the corners at +up get 0 and those at -up get 1.
      v->push_back({p.x, p.y, p.z, N.x, N.y, N.z, (k[0] + 1) / 2, (1 - k[1]) / 2});
    }
    // Taking 0, 2, 1 instead of 0, 1, 2 turns the winding clockwise. The third face has base 8 and
    // gets 8, 10, 9, 8, 11, 10.
    const WORD t[6] = {0, 2, 1, 0, 3, 2};
    for (WORD i : t) idx->push_back(WORD(base + i));
  }
}

}  // namespace

class SceneShot : public GLTest {};

TEST_F(SceneShot, LitFoggedScene) {
  // Bigger than the other tests' buffer: reset the device to 320 x 240.
  D3DPRESENT_PARAMETERS pp{};
  pp.BackBufferWidth = 320;
  pp.BackBufferHeight = 240;
  pp.Windowed = TRUE;
  pp.EnableAutoDepthStencil = TRUE;
  pp.AutoDepthStencilFormat = D3DFMT_D24S8;
  pp.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  ASSERT_EQ(dev_->Reset(&pp), D3D_OK);

  std::vector<LitVertex> verts;
  std::vector<WORD> idx;
  Cube(&verts, &idx);
  IDirect3DVertexBuffer8* vb = nullptr;
  IDirect3DIndexBuffer8* ib = nullptr;
  // Must describe LitVertex in its field order: position, normal, one texture coordinate pair, 32
  // bytes in all.
  const DWORD fvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
  ASSERT_EQ(dev_->CreateVertexBuffer(UINT(verts.size() * sizeof(LitVertex)), 0, fvf, D3DPOOL_MANAGED, &vb), D3D_OK);
  ASSERT_EQ(dev_->CreateIndexBuffer(UINT(idx.size() * 2), 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib), D3D_OK);
  BYTE* p;
  vb->Lock(0, 0, &p, 0);
  std::memcpy(p, verts.data(), verts.size() * sizeof(LitVertex));
  vb->Unlock();
  ib->Lock(0, 0, &p, 0);
  std::memcpy(p, idx.data(), idx.size() * 2);
  ib->Unlock();

  // A checkered floor texture with a full mip chain.
  IDirect3DTexture8* checker = nullptr;
  ASSERT_EQ(D3DXCreateTexture(dev_, 64, 64, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &checker), D3D_OK);
  D3DLOCKED_RECT lr;
  checker->LockRect(0, &lr, nullptr, 0);
  // Rows are stepped by Pitch, in bytes, as it may exceed 64 * 4. Squares are 8 texels wide: x =
  // 8, y = 0 gives an odd sum and the light colour.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      reinterpret_cast<DWORD*>(static_cast<BYTE*>(lr.pBits) + y * lr.Pitch)[x] =
          ((x / 8 + y / 8) & 1) ? 0xFFE0E0D0 : 0xFF406080;
  checker->UnlockRect(0);

  D3DXMATRIX view, proj, world;
  D3DXVECTOR3 eye(0, 3, -6), at(0, 0.5f, 0), up(0, 1, 0);
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixPerspectiveFovLH(&proj, D3DX_PI / 4, 320.0f / 240.0f, 0.1f, 100.0f);
  dev_->SetTransform(D3DTS_VIEW, &view);
  dev_->SetTransform(D3DTS_PROJECTION, &proj);

  D3DLIGHT8 sun{};
  sun.Type = D3DLIGHT_DIRECTIONAL;
  sun.Diffuse = {0.5f, 0.5f, 0.5f, 1};
  // The way the light travels: down, to the left and away from the camera, so tops and
  // camera-facing sides are lit.
  sun.Direction = {-1, -2, 1};
  D3DLIGHT8 lamp{};
  lamp.Type = D3DLIGHT_POINT;
  lamp.Diffuse = {1, 0.9f, 0.7f, 1};
  lamp.Position = {2.5f, 3, -2};
  lamp.Range = 30;
  // The lamp fades as 1 / (0.3 + 0.1 * d), which is exactly 1 at a distance of 7.
  lamp.Attenuation0 = 0.3f;
  lamp.Attenuation1 = 0.1f;
  dev_->SetLight(0, &sun);
  dev_->SetLight(1, &lamp);
  dev_->LightEnable(0, TRUE);
  dev_->LightEnable(1, TRUE);
  dev_->SetRenderState(D3DRS_AMBIENT, 0x00202020);
  // Drops counter-clockwise faces, which fits the clockwise winding Cube gives its outsides.
  dev_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  dev_->SetRenderState(D3DRS_FOGENABLE, TRUE);
  dev_->SetRenderState(D3DRS_FOGCOLOR, 0xFF8090A0);
  // Linear fog between start and end: none at 6, half at 15.5, full from 25 on.
  dev_->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
  dev_->SetRenderState(D3DRS_FOGSTART, D(6.0f));
  dev_->SetRenderState(D3DRS_FOGEND, D(25.0f));
  // Clearing to the fog colour lets distant floor fade into the background.
  ASSERT_EQ(dev_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF8090A0, 1, 0), D3D_OK);
  ASSERT_EQ(dev_->BeginScene(), D3D_OK);

  // The floor: a big flat cube, textured and repeated.
  D3DMATERIAL8 mat{};
  mat.Diffuse = mat.Ambient = {1, 1, 1, 1};
  dev_->SetMaterial(&mat);
  dev_->SetTexture(0, checker);
  dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  dev_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  dev_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  dev_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  dev_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
  dev_->SetStreamSource(0, vb, sizeof(LitVertex));
  dev_->SetIndices(ib, 0);
  dev_->SetVertexShader(fvf);
  D3DXMATRIX s, t;
  // The floor's top lands at y = 0 (0.05 - 0.05), where the cubes' undersides rest, and it reaches
  // from z = -7 to 23. Each of its 8 squares a side is 3.75 units.
  D3DXMatrixScaling(&s, 30, 0.1f, 30);
  D3DXMatrixTranslation(&t, 0, -0.05f, 8);
  // Row vectors: the left matrix applies first, so the offset is not scaled.
  world = s * t;
  dev_->SetTransform(D3DTS_WORLD, &world);
  // 24 vertices, and 36 indices making 12 triangles.
  ASSERT_EQ(dev_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 24, 0, 12), D3D_OK);

  // Three cubes in material colours, turned.
  dev_->SetTexture(0, nullptr);
  const D3DCOLORVALUE colors[3] = {{0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.8f, 0.3f, 1}, {0.3f, 0.4f, 0.9f, 1}};
  for (int i = 0; i < 3; ++i) {
    mat.Diffuse = mat.Ambient = colors[i];
    dev_->SetMaterial(&mat);
    D3DXMATRIX r;
    D3DXMatrixRotationY(&r, 0.5f + 0.4f * float(i));
    D3DXMatrixTranslation(&t, -2.2f + 2.2f * float(i), 0.5f, float(i) * 1.5f);
    world = r * t;
    dev_->SetTransform(D3DTS_WORLD, &world);
    ASSERT_EQ(dev_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 24, 0, 12), D3D_OK);
  }

  // A half-transparent pane in front, faded by its material's alpha.
  mat.Diffuse = {1, 1, 0.3f, 0.45f};
  mat.Ambient = {1, 1, 0.3f, 0.45f};
  dev_->SetMaterial(&mat);
  dev_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  dev_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  dev_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // The pane is still depth-tested but leaves the depth buffer as it was.
  dev_->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  dev_->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
  // Alpha comes from the lit diffuse colour, here the material's 0.45: 45 percent pane over 55
  // percent of what is behind. The overlay relies on this stage too, for its vertex alpha.
  dev_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  dev_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  D3DXMatrixScaling(&s, 1.6f, 1.2f, 0.02f);
  D3DXMatrixTranslation(&t, -1.1f, 0.9f, -1.8f);
  world = s * t;
  dev_->SetTransform(D3DTS_WORLD, &world);
  ASSERT_EQ(dev_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 24, 0, 12), D3D_OK);
  dev_->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);

  // An overlay panel in screen pixels with a colour gradient.
  dev_->SetRenderState(D3DRS_ZENABLE, FALSE);
  // Takes the vertex colour alone, leaving the texture argument out.
  dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  dev_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  RhwVertex panel[4] = {{8, 8, 0, 1, 0xC0202040}, {120, 8, 0, 1, 0xC0202040}, {8, 40, 0, 1, 0xC0606090},
                        {120, 40, 0, 1, 0xC0606090}};
  dev_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
  ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, panel, sizeof(RhwVertex)), D3D_OK);
  ASSERT_EQ(dev_->EndScene(), D3D_OK);

  // The fixture's Pixels() covers only kW by kH, so this larger buffer is read directly.
  std::vector<DWORD> img(320 * 240);
  ASSERT_EQ(D3D8_ReadBackBuffer(dev_, 0, 0, 320, 240, img.data()), D3D_OK);
  // Blending also writes alpha; forcing it opaque keeps the PNG from showing see-through areas.
  for (auto& v : img) v |= 0xFF000000u;
  png_image out;
  std::memset(&out, 0, sizeof(out));
  out.version = PNG_IMAGE_VERSION;
  out.width = 320;
  out.height = 240;
  // A 0xAARRGGBB DWORD lies in little-endian memory as B, G, R, A.
  out.format = PNG_FORMAT_BGRA;
  EXPECT_TRUE(png_image_write_to_file(&out, "d3d8_scene.png", 0, img.data(), 0, nullptr));
  EXPECT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

  auto px = [&](int x, int y) { return img[size_t(y) * 320 + size_t(x)] & 0xFFFFFF; };
  // The middle (green) cube is green-dominant; the sky is the fog colour; the floor checkers
  // differ from one square to the next; the panel, still blended, shows over everything
  // (0.75 of its colour over the fog colour).
  DWORD cube = px(165, 95);
  EXPECT_GT(G(cube), R(cube) + 40) << std::hex << cube;
  EXPECT_COLOR_NEAR(px(300, 5), 0x8090A0u, 2);
  // Two rows into the 32-row gradient, red is about 0x24; 0.75 * 36 + 0.25 * 128 is about 59, or
  // 0x3B.
  EXPECT_COLOR_NEAR(px(60, 10), 0x3B3F5Cu, 4);
  int differing = 0;
  // Compares 30 pairs of pixels ten apart along one row; at least four must differ.
  for (int x = 0; x < 300; x += 10) differing += (px(x, 225) != px(x + 10, 225));
  EXPECT_GT(differing, 3) << "the checkered floor";

  // Unbind first, then release, so nothing of this test is still held when TearDown checks the
  // device's count.
  dev_->SetTexture(0, nullptr);
  dev_->SetStreamSource(0, nullptr, 0);
  dev_->SetIndices(nullptr, 0);
  checker->Release();
  vb->Release();
  ib->Release();
}
