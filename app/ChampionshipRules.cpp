/*
 * Draws, plays out and scores an eight-position round robin held in a flat 9 x 9 integer table
 * that the callers own. ChampionshipDraw fills it; then, round by round, ChampionshipCalcRound
 * decides the meetings and ChampionshipRecordResult overwrites the player's pair, so it has to run
 * second. No round counter is stored: the next round is read back from row 1 each time. Once none
 * is left, AwardChampionship turns the place found by ChampionshipStandings into medals and rank,
 * and ChampionshipEndMessage puts the outcome into words.
 */
#include "app/ChampionshipRules.h"
#include "app/MenuData.h"
#include "app/PlayerInfo.h"
#include "app/String260.h"
#include "platform/win32/Rand15.h"

#include <algorithm>
#include <cstdio>

namespace {

int32_t& Cell(int32_t* t, int r, int c) { return t[9 * r + c]; }
int32_t Cell(const int32_t* t, int r, int c) { return t[9 * r + c]; }

int ClampRang(int rang) { return std::min(4, std::max(1, rang)); }

// rand() / 32767 as the strength formulas read it.
float Fraction() { return static_cast<float>(Rand15()) / 32767.0f; }

float Strength(int tier) {
  float r = Fraction();
  switch (tier) {
    case 1: return 2.1f * r + 1.0f;
    case 2: return 2.3f * r + 1.7f;
    case 3: return 1.1f * r + 2.9f;
    default: return 2.0f * r;
  }
}

}  // namespace

int ChampionshipMeetingRound(int i, int j) {
  if (i == j) return 8;
  // XOR gives each position exactly one partner a round: positions 3 and 6 meet in round 7, as 2
  // XOR 5 = 7.
  return ((i - 1) ^ (j - 1)) & 7;
}

int ChampionshipTier(int identity) {
  if (identity < 1 || identity > 12) return 0;
  return (identity - 1) / 3;
}

int ChampionshipCurrentRound(const int32_t* table) {
  int round = ChampionshipNoRound;
  for (int c = 1; c <= 8; ++c) {
    int v = Cell(table, 1, c);
    // Position 1 meets position c in round c - 1, so row 1 of a new draw holds each round once.
    // Starting from -8 skips the diagonal; with rounds 1 and 2 played, the largest negative left
    // is -3.
    if (v < 0 && v > round) round = v;
  }
  return round;
}

// Only the player has identity 0, so in a drawn table at most one of these two cells can be 0.
bool ChampionshipDrawn(const int32_t* table) { return Cell(table, 0, 1) != 0 || Cell(table, 0, 2) != 0; }

bool ChampionshipTableValid(const int32_t* table) {
  bool seen[13] = {};
  int players = 0;
  for (int k = 1; k <= 8; ++k) {
    int id = Cell(table, k, 0);
    if (id < 0 || id > 12 || id != Cell(table, 0, k) || seen[id]) return false;
    seen[id] = true;
    if (id == 0) ++players;
  }
  if (players != 1) return false;
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c) {
      int v = Cell(table, r, c);
      if (r == c) {
        if (v != -8) return false;
      } else if (v < 0) {
        if (v != -ChampionshipMeetingRound(r, c) || Cell(table, c, r) != v) return false;
      } else if (v > 1 || Cell(table, c, r) != 1 - v) {
        return false;
      }
    }
  return true;
}

int ChampionshipPositionOf(const int32_t* table, int identity) {
  for (int k = 1; k <= 8; ++k)
    if (Cell(table, k, 0) == identity) return k;
  return 0;
}

int ChampionshipQuota(int rang, int tier) {
  // Each row adds up to 7, the opponents needed, and no entry exceeds 3, the number of identities
  // in a tier. The retry loop in ChampionshipDraw can only finish because both hold.
  static const int quota[4][4] = {{3, 2, 1, 1}, {1, 3, 2, 1}, {0, 2, 3, 2}, {0, 1, 3, 3}};
  if (tier < 0 || tier > 3) return 0;
  return quota[ClampRang(rang) - 1][tier];
}

void ChampionshipDraw(int32_t* table, int rang) {
  rang = ClampRang(rang);
  std::fill(table, table + ChampionshipCells, 0);
  for (int i = 1; i <= 8; ++i)
    for (int j = 1; j <= 8; ++j) Cell(table, i, j) = -ChampionshipMeetingRound(i, j);
  int p = static_cast<int>(static_cast<float>(Rand15()) * 8.0f / 32767.0f + 1.0f);
  // Only a random value of 32767 gives 9, which is brought back to 8; the opponent draw below does
  // the same with 13.
  if (p > 8) p = 8;
  Cell(table, p, 0) = 0;
  Cell(table, 0, p) = 0;
  int counts[4] = {};
  bool taken[13] = {};
  for (int k = 1; k <= 8; ++k) {
    if (k == p) continue;
    for (;;) {
      int n = static_cast<int>(static_cast<float>(Rand15()) * 12.0f / 32767.0f + 1.0f);
      if (n > 12) n = 12;
      int tier = ChampionshipTier(n);
      if (taken[n] || counts[tier] >= ChampionshipQuota(rang, tier)) continue;
      taken[n] = true;
      ++counts[tier];
      Cell(table, k, 0) = n;
      Cell(table, 0, k) = n;
      break;
    }
  }
}

int ChampionshipCalcRound(int32_t* table) {
  int round = ChampionshipCurrentRound(table);
  if (round == ChampionshipNoRound) return round;
  for (int i = 1; i <= 7; ++i)
    for (int j = i + 1; j <= 8; ++j) {
      if (ChampionshipMeetingRound(i, j) != -round) continue;
      float si = Strength(ChampionshipTier(Cell(table, i, 0)));
      float sj = Strength(ChampionshipTier(Cell(table, 0, j)));
      bool iWins = si > sj;
      Cell(table, i, j) = iWins ? 1 : 0;
      Cell(table, j, i) = iWins ? 0 : 1;
    }
  return round;
}

bool ChampionshipRecordResult(int32_t* table, int opponentNumber, bool playerWon) {
  int p = ChampionshipPositionOf(table, 0);
  // Identity 0 would find the player's own position, so numbers below 1 count as not found.
  int c = opponentNumber >= 1 ? ChampionshipPositionOf(table, opponentNumber) : 0;
  if (!p || !c || p == c) return false;
  Cell(table, p, c) = playerWon ? 1 : 0;
  Cell(table, c, p) = playerWon ? 0 : 1;
  return true;
}

void ChampionshipStandings::Compute(const int32_t* table) {
  Round = ChampionshipCurrentRound(table);
  for (int k = 1; k <= 8; ++k) {
    Wins[k - 1] = 0;
    for (int c = 1; c <= 8; ++c)
      if (c != k && Cell(table, k, c) == 1) ++Wins[k - 1];
    Places[k - 1] = 0;
  }
  // A fresh draw has no standings yet (and no table has none either: its row 1 is all zero).
  if (Round == -1 || !ChampionshipDrawn(table)) return;
  for (int k = 1; k <= 8; ++k) {
    // A win is worth 100 and the identity part at most 12, so identity only splits equal wins:
    // with 4 wins each, the player scores 412 and opponent 5 scores 407.
    int score = 100 * Wins[k - 1] - Cell(table, k, 0) + 12;
    Places[k - 1] = 1;
    for (int m = 1; m <= 8; ++m) {
      if (m == k) continue;
      int other = 100 * Wins[m - 1] - Cell(table, m, 0) + 12;
      // Equal scores only come from a damaged table; the lower position then goes first, so
      // the places stay a permutation.
      if (other > score || (other == score && m < k)) ++Places[k - 1];
    }
  }
}

int ChampionshipRankFor(int gold, int silver, int bronze, int rang) {
  // One gold and two silvers give 3 + 4 = 7 and so rank 4; bronzes alone stop at 3, which is rank
  // 2.
  int score = 3 * std::min(gold, 5) + 2 * std::min(silver, 3) + std::min(bronze, 3);
  int byScore = score >= 7 ? 4 : score >= 4 ? 3 : score >= 1 ? 2 : 0;
  return std::max(ClampRang(rang), byScore);
}

bool AwardChampionship(PlayerInfo& profile, const ChampionshipStandings& standings, ChampionshipAward* award) {
  const int32_t* table = profile.Championship;
  if (standings.Round != ChampionshipNoRound || !ChampionshipDrawn(table) || !ChampionshipTableValid(table) ||
      profile.ChampionshipAwarded)
    return false;
  int p = ChampionshipPositionOf(table, 0);
  ChampionshipAward a;
  // The table check above guarantees one player, so p is at least 1. The place is taken from the
  // caller's standings, which must have been computed from this same table.
  a.Place = standings.Places[p - 1];
  a.OldRang = ClampRang(profile.Rang);
  if (a.Place == 1) ++profile.Gold;
  if (a.Place == 2) ++profile.Silver;
  if (a.Place == 3) ++profile.Bronze;
  ++profile.Championships;
  a.NewRang = ChampionshipRankFor(profile.Gold, profile.Silver, profile.Bronze, a.OldRang);
  profile.Rang = a.NewRang;
  profile.ChampionshipAwarded = 1;
  if (award) *award = a;
  return true;
}

void ChampionshipEndMessage(const ChampionshipAward& award, char* out, size_t outSize) {
  if (!out || outSize == 0) return;
  char part[260] = "";
  out[0] = 0;
  GetMenuString("Interface.Championship.EndChamp.Msg1", "Caption", part, sizeof part);
  AppendText(out, outSize, part);
  AppendText(out, outSize, "\n");
  if (award.Place >= 1 && award.Place <= 3) {
    char key[64];
    // Places 1 to 3 pick Msg2 to Msg4; the new ranks 2 to 4 below pick Msg5 to Msg7.
    std::snprintf(key, sizeof key, "Interface.Championship.EndChamp.Msg%d", award.Place + 1);
    part[0] = 0;
    GetMenuString(key, "Caption", part, sizeof part);
    AppendText(out, outSize, part);
  }
  if (award.NewRang != award.OldRang && award.NewRang >= 2 && award.NewRang <= 4) {
    char key[64];
    std::snprintf(key, sizeof key, "Interface.Championship.EndChamp.Msg%d", award.NewRang + 3);
    part[0] = 0;
    GetMenuString(key, "Caption", part, sizeof part);
    AppendText(out, outSize, "\n");
    AppendText(out, outSize, part);
  }
  StarsToLineBreaks(out);
}
