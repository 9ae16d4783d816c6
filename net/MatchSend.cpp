// Sending the match messages: the sender's own values, sides exchanged where the receiver
// expects its own view.
#include "app/MatchEntry.h"
#include "net/MatchMessages.h"
#include "net/NetLobby.h"

// The other senders all end here, so NetRole must be set before any of them is called: 1 goes
// through NetServer to the client, any other value through NetClient to the host.
bool SendToPeer(uint16_t id, const void* payload, int length) {
  return NetRole == 1 ? NetServer.SendToClient(id, payload, length) : NetClient.SendToHost(id, payload, length);
}

bool SendAlive() {
  const int32_t zero = 0;
  return SendToPeer(RM_ALIVE, &zero, 4);
}
// The frame goes out as its 36-byte memory image in the sender's own view. The receiver mirrors
// it, and mirroring here as well would cancel that out.
bool SendRacketFrame(const NetFrame& racket) { return SendToPeer(RM_RACKET, &racket, sizeof racket); }
bool SendBallFrame(const NetFrame& ball) { return SendToPeer(RM_BALL_FRAME, &ball, sizeof ball); }
bool SendMark(const NetFrame& mark) { return SendToPeer(RM_MARK, &mark, sizeof mark); }

bool SendHitBall(const NetVec& position, const NetVec& velocity, const NetVec& spin) {
  NetVec v[3] = {position, velocity, spin};
  return SendToPeer(RM_HIT_BALL, v, sizeof v);
}

namespace {
bool SendInt(uint16_t id, int32_t value) { return SendToPeer(id, &value, 4); }
}  // namespace

bool SendServe() { return SendInt(RM_SERVE, 0); }
bool SendYourHit() { return SendInt(RM_YOUR_HIT, 0); }
bool SendLeave() { return SendInt(RM_LEAVE, 0); }
bool SendRacketReset() { return SendInt(RM_RACKET_RESET, 0); }
bool SendRacketSound(int stroke) { return SendInt(RM_RACKET_SOUND, stroke); }
bool SendTableSound(float impact) { return SendToPeer(RM_TABLE_SOUND, &impact, 4); }
bool SendBallVelocity(const NetVec& velocity) { return SendToPeer(RM_BALL_VELOCITY, &velocity, sizeof velocity); }

void SendRallySignal() {
  if (!NetGameFlag) return;
  const int32_t zero = 0;
  SendToPeer(RM_RALLY, &zero, 4);
}

void SendRefereeResult(int result, int strikerSide) {
  // A result of 0 means there is no decision to announce, and the receiver would drop it, as it
  // accepts 1 to 10.
  if (!NetGameFlag || NetRole != 1 || result == 0) return;
  // Side 1 with result 4 is sent as 2, 4; the receiver applies it without a further exchange.
  const int32_t v[2] = {ExchangedSide(strikerSide), result};
  SendToPeer(RM_REFERY, v, sizeof v);
}

bool SendScore(const NetScore& own) {
  // Points swap places while sides swap values: near 7, far 5, server 1 goes out as 5, 7, 2.
  // ExchangedSide leaves 0 alone, so "no second serve" and "no stroke yet" survive. The order must
  // match the offsets ApplyMatchDatagram reads.
  const int32_t v[8] = {own.FarPoints,   own.NearPoints,   ExchangedSide(own.CurrentServer), ExchangedSide(own.SecondServe),
                        ExchangedSide(own.StrikerSide), own.GameOver, own.PointOver, own.Sequence};
  return SendToPeer(RM_SCORE, v, sizeof v);
}

bool SendChat(const char* text) {
  char payload[ChatMessageBytes] = {};
  // At most bytes 0 to 109 are written, so byte 110 ends a text of any length. A null text goes
  // out as an empty message.
  if (text) std::strncpy(payload, text, ChatSendBytes);
  payload[ChatSendBytes] = 0;
  return SendToPeer(RM_CHAT, payload, sizeof payload);
}

namespace {
// A payload written field by field at the offsets of its message; the rest stays zero.
class Payload {
 public:
  Payload& Vec(int offset, const NetVec& v) { return Put(offset, &v, sizeof v); }
  Payload& Int(int offset, int32_t v) { return Put(offset, &v, 4); }
  Payload& Float(int offset, float v) { return Put(offset, &v, 4); }
  // The length is not derived from the fields written, so the caller must make it cover the last
  // one: an Int at 52 needs 56.
  bool Send(uint16_t id, int length) const { return SendToPeer(id, bytes_, length); }

 private:
  // There is no bounds test: offset + n must stay within 128. Returning *this lets a temporary
  // Payload be filled and sent in one expression.
  Payload& Put(int offset, const void* v, int n) {
    std::memcpy(bytes_ + offset, v, n);
    return *this;
  }
  uint8_t bytes_[DatagramPayloadSize] = {};
};
}  // namespace

bool SendBonus3Coins(const NetVec& posA, const NetVec& dirA, const NetVec& posB, const NetVec& dirB, int modelA,
                     int modelB) {
  return Payload().Vec(0, posA).Vec(12, dirA).Vec(24, posB).Vec(36, dirB).Int(48, modelA).Int(52, modelB).Send(
      RM_BONUS3_COINS, 56);
}
bool SendBonus12Flag(const NetVec& position, const NetVec& forward, const NetVec& up, int flag, float angle) {
  return Payload().Vec(0, position).Vec(12, forward).Vec(24, up).Int(36, flag).Float(40, angle).Send(RM_BONUS12_FLAG,
                                                                                                       44);
}
bool SendBonus8Net(float z) { return Payload().Float(0, z).Send(RM_BONUS8_NET, 4); }
bool SendBonus2Token(int token, float lifetime, float age, int visible, const NetVec& position) {
  return Payload().Int(0, token).Float(4, lifetime).Float(8, age).Int(12, visible).Vec(16, position).Send(
      RM_BONUS2_TOKEN, 28);
}
bool SendBonus6Whirl(const NetVec& posA, const NetVec& dirA, const NetVec& posB, const NetVec& dirB, int side) {
  return Payload().Vec(0, posA).Vec(12, dirA).Vec(24, posB).Vec(36, dirB).Int(48, side).Send(RM_BONUS6_WHIRL, 56);
}
bool SendBonus9Barrier(const NetVec& barrier) { return Payload().Vec(0, barrier).Send(RM_BONUS9_BARRIER, 12); }
bool SendBonus4Targets(const NetVec& a, const NetVec& b) {
  // The second vector belongs at 24, where the receiver reads it; bytes 12 to 23 and 36 to 55 go
  // out as zero.
  return Payload().Vec(0, a).Vec(24, b).Send(RM_BONUS4_TARGETS, 56);
}
bool SendBonus4Hit(const NetVec& position, int score, int slot) {
  return Payload().Vec(0, position).Int(12, score).Int(16, slot).Send(RM_BONUS4_HIT, 20);
}
bool SendBonus7Fans(float negativeX, float positiveX) {
  return Payload().Float(0, negativeX).Float(4, positiveX).Send(RM_BONUS7_FANS, 56);
}
bool SendBonus1Lid(const NetVec& position, int lid) {
  // The lid number belongs at 16, so bytes 12 to 15 stay zero.
  return Payload().Vec(0, position).Int(16, lid).Send(RM_BONUS1_LID, 20);
}
// An index is sent in the host's numbering, because the receiver does the 49 - i.
bool SendBonusEvent(uint16_t id, int value) { return Payload().Int(0, value).Send(id, 4); }
