// Ball and impact effects: ghost spacing and fading, the smoke trail's points per frame,
// steam bursts, point digits, star bursts and the racket trail.
#include "scene/BallGhosts.h"
#include "scene/Cyfry.h"
#include "scene/Par.h"
#include "scene/Shleyf.h"
#include "scene/SmokeTrail.h"
#include "scene/Stars.h"
#include "tests/scene/EffectsFixture.h"

using namespace scenetest;

class BallEffects : public GameDataTest {};

namespace {
// The null up vector leaves the model upright, so a test only has to choose the position.
void Place(GameModel& m, const D3DXVECTOR3& p) {
  D3DXVECTOR3 f(0, 0, 1);
  m.SetFrame(&p, &f, nullptr);
}
float GhostAlpha(const GameModel& g) { return g.Materials[0].Colors.Diffuse.a; }
}  // namespace

TEST_F(BallEffects, GhostsDropEveryThreeMillimetresAndFadeInAFifthOfASecond) {
  BallGhosts ghosts;
  ASSERT_TRUE(ghosts.Load());
  GameModel ball;
  ASSERT_TRUE(ball.Load(ModelLoader, "ball001.eff"));
  // LastDrop is static and outlives a BallGhosts object, so it is set here; otherwise the distance
  // would be measured from wherever an earlier user left it.
  BallGhosts::LastDrop = D3DXVECTOR3(0, 0, 0);
  Place(ball, D3DXVECTOR3(2, 0, 0));  // within 3 mm of the last drop: none
  ghosts.Update(0.01f, ball);
  EXPECT_EQ(ghosts.Last, -1);
  Place(ball, D3DXVECTOR3(4, 0, 0));
  ghosts.Update(0.01f, ball);
  ASSERT_EQ(ghosts.Last, 0);
  // A ghost already fades in the update that drops it: 0.01 s of a 0.2 s life is 0.05, so 0.1
  // becomes 0.095.
  EXPECT_NEAR(GhostAlpha(*ghosts.Ghosts[0]), (1 - 0.05f) * 0.1f, 1e-5);
  EXPECT_EQ(ghosts.Ghosts[0]->Materials[0].Blend, 4);
  EXPECT_EQ(ghosts.Ghosts[0]->Scale[0], 0.7f);
  // Each 4 mm move passes the 3 mm limit and drops one ghost. The first drop took index 0, i = 16
  // takes index 16, and i = 17 wraps to index 0 with the ball at x = 4 + 68 = 72.
  for (int i = 1; i <= 17; ++i) {
    Place(ball, D3DXVECTOR3(4 + 4.0f * i, 0, 0));
    ghosts.Update(0.01f, ball);
  }
  EXPECT_EQ(ghosts.Last, 0);  // the 18th drop takes the oldest ghost again
  D3DXVECTOR3 p;
  ghosts.Ghosts[0]->GetFrame(&p, nullptr, nullptr);
  EXPECT_NEAR(p.x, 72, 1e-4);
  // The ball now stands still, so nothing new drops, and 0.3 s outlasts the fade. The exact
  // comparison with 0 also shows that alpha stops there instead of going negative.
  for (int i = 0; i < 30; ++i) ghosts.Update(0.01f, ball);
  for (GameModel* g : ghosts.Ghosts) EXPECT_EQ(GhostAlpha(*g), 0);
}

TEST_F(BallEffects, SmokeTrailAddsAtMostTenPointsAFrameAlongThePath) {
  SmokeTrail smoke;
  ASSERT_TRUE(smoke.Load(dev, D3DXVECTOR3(0, 0, 0)));
  const D3DXVECTOR3 eye(0, 1000, -3000);
  smoke.Update(0.1f, D3DXVECTOR3(100, 0, 0), eye);
  EXPECT_EQ(smoke.Added, 10);
  EXPECT_NEAR(smoke.Accumulator, 0, 1e-6);
  EXPECT_NEAR(smoke.Points[smoke.Head].x, 90, 1e-3);  // the last new point, 9/10 of the way
  // Two points with 0.002 s left over fit one point every 0.005 s. At that rate the 0.1 s frame
  // above was due twenty points and was held to ten, with no backlog carried into this frame.
  smoke.Update(0.012f, D3DXVECTOR3(200, 0, 0), eye);
  EXPECT_EQ(smoke.Added, 2);
  EXPECT_NEAR(smoke.Accumulator, 0.002f, 1e-5);
}

TEST_F(BallEffects, SteamPuffsRunOutBetweenBurstsAndRestartDuringThem) {
  Par steam;
  ASSERT_TRUE(steam.Load(0, 440, 6500, 330, 250));
  EXPECT_EQ(steam.Count, Par::MAX_PUFFS);  // clamped to the room it has
  for (int i = 0; i < steam.Count; ++i) {
    const Par::Puff& p = steam.Puffs[i];
    // The offset of a puff has the length given by its distance; comparing squares avoids a root.
    ASSERT_NEAR(p.dx * p.dx + p.dy * p.dy, p.distance * p.distance, 1e-2);
  }
  const D3DXVECTOR3 eye(0, 1000, -3000);
  steam.NextSwitch = 100;  // no burst yet: every puff runs past its end, none restarts
  for (int i = 0; i < 200; ++i) steam.Update(0.02f, eye);
  for (int i = 0; i < steam.Count; ++i) ASSERT_GT(steam.Puffs[i].t, 1);
  steam.Timer = 0;
  steam.NextSwitch = 0.01f;
  steam.Update(0.02f, eye);  // the burst begins: delays below zero
  EXPECT_EQ(steam.Burst, 1);
  // A puff restarts at or below zero and then advances by one step, so 0.02 s at a rate of up to
  // 1.2 bounds it.
  for (int i = 0; i < steam.Count; ++i) ASSERT_LE(steam.Puffs[i].t, 0.02f * 1.2f + 1e-4f);
  steam.NextSwitch = 100;
  for (int i = 0; i < 300; ++i) steam.Update(0.02f, eye);
  for (int i = 0; i < steam.Count; ++i) ASSERT_LE(steam.Puffs[i].t, 1);  // restarted
}

TEST_F(BallEffects, PointDigitRisesSwaysAndFades) {
  Cyfry digits;
  ASSERT_TRUE(digits.Load(dev));
  EXPECT_EQ(digits.Slots[0].shown, 0);
  digits.Show(1, D3DXVECTOR3(100, 20, 500), 7);
  EXPECT_EQ(digits.Slots[1].value, 4);  // kept within 0..4
  // At 1.5 s the digit is still shown at half alpha; the later 0.6 s update brings its age to 2.1
  // s and hides it.
  digits.Update(1.5f, D3DXVECTOR3(100, 20, -3000));
  EXPECT_EQ(digits.Slots[1].shown, 1);
  EXPECT_FLOAT_EQ(Cyfry::Alpha(1.5f), 0.5f);
  EXPECT_FLOAT_EQ(Cyfry::Lift(1.5f), 225);
  EXPECT_NEAR(Cyfry::Sway(1.5f), 50 * std::cos(13.5f), 1e-4);
  // Each slot writes six vertices, two triangles, so slot 1 begins at vertex 6.
  const Billboard::Vertex* v = digits.Written() + 6;
  float low = 1e9f, high = -1e9f;
  for (int k = 0; k < 6; ++k) low = std::min(low, v[k].p.y), high = std::max(high, v[k].p.y);
  EXPECT_NEAR(low, 20 + 225, 1e-3);
  EXPECT_NEAR(high, 20 + 225 + 60, 1e-3);
  EXPECT_EQ(v[0].color >> 24, 0x80u);
  digits.Update(0.6f, D3DXVECTOR3(0, 0, -3000));
  EXPECT_EQ(digits.Slots[1].shown, 0);
}

TEST_F(BallEffects, StarBurstLastsItsFlightInSlowMotion) {
  Stars stars;
  ASSERT_TRUE(stars.Load(dev));
  stars.Launch(0, 0, 0, 1000, 1);
  // The launch speed for a height of 1000 mm is sqrt(2 * 9810 * 1000) = 4429.4 mm/s, which gives a
  // duration of about 0.73 s.
  EXPECT_NEAR(stars.Duration, 4429.4f / 9810 * 1.62f, 1e-3);
  float frames = 0;
  // The limit of 10 ends the loop even if the burst never becomes inactive.
  while (stars.Active && frames < 10) {
    stars.Update(0.01f, D3DXVECTOR3(0, 500, -3000));
    frames += 0.01f;
  }
  // About 0.73 s of flight spread over 1.045 s of updates means the burst runs at roughly 0.7 of
  // real speed.
  EXPECT_NEAR(frames, 1.045f, 0.02f);
  for (int i = 0; i < Stars::STARS; ++i) {
    ASSERT_GT(stars.Velocity[i].y, 0.69f * 4429.4f);
    ASSERT_LE(std::hypot(stars.Velocity[i].x, stars.Velocity[i].z), 9810 / 4429.4f + 1e-3f);
  }
}

TEST_F(BallEffects, RacketTrailShowsOnlyForFastSwingsButRecordsEveryStep) {
  GameModel racket;
  ASSERT_TRUE(racket.Load(ModelLoader, "Raket001.eff"));
  Place(racket, D3DXVECTOR3(0, 200, -1400));
  ShleyfDesc d;
  d.model = &racket;
  d.textureName = "Data\\Textures\\Game\\trail001.tga";
  Shleyf trail;
  ASSERT_TRUE(trail.Load(d, loader.get()));
  EXPECT_EQ(trail.A[5], trail.A[0]);
  EXPECT_NEAR(trail.A[0].y, 292, 1e-3);
  EXPECT_NEAR(trail.B[0].y, 13, 1e-3);
  // Timer is pushed forward so that the next update records a step at once.
  trail.Timer = 1;
  Place(racket, D3DXVECTOR3(10, 200, -1400));  // 10 mm in 0.02 s: 500 mm/s
  trail.Update(0.02f, true);
  EXPECT_EQ(trail.Visible, 0);
  // The slow swing is hidden but still recorded: the new position enters at index 0 and the old
  // one moves to index 1.
  EXPECT_NEAR(trail.A[0].x, 10, 1e-4);
  EXPECT_NEAR(trail.A[1].x, 0, 1e-4);
  trail.Timer = 1;
  Place(racket, D3DXVECTOR3(110, 200, -1400));  // 5000 mm/s
  trail.Update(0.02f, true);
  EXPECT_EQ(trail.Visible, 1);
  trail.Update(0.005f, true);  // between two recorded steps the ribbon stays
  EXPECT_EQ(trail.Visible, 1);
  trail.Timer = 1;
  Place(racket, D3DXVECTOR3(210, 200, -1400));
  trail.Update(0.02f, false);  // not allowed: hidden, nothing recorded
  EXPECT_EQ(trail.Visible, 0);
  // The racket stands at 210, but the front entry still holds 110 from the last allowed step.
  EXPECT_NEAR(trail.A[0].x, 110, 1e-4);
  EXPECT_EQ(Shleyf::SegmentsBetween(trail.A[0], trail.A[1], 0), 0);
}
