// The network lobby reached through the menus: the main menu's network item opens the lobby
// screen with the lobby's client, the interface manager runs the lobby each frame on the screen
// and while hosting, Escape while hosting comes back to the lobby with a client again, and Back
// leaves it with the client closed. The lobby broadcasts, so the test runs it in a network
// namespace of its own; without one the test is skipped.
#include <gtest/gtest.h>

#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Globals.h"
#include "app/MatchEntry.h"
#include "app/PlayerInfo.h"
#include "net/NetLobby.h"
#include "platform/d3d8/D3D8Linux.h"
#include "platform/handrix/Handrix.h"
#include "platform/vistrel/Vistrel.h"
#include "screens/InterfaceManager.h"
#include "screens/MainMenu.h"
#include "screens/NetGame.h"
#include "tests/app/XScreen.h"
#include "tests/screens/MenusFixture.h"

using namespace menutest;

namespace {
// The interface as the window shows it: the frame presented, the display's pixel polled until
// the picture is there, and the screen kept as a screenshot beside the test.
bool Shown(const char* name) {
  IDirect3DDevice8* device = Renderer->GetDevice();
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  device->BeginScene();
  RenderInterface();
  device->EndScene();
  device->Present(nullptr, nullptr, nullptr, nullptr);
  unsigned long last = 0;
  const bool lit = WaitForPixel(nullptr, 512, 100, IsLit, 10, &last);
  if (const char* dir = std::getenv("SCREEN_SHOT_DIR"))
    if (std::system(("import -window root '" + std::string(dir) + "/" + name + "' >/dev/null 2>&1").c_str()) != 0)
      std::fprintf(stderr, "no screenshot %s\n", name);
  return lit;
}
}  // namespace

TEST(NetLobbyFromMenus, NetworkItemOpensTheLobbyWhichRunsEachFrameUntilLeft) {
  REQUIRE_MENUS();
  // This thread (the test's, which runs the interface and so the lobby) moves into a network
  // namespace of its own; the window's display connection is already made.
  if (unshare(CLONE_NEWNET) != 0 || std::system("ip link set lo up >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "cannot make a network namespace of its own (needs root): the lobby is not opened";
  PlayerInfo nina;
  std::snprintf(nina.Name, sizeof nina.Name, "Nina");
  WriteProfile(nina);
  ASSERT_TRUE(PlayerProfil->LoadFromFile("Nina"));
  NextScreen = ScreenMainMenu;
  Idle();
  ASSERT_EQ(CurrentScreen, ScreenMainMenu);

  MMainMenu->Shaw(2);
  Key(DIK_RETURN);
  ASSERT_EQ(CurrentScreen, ScreenNetGame);
  ASSERT_NE(MNetGame, nullptr) << "the lobby is a real screen of the table";
  EXPECT_NE(NetClient.Socket, INVALID_SOCKET) << "the lobby's client is open";
  EXPECT_EQ(NetServer.Socket, INVALID_SOCKET);
  for (int i = 0; i < 10; ++i) Idle();  // the lobby steps (and broadcasts) inside our namespace
  EXPECT_TRUE(Shown("net_lobby_from_menu.png")) << "the lobby screen is drawn";

  // Hosting: the waiting state 25 shows the splash and runs the host's step; Escape goes back
  // to the lobby with the host closed and a client again.
  MNetGame->OnCreate();
  Idle();
  ASSERT_EQ(CurrentScreen, ScreenNetHost);
  EXPECT_NE(NetServer.Socket, INVALID_SOCKET);
  Idle();
  EXPECT_TRUE(Shown("net_lobby_hosting.png")) << "the splash of the waiting host is drawn";
  Key(DIK_ESCAPE);
  EXPECT_EQ(CurrentScreen, ScreenNetGame);
  EXPECT_EQ(NetServer.Socket, INVALID_SOCKET) << "hosting ended";
  EXPECT_NE(NetClient.Socket, INVALID_SOCKET) << "the client looks for hosts again";

  // Back leaves the lobby and closes its client.
  Key(DIK_ESCAPE);
  EXPECT_EQ(CurrentScreen, ScreenMainMenu);
  EXPECT_EQ(NetClient.Socket, INVALID_SOCKET);
  EXPECT_EQ(NetGameFlag, 0);
}
