// Frames that test no depth draw into the colour buffer alone (the off-screen buffer, the
// game's own case of a back buffer smaller than the desktop): the clears of the depth-stencil
// buffer wait for the draw that tests it, and what every frame shows is what the depth and
// stencil tests give with the buffer always bound.
#include <functional>
#include <string>

#include "tests/platform/d3d8/GLFixture.h"

namespace {

class ColourOnlyFrames : public GLTest {
 protected:
  ColourOnlyFrames() {
    windowW_ = int(kW) + 32;
    windowH_ = int(kH) + 16;
  }
  void SetUp() override {
    GLTest::SetUp();
    if (!dev_) return;
    dev_->SetRenderState(D3DRS_LIGHTING, FALSE);
    dev_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  }

  DWORD DrawsWithoutDepth() {
    D3D8Stats s{};
    D3D8_GetStats(dev_, &s);
    return s.drawsWithoutDepthBuffer;
  }

  struct RhwVertex {
    float x, y, z, rhw;
    DWORD color;
  };
  // A rectangle of one colour over the columns [x0, x1) and every row, at depth z.
  void Rect(float x0, float x1, DWORD color, float z) {
    RhwVertex v[4] = {{x0, 0, z, 1, color}, {x1, 0, z, 1, color}, {x0, float(kH), z, 1, color},
                      {x1, float(kH), z, 1, color}};
    dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    dev_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    dev_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(RhwVertex)), D3D_OK);
  }
  // Depth test and writes as the pictures (ALWAYS, written) or the world (LESS) draw.
  void Depth(DWORD func, BOOL write = TRUE) {
    dev_->SetRenderState(D3DRS_ZENABLE, TRUE);
    dev_->SetRenderState(D3DRS_ZFUNC, func);
    dev_->SetRenderState(D3DRS_ZWRITEENABLE, write);
  }
  void Stencil(BOOL on, DWORD func = D3DCMP_ALWAYS, DWORD ref = 0, DWORD pass = D3DSTENCILOP_KEEP) {
    dev_->SetRenderState(D3DRS_STENCILENABLE, on);
    dev_->SetRenderState(D3DRS_STENCILFUNC, func);
    dev_->SetRenderState(D3DRS_STENCILREF, ref);
    dev_->SetRenderState(D3DRS_STENCILPASS, pass);
  }
  void ClearAll(float z = 1.0f, DWORD flags = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL) {
    ASSERT_EQ(dev_->Clear(0, nullptr, flags, 0xFF000000, z, 0), D3D_OK);
  }
};

constexpr DWORD kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0;

}  // namespace

TEST_F(ColourOnlyFrames, DepthAndStencilHoldWhatTheTestsNeed) {
  const float mid = kW / 2.0f, right = float(kW);
  struct Frame {
    const char* what;
    std::function<void()> draw;
    DWORD left, rightColour;
    bool withoutDepth;  // some of its draws went to the colour buffer alone
  } frames[] = {
      {"a picture frame: depth written, never tested",
       [&] { ClearAll(); Depth(D3DCMP_ALWAYS); Rect(0, right, kRed, 0.5f); }, kRed, kRed, true},
      {"the whole clear waits for the first tested draw",
       [&] {
         ClearAll(0.5f);
         Depth(D3DCMP_LESS);
         Rect(0, right, kGreen, 0.7f);  // behind the cleared depth
         Rect(0, mid, kBlue, 0.3f);
       },
       kBlue, kBlack, false},
      {"after a tested frame, an untested write counts for a later test",
       [&] {
         ClearAll();
         Depth(D3DCMP_ALWAYS);
         Rect(mid, right, kWhite, 0.2f);
         Depth(D3DCMP_LESS);
         Rect(0, right, kRed, 0.4f);
       },
       kRed, kWhite, false},
      {"stencil written on the left",
       [&] {
         ClearAll();
         Depth(D3DCMP_ALWAYS, FALSE);
         Stencil(TRUE, D3DCMP_ALWAYS, 1, D3DSTENCILOP_REPLACE);
         Rect(0, mid, kGreen, 0.5f);
         Stencil(FALSE);
       },
       kGreen, kBlack, false},
      {"a picture frame clearing depth only",
       [&] { ClearAll(1.0f, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER); Depth(D3DCMP_ALWAYS); Rect(0, right, kBlue, 0.5f); },
       kBlue, kBlue, false},  // the frame before tested: it starts with the buffer bound
      {"the stencil of two frames ago is still there",
       [&] {
         ClearAll(1.0f, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER);
         Depth(D3DCMP_ALWAYS);
         Rect(0, right, kRed, 0.5f);
         Stencil(TRUE, D3DCMP_EQUAL, 1);
         Rect(0, right, kWhite, 0.5f);
         Stencil(FALSE);
       },
       kWhite, kRed, true},  // the red picture: the frame before tested nothing
      {"another picture frame", [&] { ClearAll(); Depth(D3DCMP_ALWAYS); Rect(0, right, kGreen, 0.1f); }, kGreen,
       kGreen, false},
      {"a part cleared: the waiting whole clear comes first",
       [&] {
         ClearAll(1.0f);
         D3DRECT leftHalf{0, 0, LONG(mid), LONG(kH)};
         ASSERT_EQ(dev_->Clear(1, &leftHalf, D3DCLEAR_ZBUFFER, 0, 0.0f, 0), D3D_OK);
         Depth(D3DCMP_LESS);
         Rect(0, right, kBlue, 0.5f);
       },
       kBlack, kBlue, false},
      {"no clear at all: last frame's depth and colour hold",
       [&] {
         Depth(D3DCMP_LESS);
         Rect(0, right, kRed, 0.7f);    // behind both halves
         Rect(0, right, kGreen, 0.3f);  // behind the left half's 0
       },
       kBlack, kGreen, false},
  };
  int n = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE(std::to_string(n++) + ": " + f.what);
    const DWORD before = DrawsWithoutDepth();
    f.draw();
    EXPECT_EQ(Pixel(2, 16), f.left);
    EXPECT_EQ(Pixel(kW - 3, 16), f.rightColour);
    const DWORD colourOnly = DrawsWithoutDepth() - before;
    if (f.withoutDepth)
      EXPECT_GT(colourOnly, 0u);
    else
      EXPECT_EQ(colourOnly, 0u);
    ASSERT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  }
}

TEST_F(ColourOnlyFrames, TexturedDrawsKeepTheirColoursAndVertexAlpha) {
  // Programs that take the colour from a texture and the alpha from the vertices, drawn in
  // frames without the depth buffer.
  IDirect3DTexture8* tex = nullptr;
  ASSERT_EQ(dev_->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex), D3D_OK);
  D3DLOCKED_RECT lr;
  ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
  *static_cast<DWORD*>(lr.pBits) = 0x80FF2080;
  tex->UnlockRect(0);
  dev_->SetTexture(0, tex);
  dev_->SetRenderState(D3DRS_ZENABLE, FALSE);
  struct V {
    float x, y, z, rhw;
    DWORD c;
    float u, v;
  } q[4] = {{0, 0, 0.5f, 1, 0xC0408040, 0, 0},
            {float(kW), 0, 0.5f, 1, 0xC0408040, 1, 0},
            {0, float(kH), 0.5f, 1, 0xC0408040, 0, 1},
            {float(kW), float(kH), 0.5f, 1, 0xC0408040, 1, 1}};
  struct Case {
    const char* what;
    DWORD colorArg;
    DWORD expected;  // 0xAARRGGBB
  } cases[] = {{"the texture's colour", D3DTA_TEXTURE, 0xC0FF2080},
               {"the texture's alpha replicated", D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE, 0xC0808080}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DWORD before = DrawsWithoutDepth();
    ClearAll();
    dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    dev_->SetTextureStageState(0, D3DTSS_COLORARG1, c.colorArg);
    dev_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    dev_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    dev_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q, sizeof(V)), D3D_OK);
    EXPECT_GT(DrawsWithoutDepth(), before);
    for (UINT y : {1u, kH / 2, kH - 2})
      for (UINT x : {1u, kW / 2, kW - 2}) {
        DWORD p = 0;
        ASSERT_EQ(D3D8_ReadBackBuffer(dev_, x, y, 1, 1, &p), D3D_OK);
        EXPECT_EQ(p, c.expected) << std::hex << "at " << std::dec << x << "," << y << std::hex << ": 0x" << p;
      }
    ASSERT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  }
  dev_->SetTexture(0, nullptr);
  tex->Release();
}
