// A match frame drawn on a real device under Xvfb and read back: the table, the ball and
// both rackets appear where the camera's projection puts them.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "match/MatchGlobals.h"
#include "match/tools/MatchHarness.h"
#include "scene/Camera.h"
#include "scene/GameModel.h"
#include "tests/match/MatchProjection.h"

namespace {

const int kW = 1024, kH = 768;

bool Project(const D3DXVECTOR3& p, int* x, int* y) { return ProjectMatchPoint(p, kW, kH, x, y); }

struct Rgb { int r, g, b; };
Rgb At(const std::vector<unsigned>& px, int x, int y) {
  unsigned c = px[static_cast<size_t>(y) * kW + x];
  return {int(c >> 16 & 255), int(c >> 8 & 255), int(c & 255)};
}

class MatchRender : public ::testing::TestWithParam<int> {};

TEST_P(MatchRender, TableBallAndRacketsWhereTheirProjectionsSay) {
  HarnessOptions o;
  o.drawWidth = kW, o.drawHeight = kH;
  o.game = GetParam() == 1 ? 0 : 2;  // world 1 single game; numbered game 2 is in world 3
  MatchHarness h(o);
  if (!h.Start()) GTEST_SKIP() << "no X display or device for the match frame";
  ASSERT_EQ(World, GetParam());
  // Both rackets and the ball where we want them, the ball in flight over the near half.
  D3DXVECTOR3 f(0, 0, 1), u(0, 1, 0);
  D3DXVECTOR3 nearRacket(-350, 250, -1500), farRacket(300, 250, 1500);
  PlayerRaketka->SetFrame(&nearRacket, &f, &u);
  OpponentRaketka->SetFrame(&farRacket, &f, &u);
  RallyState = RALLY_PLAY;
  Ball.Position[0] = 250, Ball.Position[1] = 300, Ball.Position[2] = -400;
  SyncBallModel();
  std::vector<unsigned> px;
  ASSERT_TRUE(h.Draw(&px));

  // The same frame with the ball and both rackets taken out of sight.
  std::vector<unsigned> bare;
  D3DXVECTOR3 away(0, -5000, 0);
  PlayerRaketka->SetFrame(&away, &f, &u);
  OpponentRaketka->SetFrame(&away, &f, &u);
  const D3DXVECTOR3 ballAt(Ball.Position[0], Ball.Position[1], Ball.Position[2]);
  Ball.Position[1] = -5000;
  SyncBallModel();
  ASSERT_TRUE(h.Draw(&bare));

  int x, y;
  ASSERT_TRUE(Project(D3DXVECTOR3(-450, 0, -300), &x, &y));  // bare table top on the near half
  Rgb table = At(bare, x, y);
  EXPECT_GT(std::max(table.g, table.b), table.r + 30) << "table at " << x << "," << y;
  struct Thing { const char* name; D3DXVECTOR3 at; int dx, dy; } things[] = {
      {"ball", ballAt, 0, 0}, {"near racket", nearRacket, 6, 6}, {"far racket", farRacket, 2, 2}};
  for (const Thing& t : things) {
    ASSERT_TRUE(Project(t.at, &x, &y)) << t.name;
    Rgb a = At(px, x + t.dx, y + t.dy), b = At(bare, x + t.dx, y + t.dy);
    int d = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    EXPECT_GT(d, 80) << t.name << " at " << x << "," << y;
  }
  Rgb ball = At(px, 0, 0);
  ASSERT_TRUE(Project(ballAt, &x, &y));
  ball = At(px, x, y);
  EXPECT_GT(ball.r + ball.g + ball.b, 3 * 170) << "the ball is light";
  if (const char* out = std::getenv("MATCH_RENDER_PPM")) {  // the frame as a picture, to look at
    std::string name = std::string(out) + std::to_string(GetParam()) + ".ppm";
    if (FILE* file = std::fopen(name.c_str(), "wb")) {
      std::fprintf(file, "P6 %d %d 255\n", kW, kH);
      for (unsigned c : px) std::fputc(c >> 16 & 255, file), std::fputc(c >> 8 & 255, file), std::fputc(c & 255, file);
      std::fclose(file);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Worlds, MatchRender, ::testing::Values(1, 3));

}  // namespace
