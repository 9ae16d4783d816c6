// A match-like frame drawn with real OpenGL and read back: a fixture room written by the
// test (floor with a lightmap, table top, an opaque, a faded and a cut-out panel), and the
// generated world-1 hall with its table, a racket and the ball.
#include <cstdlib>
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

void SaveShot(const Image& img, const char* name) {
  std::string path = std::string(name) + ".png";
  WritePng(path.c_str(), img.width, img.height, img.argb.data());
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
  panels.materials = {opaque, faded, cut};
  WriteFile(dir / "cut.tga", Tga(2, 1, {0x08FFFFFF, 0xFFFFFFFF}));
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
  EXPECT_GT(img.G(rx, ry), 90) << "unshadowed floor";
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
}

}  // namespace
