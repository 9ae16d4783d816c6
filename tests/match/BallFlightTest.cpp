// The ball's flight against its constants: sub-steps, a drop's bounce, the spin exchange,
// the net, the prediction, and no runaway from bad frame steps.
#include <gtest/gtest.h>
#include <cmath>
#include "match/MatchGlobals.h"

namespace {

struct BallFixture : ::testing::Test {
  void SetUp() override {
    Ball = BallFlight();
    StepRemainder = 0;
    NetSide = -1;
    RallyState = RALLY_POINT_OVER;  // the referee ignores the events of these flights
    PlayerRaketka = OpponentRaketka = nullptr;
    NetGameFlag = TrainingFlag = 0;
  }
  void Place(float x, float y, float z, float vx = 0, float vy = 0, float vz = 0) {
    Ball.Position[0] = x, Ball.Position[1] = y, Ball.Position[2] = z;
    Ball.Velocity[0] = vx, Ball.Velocity[1] = vy, Ball.Velocity[2] = vz;
    Ball.Spin[0] = Ball.Spin[1] = Ball.Spin[2] = 0;
  }
};

TEST_F(BallFixture, SubStepsAndLeftOverTimeInFloats) {
  // 0.9 * 0.05 in floats is just below 0.045: 44 sub-steps, about 1 ms carried over.
  struct Case { float dt; int steps; } cases[] = {{0.05f, 44}, {1.0f / 60, 15}, {0.0011f, 0}};
  for (auto c : cases) {
    SetUp();
    Place(0, 2000, -5000);  // far from the table
    const float y0 = Ball.Position[1];
    BallStep(c.dt, 1);
    float acc = 0.9f * c.dt;
    EXPECT_NEAR(StepRemainder, acc - c.steps * 0.001f, 1e-6f) << c.dt;
    if (c.steps == 0) {
      EXPECT_EQ(Ball.Position[1], y0);
    }
  }
  SetUp();
  Place(0, 2000, -5000);
  BallStep(0.05f, 1);
  BallStep(0.05f, 1);  // the carried time runs in a later frame: never more than one step is kept
  EXPECT_GE(StepRemainder, 0.0f);
  EXPECT_LT(StepRemainder, 0.0010001f);
}

TEST_F(BallFixture, DropBouncesToAboutRestitutionSquaredOfItsHeight) {
  Place(100, 300 + 19, -500);
  float apex = 0, prevVy = 0;
  bool bounced = false;
  for (int i = 0; i < 2000; ++i) {
    BallStep(0.001f / 0.9f, 1);
    if (Ball.Velocity[1] > 0) bounced = true;
    if (bounced && prevVy > 0 && Ball.Velocity[1] <= 0) {
      apex = Ball.Position[1] - 19;
      break;
    }
    prevVy = Ball.Velocity[1];
  }
  EXPECT_GT(apex, 0.85f * 0.85f * 300 * 0.8f);
  EXPECT_LT(apex, 0.85f * 0.85f * 300);
  EXPECT_FLOAT_EQ(Ball.Position[0], 100);  // no spin, no slide: x and z stay
  EXPECT_FLOAT_EQ(Ball.Position[2], -500);
}

TEST_F(BallFixture, BounceExchangesSlideAndSpin) {
  // Just above the table, coming down, moving away with topspin about x.
  Place(0, 19.5f, -800, 0, -1000, 3000);
  Ball.Spin[0] = 50;
  const float vz = Ball.Velocity[2], wx = Ball.Spin[0], r = 19;
  BallStep(0.001f / 0.9f, 1);
  // v_z changed in flight by the forces of one step only; the exchange dominates.
  EXPECT_NEAR(Ball.Velocity[2], 0.7f * vz - 0.3f * wx * r, 10);
  EXPECT_NEAR(Ball.Spin[0], 0.7f * wx - 0.3f * vz / r, 1);
  EXPECT_GT(Ball.Velocity[1], 0);
  EXPECT_EQ(Ball.LastBounceHalf, 1);
}

TEST_F(BallFixture, RestingBallOnTheTableStaysFinite) {
  Place(0, 18.9f, -800, 0, 0, 0);  // lying on the table with no vertical speed
  for (int i = 0; i < 200; ++i) BallStep(1.0f / 60, 1);
  EXPECT_TRUE(BallStateSane(Ball));
  EXPECT_NEAR(Ball.Position[2], -800, 1);
}

TEST_F(BallFixture, NetTopAtThirtyDegreesGoingFar) {
  // The sub-step moves z by v_z * h first: start it so that it ends inside the band.
  const float r = 19, y = 152.5f + r * 0.5f;  // asin(0.5) = 30 degrees
  Place(0, y, -10, 0, 0, 5000);
  Ball.Gravity = 0;
  Ball.DragSpeed = 1e9f;
  BallStep(0.001f / 0.9f, 1);
  EXPECT_NEAR(Ball.Velocity[2], 5000 * (0.25f - 0.2f * 0.75f), 1);
  EXPECT_NEAR(Ball.Velocity[1], 1.2f * 5000 * 0.5f * 0.8660254f, 1);
}

TEST_F(BallFixture, NetBodySendsTheBallBackWithATenthOfItsSpeed) {
  NetSide = -1;
  Place(100, 80, -10, 400, 100, 5000);
  Ball.Spin[1] = 100;
  BallStep(0.001f / 0.9f, 1);
  EXPECT_NEAR(Ball.Position[2], -(19 + 5), 0.01f);
  EXPECT_NEAR(Ball.Velocity[2], -500, 2);
  EXPECT_NEAR(Ball.Velocity[0], 160, 2);
  EXPECT_NEAR(Ball.Spin[1], 30, 0.1f);
}

TEST_F(BallFixture, PredictionFindsTheFarBounceAndRestoresTheBall) {
  Place(0, 250, -1200, 0, 1500, 6000);
  Metka = nullptr;
  BallFlight before = Ball;
  PredictBall(2);
  EXPECT_EQ(Ball.Position[2], before.Position[2]);
  EXPECT_EQ(Ball.Velocity[1], before.Velocity[1]);
  EXPECT_EQ(ShowMark, 1);
  // A ball that never comes down on the near half: the search stops, no mark.
  Place(0, 5000, 0, 0, 0, 8000);
  PredictBall(1);
  EXPECT_EQ(ShowMark, 0);
}

TEST_F(BallFixture, BadFrameStepsGiveNoRunaway) {
  Place(0, 300, -1000, 0, 0, 3000);
  BallStep(std::nanf(""), 0);
  BallStep(-1.0f, 0);
  EXPECT_TRUE(BallStateSane(Ball));
  Ball.Velocity[0] = std::nanf("");
  BallStep(0.016f, 0);  // a broken state is taken out of play, not carried on
  EXPECT_TRUE(BallStateSane(Ball));
}

TEST(CollisionTriangle, BuildsNormalCentroidAndCircumradius) {
  const float v[9] = {0, 0, 0, 3, 0, 0, 0, 4, 0};
  CollisionTriangle t;
  t.Build(v);
  EXPECT_FLOAT_EQ(t.Normal[2], 1);
  EXPECT_NEAR(t.Centroid[0], 1, 1e-5f);
  EXPECT_NEAR(t.Radius, 2.5f + 0.01f, 1e-4f);  // half the hypotenuse
  const float flat[9] = {0, 0, 0, 1, 0, 0, 2, 0, 0};
  t.Build(flat);
  EXPECT_EQ(t.Radius, 0);
}

}  // namespace
