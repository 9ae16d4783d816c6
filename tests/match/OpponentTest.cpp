// The computer opponent: run speeds, movement to its target, contact and launch, the aim
// error, and the stroke recipes by level.
#include <gtest/gtest.h>
#include <cmath>
#include "match/MatchGlobals.h"
#include "platform/win32/Rand15.h"
#include "scene/GameModel.h"

namespace {

// Each test starts from the same global match state and calls the opponent's routines directly,
// without running a match. SetUp seeds the random generator, puts the far racket at z 1600 and the
// near one at z -1370, and points the global racket pointers at the fixture's own models. A test
// then sets the ball, level or target it needs and checks the returned recipe or the changed
// globals. Opponent.Target, StrikerSide and the smash plan are not set up here, so a test that
// depends on them sets them itself.
struct OpponentFixture : ::testing::Test {
  GameModel far, near;
  void SetUp() override {
    SeedRand15(99);
    Opponent.Level = 6, Opponent.Level2 = 1, Opponent.ActivePlayer = 1;
    Opponent.MoveTime = Opponent.LeadTime = Opponent.RestMoveTime = 0;
    // Must follow the Level assignment, because the run speed is derived from it.
    Opponent.SetSpeeds();
    Ball = BallFlight();
    Referee = Refery();
    DoublesFlag = 0;
    GameSound = nullptr;
    OpponentRaketka = &far;
    PlayerRaketka = &near;
    D3DXVECTOR3 p(0, 150, 1600), f(0, 0, 1), u(0, 1, 0);
    far.SetFrame(&p, &f, &u);
    D3DXVECTOR3 q(0, 200, -1370);
    near.SetFrame(&q, &f, &u);
    RallyState = RALLY_PLAY;
    LastShotType = 3;
  }
  // The models die with the fixture, so the globals must not keep pointing at them.
  void TearDown() override { OpponentRaketka = PlayerRaketka = nullptr; }
};

TEST_F(OpponentFixture, RunSpeedsByLevel) {
  // Indexed by level - 1 and not sorted: level 5 runs at 1120, slower than level 4 at 1190.
  const float speeds[12] = {910, 980, 1050, 1190, 1120, 1330, 1190, 1190, 1330, 1540, 1540, 1540};
  for (int level = 1; level <= 12; ++level) {
    Opponent.Level = level;
    Opponent.SetSpeeds();
    EXPECT_NEAR(Opponent.Speed, speeds[level - 1], 0.01f) << level;
  }
}

TEST_F(OpponentFixture, ATargetCloserThanOneFrameIsReachedExactly) {
  Opponent.Speed = 1000;
  Opponent.Start[0] = 0, Opponent.Start[1] = 150, Opponent.Start[2] = 1600;
  Opponent.Target[0] = 10, Opponent.Target[1] = 150, Opponent.Target[2] = 1600;
  Ball.Position[1] = -10000;  // out of reach
  // One frame at speed 1000 covers 16.7 mm, but the target is 10 mm away, so an unclamped step
  // would overshoot. The second call must leave the racket on the target.
  Opponent.Run(1.0f / 60);
  Opponent.Run(1.0f / 60);
  D3DXVECTOR3 p, f, u;
  far.GetFrame(&p, &f, &u);
  EXPECT_FLOAT_EQ(p.x, 10);
  EXPECT_FLOAT_EQ(p.z, 1600);
}

TEST_F(OpponentFixture, ContactOnTheFaceOnlyAndTheLaunchLandsNearTheTarget) {
  // Beside the face: no stroke.
  Ball.Position[0] = 200, Ball.Position[1] = 150, Ball.Position[2] = 1600 - 10;
  Ball.Velocity[2] = 3000;
  Opponent.ChooseShot();
  EXPECT_EQ(Ball.Velocity[2], 3000);
  // Too far in front of the face plane: no stroke either.
  Ball.Position[0] = 0, Ball.Position[2] = 1600 - 40;
  Opponent.ChooseShot();
  EXPECT_EQ(Ball.Velocity[2], 3000);
  // On the face: launched back toward the near half, the referee told once.
  StrikerSide = 2, OtherSide = 1;
  Ball.Position[2] = 1600 - 10;
  Opponent.Level = 3;
  Opponent.ChooseShot();
  EXPECT_LT(Ball.Velocity[2], 0);
  // The launch also moves the ball, from z 1590 to 1521. That is 79 mm in front of the racket,
  // well past the 40 mm that was already too far for a stroke.
  EXPECT_NEAR(Ball.Position[2], 1600 - (10 + 19 + 50), 1);
  EXPECT_EQ(Referee.EventIndex, 0);
  EXPECT_EQ(Referee.Events[0], EVENT_HIT);
  // A second touch while the queue holds the event queues nothing more.
  Ball.Position[0] = 0, Ball.Position[1] = 150, Ball.Position[2] = 1600 - 10;
  Opponent.ChooseShot();
  EXPECT_EQ(Referee.EventIndex, 0);
}

TEST_F(OpponentFixture, LaunchComesDownAtTheTarget) {
  Ball.Position[0] = 100, Ball.Position[1] = 250, Ball.Position[2] = 1500;
  LaunchBall(-200, -900, 6000);
  RallyState = RALLY_POINT_OVER;
  // LastBounceHalf stays 0 until the first bounce. The step limit ends the loop if the ball never
  // lands, and the next check then fails.
  for (int i = 0; i < 3000 && Ball.LastBounceHalf == 0; ++i) BallStep(0.001f / 0.9f, 1);
  EXPECT_EQ(Ball.LastBounceHalf, 1);
  EXPECT_NEAR(Ball.Position[0], -200, 150);
  EXPECT_NEAR(Ball.Position[2], -900, 250);
}

TEST_F(OpponentFixture, NoAimErrorNearTheCentreLineOrForShortMoves) {
  Opponent.Level = 1;
  Opponent.Target[0] = 400, Opponent.Target[2] = 1000;
  // This target is about 720 mm from the racket, farther than the one that errs below, so the zero
  // is not owed to a short move.
  D3DXVECTOR3 e = Opponent.AimError();
  EXPECT_EQ(e.x, 0);
  Opponent.Target[0] = 600, Opponent.Target[2] = 1500;  // a move of about 600 mm: errs
  e = Opponent.AimError();
  EXPECT_NE(e.x, 0);
  Opponent.Level = 6;
  // The target is unchanged, so only the higher level removes the error.
  e = Opponent.AimError();
  EXPECT_EQ(e.x, 0);
}

TEST_F(OpponentFixture, EveryLevelServesWithTheServeFormula) {
  RallyState = RALLY_SERVE;
  const float ball[3] = {-450, 250, 1300}, racket[3] = {-450, 200, 1300};
  for (int level = 1; level <= 12; ++level)
    for (int i = 0; i < 20; ++i) {
      // Set before every draw, so no recipe depends on what the previous call left there.
      ServeSide = 1;
      ShotRecipe s = OpponentRecipe(level, ball, racket, 0);
      // Positive z is the server's own half, where a serve bounces first. Levels 1 to 5 aim
      // between 274 and 616.5 mm from the net, higher levels between 411 and 616.5.
      const float z0 = level <= 5 ? 0.1f : 0.15f, z1 = level <= 5 ? 0.125f : 0.075f;
      EXPECT_GE(s.Z, z0 * 2740 - 0.01f);
      EXPECT_LE(s.Z, (z0 + z1) * 2740 + 0.01f);
      EXPECT_GE(s.X, -0.25f * 1525 - 0.01f);
      EXPECT_LE(s.X, -0.05f * 1525 + 0.01f);
      EXPECT_GE(s.V, 5000);
      EXPECT_LE(s.V, 6000);
      EXPECT_EQ(s.Spin[0] + s.Spin[1] + s.Spin[2], 0);
    }
}

TEST_F(OpponentFixture, RallyStrokesLandOnTheNearHalf) {
  const float ball[3] = {0, 200, 1400}, racket[3] = {0, 150, 1450};
  for (int level = 1; level <= 12; ++level) {
    int inside = 0;
    for (int i = 0; i < 50; ++i) {
      ShotRecipe s = OpponentRecipe(level, ball, racket, 0);
      if (std::fabs(s.X) < 762.5f && s.Z > -1370 && s.Z < 0) ++inside;
    }
    // Recipes vary at random, so up to 14 of the 50 may miss the half-table of 1525 by 1370 mm.
    EXPECT_GT(inside, 35) << level;
  }
}

TEST_F(OpponentFixture, DefenceAnswersAStrongStrokeDeepAndSlow) {
  const float ball[3] = {0, 120, 1400}, racket[3] = {0, 150, 1450};
  LastShotType = 5;
  for (int level : {4, 8, 9, 10, 11}) {
    float speed = 0;
    for (int i = 0; i < 40; ++i) speed += OpponentRecipe(level, ball, racket, 0).V;
    // Only the average is bounded; a single stroke may be faster.
    EXPECT_LE(speed / 40, 6000) << level;
  }
}

TEST_F(OpponentFixture, SmashPlanGivesTwoDropShotsThenTheSmash) {
  const float ball[3] = {0, 120, 1400}, racket[3] = {0, 150, 1450};
  // Each recipe call advances the plan, so the three calls below must stay in order: the third is
  // the smash, which also clears SmashPlanned.
  SmashPlanned = 1, SmashStroke = 3, SmashCount = 0;
  ShotRecipe a = OpponentRecipe(8, ball, racket, 0);
  ShotRecipe b = OpponentRecipe(8, ball, racket, 0);
  ShotRecipe c = OpponentRecipe(8, ball, racket, 0);
  EXPECT_LT(a.V, 6000.01f);
  EXPECT_LT(b.V, 6000.01f);
  EXPECT_GT(a.Z, -800);  // from the 400 mm line
  EXPECT_GE(c.V, 13000);
  EXPECT_EQ(SmashPlanned, 0);
}

TEST(OpponentRandom, GaussRandomHasItsMeanAndSigma) {
  SeedRand15(3);
  double sum = 0, sq = 0;
  const int n = 400;
  for (int i = 0; i < n; ++i) {
    float g = GaussRandom(-1000, 100);
    sum += g;
    sq += g * g;
  }
  double mean = sum / n, sd = std::sqrt(sq / n - mean * mean);
  // With 400 draws of sigma 100 the mean has a standard error of 5, so 20 leaves a wide margin.
  EXPECT_NEAR(mean, -1000, 20);
  EXPECT_NEAR(sd, 100, 20);
  // The extremes start at the opposite ends of the range, so the first draw replaces both.
  float lo = 1, hi = 0;
  for (int i = 0; i < 2000; ++i) {
    float u = Random01();
    lo = std::fmin(lo, u), hi = std::fmax(hi, u);
  }
  EXPECT_GE(lo, 0);
  EXPECT_LE(hi, 1);
}

}  // namespace
