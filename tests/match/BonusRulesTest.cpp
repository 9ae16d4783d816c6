// The bonus games' rules as tables: what a bounce or a stroke at a place does to the ball,
// the score and the objects; the cycles and motions over time; the computer's misjudged
// forces. The games run headless (bare models, no sounds) with the seeded 15-bit generator.
#include <gtest/gtest.h>
#include <cmath>
#include <set>
#include "match/MatchGlobals.h"
#include "match/bonus/Bonus1.h"
#include "match/bonus/Bonus10.h"
#include "match/bonus/Bonus11.h"
#include "match/bonus/Bonus12.h"
#include "match/bonus/Bonus2.h"
#include "match/bonus/Bonus3.h"
#include "match/bonus/Bonus4.h"
#include "match/bonus/Bonus5.h"
#include "match/bonus/Bonus6.h"
#include "match/bonus/Bonus7.h"
#include "match/bonus/Bonus8.h"
#include "match/bonus/Bonus9.h"
#include "match/bonus/BonusFrame.h"
#include "match/bonus/BonusGrid.h"
#include "platform/win32/Rand15.h"
#include "tests/match/MatchTestDir.h"

namespace {

// A match state without a device: the referee at 0:0, side 1 striking in a rally.
struct BonusFixture : ::testing::Test {
  MatchTestDir dir;
  void SetUp() override {
    SeedRand15(5);
    MatchDevice = nullptr;
    GameSound = nullptr;
    DoublesFlag = TrainingFlag = NetGameFlag = 0;
    OtherSoundOn = 0;
    Referee = Refery();
    Referee.PointsPerGame = 11;
    Referee.GamesPerMatch = 1;
    for (int s = 1; s <= 2; ++s) PlayerSlots[s].Points = PlayerSlots[s].PointsPlayed = PlayerSlots[s].Games = 0;
    StrikerSide = 1, OtherSide = 2;
    RallyState = RALLY_PLAY;
    Opponent.Level = 12;
    Ball = BallFlight();
    StepRemainder = 0;
    NetSide = -1;
  }
  void TearDown() override {
    ReleaseBonusGame();
    BonusGame = 0;
  }
  void Create(int game) {
    BonusGame = game;
    CreateBonusGame(0);
    ASSERT_EQ(CurrentBonusGame(), game);
  }
  // The ball just above (x, z) falling onto the table after side 1's stroke; steps until it
  // has met the table or fallen below it.
  void DropOnto(float x, float z, float vz = 0) {
    Ball.Position[0] = x, Ball.Position[1] = 40, Ball.Position[2] = z;
    Ball.Velocity[0] = 0, Ball.Velocity[1] = -2000, Ball.Velocity[2] = vz;
    for (int i = 0; i < 3; ++i) Ball.Spin[i] = 0;
    StrikerSide = 1, OtherSide = 2;
    Referee.ClearEvents();
    if (RallyState == RALLY_PLAY) Referee.AddEvent(EVENT_HIT);
    for (int i = 0; i < 60 && Ball.Velocity[1] < 0 && Ball.Position[1] > -50; ++i) BallStep(0.001f / 0.9f, 0);
  }
  bool Bounced() const { return Ball.Velocity[1] > 0; }
};

TEST_F(BonusFixture, EachLevelCreatesItsOwnGameAndNoneOutsideNumberedGames) {
  const int game[13] = {0, 3, 12, 8, 10, 2, 6, 9, 4, 11, 5, 1, 7};
  const int world[13] = {1, 2, 3, 4, 3, 2, 4, 4, 3, 2, 3, 2, 4};
  for (int level = 1; level <= 12; ++level) {
    int w = 0, b = 0;
    LevelTable(level, &w, &b);
    EXPECT_EQ(b, game[level]) << "level " << level;
    EXPECT_EQ(w, world[level]) << "level " << level;
    BonusGame = b;
    CreateBonusGame(0);
    EXPECT_EQ(CurrentBonusGame(), b);
  }
  for (int selection : {-1, 0}) {
    int w = 0, b = 0;
    LevelTable(selection, &w, &b);
    EXPECT_EQ(b, 0);
  }
  BonusGame = 4;
  DoublesFlag = 1;
  CreateBonusGame(0);
  EXPECT_EQ(CurrentBonusGame(), 0) << "two-on-two has no bonus game";
  DoublesFlag = 0;
  TrainingFlag = 1;
  CreateBonusGame(0);
  EXPECT_EQ(CurrentBonusGame(), 0) << "training has no bonus game";
}

TEST(BonusFactors, PredictedForcesByTheComputersLevel) {
  struct Case {
    int level;
    float whirl, fan;
  } cases[] = {{1, 0.5f, 0.85f}, {3, 0.5f, 0.85f}, {4, 0.66f, 0.9f},  {6, 0.66f, 0.9f},
               {7, 0.83f, 0.95f}, {9, 0.83f, 0.95f}, {10, 1.1f, 1.0f}, {12, 1.1f, 1.0f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(WhirlFactor(c.level), c.whirl) << c.level;
    EXPECT_FLOAT_EQ(FanFactor(c.level), c.fan) << c.level;
  }
}

TEST_F(BonusFixture, PredictedFlightSeesTheWhirlwindScaledRealFlightUnscaled) {
  Create(6);
  ::Bonus6->WhirlX[0] = 0, ::Bonus6->WhirlZ[0] = 700;
  ::Bonus6->WhirlX[1] = 0, ::Bonus6->WhirlZ[1] = -5000;
  const float ball[3] = {300, 19, 700};
  for (int level : {1, 12}) {
    Opponent.Level = level;
    float real[3] = {0, 0, 0}, predicted[3] = {0, 0, 0};
    BonusForce(ball, 0, real);
    BonusForce(ball, 1, predicted);
    EXPECT_NEAR(predicted[0], real[0] * WhirlFactor(level), 1e-2f) << level;
  }
  // A serve in flight feels no whirlwind.
  RallyState = RALLY_SERVE;
  float none[3] = {0, 0, 0};
  BonusForce(ball, 0, none);
  EXPECT_EQ(none[0], 0);
}

TEST_F(BonusFixture, LidsCycleMovesTheHoleRoundTheHalf) {
  struct Case {
    float phase;
    int hole;
  } cases[] = {{0, 2}, {1.8f, 3}, {3.6f, 0}, {5.4f, 1}, {7.2f, 2}};
  for (const Case& c : cases) EXPECT_EQ(Bonus1::HoleQuadrant(c.phase), c.hole) << c.phase;
  // Halfway through the first quarter the first lid is halfway from q4 to q3.
  float x, z;
  Bonus1::MovingLayout(0.9f, 0, &x, &z);
  EXPECT_FLOAT_EQ(x, 0);
  EXPECT_FLOAT_EQ(z, 1010);
  // Phase 7.2 after a reversal covers as phase 0 does.
  Bonus1::MovingLayout(7.2f, 0, &x, &z);
  EXPECT_FLOAT_EQ(x, 330);
}

TEST_F(BonusFixture, LidsStartOnTheFirstBounceAndTheBallFallsThroughTheHole) {
  Create(1);
  class Bonus1& b = *::Bonus1;
  // Resting: the whole half is covered; a bounce at q2 of the near half starts it there.
  const float q2[3] = {-330, 19, -350};
  EXPECT_TRUE(b.SurfaceUnder(q2));
  EXPECT_EQ(b.OnContact(q2), 2);
  EXPECT_EQ(b.Resting[0], 0);
  EXPECT_FLOAT_EQ(b.Phase[0], 5.4f);
  EXPECT_EQ(Bonus1::HoleQuadrant(b.Phase[0]), 1);
  EXPECT_FALSE(b.SurfaceUnder(q2)) << "the hole starts where the ball came down";
  EXPECT_EQ(b.OnContact(q2), 0) << "a moving half does not start again";
  // The far half: q3 starts at phase 0 with code 1.
  const float farQ3[3] = {-330, 19, 1010};
  EXPECT_EQ(b.OnContact(farQ3), 1);
  EXPECT_FLOAT_EQ(b.Phase[1], 0);
  // The border and the middle line are table.
  const float border[3] = {700, 19, -500}, middle[3] = {0, 19, -10};
  EXPECT_TRUE(b.SurfaceUnder(border));
  EXPECT_TRUE(b.SurfaceUnder(middle));
  // Through the ball step: a ball onto the near hole falls through.
  DropOnto(-330, -350);
  EXPECT_FALSE(Bounced());
  EXPECT_LT(Ball.Position[1], 0);
  // Every serve makes both halves rest again.
  b.Reset();
  EXPECT_TRUE(b.SurfaceUnder(q2));
  DropOnto(-330, -350);
  EXPECT_TRUE(Bounced());
}

TEST_F(BonusFixture, LidsPhaseRunsAndWraps) {
  Create(1);
  class Bonus1& b = *::Bonus1;
  const float q1[3] = {330, 19, -350};
  b.OnContact(q1);
  b.Direction[0] = 1;
  b.Phase[0] = 7.1f;
  b.Update(0.2f);
  EXPECT_TRUE(b.Phase[0] == 0 || b.Phase[0] == Bonus1::Cycle) << b.Phase[0];
  // The extra lid sinks and fades over a second, then stays away.
  b.SinkTimer[0] = 0;
  b.Update(0.5f);
  EXPECT_NEAR(b.LidY[6], -150, 1);
  EXPECT_NEAR(b.ExtraOpacity[0], 0.5f, 1e-3f);
  b.Update(0.6f);
  EXPECT_FLOAT_EQ(b.SinkTimer[0], 2);
}

TEST(BonusGrid, MirroredElementIsFortyNineLessItsIndex) {
  for (const bonus::GridLayout& g : {bonus::PuzzleGrid, bonus::TileGrid})
    for (int j = 0; j < 50; ++j) {
      EXPECT_FLOAT_EQ(-g.X(j), g.X(49 - j)) << j;
      EXPECT_FLOAT_EQ(-g.Z(j), g.Z(49 - j)) << j;
    }
}

TEST_F(BonusFixture, PuzzleTakesPiecesOfTheTargetHalfWorthFour) {
  Create(10);
  class Bonus10& b = *::Bonus10;
  const float far[3] = {0, 19, 700}, near[3] = {0, 19, -700};
  EXPECT_EQ(b.TakePiece(far, 1), 4);
  EXPECT_EQ(b.LastPiece, 12);
  EXPECT_EQ(b.TakePiece(far, 1), 0) << "a piece is taken once";
  EXPECT_EQ(b.TakePiece(near, 1), 0) << "the striker's own half";
  EXPECT_EQ(b.TakePiece(near, 2), 4);
  EXPECT_EQ(b.LastPiece, 37);
  // The referee's piece is the nearest one left.
  const float corner[3] = {-390, 19, 310};
  b.RemoveNearestPiece(corner, 1);
  EXPECT_EQ(b.LastPiece, 0);
  // The picture order is a permutation of 1..6; the settings give five, the sixth follows.
  int order[6];
  Bonus10::DrawOrder(order);
  EXPECT_EQ(std::set<int>(order, order + 6), (std::set<int>{1, 2, 3, 4, 5, 6}));
  const int five[5] = {3, 1, 6, 2, 5};
  ASSERT_TRUE(Bonus10::OrderFromSettings(five, order));
  EXPECT_EQ(order[5], 4);
  const int bad[5] = {3, 3, 6, 0, 99};
  EXPECT_FALSE(Bonus10::OrderFromSettings(bad, order));
  // The next game: the next picture and every piece back.
  b.NextPicture();
  EXPECT_EQ(b.PictureIndex, 1);
  EXPECT_EQ(b.TakePiece(far, 1), 4);
}

TEST_F(BonusFixture, PuzzlePointsComeOnlyFromPiecesAndAGameEndsAtOneHundred) {
  Create(10);
  EXPECT_EQ(BonusPointsPerGame(11), 100);
  // A fault of side 2 (the ball bounced on its own half) gives side 1 nothing.
  RallyState = RALLY_PLAY;
  StrikerSide = 2, OtherSide = 1;
  Referee.ClearEvents();
  Referee.AddEvent(EVENT_BOUNCE_OWN);
  EXPECT_EQ(RallyState, RALLY_POINT_OVER);
  EXPECT_EQ(PlayerSlots[1].Points, 0);
  EXPECT_EQ(PlayerSlots[2].Points, 0);
  // A volley won by the striker takes the nearest piece: 4.
  RallyState = RALLY_PLAY;
  StrikerSide = 1, OtherSide = 2;
  Referee.ClearEvents();
  Ball.Position[0] = 0, Ball.Position[2] = 500;
  Referee.AddEvent(EVENT_HIT);
  Referee.AddEvent(EVENT_HIT_OTHER);
  EXPECT_EQ(Referee.LastResult, REFERY_VOLLEY);
  EXPECT_EQ(PlayerSlots[1].Points, 4);
  // Bounces on every piece of the far half: the 100th point ends the game at once.
  Referee.GameEnded = 0;
  RallyState = RALLY_PLAY;
  StrikerSide = 1, OtherSide = 2;
  for (int j = 0; j < 25 && RallyState != RALLY_POINT_OVER; ++j) {
    const float p[3] = {bonus::PuzzleGrid.X(j), 19, bonus::PuzzleGrid.Z(j)};
    BonusBounce(p);
  }
  EXPECT_EQ(PlayerSlots[1].Points, 100);
  EXPECT_EQ(RallyState, RALLY_POINT_OVER);
  EXPECT_EQ(Referee.GameEnded, 1);
}

TEST_F(BonusFixture, TilesVanishWhenHitAndFadeBackAfterThePoint) {
  Create(11);
  class Bonus11& b = *::Bonus11;
  const float spot[3] = {0, 19, 680};  // tile 12 of the far half
  EXPECT_TRUE(b.TileUnder(spot, 1, false));
  b.TakeTile(spot, 1);
  EXPECT_EQ(b.LastTile, 12);
  EXPECT_FALSE(b.TileUnder(spot, 1, false)) << "the ball falls through the missing tile";
  const float off[3] = {0, 19, 1500};
  EXPECT_TRUE(b.TileUnder(off, 1, false)) << "off the grid counts as table";
  EXPECT_TRUE(b.TileUnder(spot, 2, false)) << "the other half's tiles do not matter";
  EXPECT_FLOAT_EQ(b.Opacity(12), 1);
  b.Update(0.3f);
  EXPECT_FLOAT_EQ(b.Opacity(12), 0.7f);
  b.RefreshTiles();
  EXPECT_EQ(b.On[12], 1);
  EXPECT_FLOAT_EQ(b.Opacity(12), 0.7f) << "it fades back in from where it stood";
  b.Update(0.3f);
  EXPECT_FLOAT_EQ(b.Opacity(12), 1.0f);
  // Through the ball step: the bounce takes the tile, the second ball falls through.
  DropOnto(0, 680);
  EXPECT_TRUE(Bounced());
  EXPECT_EQ(b.On[12], 0);
  DropOnto(0, 680);
  EXPECT_FALSE(Bounced());
}

TEST_F(BonusFixture, TokensChangeTheBallAndDoNotAddUp) {
  Create(2);
  class Bonus2& b = *::Bonus2;
  b.ApplyToken(2);
  b.ApplyToken(1);
  EXPECT_FLOAT_EQ(Ball.Radius, 9.5f);
  EXPECT_FLOAT_EQ(Ball.DragSpeed, 6000);
  EXPECT_FLOAT_EQ(Ball.SpinFactor, 0.02f);
  EXPECT_FLOAT_EQ(b.BallScale, 0.5f);
  b.ApplyToken(2);
  EXPECT_FLOAT_EQ(Ball.Radius, 38);
  EXPECT_FLOAT_EQ(Ball.DragSpeed, 4000);
  b.ApplyToken(3);
  EXPECT_FLOAT_EQ(Ball.SpinFactor, 0.05f);
  EXPECT_FLOAT_EQ(Ball.Radius, 19);
  b.ApplyToken(4);
  EXPECT_FLOAT_EQ(b.BallOpacity, 0.2f);
  b.ApplyToken(5);
  EXPECT_FLOAT_EQ(b.WobbleRadius, 10);
  b.ApplyToken(6);
  EXPECT_EQ(b.GhostOn, 1);
  EXPECT_FLOAT_EQ(b.BallOpacity, 0.6f);
  // The tokens lie apart on the table.
  for (int i = 0; i < Bonus2::TOKENS; ++i) {
    EXPECT_GE(b.TokenX[i], -650);
    EXPECT_LE(b.TokenX[i], 650);
    EXPECT_GE(std::fabs(b.TokenZ[i]), 150);
    EXPECT_LE(std::fabs(b.TokenZ[i]), 1250);
    for (int j = 0; j < i; ++j)
      EXPECT_GE(std::hypot(b.TokenX[i] - b.TokenX[j], b.TokenZ[i] - b.TokenZ[j]), 200) << i << " " << j;
  }
  // A bounce on a visible token takes it: kind of token 7 is 3.
  for (int i = 0; i < Bonus2::TOKENS; ++i) b.Visible[i] = i == 7;
  const float on[3] = {b.TokenX[7] + 50, 19, b.TokenZ[7] + 50};
  EXPECT_TRUE(b.HitTest(on));
  EXPECT_EQ(b.Kind, 3);
  EXPECT_EQ(b.Visible[7], 0);
  EXPECT_FALSE(b.HitTest(on));
  // Lifetimes: mean 10 s, at least 2.
  float sum = 0;
  for (int i = 0; i < 200; ++i) {
    const float t = Bonus2::TokenLifetime();
    EXPECT_GE(t, 2);
    sum += t;
  }
  EXPECT_NEAR(sum / 200, 10, 0.5f);
}

TEST_F(BonusFixture, CoinsGiveTheirValueAndChangeSize) {
  Create(3);
  class Bonus3& b = *::Bonus3;
  b.CoinX[0] = 0, b.CoinZ[0] = 800;
  const float own[3] = {0, 19, -800};
  EXPECT_EQ(b.OnBounce(own, 1), 0);
  EXPECT_EQ(b.Misses[0], 0) << "a bounce on the striker's own half is no miss";
  const float at218[3] = {218, 19, 800}, at219[3] = {219, 19, 800};
  EXPECT_EQ(b.OnBounce(at219, 1), 0);
  EXPECT_EQ(b.OnBounce(at218, 1), 1);
  EXPECT_EQ(b.Index[0], 1) << "a hit brings the next smaller coin";
  // Five misses bring the bigger coin back at the same place.
  const float x = b.CoinX[0], z = b.CoinZ[0];
  const float away[3] = {x + 400 > 700 ? x - 400 : x + 400, 19, z};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(b.OnBounce(away, 1), 0);
  EXPECT_EQ(b.Index[0], 0);
  EXPECT_FLOAT_EQ(b.CoinX[0], x);
  // The smallest coin stays smallest and moves.
  b.Index[0] = 2;
  const float on[3] = {b.CoinX[0], 19, b.CoinZ[0]};
  EXPECT_EQ(b.OnBounce(on, 1), 3);
  EXPECT_EQ(b.Index[0], 2);
  // Side 2 plays for the near coin.
  const float nearCoin[3] = {b.CoinX[1], 19, b.CoinZ[1]};
  EXPECT_EQ(b.OnBounce(nearCoin, 2), 1);
  EXPECT_EQ(b.Index[1], 4);
  // Through the ball step: a bounce on the coin adds its value to the striker's points.
  b.Index[0] = 0;
  b.CoinX[0] = 100, b.CoinZ[0] = 900;
  DropOnto(100, 900);
  EXPECT_EQ(PlayerSlots[1].Points, 1);
  // A volley won by the striker carries the coin's value on top of the point.
  RallyState = RALLY_PLAY;
  StrikerSide = 1, OtherSide = 2;
  Referee.ClearEvents();
  Referee.AddEvent(EVENT_HIT);
  Referee.AddEvent(EVENT_HIT_OTHER);
  EXPECT_EQ(PlayerSlots[1].Points, 1 + 1 + b.CurrentValue(1));
}

TEST_F(BonusFixture, RingTargetsScoreByDistanceAndDrift) {
  struct Case {
    float d;
    int points;
  } cases[] = {{0, 5}, {39.9f, 5}, {40, 4}, {80, 3}, {120, 2}, {160, 1}, {218.9f, 1}, {219, 0}};
  for (const Case& c : cases) EXPECT_EQ(Bonus4::PointsAt(c.d), c.points) << c.d;
  Create(4);
  class Bonus4& b = *::Bonus4;
  b.TargetX[0] = 0, b.TargetZ[0] = 800;
  const float centre[3] = {0, 19, 800};
  EXPECT_EQ(b.OnBounce(centre, 1), 5);
  EXPECT_EQ(b.OnBounce(centre, 2), 0) << "side 2 plays for its own target";
  // A target reflects at the side band.
  b.TargetX[0] = 560, b.TargetZ[0] = 700;
  b.Direction[0] = D3DXVECTOR3(1, 0, 0);
  b.Update(0.1f);
  EXPECT_FLOAT_EQ(b.TargetX[0], 560);
  EXPECT_FLOAT_EQ(b.Direction[0].x, -1);
  b.Update(1.0f);
  EXPECT_FLOAT_EQ(b.TargetX[0], 460);
  // And at its z band: the far target stays within 200..1170.
  b.TargetZ[0] = 1169, b.Direction[0] = D3DXVECTOR3(0, 0, 1);
  b.Update(0.1f);
  EXPECT_FLOAT_EQ(b.TargetZ[0], 1169);
  EXPECT_FLOAT_EQ(b.Direction[0].z, -1);
}

TEST_F(BonusFixture, SpotsEndThePointAtOnce) {
  Create(5);
  struct Case {
    float x, z;
    int state;
    int side1, side2;
    bool ends;
  } cases[] = {
      {392.5f, 307.5f, RALLY_PLAY, 5, 0, true},     // the far half: side 1 gains
      {-392.5f, -1092.5f, RALLY_PLAY, 0, 5, true},  // the near half: side 2 gains
      {392.5f, -307.5f, RALLY_SERVE, 0, 0, true},   // a serve onto a spot: no points
      {0, 700, RALLY_PLAY, 0, 0, false},            // no spot: an ordinary bounce
  };
  for (const Case& c : cases) {
    SetUp();
    Create(5);
    RallyState = c.state;
    DropOnto(c.x, c.z);
    EXPECT_EQ(PlayerSlots[1].Points, c.side1) << c.x << "," << c.z;
    EXPECT_EQ(PlayerSlots[2].Points, c.side2) << c.x << "," << c.z;
    EXPECT_EQ(RallyState == RALLY_POINT_OVER, c.ends) << c.x << "," << c.z;
    EXPECT_EQ(Bounced(), !c.ends) << "the ball does not bounce off a spot";
  }
  EXPECT_EQ(Bonus5::SpotAt(392.5f + 69.9f, 307.5f), 0);
  EXPECT_EQ(Bonus5::SpotAt(392.5f + 70, 307.5f), -1);
  // After the point was decided a spot changes nothing (no second service rotation).
  RallyState = RALLY_POINT_OVER;
  const int server = Referee.CurrentServer;
  PlayerSlots[1].PointsPlayed = 5;
  DropOnto(392.5f, 307.5f);
  EXPECT_EQ(Referee.CurrentServer, server);
}

TEST_F(BonusFixture, WhirlwindPullIsCappedAndPointsToTheCentre) {
  Create(6);
  class Bonus6& b = *::Bonus6;
  b.WhirlX[0] = 0, b.WhirlZ[0] = 700;
  b.WhirlX[1] = 0, b.WhirlZ[1] = -100000;  // out of reach
  struct Case {
    float d, pull;
  } cases[] = {{50, 50000}, {111, 50000}, {250, 10000}, {500, 2500}};
  for (const Case& c : cases) {
    const float ball[3] = {c.d, 19, 700};
    const D3DXVECTOR3 a = b.Force(ball);
    EXPECT_NEAR(-a.x, c.pull, c.pull * 1e-3f) << c.d;
    EXPECT_NEAR(a.z, 0, 1);
  }
  const float centre[3] = {0, 19, 700};
  const D3DXVECTOR3 a = b.Force(centre);
  EXPECT_TRUE(std::isfinite(a.x) && std::isfinite(a.z));
  // A bounce near the striker's whirlwind sends it another way; the pull works in flight.
  SeedRand15(9);
  const D3DXVECTOR3 before = b.Direction[0];
  const float near[3] = {100, 19, 700};
  b.OnBounce(near, 1);
  EXPECT_FALSE(before.x == b.Direction[0].x && before.z == b.Direction[0].z);
  Ball.Position[0] = 300, Ball.Position[1] = 200, Ball.Position[2] = 700;
  Ball.Velocity[0] = Ball.Velocity[1] = Ball.Velocity[2] = 0;
  BallStep(0.01f, 0);
  EXPECT_LT(Ball.Velocity[0], -10) << "the ball is pulled towards the whirlwind";
}

TEST_F(BonusFixture, FansBlowInsideTheirConeAndSlideOppositeWays) {
  EXPECT_FLOAT_EQ(Bonus7::Falloff(0), 1);
  EXPECT_FLOAT_EQ(Bonus7::Falloff(1250), 0.5f);
  EXPECT_FLOAT_EQ(Bonus7::Falloff(2500), 0);
  EXPECT_EQ(Bonus7::Volume(-1200, -1000), -1000);
  EXPECT_EQ(Bonus7::Volume(1200, -1000), static_cast<long>(0.5f * (-1000 + 5000) - 5000));
  Create(7);
  class Bonus7& b = *::Bonus7;
  EXPECT_EQ(b.FanSpeed[0], -b.FanSpeed[1]);
  EXPECT_EQ(std::fabs(b.FanSpeed[0]), 150);
  b.FanZ[0] = 0, b.FanZ[1] = 5000;  // the fan at positive x out of reach
  // On the axis of the fan at negative x, at its plane: full wind g (6000 / V)^2 = g.
  const float onAxis[3] = {-1100, 200, 0};
  EXPECT_NEAR(b.Force(onAxis).x, Ball.Gravity, 1);
  const float halfway[3] = {150, 200, 0};
  EXPECT_NEAR(b.Force(halfway).x, Ball.Gravity * 0.25f, 1);
  // Outside the 30-degree cone: nothing from that fan.
  const float outside[3] = {-1100, 200, 400};
  EXPECT_NEAR(b.Force(outside).x, 0, 1e-3f);
  // During a rally the fans slide, at the point's end they come back to the middle.
  RallyState = RALLY_PLAY;
  b.StartPoint();
  b.Update(1.0f, 1);
  EXPECT_FLOAT_EQ(b.FanZ[0], -b.FanZ[1]);
  EXPECT_FLOAT_EQ(std::fabs(b.FanZ[0]), 150);
  RallyState = RALLY_POINT_OVER;
  b.Update(0.5f, 1);
  EXPECT_NEAR(std::fabs(b.FanZ[0]), 75, 1e-3f);
  b.Update(5.0f, 1);
  EXPECT_EQ(b.FanZ[0], 0);
  // The sliding stops at 1200 and turns back.
  RallyState = RALLY_PLAY;
  b.FanZ[0] = 1190, b.FanSpeed[0] = 150;
  b.Update(0.1f, 1);
  EXPECT_FLOAT_EQ(b.FanZ[0], 1200);
  EXPECT_LT(b.FanSpeed[0], 0);
}

TEST_F(BonusFixture, MovingNetTravelsAndCarriesABallGoingItsWay) {
  Create(8);
  class Bonus8& b = *::Bonus8;
  b.NetZ = 490, b.Speed = 150;
  b.Update(0.1f);
  EXPECT_FLOAT_EQ(b.NetZ, 500);
  EXPECT_FLOAT_EQ(b.Speed, -150);
  EXPECT_FLOAT_EQ(CurrentNetZ(), 500);
  // A ball meeting the net that moves its way goes on at the net's speed.
  b.NetZ = 0, b.Speed = 150;
  NetSide = -1;
  Ball.Position[0] = 0, Ball.Position[1] = 80, Ball.Position[2] = -25;
  Ball.Velocity[0] = 0, Ball.Velocity[1] = 0, Ball.Velocity[2] = 3000;
  for (int i = 0; i < 3 && Ball.Velocity[2] > 1000; ++i) BallStep(0.001f / 0.9f, 0);
  EXPECT_NEAR(Ball.Velocity[2], 150, 1);
  // Against the net's way: the ordinary rebound.
  b.NetZ = 0, b.Speed = -150;
  NetSide = -1;
  Ball.Position[2] = -25, Ball.Velocity[1] = 0, Ball.Velocity[2] = 3000;
  for (int i = 0; i < 3 && Ball.Velocity[2] > 1000; ++i) BallStep(0.001f / 0.9f, 0);
  EXPECT_LT(Ball.Velocity[2], 0);
}

TEST_F(BonusFixture, BarrierThrowsTheBallBackInRealAndPredictedFlight) {
  Create(9);
  class Bonus9& b = *::Bonus9;
  b.X = 0, b.Speed = 150;
  struct Case {
    float x, y, z;
    bool hit;
  } cases[] = {{0, 240, 19, true}, {0, 240, 19.1f, false}, {199, 240, 0, true},
               {200, 240, 0, false}, {0, 329, 0, true},     {0, 330, 0, false}};
  for (const Case& c : cases) {
    const float p[3] = {c.x, c.y, c.z};
    EXPECT_EQ(b.HitTest(p, 0, false), c.hit) << c.x << "," << c.y << "," << c.z;
  }
  b.Update(10);
  EXPECT_LE(std::fabs(b.X), 690);
  for (bool predicted : {false, true}) {
    b.X = 0, b.Speed = 0;
    Ball.Position[0] = 0, Ball.Position[1] = 240, Ball.Position[2] = -30;
    Ball.Velocity[0] = 0, Ball.Velocity[1] = 0, Ball.Velocity[2] = 5000;
    for (int i = 0; i < 20 && Ball.Velocity[2] > 0; ++i) BallStep(0.001f / 0.9f, predicted ? 1 : 0);
    EXPECT_NEAR(Ball.Velocity[2], -4000, 20) << (predicted ? "predicted" : "real");
    EXPECT_LT(Ball.Position[2], 0);
  }
}

TEST_F(BonusFixture, FlagsSwingDampedAndChangeTheScoreByTheReferee) {
  Create(12);
  class Bonus12& b = *::Bonus12;
  b.RowX = 0, b.RowSpeed = 0;
  // A swing decays.
  b.AngularVelocity[2] = 5;
  b.Update(0.5f);
  float peak = 0;
  for (int i = 0; i < 120; ++i) {
    b.Update(1.0f / 60);
    if (i > 100) peak = std::fmax(peak, std::fabs(b.Angle[2]));
  }
  EXPECT_LT(peak, 0.2f);
  EXPECT_LE(std::fabs(b.RowX), 390);
  // The ball under the pivot, on the blade: flags 2 and 4 swing only; 1 and 5 +1; 3 -1.
  struct Case {
    int flag, result;
  } cases[] = {{0, 1}, {1, 0}, {2, -1}, {3, 0}, {4, 1}};
  for (const Case& c : cases) {
    for (float& a : b.Angle) a = 0;
    for (float& w : b.AngularVelocity) w = 0;
    b.ClearPending();
    const float p[3] = {b.FlagX(c.flag), Bonus12::PivotY - 60, 10}, v[3] = {0, 0, 4000};
    EXPECT_EQ(b.HitFlag(p, v, 1), c.result) << c.flag;
    EXPECT_LT(b.AngularVelocity[c.flag], 0) << "the ball going to the far side swings it away";
    EXPECT_EQ(b.PendingAmount, c.result);
  }
  // Flag 1 then flag 3 in one flight: -1 pending; the next undecided ball event applies it.
  b.ClearPending();
  const float v[3] = {0, 0, 4000};
  const float p1[3] = {b.FlagX(0), 250, 0}, p3[3] = {b.FlagX(2), 250, 0};
  b.HitFlag(p1, v, 1);
  b.HitFlag(p3, v, 1);
  EXPECT_EQ(b.PendingAmount, -1);
  PlayerSlots[1].Points = 3;
  RallyState = RALLY_PLAY;
  Referee.ClearEvents();
  Referee.AddEvent(EVENT_HIT);
  EXPECT_EQ(PlayerSlots[1].Points, 2);
  EXPECT_EQ(b.PendingSide, 0) << "the pending change is used once";
  // A pending change left after a decided point does not reach the next serve.
  b.HitFlag(p1, v, 1);
  BonusServe();
  EXPECT_EQ(b.PendingSide, 0);
}

}  // namespace
