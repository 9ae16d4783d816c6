// The match messages: what each one does on the receiving side, mirrored and checked; the
// receive thread on real sockets over loopback.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "app/MatchEntry.h"
#include "net/NetLobby.h"
#include "net/NetReceiver.h"
#include "net/SysLog.h"
#include "tests/net/NetTestSupport.h"

namespace {
// Records each effect as text, so a table of cases can say what should happen.
class RecordingSink : public NetMatchSink {
 public:
  // calls and lastThread are plain members, so while a receiver thread feeds the sink they may be
  // read only under the lock it applies messages under. count is atomic and can be read without
  // it.
  std::vector<std::string> calls;
  std::atomic<int> count{0};
  std::thread::id lastThread;
  // Whole numbers print bare, so 100.f gives "100". Mirroring turns 0 into -0, which %g would
  // print as "-0" and so break the comparison with the expected text; the snap makes it plain 0.
  static std::string V(const NetVec& v) {
    char t[96];
    auto snap = [](float f) { return std::fabs(f) < 1e-5f ? 0.0f : f; };  // no -0 or rounding dust
    std::snprintf(t, sizeof t, "(%g,%g,%g)", snap(v.x), snap(v.y), snap(v.z));
    return t;
  }
  // count goes up last, after the text and the thread are stored, so a reader that sees the new
  // count also finds the entry behind it.
  void Add(const std::string& s) {
    calls.push_back(s);
    lastThread = std::this_thread::get_id();
    ++count;
  }
  void OnAlive() override { Add("alive"); }
  void OnRacket(const NetFrame& f) override { Add("racket " + V(f.Position) + V(f.Forward) + V(f.Up)); }
  // The last two flags are printed with no space between them, GameOver first: "over 01" is a
  // finished point in a game that goes on.
  void OnScore(const NetScore& s) override {
    Add("score " + std::to_string(s.NearPoints) + ":" + std::to_string(s.FarPoints) + " server " +
        std::to_string(s.CurrentServer) + " second " + std::to_string(s.SecondServe) + " striker " +
        std::to_string(s.StrikerSide) + " over " + std::to_string(s.GameOver) + std::to_string(s.PointOver));
  }
  void OnHitBall(const NetVec& p, const NetVec& v, const NetVec& s) override { Add("hit " + V(p) + V(v) + V(s)); }
  // std::to_string prints six decimals, so an impact of 7 that was capped at 1 reads "table
  // 1.000000".
  void OnTableSound(float impact) override { Add("table " + std::to_string(impact)); }
  // The third and fourth vectors stay out of the text. The two model numbers are joined, so models
  // 2 and 5 read "25".
  void OnBonus3Coins(const NetVec& pa, const NetVec& da, const NetVec&, const NetVec&, int ma, int mb) override {
    Add("coins " + V(pa) + V(da) + " " + std::to_string(ma) + std::to_string(mb));
  }
  void OnBonus12Flag(const NetVec& p, const NetVec& f, const NetVec& u, int flag) override {
    Add("flag " + V(p) + V(f) + V(u) + " " + std::to_string(flag));
  }
  void OnBonus8Net(float z) override { Add("net " + std::to_string(static_cast<int>(z))); }
  void OnBonus10Piece(int i) override { Add("piece " + std::to_string(i)); }
  void OnBonus11Tile(int i) override { Add("tile " + std::to_string(i)); }
  void OnBonus9Barrier(const NetVec& b) override { Add("barrier " + V(b)); }
  void OnBonus7Fans(float a, float b) override { Add("fans " + std::to_string(static_cast<int>(a)) + "," + std::to_string(static_cast<int>(b))); }
  void OnBonus1Lid(const NetVec& p, int lid) override { Add("lid " + V(p) + " " + std::to_string(lid)); }
  void OnBonus4Hit(const NetVec& p, int score, int slot) override {
    Add("ring " + V(p) + " " + std::to_string(score) + " " + std::to_string(slot));
  }
  void OnReferee(int side, int result) override { Add("referee " + std::to_string(side) + " " + std::to_string(result)); }
  void OnChat(const char* text) override { Add(std::string("chat ") + text); }
};

// Packs the values back to back in the order given, each with the size of its own type. The type
// of a literal therefore matters: a float field needs 3.f and an integer field 3, or the same four
// bytes hold another value. All values together must fit in DatagramPayloadSize. With no values,
// as for RM_HOST_IS_BUSY, the size handed to Set is 0.
template <typename... T>
Datagram Make(uint16_t id, T... values) {
  uint8_t payload[DatagramPayloadSize] = {};
  size_t at = 0;
  auto put = [&](auto v) {
    std::memcpy(payload + at, &v, sizeof v);
    at += sizeof v;
  };
  (put(values), ...);
  (void)put;
  Datagram d;
  d.Set(id, payload, static_cast<int>(at));
  return d;
}

// result is what ApplyMatchDatagram must return: 1 for a message applied, 0 for one ignored, -1
// for one dropped with a reason. host tells whether the receiving end is the host.
struct Case {
  const char* what;
  Datagram d;
  bool host;
  int result;
  const char* effect;  // the recorded call, or the reason of a drop
};
}  // namespace

TEST(MatchMessages, EachMessageIsMirroredCheckedOrIgnoredByRole) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The other player looks from the far end, so a position is turned half round the vertical axis:
  // x and z change sign, y stays, and (100,0,-1200) becomes (-100,0,1200). The barrier is an
  // exception and keeps its z. Piece and tile indices run backwards, i becoming 49 - i. The fans
  // change sign and places: 300,-500 arrives as 500,-300. A score passes through as it came,
  // because its sender has already turned it.
  const Case cases[] = {
      {"far racket", Make(RM_RACKET, 100.f, 0.f, -1200.f, 0.f, 0.f, 1.f, 0.f, 1.f, 0.f), false, 1,
       "racket (-100,0,1200)(0,0,-1)(0,1,0)"},
      {"racket on the host too", Make(RM_RACKET, 1.f, 2.f, 3.f, 0.f, 0.f, 1.f, 0.f, 1.f, 0.f), true, 1,
       "racket (-1,2,-3)(0,0,-1)(0,1,0)"},
      {"stroke", Make(RM_HIT_BALL, 10.f, 200.f, -1000.f, 1.f, 2.f, 3000.f, 4.f, 5.f, 6.f), true, 1,
       "hit (-10,200,1000)(-1,2,-3000)(-4,5,-6)"},
      {"score in the receiver's view", Make(RM_SCORE, 3, 5, 2, 0, 1, 0, 1), false, 1,
       "score 3:5 server 2 second 0 striker 1 over 01"},
      {"score with a side of 3", Make(RM_SCORE, 3, 5, 3, 0, 1, 0, 1), false, -1, "side out of range"},
      {"piece 0 is the far end's 49", Make(RM_BONUS10_PIECE, 0), false, 1, "piece 49"},
      {"tile 49 is the far end's 0", Make(RM_BONUS11_TILE, 49), false, 1, "tile 0"},
      {"tile 50 indexes nothing", Make(RM_BONUS11_TILE, 50), false, -1, "index out of range"},
      {"piece -1 indexes nothing", Make(RM_BONUS10_PIECE, -1), false, -1, "index out of range"},
      {"coins: positions mirrored, directions reversed",
       Make(RM_BONUS3_COINS, 1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 2, 5), false, 1,
       "coins (-1,2,-3)(-4,-5,-6) 25"},
      {"coin model 6", Make(RM_BONUS3_COINS, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 6, 0), false,
       -1, "coin model out of range"},
      {"a flag's whole frame mirrored", Make(RM_BONUS12_FLAG, 5.f, 6.f, 7.f, 1.f, 0.f, 0.f, 0.f, 3.f, 1.f, 2,
                                             static_cast<float>(M_PI / 4)),
       false, 1, "flag (-5,6,-7)(-1,0,0)(0,3,-1) 2"},
      {"flag 5", Make(RM_BONUS12_FLAG, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 5, 0.f), false, -1,
       "flag index out of range"},
      {"net z negated", Make(RM_BONUS8_NET, 300.f), false, 1, "net -300"},
      {"barrier keeps z", Make(RM_BONUS9_BARRIER, 100.f, 50.f, 20.f), false, 1, "barrier (-100,50,20)"},
      {"fans negated and exchanged", Make(RM_BONUS7_FANS, 300.f, -500.f), false, 1, "fans 500,-300"},
      {"lid", Make(RM_BONUS1_LID, 1.f, 2.f, 3.f, 0, 7), false, 1, "lid (-1,2,-3) 7"},
      {"lid 8", Make(RM_BONUS1_LID, 1.f, 2.f, 3.f, 0, 8), false, -1, "lid index out of range"},
      {"a lid reaching the host", Make(RM_BONUS1_LID, 1.f, 2.f, 3.f, 0, 1), true, 0, ""},
      {"ring hit", Make(RM_BONUS4_HIT, 1.f, 0.f, 2.f, 5, 1), false, 1, "ring (-1,0,-2) 5 1"},
      {"ring digit slot 2", Make(RM_BONUS4_HIT, 1.f, 0.f, 2.f, 5, 2), false, -1, "score or digit slot out of range"},
      {"referee", Make(RM_REFERY, 2, 8), false, 1, "referee 2 8"},
      {"referee result 11", Make(RM_REFERY, 2, 11), false, -1, "referee result out of range"},
      {"table sound capped", Make(RM_TABLE_SOUND, 7.f), false, 1, "table 1.000000"},
      {"a NaN position", Make(RM_RACKET, nan, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 1.f, 0.f), false, -1, "frame out of range"},
      {"a ball far outside the hall", Make(RM_HIT_BALL, 0.f, 1e9f, 0.f), true, -1, "ball state out of range"},
      {"id 10", Make(10, 0), false, 0, ""},
      {"id 70", Make(70, 0), false, 0, ""},
      {"id 3 in a match", Make(RM_HOST_IS_BUSY), false, 0, ""},
      {"score reaching the host is still the host's to handle", Make(RM_SCORE, 0, 0, 1, 0, 0, 0, 1), true, 1,
       "score 0:0 server 1 second 0 striker 0 over 01"},
  };
  for (const Case& c : cases) {
    // A fresh sink for each case, so that the size check below counts the calls of this message
    // alone.
    RecordingSink sink;
    std::string why;
    EXPECT_EQ(ApplyMatchDatagram(c.d, c.host, sink, &why), c.result) << c.what;
    if (c.result > 0) {
      // This has to be an ASSERT: with no call recorded, reading calls[0] would be undefined.
      ASSERT_EQ(sink.calls.size(), 1u) << c.what;
      EXPECT_EQ(sink.calls[0], c.effect) << c.what;
    } else {
      // Neither an ignored nor a dropped message may reach the sink; only a drop also has a reason
      // to compare.
      EXPECT_TRUE(sink.calls.empty()) << c.what;
      if (c.result < 0) {
        EXPECT_EQ(why, c.effect) << c.what;
      }
    }
  }
}

TEST(MatchMessages, ChatTextIsCutOnSendingAndTerminatedOnReceipt) {
  // 200 characters reach the peer as their first 110.
  NetSession peer;
  // Port 0 lets the system choose a free port, and BoundPort then tells which one it was.
  ASSERT_TRUE(peer.OpenServer("127.0.0.1", 0, "peer"));
  ASSERT_TRUE(NetClient.OpenClient("me", 0));
  // No lobby has brought the two ends together, so the peer's address is filled in by hand before
  // SendChat needs it.
  NetClient.SecondAddress = LoopbackAddress("127.0.0.1", BoundPort(peer));
  NetRole = 0;
  ASSERT_TRUE(SendChat(std::string(200, 'c').c_str()));
  Datagram d;
  ASSERT_TRUE(peer.Receive(d.Bytes, DatagramSize));
  // One sink takes both chats, so the second text is found in calls[1].
  RecordingSink sink;
  ASSERT_EQ(ApplyMatchDatagram(d, true, sink, nullptr), 1);
  EXPECT_EQ(sink.calls[0], "chat " + std::string(110, 'c'));
  // A text with no terminator in all of its 120 bytes ends at 119.
  uint8_t full[ChatMessageBytes];
  std::memset(full, 'z', sizeof full);
  d.Set(RM_CHAT, full, sizeof full);
  ASSERT_EQ(ApplyMatchDatagram(d, false, sink, nullptr), 1);
  EXPECT_EQ(sink.calls[1], "chat " + std::string(119, 'z'));
  // NetClient is a global that outlives this test, so its session is closed here.
  NetClient.EndClientSession();
}

// The host thread and the client thread on one machine: the host's sends arrive mirrored at
// the client, strangers are dropped, screen messages wait for the main thread, and a stop
// request is seen without any traffic.
TEST(MatchMessages, TheReceiveThreadAppliesThePeersMessagesUnderTheLock) {
  UseTempStartDirectory();
  NetSession host, client;
  ASSERT_TRUE(host.OpenServer("127.0.0.1", 0, "host"));
  ASSERT_TRUE(client.OpenServer("127.0.0.2", 0, "client"));  // a bound socket, as the lobby leaves it
  host.FirstAddress = LoopbackAddress("127.0.0.2", BoundPort(client));
  client.SecondAddress = LoopbackAddress("127.0.0.1", BoundPort(host));
  CRITICAL_SECTION lock;
  // The lock must be ready before the receiver starts. Lock and sink are declared ahead of the
  // receiver, so they also outlive it if the test returns early.
  InitializeCriticalSection(&lock);
  RecordingSink sink;
  NetReceiver receiver;
  ASSERT_TRUE(receiver.Start(client, false, sink, lock));

  // While the main thread holds the lock nothing is applied; then it is.
  EnterCriticalSection(&lock);
  NetFrame racket{{100, 0, -1200}, {0, 0, 1}, {0, 1, 0}};
  ASSERT_TRUE(host.SendToClient(RM_RACKET, &racket, sizeof racket));
  // SendToClient sends these bytes as they are, so the score is written in the client's view
  // already: 3 for the client's near side, 5 for the host's.
  const int32_t score[7] = {3, 5, 2, 0, 1, 0, 1};  // the host's own near side leads 5 to 3
  ASSERT_TRUE(host.SendToClient(RM_SCORE, score, sizeof score));
  const int32_t referee[2] = {1, 8};
  ASSERT_TRUE(host.SendToClient(RM_REFERY, referee, sizeof referee));
  std::this_thread::yield();
  // The yield only gives the thread a chance to run. However far it gets, the count must stay 0
  // while this thread holds the lock, so a slow machine cannot make the check fail.
  EXPECT_EQ(sink.count.load(), 0);
  LeaveCriticalSection(&lock);
  // Three messages were sent but only two are waited for: the racket and the score go straight to
  // the sink, the referee's result is held back.
  PollUntil([] { std::this_thread::yield(); }, [&] { return receiver.Applied.load() >= 2; });

  // A stranger's datagram is dropped, whatever it says.
  NetSession stranger;
  ASSERT_TRUE(stranger.OpenServer("127.0.0.3", 0, "x"));
  stranger.SendTo(RM_LEAVE, nullptr, 4, LoopbackAddress("127.0.0.2", BoundPort(client)));
  // The stranger's datagram queues behind the referee's message at the same socket. Once it is
  // counted, that message has been taken in too and is ready for DeliverScreenMessages below.
  PollUntil([] { std::this_thread::yield(); }, [&] { return receiver.Strangers.load() >= 1; });
  EXPECT_EQ(receiver.Strangers.load(), 1);

  // The receive thread is still running, so the recorded calls are read under the lock.
  EnterCriticalSection(&lock);
  ASSERT_EQ(sink.calls.size(), 2u);
  EXPECT_EQ(sink.calls[0], "racket (-100,0,1200)(0,0,-1)(0,1,0)");
  EXPECT_EQ(sink.calls[1], "score 3:5 server 2 second 0 striker 1 over 01");
  // The first two calls came from the receive thread; the one delivered below must come from this
  // one.
  EXPECT_NE(sink.lastThread, std::this_thread::get_id());
  receiver.DeliverScreenMessages(sink);  // the referee's message shows on the main thread
  ASSERT_EQ(sink.calls.size(), 3u);
  EXPECT_EQ(sink.calls[2], "referee 1 8");
  EXPECT_EQ(sink.lastThread, std::this_thread::get_id());
  LeaveCriticalSection(&lock);

  EXPECT_FALSE(receiver.Failed());
  // The lock is released before this, since the thread may need it to finish a message before it
  // can end.
  receiver.Stop();  // no traffic: the one-second wait gives the thread its chance to end
  EXPECT_FALSE(receiver.Running());
  // A critical section lets its owner enter again, but this thread has left it, so success here
  // shows that no other thread holds it.
  EXPECT_TRUE(TryEnterCriticalSection(&lock)) << "the thread never ends while holding the lock";
  LeaveCriticalSection(&lock);
  // Only now that the thread has ended may the lock it used be deleted.
  DeleteCriticalSection(&lock);
}

TEST(MatchMessages, SendersPutTheirOwnViewAndTheReceiverGetsItsOwn) {
  UseTempStartDirectory();
  ASSERT_TRUE(NetServer.OpenServer("127.0.0.1", 0, "host"));
  NetSession client;
  ASSERT_TRUE(client.OpenServer("127.0.0.2", 0, "client"));
  NetServer.FirstAddress = LoopbackAddress("127.0.0.2", BoundPort(client));
  NetRole = 1;
  // The flag is a global shared with other tests, so its value is put back after the sends.
  int savedFlag = NetGameFlag;
  NetGameFlag = 1;
  // The client must see this from its own end: the points change places, 5:3 to 3:5, and sides 1
  // and 2 are exchanged, so server 1, second 2, striker 1 arrive as 2, 1, 2. The two closing flags
  // stay as they are.
  NetScore own{5, 3, 1, 2, 1, 0, 1};  // the host's near side leads 5 to 3, the host serves
  ASSERT_TRUE(SendScore(own));
  SendRefereeResult(0, 1);  // no decision: nothing is sent
  // The result comes first here and the side second, while the sink prints the side first: result
  // 7 for side 1 arrives as "referee 2 7".
  SendRefereeResult(7, 1);
  SendRallySignal();
  NetGameFlag = 0;
  SendRallySignal();  // outside a network match nothing is sent
  NetGameFlag = savedFlag;

  RecordingSink sink;
  std::vector<uint16_t> ids;
  Datagram d;
  // Exactly three of the five sends may arrive. Had one of the other two gone out, it would show
  // in the ids or in the last read below.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(client.Receive(d.Bytes, DatagramSize));
    ids.push_back(d.Id());
    ApplyMatchDatagram(d, false, sink, nullptr);
  }
  // The rally signal is checked by its id alone; the sink's texts are compared only for the score
  // and the referee.
  EXPECT_EQ(ids, (std::vector<uint16_t>{RM_SCORE, RM_REFERY, RM_RALLY}));
  EXPECT_EQ(sink.calls[0], "score 3:5 server 2 second 1 striker 2 over 01");
  EXPECT_EQ(sink.calls[1], "referee 2 7");
  // MSG_DONTWAIT makes an empty queue return -1 at once instead of waiting for a datagram that
  // should not come.
  EXPECT_EQ(::recv(client.Socket, d.Bytes, sizeof d.Bytes, MSG_DONTWAIT), -1) << "nothing more was sent";
  NetServer.EndServerSession();
}
