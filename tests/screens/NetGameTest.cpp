// The network lobby screen on a real device under Xvfb with the game's own data tree. The
// test process first moves into a network namespace of its own, so the lobby's client and
// host never reach the machine's network; without root the test is skipped.
#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/MenuData.h"
#include "app/PlayerInfo.h"
#include "app/Settings.h"
#include "app/XmlDocument.h"
#include "gui/EditBox.h"
#include "gui/ListBox.h"
#include "net/NetLobby.h"
#include "platform/d3d8/D3D8Linux.h"
#include "platform/handrix/Handrix.h"
#include "platform/vistrel/Vistrel.h"
#include "scene/NSLoader.h"
#include "scene/tools/PngWrite.h"
#include "screens/InterfaceManager.h"
#include "screens/NetGame.h"
#include "tests/gui/GuiFixture.h"

namespace {
// Filled by the step of PrepareOnce that fails and shown by SetUp for each test it skips.
std::string skipReason;
IDirect3DDevice8* device = nullptr;
guitest::TestRenderer renderer;  // hands out the test's device

// Once per program: a namespace of its own, a start directory that sees the game's data tree,
// the menu data, a device and the picture loader.
bool PrepareOnce() {
  // done is set before the first step, so a failed attempt is not repeated: later tests get the
  // stored false with the same skipReason. ok turns true only after the last step.
  static bool done = false, ok = false;
  if (done) return ok;
  done = true;
  // Must come before the lobby opens a socket, because a socket stays in the namespace it was
  // created in.
  if (unshare(CLONE_NEWNET) != 0) {
    skipReason = "cannot make a network namespace of its own (needs root)";
    return false;
  }
  // A new network namespace starts with its loopback interface down.
  std::system("ip link set lo up >/dev/null 2>&1");
  const char* game = std::getenv("GAME_DIR");
  if (!game) {
    skipReason = "GAME_DIR is not set";
    return false;
  }
  char pattern[] = "/tmp/netgame_XXXXXX";
  std::string dir = mkdtemp(pattern);
  // The link and the change of directory let relative paths such as data\menu.xml reach the game's
  // tree from the temporary folder.
  if (symlink((std::string(game) + "/data").c_str(), (dir + "/data").c_str()) != 0 || chdir(dir.c_str()) != 0) {
    skipReason = "cannot prepare the start directory";
    return false;
  }
  std::snprintf(StartDirectory, sizeof StartDirectory, "%s", dir.c_str());
  if (!Utility) CreateUtility(IID_IPellam, (void**)&Utility);
  MenuXml = new XmlDocument();
  MenuXml->Load("data\\menu.xml");
  InterfaceFolder = String260("data\\textures\\interface\\");
  // Screen size, scale and device size have to agree, since the host list test reads pixels at
  // fixed 1024 x 768 coordinates.
  ScreenWidth = 1024;
  ScreenHeight = 768;
  ScaleX = ScaleY = 1.0f;
  device = D3D8_CreateHiddenDevice(1024, 768);
  if (!device) {
    skipReason = "no OpenGL display available";
    return false;
  }
  renderer.device = device;
  Renderer = &renderer;
  ModelLoader = new NSLoader::Loader();
  ModelLoader->Init(device);
  ModelLoader->AddPath("Data\\Textures\\Interface");
  ok = true;
  return ok;
}

// Gives each test a created lobby screen, a known profile and freshly written default settings, so
// nothing a test stored carries over to the next.
class Lobby : public ::testing::Test {
 protected:
  NetGame screen;
  PlayerInfo profile;
  void SetUp() override {
    // A skip leaves SetUp here and the test body does not run, but TearDown still does, so its
    // calls also meet a screen that was never created.
    if (!PrepareOnce()) GTEST_SKIP() << skipReason;
    std::snprintf(profile.Name, sizeof profile.Name, "Hana");
    profile.Picture = 3;
    profile.Raketka = 4;
    profile.Rang = 2;
    profile.CompanyProgress = 12;
    // The global points at the fixture's own member: a test that edits profile changes what the
    // screen reads, and TearDown must clear the pointer before the fixture goes.
    PlayerProfil = &profile;
    Settings s;
    s.SetDefaults();
    std::snprintf(s.Player1Name, sizeof s.Player1Name, "Hana");
    s.Save();
    ASSERT_TRUE(screen.Create());
    NextScreen = CurrentScreen = ScreenNetGame;
  }
  void TearDown() override {
    EndServer();
    EndClient();
    screen.Release();
    PlayerProfil = nullptr;
  }
  // Reads the profile back from its file, so a test sees what was stored and not what is in
  // memory. The name must match the one set in SetUp.
  PlayerInfo Saved() {
    PlayerInfo p;
    p.LoadFromFile("Hana");
    return p;
  }
};
}  // namespace

TEST_F(Lobby, MatchLengthIsCheckedWhenTheEditIsLeftAndCourtsStayWithinTheLadder) {
  struct Case {
    const char* sets;
    const char* points;
    const char* wantSets;
    const char* wantPoints;
  } cases[] = {{"4", "0", "3", "21"}, {"0", "150", "3", "21"}, {"2", "100", "2", "100"}, {"1", "1", "1", "1"}};
  for (const Case& c : cases) {
    screen.setsEdit->text = String260(c.sets);
    screen.pointsEdit->text = String260(c.points);
    screen.CheckSets();
    screen.CheckPoints();
    EXPECT_STREQ(screen.setsEdit->text.GetText(), c.wantSets) << c.sets;
    EXPECT_STREQ(screen.pointsEdit->text.GetText(), c.wantPoints) << c.points;
  }
  profile.CompanyProgress = 0;
  screen.court = 0;
  screen.OnNextCourt();
  EXPECT_EQ(screen.court, 0);
  screen.OnPrevCourt();
  EXPECT_EQ(screen.court, 0);
  // Progress 2 opens courts 0 to 2, so a step back from 0 wraps to 2 and a step on from 2 wraps to
  // 0.
  profile.CompanyProgress = 2;
  screen.OnPrevCourt();
  EXPECT_EQ(screen.court, 2) << "from the plain hall back to the last court opened";
  screen.OnNextCourt();
  EXPECT_EQ(screen.court, 0);
}

TEST_F(Lobby, JoiningWithoutAChosenRowSavesTheProfileAndStays) {
  screen.setsEdit->text = String260("2");
  screen.pointsEdit->text = String260("11");
  screen.court = 4;
  screen.OnJoin();
  EXPECT_EQ(NextScreen, ScreenNetGame);
  PlayerInfo p = Saved();
  EXPECT_EQ(p.NetSets, 2);
  EXPECT_EQ(p.NetPoints, 11);
  EXPECT_EQ(p.NetCourt, 4);
}

TEST_F(Lobby, HostingDrawsTheHallSignsByCourtAndAPermutationOfPictures) {
  // Eight rounds over two courts give a bad picture order sixteen chances to show.
  for (int round = 0; round < 8; ++round) {
    for (int court : {5, 1}) {
      // The turn before left ScreenNetHost here; without the reset the check after OnCreate would
      // pass even if hosting failed.
      NextScreen = ScreenNetGame;
      screen.court = court;
      screen.OnCreate();
      ASSERT_EQ(NextScreen, ScreenNetHost);
      ASSERT_EQ(NetServer.Connected, 1);
      Settings s;
      s.Load();
      EXPECT_EQ(s.GameSelection, court + 1);
      EXPECT_EQ(s.NetScenerySigns[0], 0);
      // Court 5 is stored as selection 6 with signs 0 and 1, court 1 as selection 2 with signs 0
      // and -1.
      EXPECT_EQ(s.NetScenerySigns[1], court == 5 ? 1 : -1);
      const HostInfo& info = NetServer.OwnInfo;
      EXPECT_EQ(info.Court, court + 1);
      EXPECT_STREQ(info.Name, "Hana");
      EXPECT_EQ(info.Portrait, 4);
      // Five pictures are in the host's info and the sixth is kept beside it; sorted together they
      // must give 1 to 6, each once.
      std::vector<int> order(info.PictureOrder, info.PictureOrder + 5);
      order.push_back(NetServer.OwnSixthPicture);
      std::sort(order.begin(), order.end());
      EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6}));
      HostInfo copy = info;
      EXPECT_TRUE(CheckHostInfo(copy, nullptr)) << "what the host sends passes its own checks";
      EndServer();
    }
  }
  // Escape while hosting goes back to the lobby with a client again.
  screen.OnCreate();
  // Makes the screen change by hand, so that the lobby's frame step runs in the hosting state.
  CurrentScreen = NextScreen;
  FrameInput input{};
  input.AddKey(InputPressed, DIK_ESCAPE);
  NetLobbyFrame(CurrentScreen, input);
  EXPECT_EQ(NextScreen, ScreenNetGame);
  EXPECT_EQ(NetServer.Connected, 0);
  EXPECT_EQ(NetRole, 0);
  EXPECT_NE(NetClient.Socket, INVALID_SOCKET);
}

TEST_F(Lobby, ABusyPortKeepsThePlayerInTheLobby) {
  // Holds the game port on every local address, so the host cannot bind it.
  int squatter = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in any{};
  any.sin_family = AF_INET;
  any.sin_port = htons(GamePort);
  ASSERT_EQ(bind(squatter, reinterpret_cast<sockaddr*>(&any), sizeof any), 0);
  screen.OnCreate();
  EXPECT_EQ(NextScreen, ScreenNetGame);
  EXPECT_EQ(NetRole, 0) << "the client is open again";
  close(squatter);
}

TEST_F(Lobby, TheHostListShowsEveryHostWithItsRankAndKeepsTheChoice) {
  std::vector<HostRecord> hosts(2);
  hosts[0].Address.sin_family = AF_INET;
  hosts[0].Address.sin_addr.s_addr = htonl(0x0A4D0001);
  std::snprintf(hosts[0].Info.Name, sizeof hosts[0].Info.Name, "Bert");
  hosts[0].Info.Rang = 4;
  hosts[1] = hosts[0];
  hosts[1].Address.sin_addr.s_addr = htonl(0x0A4D0002);
  std::snprintf(hosts[1].Info.Name, sizeof hosts[1].Info.Name, "Cleo");
  hosts[1].Info.Rang = 1;
  // Hands the list straight to the screen's hook, so no host has to answer on the network.
  NetHostListHook(hosts);
  ASSERT_EQ(screen.hostList->rowCount, 2);
  screen.hostList->selectedRow = 1;
  NetHostListHook(hosts);  // the same list again: the choice stays
  EXPECT_EQ(screen.hostList->selectedRow, 1);

  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  device->BeginScene();
  screen.court = 5;
  screen.Draw(1);
  device->EndScene();
  std::vector<uint32_t> px(1024 * 768);
  D3D8_ReadBackBuffer(device, 0, 0, 1024, 768, reinterpret_cast<DWORD*>(px.data()));
  WritePng((std::string(SHOT_DIR) + "/net_lobby.png").c_str(), 1024, 768, px.data());
  int lit = 0;
  for (int y = 230; y < 330; ++y)
    for (int x = 640; x < 880; ++x) lit += (px[y * 1024 + x] & 0xFFFFFF) != (px[229 * 1024 + 630] & 0xFFFFFF);
  EXPECT_GT(lit, 100) << "the two rows are drawn in the list";

  // Row 1 is still selected, so joining must take the second host's address.
  screen.OnJoin();
  EXPECT_EQ(NextScreen, ScreenNetJoin);
  EXPECT_EQ(NetClient.ChosenHost.sin_addr.s_addr, hosts[1].Address.sin_addr.s_addr);
}
