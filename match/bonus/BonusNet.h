// The bonus game in a network match. Only the host simulates it: every frame it sends the
// places of the current game's moving objects, and from the ball step the events (a piece or
// tile taken, a token kind, a ring hit, the games' sounds). The client keeps the newest place
// of each object, applies the events in their order on the main thread, and runs only its
// own look (token fades and the ball's wobble, tile fades, fan hum and blades, smoke, digits,
// the net's cloth).
//
// A message for a game that is not running changes nothing; the first of each kind is
// logged.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "net/MatchMessages.h"

// The newest place of each object the host sends every frame, in the client's view, as the
// receive thread keeps it under the match lock. A flag marks what came since the last frame.
struct BonusInbox {
  bool Lid[8] = {};
  NetVec LidPos[8] = {};
  bool Token[18] = {};
  float TokenLifetime[18] = {}, TokenAge[18] = {};
  int TokenVisible[18] = {};
  NetVec TokenPos[18] = {};
  bool Coins = false;
  NetVec CoinPos[2] = {}, CoinDir[2] = {};
  int CoinModel[2] = {};
  bool Flag[5] = {};
  NetFrame FlagFrame[5] = {};
  bool Net = false;
  float NetZ = 0;
  bool Whirl[2] = {};                         // whirlwind 1 and 2
  NetVec WhirlPos[2][2] = {}, WhirlDir[2][2] = {};  // [whirlwind][base, whirl]
  bool Barrier = false;
  NetVec BarrierPos = {};
  bool Targets = false;
  NetVec TargetPos[2] = {};
  bool Fans = false;
  float FanZ[2] = {};
};

// One event of the host's ball step or serve, in the client's view.
struct BonusEvent {
  uint16_t Id = 0;
  NetVec Position = {};
  int Value = 0, Slot = 0;
};

// Whether this side runs the bonus game itself (no network match, or its host).
bool BonusSimulated();
// A network match starts: the once-per-kind log lines may come again.
void ResetBonusNet();

// ---- the host ----
// Every frame after the games' updates: the state messages of the current game, and the
// repeats of the pieces and tiles taken in the last few frames.
void SendBonusState();
// An event of the ball step or the serve (ids 24, 33, 35, 38, 41, 48, 49, 52, 53).
void TellBonusEvent(uint16_t id, int value = 0);
void TellBonusRingHit(const float* ball, int score, int slot);
// The referee took a puzzle piece for a won point: it goes with the next score.
void TellBonusPieceRemoved(int piece);
// Before the score message: the piece the referee took, if any. The tiles taken before are
// no longer repeated (the point's end brings them back).
void SendBonusScoreExtras();

// ---- the client ----
void ApplyBonusEvent(const BonusEvent& event);
// The fresh parts of the inbox; their flags are left to the caller to clear.
void ApplyBonusState(const BonusInbox& inbox);
// The host decided a point: the tiles return.
void BonusClientPointOver();

// ---- what the player sees of the bonus game, for comparing the two ends ----
// Place entries are points in the hall (the other end sees them mirrored, x and z negated);
// the others are plain values both ends share (a token kind, a picture number).
struct BonusObject {
  std::string Kind;
  bool Place = true;
  float V[3] = {0, 0, 0};
};
std::vector<BonusObject> BonusObjects();
// One "kind p|v x y z" line per object, and back; unreadable lines are skipped.
std::string BonusObjectsText(const std::vector<BonusObject>& objects);
std::vector<BonusObject> ParseBonusObjects(const std::string& text);
// True when the client shows every object of the host at its mirrored place (within
// `tolerance` millimetres) and nothing else; why says what differs.
bool BonusMirrorAgrees(const std::vector<BonusObject>& host, const std::vector<BonusObject>& client,
                       float tolerance, std::string* why);
