// Whole games through the headless harness: the scripted player against the computer.
#include <gtest/gtest.h>
#include "match/MatchGlobals.h"
#include "match/tools/MatchHarness.h"

namespace {

// With points at 11, a loser below 10 requires the winner to have exactly 11, so 11-9 passes and
// 12-9 fails. From 10 upwards the lead must be exactly two, so 12-10 passes and 13-10 fails.
void ExpectLegalGame(int a, int b, int points) {
  int w = a > b ? a : b, l = a > b ? b : a;
  EXPECT_GE(w, points);
  EXPECT_GE(w - l, 2);
  if (l >= points - 1) {
    EXPECT_EQ(w - l, 2);
  } else {
    EXPECT_EQ(w, points);
  }
}

class WholeGame : public ::testing::TestWithParam<int> {};

TEST_P(WholeGame, EndsWithALegalScore) {
  HarnessOptions o;
  o.level = GetParam();
  o.points = 11;
  o.games = 1;
  o.seed = 7;
  MatchHarness h(o);
  ASSERT_TRUE(h.Start());
  // The limit is 108000 steps, 30 minutes at 60 a second, so a game that never finishes cannot
  // hang the test.
  h.PlayMatch(60 * 60 * 30);
  ASSERT_TRUE(h.matchOver) << "the game did not end in 30 minutes of play";
  ASSERT_FALSE(h.points.empty());
  const PointRecord& last = h.points.back();
  ExpectLegalGame(last.score[0], last.score[1], 11);
  EXPECT_EQ(last.games[0] + last.games[1], 1);
  EXPECT_EQ(MatchWinner(), last.games[0] ? 1 : 2);
  // Every point has a winner or is a let, and the score moves by one each time.
  int a = 0, b = 0;
  for (const PointRecord& p : h.points) {
    if (p.winner == 1) ++a;
    if (p.winner == 2) ++b;
    if (p.winner == 0) {
      EXPECT_EQ(p.result, REFERY_LET);
    }
    // The tally is updated first because a record holds the score with its own point counted; a
    // let must repeat the previous score.
    EXPECT_EQ(p.score[0], a);
    EXPECT_EQ(p.score[1], b);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, WholeGame, ::testing::Values(1, 6, 12));

TEST(WholeGameRuns, SameSeedSamePoints) {
  HarnessOptions o;
  o.level = 6, o.points = 5, o.games = 1, o.seed = 11;
  std::vector<std::string> first;
  {
    // The block destroys the first harness before the second is built; only the JSON strings
    // outlive it.
    MatchHarness h(o);
    ASSERT_TRUE(h.Start());
    h.PlayMatch();
    for (auto& p : h.points) first.push_back(PointJson(p));
  }
  MatchHarness h(o);
  ASSERT_TRUE(h.Start());
  h.PlayMatch();
  ASSERT_EQ(h.points.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(PointJson(h.points[i]), first[i]);
}

}  // namespace
