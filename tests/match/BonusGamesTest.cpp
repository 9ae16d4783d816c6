// Each numbered game with its bonus game played to the end of a match through the headless
// harness: the match ends, the bonus points are in the score, and a seed gives the same
// match again.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "match/MatchGlobals.h"
#include "match/bonus/BonusFrame.h"
#include "match/tools/MatchHarness.h"

namespace {

std::vector<std::string> Play(int game, unsigned seed, int* bonusGame, int* scoreSum, int* points) {
  HarnessOptions o;
  o.game = game;
  o.level = 7;
  o.points = 11;
  o.games = 1;
  o.seed = seed;
  MatchHarness h(o);
  EXPECT_TRUE(h.Start());
  *bonusGame = CurrentBonusGame();
  h.PlayMatch(60 * 60 * 30);
  EXPECT_TRUE(h.matchOver) << "game " << game << " did not end in 30 minutes of play";
  std::vector<std::string> out;
  for (const PointRecord& p : h.points) out.push_back(PointJson(p));
  *points = static_cast<int>(h.points.size());
  *scoreSum = h.points.empty() ? 0 : h.points.back().score[0] + h.points.back().score[1];
  return out;
}

class BonusMatch : public ::testing::TestWithParam<int> {};

TEST_P(BonusMatch, PlaysToTheEndWithItsBonusAndTheSameForASeed) {
  const int game = GetParam();
  int level = 0, world = 0, bonus = 0;
  LevelTable(game, &world, &bonus);
  int created = 0, sum = 0, points = 0;
  const std::vector<std::string> first = Play(game, 21, &created, &sum, &points);
  EXPECT_EQ(created, bonus) << "numbered game " << game << " plays with its own bonus game";
  ASSERT_FALSE(first.empty());
  // The last point reached the game's end: 100 with the puzzle, else 11 (bonus points
  // included, so a side may pass 11 during a rally).
  const std::string& last = first.back();
  EXPECT_NE(last.find("\"games\":[1,0]") == std::string::npos, last.find("\"games\":[0,1]") == std::string::npos)
      << last;
  if (bonus == 3 || bonus == 4 || bonus == 10) {
    EXPECT_GT(sum, points) << "the coins, rings and pieces add points beyond one a rally";
  }
  int again = 0, sum2 = 0, points2 = 0;
  EXPECT_EQ(Play(game, 21, &again, &sum2, &points2), first) << "a seed plays the same match";
  (void)level;
}

INSTANTIATE_TEST_SUITE_P(NumberedGames, BonusMatch, ::testing::Range(1, 13));

}  // namespace
