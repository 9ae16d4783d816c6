// The arena scenery: the three scenery signs per world, where every world puts its hall for
// each combination of signs, the change of ends, the network's signs, and the lighting from
// the illumination setting.
#include <gtest/gtest.h>
#include "app/Settings.h"
#include "match/ArenaScenery.h"
#include "match/MatchGlobals.h"
#include "net/NetLobby.h"
#include "platform/win32/Rand15.h"
#include "scene/GameModel.h"
#include "match/tools/MatchHarness.h"
#include "tests/match/MatchTestDir.h"

namespace {

// Bare room parts (no device): only their frames matter here.
struct Hall {
  Hall(int world, int bonus = 0) {
    World = world;
    BonusGame = bonus;
    NetGameFlag = 0;
    EffectsOn = 0;
    for (GameModel*& m : RoomParts) {
      m = new GameModel();
      D3DXVECTOR3 p(0, -760, 0), f(0, 0, 1), u(0, 1, 0);
      m->SetFrame(&p, &f, &u);
    }
  }
  ~Hall() {
    for (GameModel*& m : RoomParts) {
      delete m;
      m = nullptr;
    }
    World = 1;
    BonusGame = 0;
    NetGameFlag = 0;
  }
};

D3DXVECTOR3 RoomAt() {
  D3DXVECTOR3 p;
  RoomParts[1]->GetFrame(&p, nullptr, nullptr);
  return p;
}
float RoomFacing() {
  D3DXVECTOR3 f;
  RoomParts[0]->GetFrame(nullptr, &f, nullptr);
  return f.z;
}

}  // namespace

TEST(ArenaScenery, EachWorldDrawsOnlyItsOwnSigns) {
  for (unsigned seed = 1; seed < 40; ++seed) {
    for (int world = 1; world <= 4; ++world) {
      Hall hall(world);
      SeedRand15(seed);
      PlaceScenery(0);
      EXPECT_TRUE(SceneryEnd == 1 || SceneryEnd == -1);
      if (world == 1) {
        EXPECT_NE(ScenerySignX, 0);
        EXPECT_NE(ScenerySignZ, 0);
      }
      if (world == 2) EXPECT_EQ(ScenerySignX, 0);
      if (world == 3) EXPECT_TRUE(ScenerySignX == 1 && ScenerySignZ == 1);
      if (world == 4) EXPECT_EQ(ScenerySignZ, 0);
    }
    // The token and coin games always show world 2's first and second variant.
    {
      Hall hall(2, 2);
      SeedRand15(seed);
      PlaceScenery(0);
      EXPECT_EQ(ScenerySignZ, 1);
    }
    {
      Hall hall(2, 3);
      SeedRand15(seed);
      PlaceScenery(0);
      EXPECT_EQ(ScenerySignZ, -1);
    }
  }
  // Both values of every sign turn up over a few matches.
  Hall hall(1);
  int seen = 0;
  for (unsigned i = 1; i < 64; ++i) {
    SeedRand15(i * 100003u);  // the match seeds with the time in hundredths
    PlaceScenery(0);
    seen |= 1 << ((ScenerySignX > 0) * 4 + (ScenerySignZ > 0) * 2 + (SceneryEnd > 0));
  }
  EXPECT_EQ(seen, 0xFF);
}

TEST(ArenaScenery, RoomsStandWhereTheSignsSayAndKeepTheirHeight) {
  struct Case { int world, x, z, e; float rx, rz; };
  const Case cases[] = {
      {1, 1, 1, 1, -2000, -3000},  {1, -1, 1, 1, 2000, -3000}, {1, 1, -1, 1, -2000, 3000},
      {1, 1, 1, -1, 2000, 3000},   {1, -1, -1, -1, -2000, -3000},
      {2, 0, 1, 1, 0, -5000},      {2, 0, -1, 1, 0, 5000},     {2, 0, 1, -1, 0, 5000},
      {3, 1, 1, 1, 1000, 1000},    {3, 1, 1, -1, -1000, -1000},
      {4, 1, 0, 1, -2000, 0},      {4, -1, 0, 1, 2000, 0},     {4, 1, 0, -1, 2000, 0},
  };
  for (const Case& c : cases) {
    Hall hall(c.world);
    ScenerySignX = c.x, ScenerySignZ = c.z, SceneryEnd = c.e;
    PlaceScenery(1);  // keep: the signs stay as they are
    EXPECT_EQ(ScenerySignX, c.x);
    const D3DXVECTOR3 p = RoomAt();
    EXPECT_FLOAT_EQ(p.x, c.rx) << "world " << c.world << " signs " << c.x << c.z << c.e;
    EXPECT_FLOAT_EQ(p.z, c.rz) << "world " << c.world << " signs " << c.x << c.z << c.e;
    EXPECT_FLOAT_EQ(p.y, -760);
    EXPECT_NEAR(RoomFacing(), float(c.e), 1e-6);
  }
}

TEST(ArenaScenery, ChangeOfEndsTurnsTheHallWithThePlayers) {
  {
    Hall hall(1);
    ScenerySignX = 1, ScenerySignZ = -1, SceneryEnd = 1;
    PlaceScenery(1);
    ChangeEnds();
    EXPECT_EQ(SceneryEnd, -1);
    EXPECT_FLOAT_EQ(RoomAt().x, 2000);
    EXPECT_FLOAT_EQ(RoomAt().z, -3000);
    EXPECT_NEAR(RoomFacing(), -1, 1e-6);
    ChangeEnds();
    EXPECT_FLOAT_EQ(RoomAt().x, -2000);
    EXPECT_FLOAT_EQ(RoomAt().z, 3000);
  }
  {
    // World 2: the waterfalls and the rain show while ScenerySignZ = SceneryEnd; a change of
    // ends hides them until the next one.
    Hall hall(2);
    ScenerySignX = 0, ScenerySignZ = 1, SceneryEnd = 1;
    PlaceScenery(1);
    ChangeEnds();
    EXPECT_EQ(ScenerySignZ, 1);
    EXPECT_NE(ScenerySignZ, SceneryEnd);
    EXPECT_FLOAT_EQ(RoomAt().z, 5000);
  }
  for (int world : {3, 4}) {
    Hall hall(world);
    ScenerySignX = -1, ScenerySignZ = 0, SceneryEnd = 1;
    PlaceScenery(1);
    ChangeEnds();
    EXPECT_EQ(ScenerySignX, 1);
    EXPECT_EQ(ScenerySignZ, 1);
    EXPECT_EQ(SceneryEnd, -1);
    EXPECT_FLOAT_EQ(RoomAt().x, world == 3 ? -1000 : 2000);
  }
}

TEST(ArenaScenery, NetworkMatchTakesTheLobbysSignsAndTheClientSeesTheOtherEnd) {
  MatchTestDir dir;
  Settings s;
  s.SetDefaults();
  s.NetScenerySigns[0] = -1;
  s.NetScenerySigns[1] = 1;
  s.NetScenerySigns[2] = 1;
  s.Save();
  for (int role : {1, 0}) {
    Hall hall(1);
    NetGameFlag = 1;
    NetRole = role;
    PlaceScenery(0);
    EXPECT_EQ(ScenerySignX, -1);
    EXPECT_EQ(ScenerySignZ, 1);
    EXPECT_EQ(SceneryEnd, role == 1 ? 1 : -1);
    // A kept hall (a continued match) is not turned again.
    PlaceScenery(1);
    EXPECT_EQ(SceneryEnd, role == 1 ? 1 : -1);
  }
  // Values from outside are taken as signs only.
  s.NetScenerySigns[0] = 77;
  s.NetScenerySigns[2] = 0;
  s.Save();
  Hall hall(1);
  NetGameFlag = 1;
  NetRole = 1;
  PlaceScenery(0);
  EXPECT_EQ(ScenerySignX, 1);
  EXPECT_EQ(SceneryEnd, 1);
  NetRole = 0;
}

TEST(ArenaScenery, LightingFollowsTheIlluminationSettingAndWritesItBack) {
  MatchTestDir dir;
  struct Case { int world, illumination; float step; int expected, grey; };
  const Case cases[] = {
      {1, -5000, 0, -4999, 51}, {2, -5000, 0, -4999, 51}, {3, -5000, 0, -4999, 81}, {4, -5000, 0, -4999, 81},
      {1, 0, 0, 0, 120},        {3, 0, 0, 0, 150},        {1, 0, 0.00001f, 1, 120},  {1, 0, -0.00001f, -1, 120},
      {2, 4990, 0.05f, 4999, 189}, {4, 100, -0.01f, -100, 149},
  };
  for (const Case& c : cases) {
    World = c.world;
    Illumination = c.illumination;
    SetWorldLighting(c.step);
    EXPECT_EQ(Illumination, c.expected) << c.world << " " << c.illumination << " " << c.step;
    EXPECT_EQ(WorldAmbientGrey, c.grey) << c.world << " " << c.illumination;
    Settings s;
    s.Load();
    EXPECT_EQ(s.Illumination, c.expected);
  }
  World = 1;
  Illumination = 0;
}

TEST(ArenaScenery, PlayersChangeEndsAfterEachGameButNotAfterTheLast) {
  HarnessOptions o;
  o.points = 3;
  o.games = 2;
  o.seed = 5;
  MatchHarness match(o);
  ASSERT_TRUE(match.Start());
  const int start = SceneryEnd;
  int changes = 0, last = SceneryEnd, gamesSeen = 0;
  for (int f = 0; f < 60 * 60 * 20 && !match.matchOver && RallyState != RALLY_LEAVE; ++f) {
    match.Frame();
    if (SceneryEnd != last) {
      ++changes;
      last = SceneryEnd;
      gamesSeen = PlayerSlots[1].Games + PlayerSlots[2].Games;
      EXPECT_EQ(gamesSeen, changes) << "the hall turned without a finished game";
    }
  }
  const int games = PlayerSlots[1].Games + PlayerSlots[2].Games;
  ASSERT_GE(games, 1);
  // One change per game that did not decide the match.
  EXPECT_EQ(changes, games - 1);
  EXPECT_EQ(SceneryEnd, (games - 1) % 2 ? -start : start);
}
