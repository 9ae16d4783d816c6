// A match-like frame drawn with real OpenGL and read back: a fixture room written by the
// test (floor with a lightmap, table top, an opaque, a faded and a cut-out panel), and the
// generated world-1 hall with its table, a racket and the ball.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include "scene/GameModel.h"
#include "scene/NSLoader.h"
#include "scene/tools/PngWrite.h"
#include "tests/scene/ModelFileWriter.h"
#include "tests/scene/SceneFixture.h"
#include "tests/scene/SceneRender.h"

using namespace scenetest;

namespace {

const int W = 512, H = 384;
const D3DCOLOR kClear = 0xFF0000FF;

MaterialDesc Colored(const char* name, float r, float g, float b, float a = 1) {
  MaterialDesc m;
  m.name = name;
  float c[4] = {r, g, b, a};
  for (int i = 0; i < 4; ++i) m.diffuse[i] = m.ambient[i] = c[i];
  return m;
}

// Screenshots go to the folder the test started in (the tests change directory).
const std::string& ShotDir() {
  static const std::string dir = [] {
    char buf[1024];
    return std::string(::getcwd(buf, sizeof buf) ? buf : ".");
  }();
  return dir;
}

void SaveShot(const Image& img, const char* name) {
  std::string path = ShotDir() + "/" + name + ".png";
  WritePng(path.c_str(), img.width, img.height, img.argb.data());
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ShotDir();
    dev = Gl::Device(W, H);
    if (!dev) GTEST_SKIP() << "no OpenGL display (run under Xvfb)";
    ASSERT_TRUE(loader.Init(dev));
  }
  IDirect3DDevice8* dev = nullptr;
  NSLoader::Loader loader;
  TempDir dir;
};

// Room-level models are written with their floor at y = 0 and placed 760 below the table
// top, as the match places them.
TEST_F(RenderTest, FixtureRoomShowsTableLightmapFadeAndCutOut) {
  const float Y = 760;  // model y of the table top
  RecordDesc room;
  room.name = "fixture room";
  AddQuad(room.vertices, 0, -3000, 3000, -3000, 4000, 0);              // floor
  AddQuad(room.vertices, 0, -762.5f, 762.5f, -1370, 1370, Y);          // table top
  MaterialDesc floor = Colored("floor", 0.5f, 0.5f, 0.5f);
  floor.triangles = 2;
  floor.lightmapW = 4;
  floor.lightmapH = 1;
  floor.lightmap = {0xC0000000, 0xC0000000, 0x00000000, 0x00000000};  // shadow on x < 0
  floor.texture = "white.tga";  // the lightmap stage needs a texture in the stage before it
  MaterialDesc table = Colored("table", 0.1f, 0.6f, 0.1f);
  table.firstIndex = 6;
  table.triangles = 2;
  room.materials = {floor, table};
  WriteFile(dir / "room.tbm", ModelFile({room}, true));

  // Three upright panels far behind the table, facing the camera, with the clear colour
  // behind them: opaque red, red faded to half by its material, and a cut-out whose left
  // texel is below the alpha reference.
  RecordDesc panels;
  panels.name = "panels";
  AddQuad(panels.vertices, 1, -1400, -600, Y - 400, Y + 400, 3500);
  AddQuad(panels.vertices, 1, -400, 400, Y - 400, Y + 400, 3500);
  AddQuad(panels.vertices, 1, 600, 1400, Y - 400, Y + 400, 3500);
  AddQuad(panels.vertices, 1, -2600, -1800, Y - 400, Y + 400, 3500);
  MaterialDesc opaque = Colored("opaque", 1, 0, 0);
  opaque.triangles = 2;
  MaterialDesc faded = Colored("faded", 1, 0, 0, 0.5f);
  faded.blend = 4;
  faded.firstIndex = 6;
  faded.triangles = 2;
  MaterialDesc cut = Colored("cut", 1, 1, 1);
  cut.firstIndex = 12;
  cut.triangles = 2;
  cut.overlay = 1;
  cut.texture = "cut.tga";
  // Blend 3 in the normal pass: alpha-tested by its texture (green, left texel below the
  // reference, right one half transparent), drawn without blending.
  MaterialDesc cutNormal = cut;
  cutNormal.overlay = 0;
  cutNormal.blend = 3;
  cutNormal.firstIndex = 18;
  cutNormal.texture = "cut3.tga";
  panels.materials = {opaque, faded, cut, cutNormal};
  WriteFile(dir / "cut.tga", Tga(2, 1, {0x08FFFFFF, 0xFFFFFFFF}));
  WriteFile(dir / "white.tga", Tga(1, 1, {0xFFFFFFFF}));
  WriteFile(dir / "cut3.tga", Tga(2, 1, {0x0800FF00, 0x8000FF00}));
  WriteFile(dir / "panels.eff", ModelFile({panels}, false));

  loader.AddPath(dir.path.c_str());
  GameModel roomModel, panelModel;
  ASSERT_TRUE(roomModel.Load(&loader, "room.tbm"));
  ASSERT_TRUE(panelModel.Load(&loader, "panels.eff"));
  D3DXVECTOR3 at(0, -760, 0), fwd(0, 0, 1);
  roomModel.SetFrame(&at, &fwd, nullptr);
  panelModel.SetFrame(&at, &fwd, nullptr);

  MatchView view;
  ASSERT_TRUE(view.Setup(dev));
  BeginFrame(dev, kClear);
  DrawModels({&roomModel, &panelModel});
  dev->EndScene();
  Image img = ReadBack(dev, W, H);
  SaveShot(img, "fixture_room");

  auto screen = [&](float x, float y, float z, int& px, int& py) {
    float sx, sy;
    ASSERT_TRUE(Project(view.camera, D3DXVECTOR3(x, y, z), W, H, sx, sy));
    px = (int)sx;
    py = (int)sy;
    ASSERT_TRUE(px >= 0 && px < W && py >= 0 && py < H) << x << "," << y << "," << z;
  };
  auto isTable = [&](int x, int y) {
    return img.G(x, y) > 120 && img.R(x, y) < 80 && img.B(x, y) < 80;
  };
  int px, py;
  // The table top covers its projected area, and ends where its edges project.
  for (float fx : {-0.85f, 0.0f, 0.85f})
    for (float fz : {-0.85f, 0.0f, 0.85f}) {
      screen(762.5f * fx, 0, 1370 * fz, px, py);
      EXPECT_TRUE(isTable(px, py)) << "table at " << fx << "," << fz << " pixel " << std::hex << img.At(px, py);
    }
  for (float x : {-900.0f, 900.0f}) {
    screen(x, 0, 0, px, py);
    EXPECT_FALSE(isTable(px, py)) << "beside the table at x " << x;
  }
  // The lightmap darkens the floor on its shadowed half only.
  int lx, ly, rx, ry;
  screen(-2000, -760, 2500, lx, ly);
  screen(2000, -760, 2500, rx, ry);
  EXPECT_GT(img.G(rx, ry), 60) << "unshadowed floor";
  EXPECT_LT(img.G(lx, ly) * 2, img.G(rx, ry)) << "shadowed floor is far darker";
  EXPECT_NEAR(img.R(lx, ly), img.B(lx, ly), 4) << "still grey";
  // Opaque red, then half red over the clear blue.
  screen(-1000, 0, 3500, px, py);
  int red = img.R(px, py);
  EXPECT_GT(red, 200);
  EXPECT_LT(img.B(px, py), 20);
  screen(0, 0, 3500, px, py);
  EXPECT_NEAR(img.R(px, py), red / 2, 25) << std::hex << img.At(px, py);
  EXPECT_NEAR(img.B(px, py), 128, 25);
  // The cut-out: its left half is alpha-tested away (the clear colour exactly), the right
  // half drawn.
  screen(800, 0, 3500, px, py);
  EXPECT_EQ(img.At(px, py) & 0xFFFFFF, kClear & 0xFFFFFF) << std::hex << img.At(px, py);
  screen(1200, 0, 3500, px, py);
  EXPECT_GT(img.R(px, py), 200);
  EXPECT_GT(img.G(px, py), 200);
  screen(-2400, 0, 3500, px, py);
  EXPECT_EQ(img.At(px, py) & 0xFFFFFF, kClear & 0xFFFFFF) << "blend 3 cut-out " << std::hex << img.At(px, py);
  screen(-2000, 0, 3500, px, py);
  EXPECT_GT(img.G(px, py), 200) << "blend 3 keeps its texture " << std::hex << img.At(px, py);
  EXPECT_LT(img.R(px, py), 40) << "blend 3 keeps its texture " << std::hex << img.At(px, py);
  EXPECT_LT(img.B(px, py), 40) << "blend 3 does not blend " << std::hex << img.At(px, py);
}

}  // namespace

namespace {

// The index of the material whose triangles hold the point (x, z) on the plane y of the
// model (model space), or -1.
int MaterialAt(Model& m, float x, float y, float z) {
  std::vector<float> v(m.TriangleCount * 30);
  BYTE* p = nullptr;
  if (FAILED(m.VertexBuffer->Lock(0, 0, &p, D3DLOCK_READONLY))) return -1;
  std::memcpy(v.data(), p, v.size() * 4);
  m.VertexBuffer->Unlock();
  for (uint32_t t = 0; t < m.TriangleCount; ++t) {
    const float* a = &v[t * 30];
    const float* b = a + 10;
    const float* c = a + 20;
    if (std::fabs(a[1] - y) > 1 || std::fabs(b[1] - y) > 1 || std::fabs(c[1] - y) > 1) continue;
    if (a[4] < 0.9f) continue;  // facing up
    auto side = [&](const float* p0, const float* p1) {
      return (p1[0] - p0[0]) * (z - p0[2]) - (p1[2] - p0[2]) * (x - p0[0]);
    };
    float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
    if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) {
      for (int i = 0; i < m.MaterialCount; ++i) {
        const Material& mat = m.Materials[i];
        if ((int)t * 3 >= mat.FirstIndex && (int)t * 3 < mat.FirstIndex + mat.IndexCount) return i;
      }
    }
  }
  return -1;
}

int Diff(const Image& a, const Image& b, int x, int y) {
  return std::abs(a.R(x, y) - b.R(x, y)) + std::abs(a.G(x, y) - b.G(x, y)) +
         std::abs(a.B(x, y) - b.B(x, y));
}

int Luma(const Image& a, int x, int y) { return a.R(x, y) + a.G(x, y) + a.B(x, y); }

class World1Render : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped()) return;
    const char* game = std::getenv("GAME_DIR");
    if (!game) GTEST_SKIP() << "GAME_DIR not set";
    cd.reset(new ChangeDir(game));
    AddGamePaths(loader);
    char found[NSLoader::PATH_SIZE];
    if (!loader.FindFile(found, "room011.eff")) GTEST_SKIP() << "no generated world-1 hall in " << game;
    view.eyeScale = 0.1f;
    ASSERT_TRUE(view.Setup(dev));
  }
  Image Draw(const std::vector<Model*>& models, const char* shot, int mode = Model::RENDER_NORMAL) {
    BeginFrame(dev, 0xFF000000);
    for (Model* m : models) m->Render(mode);
    if (mode == Model::RENDER_NORMAL)
      for (Model* m : models) m->Render(Model::RENDER_OVERLAY);
    dev->EndScene();
    Image img = ReadBack(dev, W, H);
    if (shot) SaveShot(img, shot);
    return img;
  }
  void Screen(float x, float y, float z, int& px, int& py) {
    float sx, sy;
    ASSERT_TRUE(Project(view.camera, D3DXVECTOR3(x, y, z), W, H, sx, sy));
    px = (int)sx;
    py = (int)sy;
    ASSERT_TRUE(px >= 0 && px < W && py >= 0 && py < H) << x << "," << y << "," << z;
  }
  std::unique_ptr<ChangeDir> cd;
  MatchView view;
};

// World 1 draws its hall at one tenth of the size: the match table top spans
// +-76.25 x +-137 at y = 0.
TEST_F(World1Render, TableRacketAndBallAppearWhereTheyProject) {
  World1Scene scene;
  ASSERT_TRUE(scene.Load(loader, false)) << Utility->LastCheckpoint();
  std::vector<Model*> all = scene.Models();
  Image full = Draw(all, "world1");

  // The table top: the material under the table centre, blacked out, changes exactly the
  // table's projected area.
  int table = MaterialAt(scene.room1, 2000, 760, 3000);
  Model* tableModel = &scene.room1;
  if (table < 0) {
    table = MaterialAt(scene.room2, 2000, 760, 3000);
    tableModel = &scene.room2;
  }
  ASSERT_GE(table, 0) << "no upward face at the match table's top in room011/room012";
  D3DMATERIAL8 keep = tableModel->Materials[table].Colors, black = {};
  tableModel->SetMaterialColors(table, &black);
  Image noTable = Draw(all, nullptr);
  tableModel->SetMaterialColors(table, &keep);
  int px, py;
  for (float fx : {-0.8f, 0.0f, 0.8f})
    for (float fz : {-0.8f, 0.3f, 0.8f}) {
      Screen(76.25f * fx, 0, 137 * fz, px, py);
      EXPECT_GT(Diff(full, noTable, px, py), 30) << "table top at " << fx << "," << fz;
    }
  for (float x : {-100.0f, 100.0f}) {
    Screen(x, 0, 0, px, py);
    EXPECT_LT(Diff(full, noTable, px, py), 10) << "beside the table at x " << x;
  }

  // The ball and the far racket are where their frames put them.
  Image noBall = Draw({&scene.room1, &scene.room2, &scene.nearRacket, &scene.farRacket}, nullptr);
  Screen(15, 25, -60, px, py);
  EXPECT_GT(Diff(full, noBall, px, py), 30) << "ball";
  Image noRacket = Draw({&scene.room1, &scene.room2, &scene.nearRacket, &scene.ball}, nullptr);
  Screen(0, 20, 137, px, py);
  EXPECT_GT(Diff(full, noRacket, px, py), 30) << "far racket";

  // A ball faded to half by its material's alpha lies half-way between the ball and what
  // is behind it.
  D3DMATERIAL8 ballColors = scene.ball.Materials[0].Colors, half = ballColors;
  half.Diffuse.a = 0.5f;
  int blend = scene.ball.Materials[0].Blend;
  scene.ball.Materials[0].Blend = 4;
  scene.ball.SetMaterialColors(0, &half);
  Image faded = Draw(all, "world1_faded_ball");
  scene.ball.Materials[0].Blend = blend;
  scene.ball.SetMaterialColors(0, &ballColors);
  Screen(15, 25, -60, px, py);
  for (int shift : {16, 8, 0}) {
    int a = (full.At(px, py) >> shift) & 255, b = (noBall.At(px, py) >> shift) & 255;
    int f = (faded.At(px, py) >> shift) & 255;
    EXPECT_NEAR(f, (a + b) / 2, 12 + std::abs(a - b) / 5) << "channel " << shift;
  }
}

TEST_F(World1Render, LightmapsReachTheScreen) {
  World1Scene scene;
  ASSERT_TRUE(scene.Load(loader, true)) << Utility->LastCheckpoint();
  std::vector<Model*> all = scene.Models();
  Image lit = Draw(all, "world1_lightmapped");
  Image plain = Draw(all, "world1_no_lightmap", Model::RENDER_NO_LIGHTMAP);
  // Red where the lightmap brightens, blue where it darkens.
  Image diff = lit;
  long darker = 0, changed = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      int d = Luma(lit, x, y) - Luma(plain, x, y);
      darker += d < -30;
      changed += std::abs(d) > 15;
      diff.argb[(size_t)y * W + x] = 0xFF000000u | (DWORD)std::min(255, std::max(0, d)) << 16 |
                                     (DWORD)std::min(255, std::max(0, -d));
    }
  SaveShot(diff, "world1_lightmap_diff");
  EXPECT_GT(changed, (long)W * H / 10) << "the lightmaps reach the screen";
  EXPECT_GT(darker, (long)W * H / 100) << "baked shadows show";
  // The floor under the table lies in its shadow.
  int px, py;
  Screen(0, -76, -60, px, py);
  EXPECT_LT(Luma(lit, px, py) + 20, Luma(plain, px, py)) << "floor under the table";
}

}  // namespace
