// The particle system: presets, emitter shapes, emission limits, removal, colours, the
// storm's rain and its kill shape, and updates that allocate nothing.
#include "match/ArenaObjects.h"
#include "scene/Camera.h"
#include "scene/ParticleSystem.h"
#include "tests/bench/AllocationCounter.h"
#include "tests/scene/EffectsFixture.h"

using namespace scenetest;

namespace {

Camera MatchCamera() {
  Camera c;
  c.Eye = D3DXVECTOR3(700, 1200, -2800);
  c.Dir = D3DXVECTOR3(-700, -1200, 2800);
  D3DXVec3Normalize(&c.Dir, &c.Dir);
  c.Up = D3DXVECTOR3(0, 1, 0);
  return c;
}

}  // namespace

TEST(ParticleDesc, PresetsSetTheirRowsAndUnknownNumbersChangeNothing) {
  ParticleDesc d;
  EXPECT_EQ(d.SetPreset(10), 1);
  EXPECT_EQ(d.speed, 100);
  EXPECT_EQ(d.spread, 0.392f);
  EXPECT_EQ(d.lifetime, 1.0f);
  d.SetPreset(2);
  EXPECT_EQ(d.gravity.y, 9800);
  EXPECT_EQ(d.bounce, 1);
  EXPECT_EQ(d.bounceDivisor, 3);
  d.SetPreset(7);  // 7 and 9 end with growth 0, fade alpha 0 and spread 0.0628
  EXPECT_EQ(d.growth, 0);
  EXPECT_EQ(d.fade.a, 0);
  EXPECT_EQ(d.final.a, 0.7f);
  d.SetPreset(9);
  EXPECT_EQ(d.direction, D3DXVECTOR3(0, -1, 0));
  EXPECT_EQ(d.lifetime, 2.5f);
  EXPECT_EQ(d.width, 2);
  EXPECT_EQ(d.height, 25);
  EXPECT_EQ(d.followDistance, 1000);
  EXPECT_EQ(d.bounce, 1);  // kept from preset 2: presets only write their own fields
}

TEST(EmitterShapes, PointsStayInsideTheirShapes) {
  SeedRand15(7);
  EllipseDesc e;
  e.centre = D3DXVECTOR3(0, 2500, 5500);
  e.radius1 = e.radius2 = 1300;
  EmitterEllipse disc(e);
  BoxDesc b;
  b.corner = D3DXVECTOR3(-3000, 0, 5500);
  EmitterBox box(b);
  float far = 0;
  for (int i = 0; i < 2000; ++i) {
    const float r = disc.Random();
    ASSERT_GE(r, -1.0f);
    ASSERT_LE(r, 1.0f);
    D3DXVECTOR3 p = disc.RandomPoint() - e.centre;
    ASSERT_NEAR(p.y, 0, 1e-3);
    far = std::max(far, D3DXVec3Length(&p));
    ASSERT_LE(D3DXVec3Length(&p), 1300.5f);
    ASSERT_TRUE(box.Contains(box.RandomPoint()));
  }
  EXPECT_GT(far, 1000);
  EXPECT_FALSE(disc.Contains(e.centre));
  EXPECT_FALSE(box.Contains(D3DXVECTOR3(-3001, 10, 5600)));
  EXPECT_FALSE(box.Contains(D3DXVECTOR3(0, 501, 5600)));
}

TEST(ParticleSystem, ColourBytesAreClampedAndRounded) {
  EXPECT_EQ(ParticleSystem::ColorBytes(-0.1f, 0, 0.5f, 1.2f), 0xFF000080u);
  EXPECT_EQ(ParticleSystem::ColorBytes(1, 1, 1, 0), 0x00FFFFFFu);
}

class Particles : public GameDataTest {};

TEST_F(Particles, EmissionStopsAtAThousandAndResumesBelow) {
  ParticleDesc d;
  d.interval = 0;
  d.burstSize = 300;
  d.lifetime = 1000;
  d.birthShape = new EmitterBox();
  ParticleSystem ps;
  ASSERT_TRUE(ps.Load(d, loader.get()));
  EXPECT_EQ(d.birthShape, nullptr);  // taken over: freed once, by the system
  const Camera cam = MatchCamera();
  for (int i = 0; i < 5; ++i) ps.Update(0.01f, cam);
  EXPECT_EQ(ps.LiveCount(), ParticleSystem::MAX_PARTICLES);
  ps.At(0).age = 2000;  // dies in the next update, the last one takes its place
  ps.Update(0.01f, cam);
  EXPECT_EQ(ps.LiveCount(), ParticleSystem::MAX_PARTICLES - 1);
  ps.Update(0.01f, cam);
  EXPECT_EQ(ps.LiveCount(), ParticleSystem::MAX_PARTICLES);
}

TEST_F(Particles, LongIntervalKeepsOneBurstAndTheLastParticleFillsAGap) {
  ParticleDesc d;
  d.interval = 5;
  d.lifetime = 1;
  d.burstSize = 3;
  d.speed = 0;
  ParticleSystem ps;
  ASSERT_TRUE(ps.Load(d, loader.get()));
  const Camera cam = MatchCamera();
  int most = 0;
  for (int i = 0; i < 600; ++i) {
    ps.Update(0.02f, cam);
    most = std::max(most, ps.LiveCount());
  }
  EXPECT_EQ(most, 3);

  ParticleDesc e;
  e.interval = 1000;
  e.burstSize = 3;
  e.speed = 0;
  e.growth = 0;
  ParticleSystem qs;
  ASSERT_TRUE(qs.Load(e, loader.get()));
  qs.Update(0, cam);
  ASSERT_EQ(qs.LiveCount(), 3);
  qs.At(2).width = 77;
  qs.At(1).age = 5;  // past its life: removed, particle 2 moves into slot 1 and is updated
  qs.Update(0.5f, cam);
  ASSERT_EQ(qs.LiveCount(), 2);
  EXPECT_EQ(qs.At(1).width, 77);
  EXPECT_FLOAT_EQ(qs.At(1).age, 0.5f);  // updated once, in this update
}

TEST_F(Particles, RainFallsFromItsDiscAndDiesInsideTheGroundBoxWithoutAllocating) {
  ParticleDesc d;
  DescribeRain(d);  // the rain as the match builds it
  ParticleSystem rain;
  ASSERT_TRUE(rain.Load(d, loader.get()));
  const Camera cam = MatchCamera();
  for (int i = 0; i < 60; ++i) rain.Update(1 / 60.0f, cam);
  const long before = testalloc::allocations.load();
  int landed = 0;
  for (int i = 0; i < 300; ++i) {
    const int live = rain.LiveCount();
    rain.Update(1 / 60.0f, cam);
    landed += live + 15 > rain.LiveCount();
    for (int j = 0; j < rain.LiveCount(); ++j) {
      const Particle& p = rain.At(j);
      ASSERT_FALSE(rain.KillShape()->Contains(p.position)) << "a drop inside the ground box lived on";
      ASSERT_LT(p.position.y, 2500.5f);
      ASSERT_LT(p.velocity.y, 0);
    }
  }
  EXPECT_EQ(testalloc::allocations.load(), before) << "the rain update allocated";
  EXPECT_GT(landed, 0);
  EXPECT_GT(rain.LiveCount(), 100);
  EXPECT_LE(rain.LiveCount(), ParticleSystem::MAX_PARTICLES);
  // Quads face the eye: the corners of a quad lie in the plane across the line of sight.
  const ParticleSystem::Vertex &a = rain.WrittenVertex(0, 0), &b = rain.WrittenVertex(0, 2);
  D3DXVECTOR3 side = b.p - a.p, sight = rain.At(0).position - cam.Eye;
  D3DXVec3Normalize(&side, &side);
  D3DXVec3Normalize(&sight, &sight);
  EXPECT_NEAR(D3DXVec3Dot(&side, &sight), 0, 1e-3);
  EXPECT_EQ(a.color >> 24, 0x4Du);  // alpha 0.3
  EXPECT_EQ(a.u, 1.0f);
  EXPECT_EQ(a.v, 1.0f);
}
