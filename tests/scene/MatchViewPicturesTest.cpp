// The match view of each world looks the same whether the parts the camera cannot see are
// skipped or drawn: a frame with view-volume culling against one without, within a small
// tolerance, for both room kinds and both ends; and culling does leave draws out.
#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>
#include "platform/d3d8/D3D8Linux.h"
#include "scene/Model.h"
#include "scene/tools/ArenaScene.h"
#include "tests/scene/SceneFixture.h"
#include "tests/scene/SceneRender.h"

using namespace scenetest;

namespace {

// The device is created at this size and the read-back uses it too, so the two must agree.
const int kW = 1024, kH = 768;

struct Frame {
  std::vector<DWORD> pixels;
  DWORD draws = 0;
};

// Draws one frame and returns its pixels and its number of draw calls. The device's counters keep
// running, so the number is the difference between two readings.
Frame Draw(IDirect3DDevice8* dev, ArenaScene& scene, bool culling) {
  Model::FrustumCulling = culling;
  D3D8Stats before, after;
  D3D8_GetStats(dev, &before);
  scene.Draw();
  D3D8_GetStats(dev, &after);
  Frame f;
  f.draws = after.drawCalls - before.drawCalls;
  f.pixels.assign(size_t(kW) * kH, 0);
  // The picture is read before Present, after which the back buffer's contents need not survive.
  D3D8_ReadBackBuffer(dev, 0, 0, kW, kH, f.pixels.data());
  dev->Present(nullptr, nullptr, nullptr, nullptr);
  // The flag is static and shared by all models, so it is switched back on for whatever draws
  // next.
  Model::FrustumCulling = true;
  return f;
}

}  // namespace

TEST(MatchViewPictures, CullingKeepsEveryWorldsPicture) {
  const char* game = std::getenv("GAME_DIR");
  if (!game) GTEST_SKIP() << "GAME_DIR not set";
  IDirect3DDevice8* dev = Gl::Device(kW, kH);
  if (!dev) GTEST_SKIP() << "no OpenGL display (run under Xvfb)";
  ChangeDir cd(game);
  NSLoader::Loader loader;
  ASSERT_TRUE(loader.Init(dev));
  AddGamePaths(loader);
  DWORD drawsAll = 0, drawsCulled = 0;
  for (int world = 1; world <= 4; ++world)
    for (int variant = 0; variant < 3; ++variant) {
      // Variant 0 is the lightmapped room, 1 the plain room, and 2 the lightmapped room seen after
      // a change of ends.
      bool lightmapped = variant != 1;
      float ends = variant == 2 ? -1.0f : 1.0f;
      ArenaScene scene;
      if (!scene.Load(dev, &loader, world, lightmapped, ends)) GTEST_SKIP() << "the world's models are not built";
      Frame all = Draw(dev, scene, false), culled = Draw(dev, scene, true);
      drawsAll += all.draws;
      drawsCulled += culled.draws;
      EXPECT_LE(culled.draws, all.draws);
      int differ = 0;
      for (size_t i = 0; i < all.pixels.size(); ++i)
        for (int s = 0; s < 24; s += 8) {
          // Compares the three low bytes and leaves the top one, alpha, out. The break counts a
          // pixel once however many channels differ.
          int d = int((all.pixels[i] >> s) & 255) - int((culled.pixels[i] >> s) & 255);
          if (d > 3 || d < -3) {
            ++differ;
            break;
          }
        }
      // This allows 786432 / 2000, or 393 differing pixels.
      EXPECT_LE(differ, kW * kH / 2000) << "world " << world << (lightmapped ? " lightmapped" : " plain")
                                         << (ends < 0 ? " after a change of ends" : "") << ": " << differ
                                         << " pixels differ";
    }
  // A single view may cull nothing, so the strict comparison is made on the totals.
  EXPECT_LT(drawsCulled, drawsAll) << "nothing was left out";
}
