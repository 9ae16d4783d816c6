// The bonus games over the network, one message at a time through the real path: a network
// match on loopback as the host builds a bonus state through the game's own hooks and sends
// it; the datagrams that arrive are fed, as the client, through the receive side's checks and
// the match's sink, and applied by the client's frame. The client's objects must then stand
// where the host's stand seen from the other end, while bad messages change nothing.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/MatchEntry.h"
#include "app/Settings.h"
#include "match/MatchGlobals.h"
#include "match/NetMatch.h"
#include "match/bonus/Bonus1.h"
#include "match/bonus/Bonus10.h"
#include "match/bonus/Bonus11.h"
#include "match/bonus/Bonus12.h"
#include "match/bonus/Bonus2.h"
#include "match/bonus/Bonus3.h"
#include "match/bonus/Bonus4.h"
#include "match/bonus/Bonus6.h"
#include "match/bonus/Bonus9.h"
#include "match/bonus/BonusFrame.h"
#include "match/bonus/BonusGrid.h"
#include "match/bonus/BonusNet.h"
#include "match/tools/MatchHarness.h"
#include "net/MatchMessages.h"
#include "net/NetLobby.h"
#include "platform/win32/Rand15.h"
#include "tests/net/NetTestSupport.h"

namespace {

// The level of the level table whose bonus game is `game`.
int LevelOf(int game) {
  for (int level = 1; level <= 12; ++level) {
    int world, bonus;
    LevelTable(level, &world, &bonus);
    if (bonus == game) return level;
  }
  return 0;
}

// A network match on loopback with this process as the host of bonus game `game`; the
// client's socket is a bare session the test reads.
class BonusNetMatch {
 public:
  explicit BonusNetMatch(int game) : harness_(Options(game)) {
    UsePrivateNetLog();
    Settings s;
    s.LoadOrCreate();
    s.GameSelection = LevelOf(game) + 1;  // the lobby's court: level + 1
    const int order[5] = {3, 1, 6, 2, 5};
    for (int i = 0; i < 5; ++i) s.PictureOrder[i] = order[i];
    s.Save();
    ok_ = NetServer.OpenServer("127.0.0.1", 0, "host") && peer_.OpenServer("127.0.0.2", 0, "client");
    if (!ok_) return;
    NetServer.FirstAddress = LoopbackAddress("127.0.0.2", BoundPort(peer_));
    NetRole = 1;
    NetGameFlag = 1;
    ok_ = harness_.Start() && CurrentBonusGame() == game;
  }
  ~BonusNetMatch() {
    NetRole = 1;
    RallyState = RALLY_LEAVE;  // leaving ends the thread and the session
    FrameInput none;
    CalculateGame(none);
    peer_.EndServerSession();
  }
  bool Ok() const { return ok_; }

  // Everything waiting at the client's socket, up to a keep-alive sent last as a marker.
  std::vector<Datagram> Wire() {
    SendAlive();
    std::vector<Datagram> got;
    pollfd p{peer_.Socket, POLLIN, 0};
    while (::poll(&p, 1, 5000) > 0) {
      Datagram d;
      if (::recv(peer_.Socket, d.Bytes, sizeof d.Bytes, 0) != DatagramSize) continue;
      if (d.Id() == RM_ALIVE) break;
      got.push_back(d);
    }
    return got;
  }
  void Drain() { Wire(); }

  // This process becomes the client: its own copy of the game (other draws), then the
  // datagrams through the receive side and the client's frame. Returns how many were taken.
  int ApplyAsClient(const std::vector<Datagram>& wire) {
    NetRole = 0;
    ReleaseBonusGame();
    SeedRand15(977);
    CreateBonusGame(0);
    before = BonusObjects();
    int taken = 0;
    EnterCriticalSection(&GameLock);
    for (const Datagram& d : wire) {
      std::string why;
      taken += ApplyMatchDatagram(d, false, MatchNetSink(), &why) == 1;
    }
    LeaveCriticalSection(&GameLock);
    FrameInput none;
    NetMatchFrame(0, none, false);
    return taken;
  }
  std::vector<BonusObject> before;  // the client's own objects before the host's came

 private:
  static HarnessOptions Options(int game) {
    HarnessOptions o;
    o.seed = 5;
    o.game = LevelOf(game);  // the hall of its world (the court below picks the same)
    return o;
  }
  MatchHarness harness_;
  NetSession peer_;
  bool ok_ = false;
};

std::set<int> Ids(const std::vector<Datagram>& wire) {
  std::set<int> ids;
  for (const Datagram& d : wire) ids.insert(d.Id());
  return ids;
}

float B[3];  // a ball position handed to the hooks
float* At(float x, float z) {
  B[0] = x, B[1] = 19, B[2] = z;
  return B;
}

struct BonusCase {
  const char* name;
  int game;
  std::vector<int> ids;          // each on the wire at least once
  std::function<void()> host;    // the host's state, made and sent through the game's hooks
};

}  // namespace

TEST(BonusNet, EachGameReachesTheClientMirrored) {
  const BonusCase cases[] = {
      {"lids: a half starts sliding, its extra lid sinks", 1, {RM_BONUS1_LID, RM_BONUS1_SOUND},
       [] {
         BonusContact(At(330, -350), 0);  // near half, q1
         BonusFrameUpdate(0.5f);
       }},
      {"lids: the serve stops the sounds, the next point starts a half again", 1, {RM_BONUS1_LID, RM_BONUS1_STOP},
       [] {
         BonusContact(At(-330, 1010), 0);
         BonusFrameUpdate(0.7f);
         BonusServe();
         BonusContact(At(330, -1010), 0);  // the next point: the near half from q4
         BonusFrameUpdate(0.3f);
       }},
      {"tokens: one taken changes the ball", 2, {RM_BONUS2_TOKEN, RM_BONUS2_TAKEN},
       [] {
         int i = 0;
         while (i < Bonus2::TOKENS - 1 && !Bonus2->Visible[i]) ++i;
         Bonus2->Visible[i] = 1;
         BonusBounce(At(Bonus2->TokenX[i], Bonus2->TokenZ[i]));
         BonusFrameUpdate(0.1f);
       }},
      {"coins: a hit moves the coin and makes it smaller", 3, {RM_BONUS3_COINS, RM_BONUS3_SOUND},
       [] {
         StrikerSide = 1, OtherSide = 2;
         BonusBounce(At(Bonus3->CoinX[0], Bonus3->CoinZ[0]));
         BonusFrameUpdate(0.2f);
       }},
      {"ring targets: drifting, one hit", 4, {RM_BONUS4_TARGETS, RM_BONUS4_HIT},
       [] {
         StrikerSide = 1, OtherSide = 2;
         BonusBounce(At(Bonus4->TargetX[0] + 50, Bonus4->TargetZ[0]));
         BonusFrameUpdate(0.3f);
       }},
      {"spots: a bounce on a spot ends the point", 5, {RM_BONUS5_SOUND, RM_SCORE},
       [] {
         RallyState = RALLY_PLAY;
         BonusContact(At(392.5f, 307.5f), 0);
       }},
      {"whirlwinds drift and turn", 6, {RM_BONUS6_WHIRL}, [] { BonusFrameUpdate(0.4f); }},
      {"fans slide in a rally", 7, {RM_BONUS7_FANS},
       [] {
         RallyState = RALLY_PLAY;
         BonusFrameUpdate(0.5f);
         BonusFrameUpdate(0.5f);
       }},
      {"the net slides while the serve is awaited", 8, {RM_BONUS8_NET},
       [] {
         RallyState = RALLY_WAIT_SERVE;
         BonusFrameUpdate(0.8f);
       }},
      {"barrier: slides and throws a ball back", 9, {RM_BONUS9_BARRIER, RM_BONUS9_SOUND},
       [] {
         BonusFrameUpdate(0.6f);
         const float prev[3] = {Bonus9->X, 240, -10};
         Ball.Position[0] = Bonus9->X, Ball.Position[1] = 240, Ball.Position[2] = 0;
         Ball.Velocity[2] = 3000;
         EXPECT_TRUE(BonusBarrier(Ball, prev, 0));
         BonusFrameUpdate(0.01f);
       }},
      {"puzzle: a piece taken at a bounce and one the referee takes before the score", 10,
       {RM_BONUS10_PIECE, RM_SCORE},
       [] {
         StrikerSide = 1, OtherSide = 2;
         BonusBounce(At(bonus::PuzzleGrid.X(12), bonus::PuzzleGrid.Z(12)));
         BonusEvaluateBegin();
         BonusPointAwarded(1, 1, At(bonus::PuzzleGrid.X(3), bonus::PuzzleGrid.Z(3)));
         SendScoreState(0);
       }},
      {"tiles: one switched off, the next ball falls through it", 11, {RM_BONUS11_TILE, RM_BONUS11_SOUND},
       [] {
         StrikerSide = 1, OtherSide = 2;
         const float x = bonus::TileGrid.X(7), z = bonus::TileGrid.Z(7);
         BonusBounce(At(x, z));
         EXPECT_TRUE(BonusContact(At(x, z), 0)) << "the ball falls through the missing tile";
       }},
      {"flags swing on a sliding row", 12, {RM_BONUS12_FLAG},
       [] {
         Bonus12->AngularVelocity[0] = 6, Bonus12->AngularVelocity[3] = -4;
         BonusFrameUpdate(0.3f);
       }},
  };
  for (const BonusCase& c : cases) {
    SCOPED_TRACE(c.name);
    BonusNetMatch m(c.game);
    ASSERT_TRUE(m.Ok()) << "the network match with bonus game " << c.game << " did not start";
    m.Drain();
    c.host();
    const std::vector<BonusObject> host = BonusObjects();
    const std::vector<Datagram> wire = m.Wire();
    const std::set<int> ids = Ids(wire);
    for (int id : c.ids) EXPECT_TRUE(ids.count(id)) << "message " << id << " was not sent";

    EXPECT_EQ(m.ApplyAsClient(wire), static_cast<int>(wire.size())) << "every message passes the checks";
    const std::vector<BonusObject> client = BonusObjects();
    std::string why;
    if (!host.empty())
      EXPECT_FALSE(BonusMirrorAgrees(host, m.before, 0.01f, &why)) << "the client's own game already agreed";
    EXPECT_TRUE(BonusMirrorAgrees(host, client, 0.01f, &why)) << why << "\nhost:\n"
                                                            << BonusObjectsText(host) << "client:\n"
                                                            << BonusObjectsText(client);
  }
}

// The index and kind messages seen from the other end, each applied on its own.
TEST(BonusNet, IndicesArriveMirroredAndTheBallTakesTheKind) {
  {
    BonusNetMatch m(10);
    ASSERT_TRUE(m.Ok());
    m.Drain();
    SendBonusEvent(RM_BONUS10_PIECE, 0);
    m.ApplyAsClient(m.Wire());
    EXPECT_EQ(Bonus10->Present[49], 0) << "the host's piece 0 is our piece 49";
    EXPECT_EQ(std::count(Bonus10->Present, Bonus10->Present + 50, 0), 1);
  }
  {
    BonusNetMatch m(11);
    ASSERT_TRUE(m.Ok());
    m.Drain();
    SendBonusEvent(RM_BONUS11_TILE, 12);
    m.ApplyAsClient(m.Wire());
    EXPECT_EQ(Bonus11->On[37], 0);
    // The host's decided point brings the tiles back, fading in.
    NetRole = 0;
    SendScoreState(1);
    EXPECT_EQ(Bonus11->On[37], 1);
    EXPECT_EQ(RallyState, RALLY_POINT_OVER);
  }
  {
    BonusNetMatch m(2);
    ASSERT_TRUE(m.Ok());
    m.Drain();
    SendBonusEvent(RM_BONUS2_TAKEN, 2);
    m.ApplyAsClient(m.Wire());
    EXPECT_EQ(Bonus2->Kind, 2);
    EXPECT_FLOAT_EQ(Ball.Radius, 38) << "the big ball";
  }
}

int Count(const std::vector<Datagram>& wire, int id) {
  return static_cast<int>(std::count_if(wire.begin(), wire.end(), [&](const Datagram& d) { return d.Id() == id; }));
}

// A lost piece or tile would leave the client's table out of step: they are sent again on the
// next frames, a tile only until the point's end has brought the tiles back.
TEST(BonusNet, TakenPiecesAndTilesAreSentAgainUntilThePointsEnd) {
  BonusNetMatch m(11);
  ASSERT_TRUE(m.Ok());
  m.Drain();
  StrikerSide = 1, OtherSide = 2;
  BonusBounce(At(bonus::TileGrid.X(7), bonus::TileGrid.Z(7)));
  std::vector<Datagram> wire = m.Wire();
  EXPECT_EQ(Count(wire, RM_BONUS11_TILE), 1);
  BonusFrameUpdate(1.0f / 60);
  std::vector<Datagram> next = m.Wire();
  EXPECT_EQ(Count(next, RM_BONUS11_TILE), 1) << "sent again on the next frame";
  wire.insert(wire.end(), next.begin(), next.end());
  SendScoreState(1);  // the point is over: the tiles come back
  for (int i = 0; i < 3; ++i) BonusFrameUpdate(1.0f / 60);
  next = m.Wire();
  EXPECT_EQ(Count(next, RM_SCORE), 1);
  EXPECT_EQ(Count(next, RM_BONUS11_TILE), 0) << "no tile goes off again after the point's end";
  wire.insert(wire.end(), next.begin(), next.end());
  m.ApplyAsClient(wire);
  EXPECT_EQ(Bonus11->On[42], 1) << "the client's tile is back after the point";
}

// Messages for a game that is not running change nothing and are logged once per kind;
// hostile values are dropped by the checks and leave the running game as it was.
TEST(BonusNet, StrayAndHostileMessagesChangeNothing) {
  BonusNetMatch m(4);
  ASSERT_TRUE(m.Ok());
  m.Drain();
  const std::string logBefore = NetLogText();
  // The wrong game's messages, twice each; one good target state among them.
  for (int i = 0; i < 2; ++i) {
    SendBonus1Lid({100, 0, 200}, 3);
    SendBonusEvent(RM_BONUS10_PIECE, 7);
    SendBonus7Fans(100, -100);
  }
  SendBonus4Targets({100, 0, 700}, {-200, 0, -600});
  std::vector<Datagram> wire = m.Wire();
  // Hostile ones, as a peer could send them.
  auto raw = [&](uint16_t id, std::vector<float> f, std::vector<std::pair<int, int32_t>> ints = {}) {
    Datagram d;
    d.Set(id, f.data(), static_cast<int>(f.size() * 4));
    for (auto& [offset, v] : ints) std::memcpy(d.Payload() + offset, &v, 4);
    wire.push_back(d);
  };
  raw(RM_BONUS4_TARGETS, {NAN, 0, 700});
  raw(RM_BONUS4_TARGETS, {1e9f, 0, 700});
  raw(RM_BONUS4_HIT, {0, 0, 700}, {{12, 6}, {16, 0}});
  raw(RM_BONUS4_HIT, {0, 0, 700}, {{12, 3}, {16, -1}});
  raw(RM_BONUS10_PIECE, {}, {{0, 50}});
  raw(RM_BONUS6_WHIRL, {}, {{48, 3}});
  raw(RM_BONUS2_TAKEN, {}, {{0, 7}});
  EXPECT_EQ(m.ApplyAsClient(wire), 7) << "the six stray messages and the good targets pass the checks";
  EXPECT_FLOAT_EQ(Bonus4->TargetX[0], -100);
  EXPECT_FLOAT_EQ(Bonus4->TargetZ[0], -700);
  EXPECT_FLOAT_EQ(Bonus4->TargetX[1], 200);
  EXPECT_FLOAT_EQ(Bonus4->TargetZ[1], 600);
  const std::string log = NetLogText().substr(logBefore.size());
  for (const char* id : {"message 51 ", "message 33 ", "message 50 "}) {
    const std::string::size_type first = log.find(id);
    EXPECT_NE(first, std::string::npos) << id << "\n" << log;
    EXPECT_EQ(log.find(id, first + 1), std::string::npos) << "logged once: " << id;
  }
}
