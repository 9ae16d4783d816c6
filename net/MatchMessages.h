// The match messages two peers exchange during a network match: their payloads, what the
// sender puts in them and what the receiver takes out. The peer plays from the other end of
// the table, so positions, directions, velocities and spins arrive mirrored (x and z
// negated) and tile and piece indices as 49 - i; sides in the score and the referee's
// messages are exchanged (1 <-> 2) by the sender.
//
// A received datagram is checked before anything is applied: the id must be one the role
// handles, every index and side must be in range and every float finite and within the hall.
// What fails is dropped with the reason, and nothing of it reaches the match.
#pragma once
#include <cstdint>
#include <string>

#include "net/Datagram.h"

struct NetVec {
  float x, y, z;
};
// A model frame on the wire: position, forward, up.
struct NetFrame {
  NetVec Position, Forward, Up;
};
static_assert(sizeof(NetVec) == 12 && sizeof(NetFrame) == 36, "wire size");

inline NetVec Mirrored(const NetVec& v) { return {-v.x, v.y, -v.z}; }
inline NetVec Reversed(const NetVec& v) { return {-v.x, -v.y, -v.z}; }
inline NetFrame Mirrored(const NetFrame& f) { return {Mirrored(f.Position), Mirrored(f.Forward), Mirrored(f.Up)}; }
inline int ExchangedSide(int side) { return side == 1 ? 2 : side == 2 ? 1 : side; }

// The score as the receiver's match uses it (near side = the receiver's own).
struct NetScore {
  int NearPoints, FarPoints;
  int CurrentServer;   // 1 or 2
  int SecondServe;     // the referee's second-serve value (a side, or 0)
  int StrikerSide;     // 1 or 2 (0 before the first stroke)
  int GameOver;        // 0 or 1
  int PointOver;       // 0 or 1
  // In the payload's otherwise unused bytes after the seven values: the host's number of this
  // score message, 0 from a peer that does not number them. The host sends a score a few
  // times, since a lost one would leave the client out of step; the same number again is the
  // same message.
  int Sequence;
};

// What the received messages do to the match. The receive thread calls these under the match
// lock with values already checked and mirrored; the two that change what the screen shows
// (chat lines, referee messages) are handed to the main thread instead (NetReceiver).
class NetMatchSink {
 public:
  virtual ~NetMatchSink() = default;
  virtual void OnAlive() {}
  virtual void OnRacket(const NetFrame& farRacket) {}
  virtual void OnBallFrame(const NetFrame& ball) {}
  virtual void OnServe() {}
  virtual void OnScore(const NetScore& score) {}
  virtual void OnYourHit() {}
  virtual void OnHitBall(const NetVec& position, const NetVec& velocity, const NetVec& spin) {}
  virtual void OnMark(const NetFrame& mark) {}
  virtual void OnRally() {}
  virtual void OnTableSound(float impact) {}
  virtual void OnRacketSound(int player) {}
  virtual void OnBallVelocity(const NetVec& velocity) {}
  virtual void OnLeave() {}
  // Positions mirrored, directions reversed; model indices 0..5.
  virtual void OnBonus3Coins(const NetVec& posA, const NetVec& dirA, const NetVec& posB, const NetVec& dirB,
                             int modelA, int modelB) {}
  virtual void OnBonus3Sound() {}
  // The flag's frame (position, forward, up) mirrored; its swing angle travels too but the
  // frame already holds it.
  virtual void OnBonus12Flag(const NetVec& position, const NetVec& forward, const NetVec& up, int flag) {}
  virtual void OnBonus8Net(float z) {}          // already negated
  virtual void OnBonus10Piece(int piece) {}     // already 49 - i
  virtual void OnBonus2Token(int token, float a, float b, int value, const NetVec& position) {}
  virtual void OnBonus2Taken(int kind) {}
  virtual void OnBonus6Whirl(const NetVec& posA, const NetVec& dirA, const NetVec& posB, const NetVec& dirB,
                             int side) {}
  virtual void OnBonus9Barrier(const NetVec& barrier) {}  // x negated, y and z as sent
  virtual void OnBonus9Sound() {}
  virtual void OnBonus4Targets(const NetVec& a, const NetVec& b) {}
  virtual void OnBonus4Hit(const NetVec& position, int score, int slot) {}
  virtual void OnBonus11Tile(int tile) {}       // already 49 - i
  virtual void OnBonus11Sound() {}
  virtual void OnBonus5Sound() {}
  // The z of the receiver's fan at negative x and of its fan at positive x: the sender's fans
  // at positive and negative x, negated.
  virtual void OnBonus7Fans(float negativeX, float positiveX) {}
  virtual void OnBonus1Lid(const NetVec& position, int lid) {}
  virtual void OnBonus1Sound(int which) {}
  virtual void OnBonus1Stop() {}
  virtual void OnRacketReset() {}
  virtual void OnReferee(int strikerSide, int result) {}
  virtual void OnChat(const char* text) {}
};

// Applies one received datagram for the given role: 1 applied, 0 not a message of this role
// (ignored), -1 dropped as invalid (why says which value).
int ApplyMatchDatagram(const Datagram& d, bool host, NetMatchSink& sink, std::string* why);
// True for the ids whose effect shows on the screen and so runs on the main thread.
bool IsScreenMessage(uint16_t id);

// ---- sending (main thread, and the handlers of RM_HIT_BALL and RM_YOUR_HIT) ----
// One datagram to the peer of this role (the joined client on the host, the host on the client).
bool SendToPeer(uint16_t id, const void* payload, int length);
bool SendAlive();
bool SendRacketFrame(const NetFrame& racket);
bool SendBallFrame(const NetFrame& ball);
bool SendMark(const NetFrame& mark);
bool SendHitBall(const NetVec& position, const NetVec& velocity, const NetVec& spin);
// The messages with one int32 or float, or none (four zero bytes).
bool SendServe();
bool SendYourHit();
bool SendLeave();
bool SendRacketReset();
bool SendRacketSound(int stroke);   // the stroke type 1 or 2
bool SendTableSound(float impact);  // 0..1
bool SendBallVelocity(const NetVec& velocity);
// RM_RALLY during a network match (the referee accepted a serve or return).
void SendRallySignal();
// The host's referee decision (not 0) with the striker side exchanged.
void SendRefereeResult(int result, int strikerSide);
// The host's score in its own view; the receiver gets its own view (sides exchanged).
bool SendScore(const NetScore& ownView);
// The first 110 bytes of the text and a zero byte, in a 120-byte message.
bool SendChat(const char* text);
// The bonus games' messages (host to client), in the host's own view.
bool SendBonus3Coins(const NetVec& posA, const NetVec& dirA, const NetVec& posB, const NetVec& dirB, int modelA,
                     int modelB);
bool SendBonus12Flag(const NetVec& position, const NetVec& forward, const NetVec& up, int flag, float angle);
bool SendBonus8Net(float z);
bool SendBonus2Token(int token, float lifetime, float age, int visible, const NetVec& position);
bool SendBonus6Whirl(const NetVec& posA, const NetVec& dirA, const NetVec& posB, const NetVec& dirB, int side);
bool SendBonus9Barrier(const NetVec& barrier);
bool SendBonus4Targets(const NetVec& a, const NetVec& b);
bool SendBonus4Hit(const NetVec& position, int score, int slot);
bool SendBonus7Fans(float negativeX, float positiveX);
bool SendBonus1Lid(const NetVec& position, int lid);
// The bonus events with one int32 (an index, a kind, a sound code) or none (zero): ids 24, 33,
// 35, 38, 41, 48, 49, 52, 53.
bool SendBonusEvent(uint16_t id, int value = 0);
constexpr int ChatSendBytes = 110;
constexpr int ChatMessageBytes = 120;
