// The racket orientation model, the player's racket limits and stroke, and the camera.
#include <gtest/gtest.h>
#include <cmath>
#include "match/MatchGlobals.h"
#include "scene/Camera.h"
#include "scene/GameModel.h"

namespace {

// Each test gets its own racket, installed through the global pointer, so strokes and mouse input
// move this object and the test reads the result back from it. The rally state is point over; a
// test that needs a serve sets that itself.
struct RacketFixture : ::testing::Test {
  GameModel racket;
  void SetUp() override {
    PlayerModel = RaketkaModel();
    PlayerModel.Reset();
    Ball = BallFlight();
    PlayerRaketka = &racket;
    OpponentRaketka = nullptr;
    GameSound = nullptr;
    ChatOpen = 0;
    RallyState = RALLY_POINT_OVER;
    D3DXVECTOR3 p(0, 200, -1370), f(0, 0, 1), u(0, 1, 0);
    racket.SetFrame(&p, &f, &u);
    // The history starts at the racket's own x and z, so the first stroke sees a racket at rest; a
    // different start would read as movement and could add spin.
    PlayerModel.ClearHistory(0, -1370);
  }
  // The racket is a member of the fixture and dies with it, so the global must not keep pointing
  // at it.
  void TearDown() override { PlayerRaketka = nullptr; }
};

TEST_F(RacketFixture, OrientationLeansAndAims) {
  D3DXVECTOR3 f, u;
  PlayerModel.Orientation(D3DXVECTOR3(0, 200, -1370), &f, &u);
  EXPECT_NEAR(u.y, 1, 1e-5f);
  EXPECT_NEAR(f.z, 1, 1e-5f);
  EXPECT_NEAR(PlayerModel.Aim, 0, 1e-6f);
  PlayerModel.Orientation(D3DXVECTOR3(500, 200, -1370), &f, &u);
  // The face aims at x 0, two thirds of a table length beyond the net: from x 500 and z -1370 that
  // is -500 over 3196.67, an angle of about -0.155 rad.
  EXPECT_NEAR(PlayerModel.Aim, std::atan2(-500.0f / (2740 * 0.6666667f + 1370), 1.0f), 1e-5f);
  EXPECT_LT(PlayerModel.Aim, -0.15f);
  EXPECT_GT(u.x, 0.5f);  // leaning out to the right
  // Yaw turns the forward vector about the vertical axis.
  PlayerModel.Yaw = 0.5f;
  PlayerModel.Orientation(D3DXVECTOR3(0, 200, -1370), &f, &u);
  EXPECT_NEAR(f.x, std::sin(0.5f), 1e-5f);
  EXPECT_NEAR(f.z, std::cos(0.5f), 1e-5f);
}

TEST_F(RacketFixture, MouseCannotTakeTheRacketPastItsLimits) {
  FrameInput in;
  in.MouseState[0] = 100000;
  in.MouseState[1] = -100000;  // far forward and right
  PlayerControl(1.0f / 60, in);
  D3DXVECTOR3 p, f, u;
  racket.GetFrame(&p, &f, &u);
  EXPECT_FLOAT_EQ(p.z, -187);
  EXPECT_FLOAT_EQ(p.x, 0.85f * 1525);
  EXPECT_GE(p.y, -100);
  EXPECT_LE(p.y, 1500);
  // Ten times the first movement, so the racket crosses from one corner of its range to the
  // opposite one in a single frame. The back limit is 0.8 table lengths, z -2192.
  in.MouseState[0] = -1000000;
  in.MouseState[1] = 1000000;
  PlayerControl(1.0f / 60, in);
  racket.GetFrame(&p, &f, &u);
  EXPECT_FLOAT_EQ(p.z, -0.8f * 2740);
  EXPECT_FLOAT_EQ(p.x, -0.85f * 1525);
}

TEST_F(RacketFixture, WheelStepsThePowerByNotches) {
  // A notch of 120 is worth 2000 mm/s, and the power stays within 4000 to 12000: two notches down
  // from 7500 would give 3500 and stop at 4000. Half a notch changes nothing.
  struct Case { float from; int wheel; float to; } cases[] = {
      {7500, 120, 9500}, {7500, -240, 4000}, {7500, 60, 7500}, {12000, 240, 12000}};
  for (auto c : cases) {
    PlayerModel.SwingPower = c.from;
    FrameInput in;
    in.MouseState[2] = c.wheel;
    PlayerControl(1.0f / 60, in);
    EXPECT_EQ(PlayerModel.SwingPower, c.to) << c.from << " " << c.wheel;
  }
}

TEST_F(RacketFixture, StrokeFlightTimeAndRestingRacketGivesNoSpin) {
  // Power 7500, pitch 0, the ball at z = -1200 after the push: T = 0.38996 s.
  Ball.Position[0] = 0, Ball.Position[1] = 200, Ball.Position[2] = -1200 - 79;
  PlayerModel.ClearHistory(0, -1370);
  PlayerStroke(D3DXVECTOR3(0, 0, 1), true);
  const float T = 0.38996f;
  // The upward speed that brings the ball from height 200 down to 19 in T under gravity: -464 +
  // 1913, about 1449 mm/s.
  EXPECT_NEAR(Ball.Velocity[1], (19 - 200) / T + 0.5f * 9810 * T, 1);
  const float s = std::sqrt(Ball.Velocity[0] * Ball.Velocity[0] + Ball.Velocity[2] * Ball.Velocity[2]);
  EXPECT_NEAR(s, 7500, 300.5f);
  EXPECT_EQ(Ball.Spin[0], 0);
  EXPECT_EQ(Ball.Spin[1], 0);
  EXPECT_EQ(Ball.Spin[2], 0);
  EXPECT_EQ(PlayerModel.Yaw, 0);
  EXPECT_EQ(StrokeTimer, 0);
}

// The listener is a plain function, so it hands the stroke type to the test through this global.
int g_lastRacketType = 0;
void RacketListener(int kind, int, float extra) {
  if (kind == RallyEvents::RACKET) g_lastRacketType = static_cast<int>(extra);
}

TEST_F(RacketFixture, StrongShotKeyGivesTheFastBallAndTheSecondSound) {
  RallyEvents::Add(RacketListener);
  FrameInput in;
  in.SetMouse(InputHeld, 0);  // key 11 by default: the left button
  // The ball is 5 mm in front of the face and flying at it, so the control step itself makes the
  // stroke.
  Ball.Position[0] = 0, Ball.Position[1] = 200, Ball.Position[2] = -1370 + 5;
  Ball.Velocity[2] = -3000;
  PlayerControl(1.0f / 60, in);
  RallyEvents::Remove(RacketListener);
  const float s = std::sqrt(Ball.Velocity[0] * Ball.Velocity[0] + Ball.Velocity[2] * Ball.Velocity[2]);
  // The strong stroke is faster than the 12000 the wheel can reach.
  EXPECT_NEAR(s, 12500, 300.5f);
  EXPECT_EQ(g_lastRacketType, 2);
  EXPECT_EQ(LastShotType, 5);
  EXPECT_NEAR(Ball.Spin[0], 100, 1e-3f);  // the strong stroke's topspin, racket at rest
}

TEST_F(RacketFixture, SteepPitchGivesAFiniteServe) {
  RallyState = RALLY_SERVE;
  // About 86 degrees, just short of vertical, where a flight time worked out from the pitch could
  // run away.
  PlayerModel.Pitch = 1.5f;
  PlayerModel.SwingPower = 4000;
  Ball.Position[1] = 250;
  PlayerStroke(D3DXVECTOR3(0, 0, 1), true);
  EXPECT_TRUE(std::isfinite(Ball.Velocity[1]));
  EXPECT_LT(std::fabs(Ball.Velocity[1]), 10000);
}

TEST_F(RacketFixture, CameraSettlesBehindTheRacket) {
  Camera cam;
  GameCamera = &cam;
  D3DXVECTOR3 eye(700, 1200, -2800), dir(0, 0, 1), up(0, 1, 0);
  cam.SetView(&eye, &dir, &up);
  // A start value far off, which must leave no trace in the settled eye.
  CameraZ = 12345;
  for (int i = 0; i < 100; ++i) CameraFollow(1.0f);
  EXPECT_NEAR(cam.Eye.x, 0, 1e-3f);
  EXPECT_NEAR(cam.Eye.y, 1000, 1e-3f);
  EXPECT_NEAR(cam.Eye.z, -2870, 1e-2f);
  // The view points from the eye at the table's centre, the origin: 2870 / 3039, about 0.944.
  EXPECT_NEAR(cam.Dir.z, 2870 / std::sqrt(1000.0f * 1000 + 2870.0f * 2870), 1e-4f);
  // Half a table width to the side: the eye follows by only 120 mm and draws back by the same
  // amount.
  D3DXVECTOR3 p(762.5f, 200, -1370), f(0, 0, 1), u(0, 1, 0);
  racket.SetFrame(&p, &f, &u);
  for (int i = 0; i < 100; ++i) CameraFollow(1.0f);
  EXPECT_NEAR(cam.Eye.x, 120, 1e-2f);
  EXPECT_NEAR(cam.Eye.z, -2870 - 120, 1e-2f);
  // A long pause is simulated as at most MaxFrameStep by CalculateGame; even a large step
  // here stays finite.
  CameraFollow(5.0f);
  EXPECT_TRUE(std::isfinite(cam.Eye.z));
  // The camera is local to this test, so the global is cleared before it goes out of scope.
  GameCamera = nullptr;
}

}  // namespace
