// Scenery effects: candle frames, the hall screen's quiet spells and flicker, the net's
// wave, waterfall sheets and their scroll, and the storm's strike clock and sounds.
#include "scene/Ekran.h"
#include "scene/Setka.h"
#include "scene/Svechi.h"
#include "scene/Waterfall.h"
#include "scene/Zipper.h"
#include "sound/tonbrel/ITonbrelSound.h"
#include "tests/scene/EffectsFixture.h"

using namespace scenetest;

// Steps scenery effects with hand-picked time steps and checks the public state they leave:
// phases, textures, vertices, timers and play counts. Most tests load the effect first, then
// overwrite a phase or timer so the result no longer depends on where the effect started. Tests on
// this fixture use its device and the global ModelLoader. The Storm tests further down need
// neither: they call the strike clock directly and hang counting sounds on it in place of loaded
// ones.
class SceneryEffects : public GameDataTest {};

TEST_F(SceneryEffects, CandleFlamesTurnFromTheEyeAndStepThroughSixPictures) {
  Svechi candles;
  ASSERT_TRUE(candles.Load());
  ASSERT_NE(candles.Flames[5], nullptr);
  for (int i = 0; i < Svechi::FRAMES; ++i) EXPECT_NE(candles.Frames[i].Get(), nullptr) << i;
  candles.Phase[0] = 0.99f;
  const D3DXVECTOR3 eye(700, 1200, -2800);
  // The phase runs at two turns a second: 0.99 + 2 * 0.01 = 1.01, which wraps to 0.01 and so shows
  // picture 0 again.
  candles.Update(eye, 0.01f);
  EXPECT_NEAR(candles.Phase[0], 0.01f, 1e-5);
  EXPECT_EQ(candles.Flames[0]->Materials[0].Texture.Get(), candles.Frames[0].Get());
  // Flame 0 at (-2300, -460, 1300) faces away from the eye.
  D3DXVECTOR3 fwd;
  candles.Flames[0]->GetFrame(nullptr, &fwd, nullptr);
  // Flame position minus eye position with the height left out, so the flame turns about the
  // vertical only and stays upright.
  D3DXVECTOR3 away(-2300 - 700, 0, 1300 + 2800);
  D3DXVec3Normalize(&away, &away);
  EXPECT_NEAR(D3DXVec3Dot(&fwd, &away), 1, 1e-4);
  // Two updates of a twelfth of a second: two frames on, wherever the phase started.
  candles.Phase[1] = 0.0f;
  // A twelfth of a second adds 2 / 12 = 1/6 to the phase, exactly one of six pictures. The extra
  // 1e-4 carries it past the boundary, where rounding could otherwise leave picture 0.
  candles.Update(eye, 1 / 12.0f + 1e-4f);
  EXPECT_EQ(candles.Flames[1]->Materials[0].Texture.Get(), candles.Frames[1].Get());
  EXPECT_EQ(Svechi::Frame(0.999f), 5);
}

TEST_F(SceneryEffects, CandlesWithoutTheirFlameModelFailToLoad) {
  NSLoader::Loader empty;
  ASSERT_TRUE(empty.Init(dev));
  ModelLoader = &empty;  // no search paths: "fire002.EFF" is not found
  Svechi candles;
  EXPECT_FALSE(candles.Load());
}

TEST_F(SceneryEffects, HallScreenHoldsThroughTheQuietSpellThenFlickersForAMomentOnly) {
  Ekran screen;
  ASSERT_TRUE(screen.Load());
  screen.Timer = 0;
  screen.Quiet = 6;
  const int start = screen.Lit;
  int toggles = 0, last = start;
  float t = 0;
  // Stops 0.01 s short of the 6 s spell, because thousands of float additions drift a little.
  for (; t < 5.99f; t += 0.001f) {
    screen.Update(0.001f);
    ASSERT_EQ(screen.Lit, start) << "toggled during the quiet spell at " << t;
  }
  for (; t < 6.68f; t += 0.001f) {
    screen.Update(0.001f);
    toggles += screen.Lit != last;
    last = screen.Lit;
  }
  // About 0.69 s of flicker gives roughly 12 toggles at the longest gap and 138 at the shortest;
  // the bounds leave some slack.
  EXPECT_GE(toggles, 10);   // 0.005 .. 0.055 s apart
  EXPECT_LE(toggles, 141);
  for (int i = 0; i < 30; ++i) screen.Update(0.001f);
  EXPECT_LT(screen.Timer, 0.05f);  // a new spell began
  EXPECT_GE(screen.Quiet, 5.0f);
  EXPECT_LE(screen.Quiet, 15.0f);
}

TEST_F(SceneryEffects, NetWaveProfileDampingAndFlatNet) {
  EXPECT_FLOAT_EQ(Setka::WaveProfile(0, 1.57f), 0);
  EXPECT_FLOAT_EQ(Setka::WaveProfile(1.57f, 1.57f), 1.57f);
  EXPECT_NEAR(Setka::WaveProfile(3.14f, 1.57f), 0, 1e-6);
  // Halfway to the peak the height is 1.57 * 0.75 = 1.1775, as on a parabola; a straight ramp
  // would give 0.785.
  EXPECT_NEAR(Setka::WaveProfile(0.785f, 1.57f), 1.1775f, 1e-5);
  EXPECT_EQ(Setka::WaveProfile(0, 0), 0);  // a peak at the very end: no 0 / 0
  EXPECT_EQ(Setka::WaveProfile(3.14f, 3.14f), 1.57f);

  Setka net;
  ASSERT_TRUE(net.Load(dev, D3DXVECTOR3(0, 0, 0)));
  ASSERT_EQ(net.Vertices.size(), 60u);
  // Ten panels of six vertices have eleven edges. Vertex 0 of a panel is its left edge, so the
  // last edge, i = 10, is read from vertex 2 of panel 9.
  for (int i = 0; i <= 10; ++i) EXPECT_NEAR(net.Vertices[std::min(i, 9) * 6 + (i == 10 ? 2 : 0)].x, -865 + 173 * i, 1e-3);
  EXPECT_FLOAT_EQ(net.Vertices[0].y, 2.5f);
  EXPECT_FLOAT_EQ(net.Vertices[1].y, 152.5f);
  net.Update(0.016f);  // active from the start with no amplitude: stops, flat
  EXPECT_EQ(net.WaveActive, 0);

  // An amplitude this small ends at the next update, which must also leave the net flat.
  net.StartWave(0.5f, 1);
  net.Update(0.016f);
  EXPECT_EQ(net.WaveActive, 0);
  for (const Setka::Vertex& v : net.Vertices) ASSERT_EQ(v.z, 0);

  net.StartWave(45, 6.28f);
  net.Update(0.05f);
  float bulge = 0;
  for (const Setka::Vertex& v : net.Vertices) {
    ASSERT_TRUE(std::isfinite(v.z));
    bulge = std::max(bulge, std::fabs(v.z));
  }
  EXPECT_GT(bulge, 1);
  float t = 0.05f;
  // The limit of 10 s keeps a wave that never dies from hanging the test.
  while (net.WaveActive && t < 10) {
    net.Update(0.05f);
    t += 0.05f;
  }
  EXPECT_NEAR(t, 6.0f, 0.06f);
  for (const Setka::Vertex& v : net.Vertices) ASSERT_EQ(v.z, 0);
}

TEST_F(SceneryEffects, WaterfallSheetBendsOverItsEdgeAndScrollsOncePerSecond) {
  WaterfallDesc d;
  d.device = dev;
  Waterfall w;
  ASSERT_TRUE(w.Load(d));
  ASSERT_EQ(w.VertexCount(), 36);
  const Waterfall::Vertex& near0 = w.Vertices[0];  // s = -40, near edge
  EXPECT_NEAR(near0.p.x, -50, 1e-4);
  EXPECT_NEAR(near0.p.y, 0, 1e-4);
  EXPECT_NEAR(near0.p.z, -35, 1e-4);
  EXPECT_FLOAT_EQ(near0.v, 1);
  const Waterfall::Vertex& far0 = w.Vertices[1];
  EXPECT_NEAR(far0.p.z, 35, 1e-4);
  EXPECT_EQ(far0.u, 1);
  // The first 18 vertices hold one triangle for each of six segments, 8 units long, from s = -40
  // to 8. From v = 1 at the start, 48 units at 1/40 each give -0.2.
  const Waterfall::Vertex& tail = w.Vertices[5 * 3 + 2];  // last segment, s' = 8
  EXPECT_NEAR(tail.p.y, 100, 1e-4);
  EXPECT_NEAR(tail.v, -0.2f, 1e-5);
  const Waterfall::Vertex& edge = w.Vertices[4 * 3 + 2];  // s' = 0: the top of the fall
  EXPECT_NEAR(edge.p.y, 100, 1e-4);
  w.Update(0.25f);
  EXPECT_NEAR(w.Vertices[0].v, 0.75f, 1e-5);
  // 0.25 + 0.8 = 1.05, and the whole repeat is dropped, so the offset stays small however long the
  // water runs.
  w.Update(0.8f);
  EXPECT_NEAR(w.Offset, 0.05f, 1e-5);
  WaterfallDesc none;
  Waterfall x;
  // This description differs from the one above only in having no device.
  EXPECT_FALSE(x.Load(none));
}

namespace {
// Counts the storm's plays.
struct CountingSound : ITonbrelSound {
  int plays = 0;
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return 1; }
  // Deletes nothing, since the test keeps these sounds on its stack.
  ULONG Release() override { return 1; }
  HRESULT Init(HWND) override { return S_OK; }
  HRESULT Load(const char*) override { return S_OK; }
  HRESULT SetMute(BOOL) override { return S_OK; }
  HRESULT Play() override { ++plays; return S_OK; }
  HRESULT SetVolume(long) override { return S_OK; }
  HRESULT IsPlaying() override { return S_FALSE; }
  HRESULT Stop() override { return S_OK; }
};
}  // namespace

TEST(Storm, ThunderComesCloserForCloserStrikes) {
  // Two units of distance make one step: 7 gives 4 - 3 = 1. Distance 10 would give -1 and is held
  // at 0.
  const int expected[11] = {4, 4, 3, 3, 2, 2, 1, 1, 0, 0, 0};
  for (int d = 0; d <= 10; ++d) EXPECT_EQ(Zipper::ThunderIndex(d), expected[d]) << d;
}

TEST(Storm, StrikeClockFlashesThenRestartsAndPlaysNothingWithSceneSoundsOff) {
  for (int sounds : {1, 0}) {
    OtherSoundOn = sounds;
    Zipper storm;
    CountingSound rain, thunder[Zipper::THUNDERS];
    storm.Rain = &rain;
    for (int i = 0; i < Zipper::THUNDERS; ++i) storm.Thunder[i] = &thunder[i];
    storm.NextStrike = 12;
    storm.StrikeDrawn = false;
    SeedRand15(99);
    std::vector<int> results;
    const float dt = 0.01f;
    ASSERT_EQ(storm.Update(dt), 0);
    ASSERT_EQ(storm.Update(dt), 0);
    EXPECT_EQ(rain.plays, sounds ? 1 : 0);  // the rain starts at once, and once
    // Brings the clock to about 11.9 s, just before the strike at 12.
    for (int i = 2; i < 1190; ++i) ASSERT_EQ(storm.Update(dt), 0) << i;
    int last = 0;
    for (int i = 0; i < 60 && last != -1; ++i) {
      const int r = storm.Update(dt);
      // Keeps only changes of the result, so the expected list doesn't depend on how many updates
      // a phase lasts.
      if (results.empty() || results.back() != r) results.push_back(r);
      if (storm.StrikeTimer == 0) last = -1;
    }
    // Strike, flash, strike, then the flash of the restart.
    EXPECT_EQ(results, (std::vector<int>{0, 1, 2, 1, 2})) << "sounds " << sounds;
    EXPECT_EQ(storm.StrikeTimer, 0);
    EXPECT_GE(storm.NextStrike, 10);
    EXPECT_LE(storm.NextStrike, 20);
    // Two more seconds leave time for the thunder, which sounds after the strike has been drawn.
    for (int i = 0; i < 200; ++i) storm.Update(dt);
    int thunders = 0;
    for (CountingSound& s : thunder) thunders += s.plays;
    EXPECT_EQ(thunders, sounds ? 1 : 0);
    EXPECT_EQ(rain.plays, sounds ? 4 : 0);  // at once, then every 4.417 s for 14.2 s
    // The sounds are declared after the storm and so destroyed before it; clearing the pointers
    // keeps its teardown from reaching dead objects.
    storm.Rain = nullptr;
    for (ITonbrelSound*& s : storm.Thunder) s = nullptr;
  }
  // The switch is global and would carry over into later tests.
  OtherSoundOn = 0;
}

TEST_F(SceneryEffects, StormLoadsItsBoltAndSixSounds) {
  Zipper storm;
  ASSERT_TRUE(storm.Load(nullptr));
  EXPECT_NE(storm.Bolt, nullptr);
  EXPECT_NE(storm.Rain, nullptr);
  for (ITonbrelSound* s : storm.Thunder) EXPECT_NE(s, nullptr);
  storm.Release();  // every sound goes with the storm
  EXPECT_EQ(storm.Rain, nullptr);
  for (ITonbrelSound* s : storm.Thunder) EXPECT_EQ(s, nullptr);
}
