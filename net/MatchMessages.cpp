/*
 * Turns a received datagram into at most one call on a NetMatchSink. ApplyMatchDatagram filters
 * the id by role, reads fields at fixed payload offsets through Reader, tests them with Good and
 * In, and hands them over in the receiver's view. Within a case the tests come before the sink
 * call, so a dropped message has changed nothing. No state is kept between calls, so recognising a
 * repeated message is left to the sink.
 */
#include "net/MatchMessages.h"

#include <cmath>


namespace {
// Nothing of the match lies farther than this from the table's centre (millimetres); speeds
// and spins stay below it too. A larger or non-finite value is not a real game's.
constexpr float Limit = 1.0e6f;

// Reads through memcpy because the payload starts two bytes into the datagram, where a direct
// int32 or float access could be misaligned. Offsets are not checked: each must leave four bytes
// within the 128. The largest used below, Int(52), ends at byte 56.
class Reader {
 public:
  explicit Reader(const uint8_t* payload) : p_(payload) {}
  int32_t Int(int offset) const {
    int32_t v;
    std::memcpy(&v, p_ + offset, 4);
    return v;
  }
  float Float(int offset) const {
    float v;
    std::memcpy(&v, p_ + offset, 4);
    return v;
  }
  NetVec Vec(int offset) const { return {Float(offset), Float(offset + 4), Float(offset + 8)}; }
  NetFrame Frame(int offset) const { return {Vec(offset), Vec(offset + 12), Vec(offset + 24)}; }

 private:
  const uint8_t* p_;
};

bool Good(float v) { return std::isfinite(v) && std::fabs(v) <= Limit; }
bool Good(const NetVec& v) { return Good(v.x) && Good(v.y) && Good(v.z); }
bool Good(const NetFrame& f) { return Good(f.Position) && Good(f.Forward) && Good(f.Up); }
bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

// On the host an id outside this set, such as RM_BONUS8_NET (32) or RM_REFERY (65), gives 0 rather
// than -1: it is ignored, not reported as invalid.
bool HostHandles(uint16_t id) { return (id >= 4 && id <= 9) || (id >= 16 && id <= 22) || id == RM_CHAT; }
}  // namespace

bool IsScreenMessage(uint16_t id) { return id == RM_CHAT || id == RM_REFERY; }

int ApplyMatchDatagram(const Datagram& d, bool host, NetMatchSink& sink, std::string* why) {
  const uint16_t id = d.Id();
  if (host && !HostHandles(id)) return 0;
  Reader r(d.Payload());
  auto drop = [&](const char* reason) {
    if (why) *why = reason;
    return -1;
  };
  switch (id) {
    case RM_ALIVE: sink.OnAlive(); return 1;
    case RM_RACKET:
    case RM_BALL_FRAME:
    case RM_MARK: {
      // The three ids share one layout and differ only in the sink method. A position (100, 50,
      // -900) arrives as (-100, 50, 900). Forward and up take the same half turn about the
      // vertical axis, so the frame stays a rotation and does not become a reflection.
      NetFrame f = r.Frame(0);
      if (!Good(f)) return drop("frame out of range");
      if (id == RM_RACKET) sink.OnRacket(Mirrored(f));
      else if (id == RM_BALL_FRAME) sink.OnBallFrame(Mirrored(f));
      else sink.OnMark(Mirrored(f));
      return 1;
    }
    case RM_SERVE: sink.OnServe(); return 1;
    case RM_SCORE: {
      // The reads must follow NetScore's declaration order. Sides are used as sent, since
      // SendScore has already exchanged them; exchanging them here would undo that. Sequence, at
      // offset 28, has no range test.
      NetScore s{r.Int(0), r.Int(4), r.Int(8), r.Int(12), r.Int(16), r.Int(20), r.Int(24), r.Int(28)};
      if (!In(s.NearPoints, 0, 9999) || !In(s.FarPoints, 0, 9999)) return drop("points out of range");
      if (!In(s.CurrentServer, 1, 2) || !In(s.SecondServe, 0, 2) || !In(s.StrikerSide, 0, 2))
        return drop("side out of range");
      if (!In(s.GameOver, 0, 1) || !In(s.PointOver, 0, 1)) return drop("flag out of range");
      sink.OnScore(s);
      return 1;
    }
    case RM_YOUR_HIT: sink.OnYourHit(); return 1;
    case RM_HIT_BALL: {
      NetVec p = r.Vec(0), v = r.Vec(12), s = r.Vec(24);
      if (!Good(p) || !Good(v) || !Good(s)) return drop("ball state out of range");
      sink.OnHitBall(Mirrored(p), Mirrored(v), Mirrored(s));
      return 1;
    }
    case RM_RALLY: sink.OnRally(); return 1;
    case RM_TABLE_SOUND: {
      float impact = r.Float(0);
      if (!std::isfinite(impact)) return drop("impact out of range");
      // A finite impact outside 0..1 is clamped, not dropped: 1.7 becomes 1 and -0.2 becomes 0.
      // NaN must be refused beforehand, because fmax would turn it into 0.
      sink.OnTableSound(std::fmin(std::fmax(impact, 0.0f), 1.0f));
      return 1;
    }
    case RM_RACKET_SOUND: {
      int player = r.Int(0);
      if (!In(player, 1, 2)) return drop("player out of range");
      sink.OnRacketSound(player);
      return 1;
    }
    case RM_BALL_VELOCITY: {
      NetVec v = r.Vec(0);
      if (!Good(v)) return drop("velocity out of range");
      sink.OnBallVelocity(Mirrored(v));
      return 1;
    }
    case RM_LEAVE: sink.OnLeave(); return 1;
    case RM_BONUS3_COINS: {
      NetVec pa = r.Vec(0), da = r.Vec(12), pb = r.Vec(24), db = r.Vec(36);
      int ma = r.Int(48), mb = r.Int(52);
      if (!Good(pa) || !Good(da) || !Good(pb) || !Good(db)) return drop("coin out of range");
      if (!In(ma, 0, 5) || !In(mb, 0, 5)) return drop("coin model out of range");
      // Directions go through Reversed, which negates y too: (1, 2, 3) becomes (-1, -2, -3), where
      // Mirrored would keep the 2.
      sink.OnBonus3Coins(Mirrored(pa), Reversed(da), Mirrored(pb), Reversed(db), ma, mb);
      return 1;
    }
    case RM_BONUS3_SOUND: sink.OnBonus3Sound(); return 1;
    case RM_BONUS12_FLAG: {
      NetVec p = r.Vec(0), d1 = r.Vec(12), d2 = r.Vec(24);
      int flag = r.Int(36);
      float angle = r.Float(40);
      // The angle is tested although the sink does not get it, so a bad angle drops the whole
      // message.
      if (!Good(p) || !Good(d1) || !Good(d2) || !std::isfinite(angle) || std::fabs(angle) > 100.0f)
        return drop("flag out of range");
      if (!In(flag, 0, 4)) return drop("flag index out of range");
      // Seen from the other end the whole frame turns half round the vertical axis.
      sink.OnBonus12Flag(Mirrored(p), Mirrored(d1), Mirrored(d2), flag);
      return 1;
    }
    case RM_BONUS8_NET: {
      float z = r.Float(0);
      if (!Good(z)) return drop("net out of range");
      sink.OnBonus8Net(-z);
      return 1;
    }
    case RM_BONUS10_PIECE:
    case RM_BONUS11_TILE: {
      int i = r.Int(0);
      if (!In(i, 0, 49)) return drop("index out of range");
      // The half turn reverses the numbering: the sender's 0 is the receiver's 49, and 12 becomes
      // 37. An index within 0..49 stays within it.
      if (id == RM_BONUS10_PIECE) sink.OnBonus10Piece(49 - i);
      else sink.OnBonus11Tile(49 - i);
      return 1;
    }
    case RM_BONUS2_TOKEN: {
      // The int at offset 12 is handed on without a range test, unlike the token number, which
      // must be 0..17.
      int token = r.Int(0), value = r.Int(12);
      float a = r.Float(4), b = r.Float(8);
      NetVec p = r.Vec(16);
      if (!In(token, 0, 17)) return drop("token out of range");
      if (!Good(a) || !Good(b) || !Good(p)) return drop("token values out of range");
      sink.OnBonus2Token(token, a, b, value, Mirrored(p));
      return 1;
    }
    case RM_BONUS2_TAKEN: {
      int kind = r.Int(0);
      if (!In(kind, 0, 6)) return drop("token kind out of range");
      sink.OnBonus2Taken(kind);
      return 1;
    }
    case RM_BONUS6_WHIRL: {
      NetVec pa = r.Vec(0), da = r.Vec(12), pb = r.Vec(24), db = r.Vec(36);
      int side = r.Int(48);
      if (!Good(pa) || !Good(da) || !Good(pb) || !Good(db)) return drop("whirl out of range");
      if (!In(side, 1, 2)) return drop("side out of range");
      sink.OnBonus6Whirl(Mirrored(pa), Mirrored(da), Mirrored(pb), Mirrored(db), side);
      return 1;
    }
    case RM_BONUS9_BARRIER: {
      NetVec b = r.Vec(0);
      if (!Good(b)) return drop("barrier out of range");
      // Neither Mirrored nor Reversed fits, since x alone changes sign.
      sink.OnBonus9Barrier({-b.x, b.y, b.z});
      return 1;
    }
    case RM_BONUS9_SOUND: sink.OnBonus9Sound(); return 1;
    case RM_BONUS4_TARGETS: {
      // The second vector starts at 24, not 12; the twelve bytes between are not read.
      NetVec a = r.Vec(0), b = r.Vec(24);
      if (!Good(a) || !Good(b)) return drop("target out of range");
      sink.OnBonus4Targets(Mirrored(a), Mirrored(b));
      return 1;
    }
    case RM_BONUS4_HIT: {
      NetVec p = r.Vec(0);
      int score = r.Int(12), slot = r.Int(16);
      if (!Good(p)) return drop("hit out of range");
      if (!In(score, 1, 5) || !In(slot, 0, 1)) return drop("score or digit slot out of range");
      sink.OnBonus4Hit(Mirrored(p), score, slot);
      return 1;
    }
    case RM_BONUS11_SOUND: sink.OnBonus11Sound(); return 1;
    case RM_BONUS5_SOUND: sink.OnBonus5Sound(); return 1;
    case RM_BONUS7_FANS: {
      // Sent values 300 and -500 reach the sink as 500 and -300: they swap places as well as
      // signs.
      float a = r.Float(0), b = r.Float(4);
      if (!Good(a) || !Good(b)) return drop("fan out of range");
      sink.OnBonus7Fans(-b, -a);  // the sender's fan at positive x stands at our negative x
      return 1;
    }
    case RM_BONUS1_LID: {
      NetVec p = r.Vec(0);
      int lid = r.Int(16);
      if (!Good(p)) return drop("lid out of range");
      if (!In(lid, 0, 7)) return drop("lid index out of range");
      sink.OnBonus1Lid(Mirrored(p), lid);
      return 1;
    }
    case RM_BONUS1_SOUND: {
      int which = r.Int(0);
      if (!In(which, 1, 2)) return drop("lid sound out of range");
      sink.OnBonus1Sound(which);
      return 1;
    }
    case RM_BONUS1_STOP: sink.OnBonus1Stop(); return 1;
    case RM_RACKET_RESET: sink.OnRacketReset(); return 1;
    case RM_REFERY: {
      int side = r.Int(0), result = r.Int(4);
      if (!In(side, 1, 2)) return drop("side out of range");
      if (!In(result, 1, 10)) return drop("referee result out of range");
      sink.OnReferee(side, result);
      return 1;
    }
    case RM_CHAT: {
      // This buffer lives only until the case returns, so a sink that hands the text to another
      // thread must copy it.
      char text[ChatMessageBytes];
      std::memcpy(text, d.Payload(), sizeof text);
      text[sizeof text - 1] = 0;  // a text without its terminator ends here
      sink.OnChat(text);
      return 1;
    }
    default:
      return 0;  // not a match message
  }
}
