// Stencil shadow volumes: faces and neighbours, which faces form the cap, silhouette walls,
// closedness of the volume, rebuilds only on movement, and shadows read back from the
// stencil buffer under the ball and the racket.
#include <map>
#include <tuple>
#include "scene/ShadowVolume.h"
#include "tests/scene/EffectsFixture.h"

using namespace scenetest;

namespace {

// A model made in memory from triangles given in the game's winding: (p2 - p0) x (p1 - p0)
// points out of the solid.
struct MeshModel : GameModel {
  bool Make(IDirect3DDevice8* dev, const std::vector<D3DXVECTOR3>& points) {
    Device = dev;
    TriangleCount = uint32_t(points.size() / 3);
    if (FAILED(dev->CreateVertexBuffer(UINT(points.size() * VERTEX_SIZE), 0, VERTEX_FORMAT, D3DPOOL_MANAGED,
                                       &VertexBuffer)))
      return false;
    BYTE* data = nullptr;
    VertexBuffer->Lock(0, 0, &data, 0);
    std::memset(data, 0, points.size() * VERTEX_SIZE);
    for (int i = 0; i < 3; ++i) BoxMin[i] = 1e30f, BoxMax[i] = -1e30f;
    for (size_t i = 0; i < points.size(); ++i) {
      std::memcpy(data + i * VERTEX_SIZE, &points[i], 12);
      for (int k = 0; k < 3; ++k) {
        BoxMin[k] = std::min(BoxMin[k], points[i][k]);
        BoxMax[k] = std::max(BoxMax[k], points[i][k]);
      }
    }
    VertexBuffer->Unlock();
    Loaded = true;
    return true;
  }
};

// A cube of half-size h around c, two triangles a face.
std::vector<D3DXVECTOR3> Cube(const D3DXVECTOR3& c, float h) {
  std::vector<D3DXVECTOR3> out;
  const D3DXVECTOR3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (float s : {-1.0f, 1.0f}) {
      D3DXVECTOR3 n = axes[a] * s, u = axes[(a + 1) % 3], v;
      D3DXVec3Cross(&v, &n, &u);  // u x v = n
      D3DXVECTOR3 q[4] = {c + (n - u - v) * h, c + (n + u - v) * h, c + (n + u + v) * h, c + (n - u + v) * h};
      for (D3DXVECTOR3 t : {q[0], q[2], q[1], q[0], q[3], q[2]}) out.push_back(t);
    }
  return out;
}

// Closed and consistently wound: every edge of a non-degenerate triangle is walked once
// each way as often as the other.
int OpenEdges(const D3DXVECTOR3* v, int count) {
  using Key = std::tuple<float, float, float, float, float, float>;
  std::map<Key, int> walks;
  for (int t = 0; t + 2 < count; t += 3) {
    const D3DXVECTOR3 p[3] = {v[t], v[t + 1], v[t + 2]};
    if (p[0] == p[1] || p[1] == p[2] || p[2] == p[0]) continue;
    for (int e = 0; e < 3; ++e) {
      const D3DXVECTOR3 &a = p[e], &b = p[(e + 1) % 3];
      Key ab{a.x, a.y, a.z, b.x, b.y, b.z}, ba{b.x, b.y, b.z, a.x, a.y, a.z};
      if (ab < ba) ++walks[ab];
      else --walks[ba];
    }
  }
  int open = 0;
  for (auto& w : walks) open += w.second != 0;
  return open;
}

const D3DXVECTOR3 kDown(0, -1, 0);

}  // namespace

TEST(ShadowVolume, CubeUnderLightFromAboveCapsItsLitSideAndWallsTheTopEdges) {
  REQUIRE_DEVICE(dev);
  MeshModel cube;
  ASSERT_TRUE(cube.Make(dev, Cube(D3DXVECTOR3(0, 100, 0), 20)));
  ShadowVolumeImpl v;
  ASSERT_TRUE(v.Create(dev, nullptr, &kDown, &cube, 1, 500));
  // Every edge of the closed cube has exactly one neighbour.
  for (int f = 0; f < v.FaceCount(); ++f)
    for (const ShadowEdge& e : v.Face(f).edges) EXPECT_EQ(e.neighbours.size(), 1u);
  // Bottom and the four upright faces (edge-on counts as lit): 10 cap triangles, four
  // silhouette edges of four triangles each.
  int lit = 0;
  for (int f = 0; f < v.FaceCount(); ++f) lit += v.Face(f).lit;
  EXPECT_EQ(lit, 10);
  EXPECT_EQ(v.VertexCount(), 10 * 3 + 4 * 12);
  EXPECT_EQ(OpenEdges(v.Vertices(), v.VertexCount()), 0);
  // A slanted light: still closed.
  D3DXVECTOR3 slant(0.3f, -1, 0.5f);
  D3DXVec3Normalize(&slant, &slant);
  ASSERT_TRUE(v.Update(nullptr, &slant));
  EXPECT_EQ(OpenEdges(v.Vertices(), v.VertexCount()), 0);
}

TEST(ShadowVolume, LoneTriangleCastsOnlyItsOwnFaceAndUnmatchedCornersBreakNeighbours) {
  REQUIRE_DEVICE(dev);
  MeshModel tri;
  // Facing down (away from a light above): lit.
  ASSERT_TRUE(tri.Make(dev, {{0, 0, 0}, {0, 0, 10}, {10, 0, 0}}));
  ShadowVolumeImpl v;
  ASSERT_TRUE(v.Create(dev, nullptr, &kDown, &tri, 1, 500));
  EXPECT_EQ(v.Face(0).lit, 1);
  EXPECT_EQ(v.VertexCount(), 3);

  std::vector<D3DXVECTOR3> pts = Cube(D3DXVECTOR3(0, 0, 0), 10);
  pts[0].x = std::nextafter(pts[0].x, 0.0f);  // one corner off by one step
  MeshModel bent;
  ASSERT_TRUE(bent.Make(dev, pts));
  ShadowVolumeImpl w;
  ASSERT_TRUE(w.Create(dev, nullptr, &kDown, &bent, 1, 500));
  int lonely = 0;
  for (int f = 0; f < w.FaceCount(); ++f)
    for (const ShadowEdge& e : w.Face(f).edges) lonely += e.neighbours.empty();
  EXPECT_GT(lonely, 0);
}

TEST(ShadowVolume, PointLightFollowsTheLightAndRebuildsOnlyWhenSomethingMoved) {
  REQUIRE_DEVICE(dev);
  MeshModel cube;
  ASSERT_TRUE(cube.Make(dev, Cube(D3DXVECTOR3(0, 0, 0), 20)));
  D3DXVECTOR3 at(0, 0, 0), fwd(0, 0, 1);
  cube.SetFrame(&at, &fwd, nullptr);
  ShadowVolumeImpl v;
  ASSERT_TRUE(v.Create(dev, nullptr, &kDown, &cube, 1, 500));
  EXPECT_EQ(v.LightDirection(), nullptr);  // Create forgets the light
  EXPECT_FALSE(v.Update(nullptr, nullptr));

  D3DXVECTOR3 above(0, 1000, 0);
  ASSERT_TRUE(v.Update(&above, nullptr));
  ASSERT_NE(v.LightDirection(), nullptr);
  EXPECT_NEAR(v.LightDirection()->y, -1, 1e-5);
  const int rebuilds = v.Rebuilds();
  ASSERT_TRUE(v.Update(nullptr, nullptr));  // keeps the derived direction, nothing moved
  ASSERT_TRUE(v.Update(&above, nullptr));
  EXPECT_EQ(v.Rebuilds(), rebuilds);

  D3DXVECTOR3 side(1000, 0, 0);  // the light moved: a new direction from the new place
  ASSERT_TRUE(v.Update(&side, nullptr));
  EXPECT_NEAR(v.LightDirection()->x, -1, 1e-5);
  EXPECT_EQ(v.Rebuilds(), rebuilds + 1);

  D3DXVECTOR3 moved(0, 0, 300);  // the caster moved
  cube.SetFrame(&moved, &fwd, nullptr);
  ASSERT_TRUE(v.Update(nullptr, &kDown));
  ASSERT_TRUE(v.Update(nullptr, &kDown));
  EXPECT_EQ(v.Rebuilds(), rebuilds + 2);
  EXPECT_EQ(OpenEdges(v.Vertices(), v.VertexCount()), 0);
  // World-space volume: its vertices sit around the moved cube.
  EXPECT_NEAR(v.Vertices()[0].z, 300, 21);
}

TEST(ShadowVolume, RenderWithoutVerticesFailsAndLeavesTheDeviceAlone) {
  REQUIRE_DEVICE(dev);
  ShadowVolumeImpl v;
  dev->SetRenderState(D3DRS_STENCILENABLE, FALSE);
  dev->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  EXPECT_FALSE(v.Render());
  DWORD stencil = 1, zwrite = 0;
  dev->GetRenderState(D3DRS_STENCILENABLE, &stencil);
  dev->GetRenderState(D3DRS_ZWRITEENABLE, &zwrite);
  EXPECT_EQ(stencil, 0u);
  EXPECT_EQ(zwrite, 1u);
  GameModel none;
  EXPECT_FALSE(none.UpdateShadowVolume(nullptr, &kDown));
  EXPECT_TRUE(none.RenderShadowVolume());
}

namespace {

struct Floor {
  struct V { float x, y, z; DWORD c; };
  static void Draw(IDirect3DDevice8* dev) {
    const V q[6] = {{-3000, 0, -3000, 0xFFFFFFFF}, {-3000, 0, 3000, 0xFFFFFFFF}, {3000, 0, 3000, 0xFFFFFFFF},
                    {-3000, 0, -3000, 0xFFFFFFFF}, {3000, 0, 3000, 0xFFFFFFFF}, {3000, 0, -3000, 0xFFFFFFFF}};
    D3DXMATRIX id;
    D3DXMatrixIdentity(&id);
    dev->SetTransform(D3DTS_WORLD, &id);
    dev->SetRenderState(D3DRS_LIGHTING, FALSE);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    dev->SetTexture(0, nullptr);
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    dev->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, q, sizeof(V));
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  }
};

// Every pixel whose stencil count is not zero turns black.
void Darken(IDirect3DDevice8* dev, int w, int h) {
  struct V { float x, y, z, rhw; DWORD c; };
  const V q[4] = {{0, float(h), 0, 1, 0xFF000000}, {0, 0, 0, 1, 0xFF000000},
                  {float(w), float(h), 0, 1, 0xFF000000}, {float(w), 0, 0, 1, 0xFF000000}};
  dev->SetRenderState(D3DRS_ZENABLE, FALSE);
  dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  dev->SetRenderState(D3DRS_STENCILENABLE, TRUE);
  dev->SetRenderState(D3DRS_STENCILREF, 1);
  dev->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_LESSEQUAL);
  dev->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
  dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  dev->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
  dev->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q, sizeof(V));
  dev->SetRenderState(D3DRS_STENCILENABLE, FALSE);
  dev->SetRenderState(D3DRS_ZENABLE, TRUE);
  dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
}

}  // namespace

class ShadowRead : public GameDataTest {};

TEST_F(ShadowRead, BallAndRacketShadowsFallWhereTheLightSaysAndNowhereElse) {
  const int W = 256, H = 256;
  GameModel ball, racket;
  ASSERT_TRUE(ball.Load(ModelLoader, "ball001.eff"));
  ASSERT_TRUE(racket.Load(ModelLoader, "Raket001.eff"));
  D3DXVECTOR3 bp(-300, 250, 0), rp(300, 300, 0), fwd(0, 0, 1);
  ball.SetFrame(&bp, &fwd, nullptr);
  racket.SetFrame(&rp, &fwd, nullptr);
  for (GameModel* m : {&ball, &racket}) {
    ASSERT_TRUE(m->CreateShadowVolume(dev, nullptr, &kDown, 1, 500));
    m->ShadowReady = 1;
    ASSERT_TRUE(m->UpdateShadowVolume(nullptr, &kDown));
    auto* v = static_cast<ShadowVolumeImpl*>(m->Shadow);
    EXPECT_EQ(OpenEdges(v->Vertices(), v->VertexCount()), 0) << m->Name;
  }
  Camera cam;
  cam.SetDevice(dev);
  cam.SetProjection(1.0471976f, 1.0471976f, 0.0001f, 100.0f);
  D3DXVECTOR3 eye(0, 1500, -1200), dir(0, -1500, 1200), up(0, 1, 0);
  D3DXVec3Normalize(&dir, &dir);
  cam.SetView(&eye, &dir, &up);

  dev->BeginScene();
  dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF808080, 1.0f, 0);
  Floor::Draw(dev);
  ASSERT_TRUE(ball.RenderShadowVolume());
  ASSERT_TRUE(racket.RenderShadowVolume());
  Darken(dev, W, H);
  dev->EndScene();
  Image img = ReadBack(dev, W, H);

  // Dark right under each caster, white on the floor around; nothing dark elsewhere.
  auto dark = [&](int x, int y) { return img.R(x, y) < 40; };
  float sx, sy;
  ASSERT_TRUE(Project(cam, D3DXVECTOR3(-300, 0, 0), W, H, sx, sy));
  EXPECT_TRUE(dark(int(sx), int(sy))) << "no ball shadow at " << sx << "," << sy;
  ASSERT_TRUE(Project(cam, D3DXVECTOR3(300, 0, 0), W, H, sx, sy));
  EXPECT_TRUE(dark(int(sx), int(sy))) << "no racket shadow at " << sx << "," << sy;
  float bx0 = 0, by0 = 0, bx1 = 0, by1 = 0, rx0 = 0, ry0 = 0, rx1 = 0, ry1 = 0;
  Project(cam, D3DXVECTOR3(-300 - 40, 0, -40), W, H, bx0, by1);
  Project(cam, D3DXVECTOR3(-300 + 40, 0, 40), W, H, bx1, by0);
  const float reach = racket.Radius + 10;
  Project(cam, D3DXVECTOR3(300 - reach, 0, -reach), W, H, rx0, ry1);
  Project(cam, D3DXVECTOR3(300 + reach, 0, reach), W, H, rx1, ry0);
  int stray = 0, shadowed = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if (!dark(x, y)) continue;
      ++shadowed;
      const bool inBall = x >= bx0 - 2 && x <= bx1 + 2 && y >= by0 - 2 && y <= by1 + 2;
      const bool inRacket = x >= rx0 - 2 && x <= rx1 + 2 && y >= ry0 - 2 && y <= ry1 + 2;
      stray += !inBall && !inRacket;
    }
  EXPECT_GT(shadowed, 20);
  EXPECT_EQ(stray, 0) << "stencil leaked outside the shadows";

  // The volumes' screen rectangles hold every pixel their stencil counts marked (the match
  // darkens only inside them), and little else.
  D3DXMATRIX view, proj, viewProj;
  dev->GetTransform(D3DTS_VIEW, &view);
  dev->GetTransform(D3DTS_PROJECTION, &proj);
  D3DXMatrixMultiply(&viewProj, &view, &proj);
  const D3DVIEWPORT8 vp = {0, 0, DWORD(W), DWORD(H), 0, 1};
  RECT rects[2];
  ASSERT_TRUE(static_cast<ShadowVolumeImpl*>(ball.Shadow)->ScreenBounds(viewProj, vp, &rects[0]));
  ASSERT_TRUE(static_cast<ShadowVolumeImpl*>(racket.Shadow)->ScreenBounds(viewProj, vp, &rects[1]));
  int outside = 0;
  long area = 0;
  for (const RECT& r : rects) area += long(r.right - r.left) * (r.bottom - r.top);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      bool in = false;
      for (const RECT& r : rects) in = in || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
      outside += dark(x, y) && !in;
    }
  EXPECT_EQ(outside, 0) << "shadowed pixels outside the volumes' rectangles";
  EXPECT_LT(area, long(W) * H / 2);
  // Seen from inside a volume, some corners lie behind the eye: the projection bounds nothing.
  D3DXVECTOR3 inside(-300, 100, 0), down(0, -1, 0.001f), upZ(0, 0, 1);
  D3DXVec3Normalize(&down, &down);
  cam.SetView(&inside, &down, &upZ);
  dev->GetTransform(D3DTS_VIEW, &view);
  D3DXMatrixMultiply(&viewProj, &view, &proj);
  EXPECT_FALSE(static_cast<ShadowVolumeImpl*>(ball.Shadow)->ScreenBounds(viewProj, vp, &rects[0]));
}
