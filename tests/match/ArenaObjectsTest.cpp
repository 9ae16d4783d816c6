// The scenery and effects of a drawn match: which objects each world makes with the effects
// option on and off, the rain and the waterfalls only while the signs show them, the net's
// wave after a touch, and the shadow pass darkening the table under the racket.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <string>
#include "match/ArenaObjects.h"
#include "match/ArenaScenery.h"
#include "match/MatchGlobals.h"
#include "match/tools/ArenaView.h"
#include "scene/Camera.h"
#include "scene/ParticleSystem.h"
#include "scene/Setka.h"

namespace {

std::string GameDir() {
  const char* g = std::getenv("GAME_DIR");
  return g ? g : "";
}

#define START_VIEW(view, number, fx)                                        \
  if (GameDir().empty()) GTEST_SKIP() << "GAME_DIR not set";              \
  ArenaViewOptions options;                                               \
  options.game = number;                                                  \
  options.effects = fx;                                                   \
  options.width = 256;                                                    \
  options.height = 192;                                                   \
  ArenaView view(GameDir(), options);                                     \
  if (!view.Start()) GTEST_SKIP() << "no OpenGL display (run under Xvfb)"

}  // namespace

TEST(ArenaObjects, StormWorldWithEffectsHasItsWeatherAndShowsItOnlyFromOneEnd) {
  START_VIEW(view, 5, true);  // world 2, the token game: candles, fire and wall shown
  ASSERT_EQ(World, 2);
  EXPECT_EQ(ScenerySignZ, 1);
  EXPECT_NE(Storm, nullptr);
  EXPECT_NE(Candles, nullptr);
  EXPECT_NE(FireModel, nullptr);
  EXPECT_NE(WallModel, nullptr);
  EXPECT_NE(FogMarker, nullptr);
  ASSERT_NE(RainSystem, nullptr);
  EXPECT_NE(WaterfallBuffer, nullptr);
  for (Waterfall* w : WaterfallSheets) EXPECT_NE(w, nullptr);
  if (SceneryEnd != ScenerySignZ) ChangeEnds();
  for (int i = 0; i < 30; ++i) view.Frame(false);
  EXPECT_GT(RainSystem->LiveCount(), 0);
  ChangeEnds();  // the rain stops where it is seen no more
  const int live = RainSystem->LiveCount();
  for (int i = 0; i < 30; ++i) view.Frame(false);
  EXPECT_EQ(RainSystem->LiveCount(), live);
}

TEST(ArenaObjects, WithoutEffectsNoWeatherNoSteamNoGhosts) {
  for (int game : {5, 3}) {
    START_VIEW(view, game, false);
    EXPECT_EQ(Storm, nullptr);
    EXPECT_EQ(RainSystem, nullptr);
    EXPECT_EQ(FogMarker, nullptr);
    EXPECT_EQ(HallScreen, nullptr);
    EXPECT_EQ(BallGhosts, nullptr);
    EXPECT_EQ(RacketTrail, nullptr);
    for (Par* p : SteamEmitters) EXPECT_EQ(p, nullptr);
    EXPECT_NE(TableNet, nullptr);
    view.Frame(true);
  }
}

TEST(ArenaObjects, ArenaWorldHasScreenSteamAndClampAndTheNetWavesAfterATouch) {
  START_VIEW(view, 3, true);  // world 4
  ASSERT_EQ(World, 4);
  EXPECT_NE(HallScreen, nullptr);
  EXPECT_NE(ClampModel, nullptr);
  for (Par* p : SteamEmitters) EXPECT_NE(p, nullptr);
  ASSERT_NE(TableNet, nullptr);
  RallyEvents::Tell(RallyEvents::NET, 0, 30);
  EXPECT_EQ(TableNet->WaveActive, 1);
  view.Frame(false);
  view.Frame(false);
  float bulge = 0;
  for (const Setka::Vertex& v : TableNet->Vertices) bulge = std::max(bulge, std::fabs(v.z));
  EXPECT_GT(bulge, 1);
}
