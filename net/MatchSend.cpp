// Sending the match messages: the sender's own values, sides exchanged where the receiver
// expects its own view.
#include "app/MatchEntry.h"
#include "net/MatchMessages.h"
#include "net/NetLobby.h"

bool SendToPeer(uint16_t id, const void* payload, int length) {
  return NetRole == 1 ? NetServer.SendToClient(id, payload, length) : NetClient.SendToHost(id, payload, length);
}

bool SendAlive() {
  const int32_t zero = 0;
  return SendToPeer(RM_ALIVE, &zero, 4);
}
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
  if (!NetGameFlag || NetRole != 1 || result == 0) return;
  const int32_t v[2] = {ExchangedSide(strikerSide), result};
  SendToPeer(RM_REFERY, v, sizeof v);
}

bool SendScore(const NetScore& own) {
  const int32_t v[8] = {own.FarPoints,   own.NearPoints,   ExchangedSide(own.CurrentServer), ExchangedSide(own.SecondServe),
                        ExchangedSide(own.StrikerSide), own.GameOver, own.PointOver, own.Sequence};
  return SendToPeer(RM_SCORE, v, sizeof v);
}

bool SendChat(const char* text) {
  char payload[ChatMessageBytes] = {};
  if (text) std::strncpy(payload, text, ChatSendBytes);
  payload[ChatSendBytes] = 0;
  return SendToPeer(RM_CHAT, payload, sizeof payload);
}
