// A doubles rally drawn on a real device under Xvfb and read back: the player's racket, the
// partner's and both far rackets appear where the camera's projection puts them.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>
#include "match/MatchGlobals.h"
#include "match/tools/MatchHarness.h"
#include "scene/Camera.h"
#include "scene/GameModel.h"
#include "scene/tools/PngWrite.h"
#include "tests/match/MatchProjection.h"

namespace {

const int kW = 1024, kH = 768;

bool Project(const D3DXVECTOR3& p, int* x, int* y) { return ProjectMatchPoint(p, kW, kH, x, y, 8); }

// The largest colour difference of the two frames around (x, y).
int Difference(const std::vector<unsigned>& a, const std::vector<unsigned>& b, int x, int y) {
  int best = 0;
  for (int dy = -6; dy <= 6; ++dy)
    for (int dx = -6; dx <= 6; ++dx) {
      const size_t i = static_cast<size_t>(y + dy) * kW + (x + dx);
      int d = 0;
      for (int s = 0; s < 24; s += 8) d += std::abs(int(a[i] >> s & 255) - int(b[i] >> s & 255));
      best = std::max(best, d);
    }
  return best;
}

TEST(DoublesRender, AllFourRacketsOfARally) {
  HarnessOptions o;
  o.drawWidth = kW, o.drawHeight = kH;
  o.doubles = true;
  o.level = 5, o.level2 = 3, o.partnerLevel = 7;
  o.points = 11, o.games = 1, o.seed = 4;
  MatchHarness h(o);
  if (!h.Start()) GTEST_SKIP() << "no X display or device for the match frame";
  ASSERT_EQ(DoublesFlag, 1);
  ASSERT_NE(PartnerRaketka, nullptr);
  ASSERT_NE(OpponentRaketka2, nullptr);

  // Play on into a rally whose ball flies to the far side after the partner's stroke, with
  // every racket in the picture.
  GameModel* rackets[4] = {PlayerRaketka, PartnerRaketka, OpponentRaketka, OpponentRaketka2};
  const char* names[4] = {"player", "partner", "far", "second far"};
  D3DXVECTOR3 at[4];
  int px[4][2];
  bool found = false;
  int partnerStruck = 0;
  for (int i = 0; i < 60 * 60 * 10 && !found && !h.matchOver; ++i) {
    const int turn = Partner.Turn;
    h.Frame();
    if (turn == 1 && Partner.Turn == 0 && RallyState != RALLY_WAIT_SERVE) partnerStruck = 12;
    if (partnerStruck > 0 && --partnerStruck == 0 && RallyState == RALLY_PLAY && Ball.Position[2] > -900 &&
        Ball.Position[2] < 900) {
      found = true;
      for (int k = 0; k < 4; ++k) {
        D3DXVECTOR3 f, u;
        rackets[k]->GetFrame(&at[k], &f, &u);
        found = found && Project(at[k], &px[k][0], &px[k][1]);
      }
    }
  }
  ASSERT_TRUE(found) << "no rally with every racket in view";
  std::vector<unsigned> shot;
  ASSERT_TRUE(h.Draw(&shot));
  const char* dir = std::getenv("SHOT_DIR");
  WritePng((std::string(dir ? dir : ".") + "/doubles_rally.png").c_str(), kW, kH,
           reinterpret_cast<const uint32_t*>(shot.data()));

  // The same frame with the rackets taken out of sight.
  D3DXVECTOR3 frames[4][3];
  for (int k = 0; k < 4; ++k) {
    rackets[k]->GetFrame(&frames[k][0], &frames[k][1], &frames[k][2]);
    D3DXVECTOR3 away(0, -5000, 0);
    rackets[k]->SetFrame(&away, &frames[k][1], &frames[k][2]);
  }
  std::vector<unsigned> bare;
  ASSERT_TRUE(h.Draw(&bare));
  for (int k = 0; k < 4; ++k) EXPECT_GT(Difference(shot, bare, px[k][0], px[k][1]), 80) << names[k];
  for (int k = 0; k < 4; ++k) rackets[k]->SetFrame(&frames[k][0], &frames[k][1], &frames[k][2]);
}

}  // namespace
