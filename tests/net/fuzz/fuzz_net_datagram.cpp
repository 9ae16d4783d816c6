// libFuzzer target: any bytes as a datagram, through the checks of the lobby records and the
// match messages of both roles, with a sink that reads every value it is given.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "net/Datagram.h"
#include "net/MatchMessages.h"

namespace {
volatile float sink_;
class ReadingSink : public NetMatchSink {
  void Use(const NetVec& v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) __builtin_trap();
    sink_ = v.x + v.y + v.z;
  }
  void Index(int i, int lo, int hi) {
    if (i < lo || i > hi) __builtin_trap();
  }
  void OnRacket(const NetFrame& f) override { Use(f.Position), Use(f.Forward), Use(f.Up); }
  void OnBallFrame(const NetFrame& f) override { Use(f.Position); }
  void OnHitBall(const NetVec& p, const NetVec& v, const NetVec& s) override { Use(p), Use(v), Use(s); }
  void OnBonus10Piece(int i) override { Index(i, 0, 49); }
  void OnBonus11Tile(int i) override { Index(i, 0, 49); }
  void OnBonus3Coins(const NetVec& a, const NetVec& b, const NetVec& c, const NetVec& d, int m, int n) override {
    Use(a), Use(b), Use(c), Use(d), Index(m, 0, 5), Index(n, 0, 5);
  }
  void OnBonus12Flag(const NetVec& p, const NetVec& a, const NetVec& b, int f) override {
    Use(p), Use(a), Use(b), Index(f, 0, 4);
  }
  void OnBonus2Token(int t, float, float, int, const NetVec& p) override { Use(p), Index(t, 0, 17); }
  void OnBonus1Lid(const NetVec& p, int l) override { Use(p), Index(l, 0, 7); }
  void OnBonus4Hit(const NetVec& p, int s, int slot) override { Use(p), Index(s, 1, 5), Index(slot, 0, 1); }
  void OnBonus6Whirl(const NetVec& a, const NetVec&, const NetVec&, const NetVec&, int side) override {
    Use(a), Index(side, 1, 2);
  }
  void OnReferee(int side, int result) override { Index(side, 1, 2), Index(result, 1, 10); }
  void OnRacketSound(int p) override { Index(p, 1, 2); }
  void OnChat(const char* text) override {
    if (std::strlen(text) >= ChatMessageBytes) __builtin_trap();
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The receivers drop every size but 130 before this point; shorter inputs are zero-padded
  // so that every input reaches the handlers.
  Datagram d;
  std::memset(d.Bytes, 0, sizeof d.Bytes);
  std::memcpy(d.Bytes, data, size < sizeof d.Bytes ? size : sizeof d.Bytes);
  ReadingSink sink;
  std::string why;
  ApplyMatchDatagram(d, true, sink, &why);
  ApplyMatchDatagram(d, false, sink, &why);
  HostInfo h;
  std::memcpy(&h, d.Payload(), sizeof h);
  if (CheckHostInfo(h, &why) && std::strlen(h.Name) >= sizeof h.Name) __builtin_trap();
  JoinRequest r;
  std::memcpy(&r, d.Payload(), sizeof r);
  CheckJoinRequest(r, &why);
  if (std::strlen(r.Name) >= sizeof r.Name) __builtin_trap();
  return 0;
}
