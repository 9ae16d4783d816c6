// The rules of a championship: a round robin of eight (the player and seven computer
// opponents) over seven rounds, kept whole in the profile's 9 x 9 championship table
// (PlayerInfo::Championship, cell (r, c) at 9r + c). Row 0 and column 0 name who holds each
// position 1..8 (0 the player, 1..12 an opponent); cell (r, c) of two positions is -n while
// their meeting of round n is still to come, 1 when r won it and 0 when r lost it; the
// diagonal holds -8. A table of zeros means no championship was drawn.
//
// Pure rules on a table: the championship screen, the in-match standings and the match
// itself all use them. Random draws come from the game's 15-bit generator (Rand15).
#pragma once
#include <cstddef>
#include <cstdint>

struct PlayerInfo;

constexpr int ChampionshipCells = 81;
constexpr int ChampionshipPositions = 8;
// The current round when no round is left (finished, or no table).
constexpr int ChampionshipNoRound = -8;

// The round (1..7) in which positions i and j (1..8) meet: (i - 1) XOR (j - 1); 8 for i == j.
int ChampionshipMeetingRound(int i, int j);
// An identity's strength class: (identity - 1) / 3 for opponents 1..12, 0 for the player;
// identities outside 0..12 count as tier 0.
int ChampionshipTier(int identity);
// The round to be played next, negated (-1..-7), or ChampionshipNoRound: the largest negative
// value above -8 in cells (1, 1)..(1, 8).
int ChampionshipCurrentRound(const int32_t* table);
// True when the table holds a draw (cells (0, 1) and (0, 2) are not both zero).
bool ChampionshipDrawn(const int32_t* table);
// True when the table is one this game can have written: position identities 0..12, distinct,
// the player exactly once and mirrored into row 0; the diagonal -8; every other cell either
// minus its meeting round or a played result with its mirror. A damaged profile's table fails.
bool ChampionshipTableValid(const int32_t* table);
// Position (1..8) whose identity is `identity`, 0 when none holds it.
int ChampionshipPositionOf(const int32_t* table, int identity);

// A new draw for a player of rank `rang` (clamped to 1..4): every meeting set to come in its
// round, the player at a random position, seven distinct opponents drawn by the rank's quota
// per tier. Clears the table's award mark (PlayerInfo::ChampionshipAwarded is the caller's).
void ChampionshipDraw(int32_t* table, int rang);
// The quota of tier 0..3 at rank 1..4 (clamped).
int ChampionshipQuota(int rang, int tier);
// Decides every meeting of the current round by the tiers' random strengths (the player's own
// pairing too, as tier 0; the match overwrites it with the real result). Returns the round
// decided (-1..-7), or ChampionshipNoRound when none was left.
int ChampionshipCalcRound(int32_t* table);
// Writes the player's result against opponent `opponentNumber`: 1/0 in the mirror cells.
// False (nothing written) when either is not in the table.
bool ChampionshipRecordResult(int32_t* table, int opponentNumber, bool playerWon);

// What a view shows of a table: the current round, each position's wins and places.
struct ChampionshipStandings {
  int Round = ChampionshipNoRound;
  int Wins[ChampionshipPositions] = {};
  int Places[ChampionshipPositions] = {};  // 1..8; all 0 while no round was played
  // Recomputes everything from the table. Places rank by wins, then by identity (the player
  // first, then lower opponent numbers), so they are always a permutation of 1..8.
  void Compute(const int32_t* table);
};

// The rank a medal record gives: score 3 x min(gold, 5) + 2 x min(silver, 3) + min(bronze, 3)
// gives 2 from 1, 3 from 4 and 4 from 7; a lower result keeps `rang` (the rank never falls).
int ChampionshipRankFor(int gold, int silver, int bronze, int rang);

// The end of a finished championship, applied once: the medal of the player's place (1..3),
// the championship count, the rank raise. Marks the profile awarded, so the same finished
// table is never awarded twice (a later build of the interface, a device reset). Returns
// false and changes nothing when the table is not finished, not valid or already awarded.
struct ChampionshipAward {
  int Place = 0;    // the player's place 1..8
  int OldRang = 0;  // rank before
  int NewRang = 0;  // rank after
};
bool AwardChampionship(PlayerInfo& profile, const ChampionshipStandings& standings, ChampionshipAward* award);
// The end panel's text from menu.xml (Interface.Championship.EndChamp.Msg1..Msg7): the header,
// a line for places 1..3, and one more when the rank changed; '*' becomes a line break. Always
// bounded by outSize.
void ChampionshipEndMessage(const ChampionshipAward& award, char* out, size_t outSize);
