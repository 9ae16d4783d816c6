// Whole network matches between two processes, each in a network namespace of its own on a
// bridge the test makes (nothing leaves those namespaces). Each process finds the other through
// the real lobby (broadcast, join), then plays the real match with the scripted player of the
// match harness in real time: the host simulates and judges, the client mirrors. Without root
// the tests are skipped.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/Globals.h"
#include "app/PlayerInfo.h"
#include "app/Settings.h"
#include "app/XmlDocument.h"
#include "app/MatchEntry.h"
#include "platform/d3d8/D3D8Linux.h"
#include "scene/GameModel.h"
#include "scene/NSLoader.h"
#include "gui/Label.h"
#include "match/Chat.h"
#include "match/MatchGlobals.h"
#include "match/NetMatch.h"
#include "match/bonus/BonusFrame.h"
#include "match/bonus/BonusNet.h"
#include "match/tools/MatchHarness.h"
#include "net/NetLobby.h"
#include "net/NetReceiver.h"
#include "scene/tools/PngWrite.h"
#include "tests/gui/GuiFixture.h"
#include "tests/net/NetNamespace.h"
#include "tests/net/NetTestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
void WriteAll(const std::string& path, const std::string& text) {
  std::string temp = path + ".tmp";
  { std::ofstream(temp) << text; }
  std::rename(temp.c_str(), path.c_str());
}

struct PeerPlan {
  bool host = true;
  int points = 3, sets = 1;
  std::string folder;       // the parent's folder for the progress and result files
  const char* chatLine = nullptr;  // typed and sent once the match runs; then the peer's is awaited
  double limitSeconds = 240;
  // A bonus game's court (0: none). Once `bonusPoints` points are in the score the host stops its
  // game and keeps sending its bonus state; each side writes what it shows of the bonus game
  // and the score, the client once it has shown the stopped state for a while.
  int bonusGame = 0;
  int bonusPoints = 3;
};

std::string ProgressFile(const PeerPlan& p) { return p.folder + (p.host ? "/host.progress" : "/client.progress"); }
std::string ResultFile(const PeerPlan& p) { return p.folder + (p.host ? "/host.result" : "/client.result"); }
std::string BonusFile(const PeerPlan& p, bool host) { return p.folder + (host ? "/host.bonus" : "/client.bonus"); }
std::string FrozenFile(const PeerPlan& p) { return p.folder + "/host.frozen"; }
bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The court of the lobby whose level carries bonus game `game`: its level + 1.
int BonusCourt(int game) {
  for (int level = 1; level <= 12; ++level) {
    int world, bonus;
    LevelTable(level, &world, &bonus);
    if (bonus == game) return level + 1;
  }
  return 1;
}

// What this side shows of the bonus game, and the score in its own view.
std::string BonusDump() {
  return BonusObjectsText(BonusObjects()) + "score " + std::to_string(PlayerSlots[1].Points) + " " +
         std::to_string(PlayerSlots[2].Points) + "\n";
}

int PointsPlayed() {
  int n = 0;
  for (int side = 1; side <= 2; ++side) {
    n += PlayerSlots[side].Points;
    for (int g : PlayerSlots[side].GameScores) n += g;
  }
  return n;
}

// The scan codes of a chat line's lower-case letters and spaces.
std::vector<int> ScanCodes(const char* text) {
  static const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static const int firsts[] = {0x10, 0x1E, 0x2C};
  std::vector<int> codes;
  for (const char* c = text; *c; ++c) {
    if (*c == ' ') codes.push_back(0x39);
    for (int r = 0; r < 3; ++r)
      if (const char* at = std::strchr(rows[r], *c)) codes.push_back(firsts[r] + static_cast<int>(at - rows[r]));
  }
  return codes;
}

// The match drawn as the game draws it: a hidden device handed out by a renderer, the game's
// data tree (GAME_DIR) with its menu data and models.
constexpr int kShotW = 1024, kShotH = 768;
guitest::TestRenderer g_renderer;
bool PrepareDrawing() {
  const char* game = std::getenv("GAME_DIR");
  if (!game || ::chdir(game) != 0) return false;
  if (!Utility) CreateUtility(IID_IPellam, (void**)&Utility);
  MenuXml = new XmlDocument();
  if (!MenuXml->Load("data\\menu.xml")) return false;
  ScreenWidth = kShotW, ScreenHeight = kShotH;
  ScaleX = ScaleY = 1.0f;
  InterfaceFolder = String260("data\\textures\\interface\\");
  g_renderer.device = D3D8_CreateHiddenDevice(kShotW, kShotH);
  if (!g_renderer.device) return false;
  Renderer = &g_renderer;
  ModelLoader = new NSLoader::Loader();
  ModelLoader->Init(g_renderer.device);
  for (const char* p : {"Data\\Models", "Data\\Textures\\game", "Data\\Textures\\Interface", "Data\\Textures\\game\\Pictures"})
    ModelLoader->AddPath(p);
  return true;
}
std::vector<uint32_t> DrawMatch() {
  IDirect3DDevice8* d = g_renderer.device;
  std::vector<uint32_t> px(kShotW * kShotH);
  for (int i = 0; i < 2; ++i) {
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0);
    d->BeginScene();
    GameRender();
    d->EndScene();
  }
  D3D8_ReadBackBuffer(d, 0, 0, kShotW, kShotH, reinterpret_cast<DWORD*>(px.data()));
  return px;
}

// One side of the match, run in a child process inside its namespace. Exit code 0: the match
// ended (by its result, or by the peer leaving) and the result file was written.
int PlayPeer(const PeerPlan& plan) {
  HarnessOptions options;
  options.points = plan.points;
  options.games = plan.sets;
  options.seed = plan.host ? 11 : 23;
  options.missChance = 0.3f;  // short rallies: the host's player misses some of the client's returns
  // A bonus game is drawn by the harness when there is a display: the game's own models, and
  // a picture of each end's court to look at.
  const bool drawBonus = plan.bonusGame && std::getenv("DISPLAY");
  if (drawBonus) options.drawWidth = kShotW, options.drawHeight = kShotH;
  // The harness keeps the hall of the court's world (the lobby's court below picks the same).
  if (plan.bonusGame) options.game = BonusCourt(plan.bonusGame) - 1;
  MatchHarness harness(options);
  if (plan.chatLine && !PrepareDrawing()) return 17;
  const char* name = plan.host ? "Hana" : "Cleo";
  Settings s;
  s.LoadOrCreate();
  CopyName(s.Player1Name, sizeof s.Player1Name, name);
  const int court = plan.bonusGame ? BonusCourt(plan.bonusGame) : 1;  // court 0: world 1, no bonus game
  s.GameSelection = court;
  const int32_t pictures[5] = {5, 2, 6, 3, 1};
  std::memcpy(s.PictureOrder, pictures, sizeof pictures);
  // The hall's signs as the lobby draws them for the court's world (world 2 has its signs
  // along z only, world 4 along x only).
  int world = 1, bonus = 0;
  if (plan.bonusGame) LevelTable(court - 1, &world, &bonus);
  const int32_t signs[3] = {world == 2 ? 0 : 1, world == 4 ? 0 : 1, 1};
  if (plan.bonusGame) std::memcpy(s.NetScenerySigns, signs, sizeof signs);
  s.NetSets = plan.sets;
  s.NetPoints = plan.points;
  s.NetFirstServer = 1;
  s.BonusCheck[2] = 1;  // the referee's messages
  s.Save();
  CopyName(PlayerProfil->Name, sizeof PlayerProfil->Name, name);

  if (!InitWinsock()) return 10;
  auto start = Clock::now();
  if (plan.host) {
    if (!InitUdpServer()) return 11;
    HostInfo info = SampleHostInfo(name);
    info.Court = court, info.Sets = plan.sets, info.Points = plan.points, info.FirstServer = 1;
    std::memcpy(info.PictureOrder, pictures, sizeof pictures);
    if (plan.bonusGame) info.SceneryX = signs[0], info.SceneryZ = signs[1], info.SceneryEnd = signs[2];
    NetServer.OwnInfo = info;
    while (!NetServer.Busy && Since(start) < 60) NetSessionStep();
    if (!NetServer.Busy) return 12;
  } else {
    if (!InitUdpClient()) return 13;
    while (NetClient.HostList.empty() && Since(start) < 60) NetSessionStep();
    if (NetClient.HostList.empty()) return 14;
    ChooseHost(NetClient.HostList[0].Address);
    while (!NetClient.Connected && !NetJoinFailed()) SendJoinRequest();
    if (!NetClient.Connected) return 15;
  }
  WriteAll(ProgressFile(plan), "joined\n");

  NetGameFlag = 1;
  if (!harness.Start()) return 16;
  MatchStepOverride = 0;  // real time: the two processes play the same match side by side
  const std::vector<int> typed = plan.chatLine ? ScanCodes(plan.chatLine) : std::vector<int>();
  int frame = 0, lastPlayed = -1;
  bool peerLine = false;
  int sinceFrozen = 0;
  auto next = Clock::now();
  start = Clock::now();
  while (true) {
    FrameInput in;
    harness.ScriptInput(in);
    // The chat: grave opens the line, one letter a frame, Enter sends it.
    const int k = frame - 30;
    if (plan.chatLine && k >= 0 && k <= static_cast<int>(typed.size()) + 1) {
      in.Clear();
      if (k == 0) in.AddKey(InputPressed, 0x29);
      else if (k <= static_cast<int>(typed.size())) in.AddKey(InputPressed, typed[k - 1]);
      else in.AddKey(InputPressed, 0x1C);
    }
    int r = CalculateGame(in);
    ++frame;
    const int played = PointsPlayed();
    if (played != lastPlayed) {
      lastPlayed = played;
      WriteAll(ProgressFile(plan), "points " + std::to_string(played) + "\n");
    }
    if (r == 1) break;
    if (Since(start) > plan.limitSeconds) return 20;
    // The score the host sent with a decided point is the one both ends write.
    if (plan.bonusGame && plan.host && RallyState == RALLY_POINT_OVER &&
        (played >= plan.bonusPoints || Referee.GameEnded))
      break;
    if (plan.bonusGame && !plan.host && Exists(FrozenFile(plan)) && ++sinceFrozen > 30) break;
    if (plan.chatLine && Chat && k > static_cast<int>(typed.size()) + 1) {
      // The own line is sent; the peer's line shown (above or below it) ends the wait.
      const std::string peer = std::string(PlayerSlots[2].Name.GetText()) + ":";
      for (int i = 0; i < 2; ++i) peerLine |= peer == Chat->nameLabels[i]->caption.GetText();
      if (peerLine) break;
    }
    next += std::chrono::microseconds(16667);
    if (next < Clock::now()) next = Clock::now();
    std::this_thread::sleep_until(next);
  }

  if (plan.bonusGame) {
    WriteAll(BonusFile(plan, plan.host), BonusDump());
    if (drawBonus) {
      std::vector<unsigned> pixels;
      harness.Draw(&pixels);
      harness.Draw(&pixels);
      WritePng((plan.folder + (plan.host ? "/bonus_host.png" : "/bonus_client.png")).c_str(), kShotW, kShotH,
               pixels.data());
    }
    if (plan.host) {
      // The game stands still; the client keeps receiving its state until it has written its own.
      WriteAll(FrozenFile(plan), "frozen\n");
      const auto frozen = Clock::now();
      while (!Exists(BonusFile(plan, false)) && Since(frozen) < 60) {
        SendAlive();
        SendBonusState();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
      }
    }
    NetMatchLeave();
  }
  if (!plan.chatLine) ReleaseGame();  // as the frame loop does when the match is left
  if (plan.bonusGame) NetMatchStop(true);
  std::ostringstream result;
  result << "games " << PlayerSlots[1].Games << " " << PlayerSlots[2].Games << "\n";
  result << "first " << PlayerSlots[1].GameScores[0] << " " << PlayerSlots[2].GameScores[0] << "\n";
  result << "left " << PeerLeft << "\n";
  result << "flag " << NetGameFlag << "\n";
  if (plan.chatLine && Chat) {
    char line[400];
    for (int i = 0; i < 2; ++i) {
      std::snprintf(line, sizeof line, "line %s|%s|%06x\n", Chat->nameLabels[i]->caption.GetText(),
                    Chat->textLabels[i]->caption.GetText(), Chat->textLabels[i]->enabledColor & 0xFFFFFFu);
      result << line;
    }
    std::snprintf(line, sizeof line, "server %06x\nclient %06x\n", Chat::PackColor(Chat->serverColor) & 0xFFFFFFu,
                  Chat::PackColor(Chat->clientColor) & 0xFFFFFFu);
    result << line;
    std::vector<uint32_t> pixels = DrawMatch();
    WritePng((plan.folder + (plan.host ? "/chat_host.png" : "/chat_client.png")).c_str(), kShotW, kShotH,
             pixels.data());
    // The peer may still wait for this side's line: stay a little while in the match.
    for (int i = 0; i < 60; ++i) {
      FrameInput idle;
      CalculateGame(idle);
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    NetMatchLeave();
    NetMatchStop(true);
  }
  WriteAll(ResultFile(plan), result.str());
  return 0;
}

// "key a b" lines of a result file.
std::vector<int> Values(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::string k;
    l >> k;
    if (k != key) continue;
    std::vector<int> v;
    int x;
    while (l >> x) v.push_back(x);
    return v;
  }
  return {};
}

std::string MakeFolder() {
  char pattern[] = "/tmp/net_match_XXXXXX";
  const char* made = mkdtemp(pattern);
  return made ? made : "";
}

bool PollFile(const std::string& path, const std::function<bool(const std::string&)>& ok, double seconds) {
  auto start = Clock::now();
  while (Since(start) < seconds) {
    if (ok(ReadAll(path))) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// Drops the given share of the UDP datagrams node n sends: tc netem where the kernel has it,
// else a random-drop rule of nftables in the node's own namespace.
bool DropShare(TestLan& lan, int n, int percent) {
  const std::string p = std::to_string(percent);
  if (lan.Exec(n, "tc qdisc add dev b" + std::to_string(n) + " root netem loss " + p + "%")) return true;
  return lan.Exec(n, "nft 'add table inet lossy; add chain inet lossy out { type filter hook output priority 0; }; "
                     "add rule inet lossy out meta l4proto udp numgen random mod 100 < " + p + " drop'");
}

// Two peers on a test LAN made for them: the host in node 1, the client in node 2.
struct MatchPair {
  TestLan lan{2};
  std::string folder = MakeFolder();
  PeerPlan host, client;
  pid_t hostPid = -1, clientPid = -1;
  MatchPair() {
    host.folder = client.folder = folder;
    client.host = false;
  }
  void Start() {
    hostPid = lan.Run(1, [this] { return PlayPeer(host); });
    clientPid = lan.Run(2, [this] { return PlayPeer(client); });
  }
};

struct MatchCase {
  const char* name;
  int lossPercent;
};

}  // namespace

TEST(NetMatch, WholeMatchEndsWithBothSidesAgreeingOnTheScore) {
  const MatchCase cases[] = {{"clean link", 0}, {"10% loss each way", 10}};
  const char* only = std::getenv("NET_MATCH_CASE");  // the registered tests run one case each
  for (const MatchCase& c : cases) {
    if (only && std::strstr(c.name, only) == nullptr) continue;
    SCOPED_TRACE(c.name);
    MatchPair m;
    if (!m.lan.Ok()) GTEST_SKIP() << "no test network: " << m.lan.Why();
    m.Start();
    const PeerPlan &host = m.host, &client = m.client;
    if (c.lossPercent) {
      // Once both have joined (the lobby's join has no repeat of its answer), the link drops
      // packets in both directions.
      ASSERT_TRUE(PollFile(ProgressFile(host), [](const std::string& t) { return !t.empty(); }, 60));
      ASSERT_TRUE(PollFile(ProgressFile(client), [](const std::string& t) { return !t.empty(); }, 60));
      for (int n = 1; n <= 2; ++n) ASSERT_TRUE(DropShare(m.lan, n, c.lossPercent)) << "no way to drop packets here";
    }
    EXPECT_EQ(TestLan::Wait(m.hostPid, 300), 0) << "the host's match did not end by itself";
    EXPECT_EQ(TestLan::Wait(m.clientPid, 60), 0) << "the client's match did not end by itself";
    const std::string hr = ReadAll(ResultFile(host)), cr = ReadAll(ResultFile(client));
    std::vector<int> hg = Values(hr, "games"), cg = Values(cr, "games");
    ASSERT_EQ(hg.size(), 2u) << hr;
    ASSERT_EQ(cg.size(), 2u) << cr;
    EXPECT_EQ(std::max(hg[0], hg[1]), 1) << "one side won the one game";
    EXPECT_EQ(hg[0], cg[1]) << "host:\n" << hr << "client:\n" << cr;
    EXPECT_EQ(hg[1], cg[0]);
    std::vector<int> hs = Values(hr, "first"), cs = Values(cr, "first");
    ASSERT_EQ(hs.size(), 2u);
    ASSERT_EQ(cs.size(), 2u);
    EXPECT_EQ(hs[0], cs[1]) << "the game's score, each in its own view";
    EXPECT_EQ(hs[1], cs[0]);
    EXPECT_GE(std::max(hs[0], hs[1]), 3);
    EXPECT_EQ(Values(hr, "left"), std::vector<int>{0});
    EXPECT_EQ(Values(hr, "flag"), std::vector<int>{0}) << "the match's end ends the network match";
    EXPECT_EQ(Values(cr, "flag"), std::vector<int>{0});
  }
}

// Every bonus game: after a few points the client shows the host's bonus objects where the host
// has them, seen from the other end, and the same score.
class NetMatchBonus : public ::testing::TestWithParam<int> {};

TEST_P(NetMatchBonus, ClientShowsTheHostsBonusObjectsMirrored) {
  const int game = GetParam();
  MatchPair m;
  if (!m.lan.Ok()) GTEST_SKIP() << "no test network: " << m.lan.Why();
  m.host.bonusGame = m.client.bonusGame = game;
  m.host.points = m.client.points = 21;  // the game goes on past the points looked at
  // Real time on both ends: on a machine starved by other work the frames slow the match
  // down, so the limit is generous (a run on a quiet machine takes about 20 s).
  m.host.limitSeconds = m.client.limitSeconds = 400;
  m.Start();
  EXPECT_EQ(TestLan::Wait(m.hostPid, 450), 0) << "the host's side did not finish";
  EXPECT_EQ(TestLan::Wait(m.clientPid, 60), 0) << "the client's side did not finish";
  const std::string hb = ReadAll(BonusFile(m.host, true)), cb = ReadAll(BonusFile(m.host, false));
  std::printf("bonus game %d, files in %s\nhost:\n%sclient:\n%s", game, m.folder.c_str(), hb.c_str(), cb.c_str());
  std::vector<int> hs = Values(hb, "score"), cs = Values(cb, "score");
  ASSERT_EQ(hs.size(), 2u) << hb;
  ASSERT_EQ(cs.size(), 2u) << cb;
  EXPECT_EQ(hs[0], cs[1]) << "the score, each in its own view";
  EXPECT_EQ(hs[1], cs[0]);
  EXPECT_GE(hs[0] + hs[1], 1) << "points were played";
  std::string why;
  EXPECT_TRUE(BonusMirrorAgrees(ParseBonusObjects(hb), ParseBonusObjects(cb), 0.05f, &why)) << why;
  EXPECT_EQ(Values(ReadAll(ResultFile(m.host)), "flag"), std::vector<int>{0}) << "the session ended";
}

INSTANTIATE_TEST_SUITE_P(Games, NetMatchBonus, ::testing::Range(1, 13),
                         [](const ::testing::TestParamInfo<int>& p) { return "game" + std::to_string(p.param); });

TEST(NetMatch, PeerKilledMidMatchEndsTheOtherSideCleanly) {
  MatchPair m;
  if (!m.lan.Ok()) GTEST_SKIP() << "no test network: " << m.lan.Why();
  m.host.points = m.client.points = 21;  // long enough to be killed in the middle
  m.Start();
  const PeerPlan &host = m.host, &client = m.client;
  const pid_t h = m.hostPid, k = m.clientPid;
  ASSERT_TRUE(PollFile(ProgressFile(client), [](const std::string& t) { return t.rfind("points ", 0) == 0 && t != "points 0\n"; }, 120))
      << "the client never saw a point played";
  kill(k, SIGKILL);
  TestLan::Wait(k, 10);
  EXPECT_EQ(TestLan::Wait(h, 90), 0) << "the host's match did not end after its peer died";
  const std::string hr = ReadAll(ResultFile(host));
  EXPECT_EQ(Values(hr, "left"), std::vector<int>{1}) << hr;
  EXPECT_EQ(Values(hr, "flag"), std::vector<int>{0}) << "the session ended with the match";
  EXPECT_EQ(Values(hr, "games"), (std::vector<int>{0, 0})) << "nobody won the unfinished game";
}

TEST(NetMatch, ChatLinesReachThePeerInTheSendersColour) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display for the match's drawing";
  MatchPair m;
  if (!m.lan.Ok()) GTEST_SKIP() << "no test network: " << m.lan.Why();
  m.host.chatLine = "hello from the host";
  m.client.chatLine = "good game";
  m.host.limitSeconds = m.client.limitSeconds = 60;
  m.Start();
  const PeerPlan &host = m.host, &client = m.client;
  const std::string& folder = m.folder;
  EXPECT_EQ(TestLan::Wait(m.hostPid, 120), 0);
  EXPECT_EQ(TestLan::Wait(m.clientPid, 120), 0);
  const std::string hr = ReadAll(ResultFile(host)), cr = ReadAll(ResultFile(client));
  std::printf("host:\n%sclient:\n%sscreenshots in %s\n", hr.c_str(), cr.c_str(), folder.c_str());
  auto after = [](const std::string& text, const std::string& key) {
    std::string::size_type at = text.find(key);
    return at == std::string::npos ? std::string() : text.substr(at + key.size(), 6);
  };
  const std::string server = after(hr, "server "), clientColour = after(hr, "client ");
  ASSERT_EQ(server.size(), 6u) << hr;
  EXPECT_NE(server, clientColour) << "the two roles' colours differ in the game's menu data";
  for (const std::string* r : {&hr, &cr}) {
    SCOPED_TRACE(*r);
    // The line sent last is on top; both are there, each in its sender's colour.
    EXPECT_EQ(after(*r, "line Hana:|hello from the host|"), server);
    EXPECT_EQ(after(*r, "line Cleo:|good game|"), clientColour);
    EXPECT_EQ(after(*r, "server "), server);
  }
}

// One match in this process as the host, its client a bare socket on loopback: the receive
// thread runs only while the match exists, stops before the match is released (a device reset
// keeps the session for the rebuilt match), and leaving ends the session.
TEST(NetMatch, ReceiveThreadLivesInsideTheMatchAndTheSessionEndsWithIt) {
  HarnessOptions options;
  MatchHarness harness(options);
  ASSERT_TRUE(NetServer.OpenServer("127.0.0.1", 0, "host"));
  NetSession peer;
  ASSERT_TRUE(peer.OpenServer("127.0.0.2", 0, "client"));
  NetServer.FirstAddress = LoopbackAddress("127.0.0.2", BoundPort(peer));
  const sockaddr_in host = LoopbackAddress("127.0.0.1", BoundPort(NetServer));
  NetRole = 1;
  NetGameFlag = 1;
  ASSERT_TRUE(harness.Start());
  EXPECT_TRUE(NetThread.Running()) << "started with the match";
  EXPECT_EQ(GameLockReady, 1);

  // The client's racket at (100, 0, -1200) facing the net stands at the far end, mirrored.
  const NetFrame racket{{100, 0, -1200}, {0, 0, 1}, {0, 1, 0}};
  auto peerFrame = [&] {
    const int32_t zero = 0;
    peer.SendTo(RM_ALIVE, &zero, 4, host);
    peer.SendTo(RM_RACKET, &racket, sizeof racket, host);
    harness.Frame();
  };
  D3DXVECTOR3 p, f, u;
  auto farRacketArrived = [&] {
    OpponentRaketka->GetFrame(&p, &f, &u);
    return AliveTimer < PeerTimeout && std::fabs(p.z - 1200) < 1;
  };
  ASSERT_TRUE(PollUntil(peerFrame, farRacketArrived, 20)) << "the peer's racket never reached the far racket";
  EXPECT_NEAR(p.x, -100, 0.01);
  EXPECT_NEAR(f.z, -1, 0.01);

  // A device reset: the match goes and comes back on the same session.
  ReleaseGame();
  EXPECT_FALSE(NetThread.Running()) << "stopped before the objects it reaches went";
  EXPECT_EQ(GameLockReady, 0);
  EXPECT_NE(NetServer.Socket, INVALID_SOCKET) << "the session stays for the rebuilt match";
  EXPECT_EQ(NetGameFlag, 1);
  ASSERT_TRUE(InitGame(nullptr, 1));
  EXPECT_TRUE(NetThread.Running());

  // Leaving: the thread and the session end.
  RallyState = RALLY_LEAVE;
  FrameInput none;
  EXPECT_EQ(CalculateGame(none), 1);
  EXPECT_FALSE(NetThread.Running());
  EXPECT_EQ(NetServer.Socket, INVALID_SOCKET);
  EXPECT_EQ(NetGameFlag, 0);
  peer.EndServerSession();
}
