// The championship rules on real tables: schedule, draws by rank with the seeded 15-bit
// generator, computed meetings, standings, the award and its end message.
#include "app/ChampionshipRules.h"
#include "app/MenuData.h"
#include "app/PlayerInfo.h"
#include "app/XmlDocument.h"
#include "platform/win32/Rand15.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

int32_t& At(int32_t* t, int r, int c) { return t[9 * r + c]; }

// A drawn table with the player at position 1 and opponents 1..7 at positions 2..8.
void FixedDraw(int32_t* t) {
  std::memset(t, 0, 81 * sizeof(int32_t));
  for (int i = 1; i <= 8; ++i)
    for (int j = 1; j <= 8; ++j) At(t, i, j) = -ChampionshipMeetingRound(i, j);
  for (int k = 1; k <= 8; ++k) At(t, k, 0) = At(t, 0, k) = k - 1;
}

// Plays every round with results from `winner(i, j)` (true: i wins).
template <class F>
void PlayRounds(int32_t* t, int rounds, F winner) {
  for (int round = 1; round <= rounds; ++round)
    for (int i = 1; i <= 8; ++i)
      for (int j = i + 1; j <= 8; ++j)
        if (ChampionshipMeetingRound(i, j) == round) {
          bool w = winner(i, j);
          At(t, i, j) = w ? 1 : 0;
          At(t, j, i) = w ? 0 : 1;
        }
}

}  // namespace

TEST(ChampionshipRules, EveryRoundHoldsFourDisjointMeetingsAndEveryPairMeetsOnce) {
  struct { int i, j, round; } cases[] = {{1, 2, 1}, {3, 4, 1}, {5, 6, 1}, {7, 8, 1}, {1, 3, 2}, {2, 4, 2},
                                         {1, 8, 7}, {2, 7, 7}, {3, 6, 7}, {4, 5, 7}};
  for (auto c : cases) {
    EXPECT_EQ(ChampionshipMeetingRound(c.i, c.j), c.round) << c.i << "-" << c.j;
    EXPECT_EQ(ChampionshipMeetingRound(c.j, c.i), c.round);
  }
  for (int round = 1; round <= 7; ++round) {
    std::set<int> used;
    int meetings = 0;
    for (int i = 1; i <= 8; ++i)
      for (int j = i + 1; j <= 8; ++j)
        if (ChampionshipMeetingRound(i, j) == round) {
          ++meetings;
          EXPECT_TRUE(used.insert(i).second && used.insert(j).second) << "round " << round;
        }
    EXPECT_EQ(meetings, 4);
  }
}

TEST(ChampionshipRules, CurrentRoundFollowsTheTable) {
  int32_t t[81] = {};
  EXPECT_EQ(ChampionshipCurrentRound(t), ChampionshipNoRound);  // no table
  FixedDraw(t);
  EXPECT_EQ(ChampionshipCurrentRound(t), -1);
  PlayRounds(t, 1, [](int, int) { return true; });
  EXPECT_EQ(ChampionshipCurrentRound(t), -2);
  PlayRounds(t, 6, [](int, int) { return true; });
  EXPECT_EQ(ChampionshipCurrentRound(t), -7);
  PlayRounds(t, 7, [](int, int) { return true; });
  EXPECT_EQ(ChampionshipCurrentRound(t), ChampionshipNoRound);
}

TEST(ChampionshipRules, DrawsFillEachRanksQuotaWithDistinctOpponents) {
  SeedRand15(12345);
  for (int rang = 1; rang <= 4; ++rang) {
    int positions[9] = {};
    for (int n = 0; n < 250; ++n) {
      int32_t t[81];
      std::memset(t, 0x55, sizeof t);  // whatever was there before
      ChampionshipDraw(t, rang);
      ASSERT_TRUE(ChampionshipTableValid(t)) << "rank " << rang << " draw " << n;
      EXPECT_EQ(ChampionshipCurrentRound(t), -1);
      int tiers[4] = {};
      for (int k = 1; k <= 8; ++k) {
        if (At(t, k, 0) == 0) {
          ++positions[k];
          continue;
        }
        ++tiers[ChampionshipTier(At(t, k, 0))];
      }
      for (int tier = 0; tier < 4; ++tier) ASSERT_EQ(tiers[tier], ChampionshipQuota(rang, tier)) << rang;
    }
    for (int k = 1; k <= 8; ++k) EXPECT_GT(positions[k], 0) << "the player never drawn at " << k;
  }
  // A damaged rank reads a real quota row, so the draw always ends.
  int32_t t[81];
  ChampionshipDraw(t, 77);
  EXPECT_TRUE(ChampionshipTableValid(t));
  ChampionshipDraw(t, -3);
  EXPECT_TRUE(ChampionshipTableValid(t));
}

TEST(ChampionshipRules, ComputedMeetingsFollowTheTiersAndDecideOnlyTheCurrentRound) {
  SeedRand15(7);
  for (int n = 0; n < 200; ++n) {
    int32_t t[81];
    FixedDraw(t);
    // Position 2 holds opponent 12 (tier 3) against the player's position 1 in round 1;
    // position 4 (opponent 3, tier 0) meets position 3 (opponent 10, tier 3).
    At(t, 2, 0) = At(t, 0, 2) = 12;
    At(t, 3, 0) = At(t, 0, 3) = 10;
    At(t, 4, 0) = At(t, 0, 4) = 3;
    At(t, 5, 0) = At(t, 0, 5) = 2;
    At(t, 6, 0) = At(t, 0, 6) = 5;
    At(t, 7, 0) = At(t, 0, 7) = 6;
    At(t, 8, 0) = At(t, 0, 8) = 9;
    ASSERT_TRUE(ChampionshipTableValid(t));
    EXPECT_EQ(ChampionshipCalcRound(t), -1);
    EXPECT_EQ(At(t, 2, 1), 1);
    EXPECT_EQ(At(t, 1, 2), 0);
    EXPECT_EQ(At(t, 3, 4), 1);
    for (int i = 1; i <= 8; ++i)
      for (int j = 1; j <= 8; ++j) {
        if (i == j) continue;
        if (ChampionshipMeetingRound(i, j) == 1)
          EXPECT_EQ(At(t, i, j) + At(t, j, i), 1);
        else
          EXPECT_EQ(At(t, i, j), -ChampionshipMeetingRound(i, j));
      }
    EXPECT_EQ(ChampionshipCurrentRound(t), -2);
  }
  int32_t finished[81];
  FixedDraw(finished);
  PlayRounds(finished, 7, [](int, int) { return false; });
  int32_t copy[81];
  std::memcpy(copy, finished, sizeof copy);
  EXPECT_EQ(ChampionshipCalcRound(finished), ChampionshipNoRound);
  EXPECT_EQ(std::memcmp(copy, finished, sizeof copy), 0);
}

TEST(ChampionshipRules, EqualStrengthGivesTheMeetingToTheLaterPosition) {
  // Two players' rows (tier 0, strength 2r) with the same draw: the generator is reseeded
  // between the two strengths' draws by pairing positions whose identities share the tier and
  // checking that a tie never goes to i. Two tier-0 rows of strength 0 tie when both draws are 0.
  int32_t t[81];
  FixedDraw(t);
  // Find a seed whose first two values are equal: a fresh LCG from the same seed twice.
  unsigned seed = 0;
  for (; seed < 200000; ++seed) {
    SeedRand15(seed);
    int a = Rand15(), b = Rand15();
    if (a == b) break;
  }
  ASSERT_LT(seed, 200000u) << "no seed with two equal first values";
  SeedRand15(seed);
  ChampionshipCalcRound(t);  // first pair of round 1 is positions 1-2, both tier 0
  EXPECT_EQ(At(t, 1, 2), 0);
  EXPECT_EQ(At(t, 2, 1), 1);
}

TEST(ChampionshipRules, PlacesRankByWinsThenByIdentity) {
  int32_t t[81];
  FixedDraw(t);
  ChampionshipStandings s;
  s.Compute(t);
  EXPECT_EQ(s.Round, -1);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(s.Places[k], 0) << "no places before the first round";

  // Seven rounds where the higher position always wins: position 8 has 7 wins, 1 has none.
  PlayRounds(t, 7, [](int, int) { return false; });
  s.Compute(t);
  EXPECT_EQ(s.Round, ChampionshipNoRound);
  for (int k = 1; k <= 8; ++k) {
    EXPECT_EQ(s.Wins[k - 1], k - 1);
    EXPECT_EQ(s.Places[k - 1], 9 - k);
  }

  // All on one win each (the even position wins round 1, the odd one round 3): the places
  // follow the identities, the player first, then by increasing opponent number. Position k
  // holds identity 8 - k, the player (0) sits at position 8.
  FixedDraw(t);
  for (int k = 1; k <= 8; ++k) At(t, k, 0) = At(t, 0, k) = 8 - k;
  for (int i = 1; i <= 8; ++i)
    for (int j = 1; j <= 8; ++j) {
      int round = ChampionshipMeetingRound(i, j);
      if (i != j && (round == 1 || round == 3)) At(t, i, j) = ((i % 2 == 0) == (round == 1)) ? 1 : 0;
    }
  s.Compute(t);
  EXPECT_EQ(s.Round, -2);
  for (int k = 1; k <= 8; ++k) {
    EXPECT_EQ(s.Wins[k - 1], 1);
    EXPECT_EQ(s.Places[k - 1], 9 - k) << "position " << k << " identity " << 8 - k;
  }
}

TEST(ChampionshipRules, PlacesAreAPermutationForEverySeededChampionship) {
  SeedRand15(99);
  for (int n = 0; n < 100; ++n) {
    int32_t t[81];
    ChampionshipDraw(t, 1 + n % 4);
    int rounds = n % 8;
    for (int r = 0; r < rounds; ++r) ChampionshipCalcRound(t);
    ChampionshipStandings s;
    s.Compute(t);
    EXPECT_EQ(s.Round, rounds == 7 ? ChampionshipNoRound : -(rounds + 1));
    std::set<int> places(s.Places, s.Places + 8);
    if (rounds == 0) {
      EXPECT_EQ(*places.begin(), 0);
    } else {
      EXPECT_EQ(places.size(), 8u);
      EXPECT_EQ(*places.begin(), 1);
      EXPECT_EQ(*places.rbegin(), 8);
    }
  }
}

TEST(ChampionshipRules, RankScoreFromMedals) {
  struct { int g, s, b, rang, expect; } cases[] = {
      {0, 0, 0, 1, 1}, {0, 1, 0, 1, 2}, {1, 1, 0, 1, 3}, {0, 2, 0, 1, 3}, {2, 0, 1, 1, 4},
      {6, 0, 0, 1, 4}, {0, 0, 4, 1, 2}, {0, 0, 0, 3, 3}, {0, 1, 0, 4, 4},
  };
  for (auto c : cases)
    EXPECT_EQ(ChampionshipRankFor(c.g, c.s, c.b, c.rang), c.expect) << c.g << "/" << c.s << "/" << c.b;
}

TEST(ChampionshipRules, RecordResultWritesTheMirrorCells) {
  int32_t t[81];
  FixedDraw(t);
  EXPECT_TRUE(ChampionshipRecordResult(t, 3, true));  // opponent 3 sits at position 4
  EXPECT_EQ(At(t, 1, 4), 1);
  EXPECT_EQ(At(t, 4, 1), 0);
  EXPECT_FALSE(ChampionshipRecordResult(t, 11, true));  // not in this championship
  EXPECT_FALSE(ChampionshipRecordResult(t, 0, true));
  EXPECT_TRUE(ChampionshipTableValid(t));
}

TEST(ChampionshipRules, DamagedTablesAreRecognised) {
  int32_t t[81];
  FixedDraw(t);
  ASSERT_TRUE(ChampionshipTableValid(t));
  int32_t bad[81];
  auto damaged = [&](auto change) {
    std::memcpy(bad, t, sizeof bad);
    change(bad);
    return !ChampionshipTableValid(bad);
  };
  EXPECT_TRUE(damaged([](int32_t* b) { At(b, 3, 0) = At(b, 0, 3) = 40; }));  // identity out of range
  EXPECT_TRUE(damaged([](int32_t* b) { At(b, 3, 0) = At(b, 0, 3) = 1; }));   // twice the same opponent
  EXPECT_TRUE(damaged([](int32_t* b) { At(b, 3, 0) = 5; }));                 // row 0 not mirrored
  EXPECT_TRUE(damaged([](int32_t* b) { At(b, 1, 0) = At(b, 0, 1) = 9; }));   // no player
  EXPECT_TRUE(damaged([](int32_t* b) { At(b, 2, 5) = 1; }));                 // one-sided result
  EXPECT_TRUE(damaged([](int32_t* b) { At(b, 4, 4) = 0; }));                 // diagonal
}

TEST(ChampionshipRules, AFinishedChampionshipIsAwardedOnceWithItsMessage) {
  static const char kMenu[] =
      "<?xml version=\"1.0\"?>\n<Menu><Interface><Championship><EndChamp>"
      "<Msg1 Caption=\"Championship over\"/><Msg2 Caption=\"Gold\"/><Msg3 Caption=\"Silver\"/>"
      "<Msg4 Caption=\"Bronze\"/><Msg5 Caption=\"Rank*two\"/><Msg6 Caption=\"Rank three\"/>"
      "<Msg7 Caption=\"Rank four\"/></EndChamp></Championship></Interface></Menu>\n";
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadFromText(kMenu, sizeof kMenu - 1));
  MenuXml = &doc;

  struct {
    int wantPlace;  // where the player (position 1) finishes
    int gold, silver, bronze, rang;
    int newRang;
    const char* message;
  } cases[] = {
      {2, 0, 0, 0, 1, 2, "Championship over\nSilver\nRank\ntwo"},
      {1, 0, 1, 0, 2, 3, "Championship over\nGold\nRank three"},
      {1, 5, 0, 0, 4, 4, "Championship over\nGold"},
      {5, 0, 0, 0, 1, 1, "Championship over\n"},
  };
  for (auto c : cases) {
    PlayerInfo p;
    p.Gold = c.gold;
    p.Silver = c.silver;
    p.Bronze = c.bronze;
    p.Rang = c.rang;
    FixedDraw(p.Championship);
    // Among the computer players the higher position wins; the player (position 1) loses to
    // the top wantPlace - 1 of them and beats the rest, so exactly those finish above.
    PlayRounds(p.Championship, 7, [&](int i, int j) { return i == 1 && j < 10 - c.wantPlace; });
    ChampionshipStandings s;
    s.Compute(p.Championship);
    ASSERT_EQ(s.Places[0], c.wantPlace);
    ChampionshipAward a;
    ASSERT_TRUE(AwardChampionship(p, s, &a));
    EXPECT_EQ(a.Place, c.wantPlace);
    EXPECT_EQ(p.Gold, c.gold + (c.wantPlace == 1));
    EXPECT_EQ(p.Silver, c.silver + (c.wantPlace == 2));
    EXPECT_EQ(p.Bronze, c.bronze + (c.wantPlace == 3));
    EXPECT_EQ(p.Championships, 1);
    EXPECT_EQ(p.Rang, c.newRang);
    char message[260];
    ChampionshipEndMessage(a, message, sizeof message);
    EXPECT_STREQ(message, c.message);

    // A second look at the same finished table (a rebuilt interface) awards nothing.
    PlayerInfo before = p;
    EXPECT_FALSE(AwardChampionship(p, s, &a));
    EXPECT_EQ(std::memcmp(&before, &p, sizeof p), 0);
    // The award mark survives the profile file.
  }

  // A message never passes its buffer, however long the texts.
  std::string longText(250, 'x');
  std::string menu = std::string("<?xml version=\"1.0\"?>\n<Menu><Interface><Championship><EndChamp><Msg1 Caption=\"") +
                     longText + "\"/><Msg2 Caption=\"" + longText + "\"/><Msg5 Caption=\"" + longText +
                     "\"/></EndChamp></Championship></Interface></Menu>\n";
  XmlDocument big;
  ASSERT_TRUE(big.LoadFromText(menu.c_str(), menu.size()));
  MenuXml = &big;
  char out[260];
  std::memset(out, 'Z', sizeof out);
  ChampionshipAward a{1, 1, 2};
  ChampionshipEndMessage(a, out, sizeof out);
  EXPECT_EQ(std::strlen(out), 259u);
  MenuXml = nullptr;
}

TEST(ChampionshipRules, NothingIsAwardedWhileRunningOrForADamagedTable) {
  PlayerInfo p;
  FixedDraw(p.Championship);
  PlayRounds(p.Championship, 3, [](int, int) { return true; });
  ChampionshipStandings s;
  s.Compute(p.Championship);
  EXPECT_FALSE(AwardChampionship(p, s, nullptr));
  PlayRounds(p.Championship, 7, [](int, int) { return true; });
  At(p.Championship, 2, 0) = 9;  // damaged: row 0 no longer mirrors it
  s.Compute(p.Championship);
  EXPECT_FALSE(AwardChampionship(p, s, nullptr));
  EXPECT_EQ(p.Championships, 0);
  PlayerInfo none;
  s.Compute(none.Championship);
  EXPECT_FALSE(AwardChampionship(none, s, nullptr));
}
