// A match in the real program window on the real device (Xvfb, Mesa) loses its device in the
// middle of a rally: the frame loop saves it, resets the device and continues it, and the
// frame drawn after the reset shows what the frame before the loss showed. The leave question
// that was open comes back open; a new match after one that went with it open is not left.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "app/Globals.h"
#include "app/PlayerInfo.h"
#include "app/Settings.h"
#include "app/XmlDocument.h"
#include "gui/YesNo.h"
#include "match/MatchGlobals.h"
#include "platform/d3d8/D3D8Linux.h"
#include "platform/handrix/Handrix.h"
#include "platform/vistrel/Vistrel.h"
#include "tests/app/ShellTestSupport.h"
#include "tests/app/XScreen.h"

namespace {

std::vector<DWORD> Frame() {
  std::vector<DWORD> pixels(static_cast<size_t>(ScreenWidth) * ScreenHeight);
  D3D8_ReadBackBuffer(Renderer->GetDevice(), 0, 0, ScreenWidth, ScreenHeight, pixels.data());
  return pixels;
}

// The share of pixels whose colour differs by more than `threshold` in some channel.
double DifferentShare(const std::vector<DWORD>& a, const std::vector<DWORD>& b, int threshold) {
  size_t different = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    for (int shift = 0; shift < 24; shift += 8) {
      const int d = static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF);
      if (std::abs(d) > threshold) {
        ++different;
        break;
      }
    }
  }
  return a.empty() ? 1.0 : static_cast<double>(different) / a.size();
}

size_t LitPixels(const std::vector<DWORD>& a) {
  size_t n = 0;
  for (DWORD p : a) n += (p & 0xFFFFFF) != 0;
  return n;
}

}  // namespace

TEST(MatchSaveDevice, ARallyGoesOnAfterALostDeviceAsItWasDrawn) {
  const char* game = std::getenv("GAME_DIR");
  if (!game) GTEST_SKIP() << "GAME_DIR is not set";
  // A display of its own: another test's window would take the focus, which loses the device.
  PrivateDisplay display;
  ASSERT_FALSE(display.Name().empty()) << "this test's own X display could not start: " << display.Error();
  setenv("DISPLAY", display.Name().c_str(), 1);
  TempStartDir dir;
  ASSERT_EQ(symlink((std::string(game) + "/data").c_str(), dir.File("data").c_str()), 0);
  EnsureTestUtility();
  MenuXml = new XmlDocument;
  ASSERT_TRUE(MenuXml->Load("data\\menu.xml"));
  ASSERT_TRUE(CreateShellWindow()) << "needs a display";
  ASSERT_EQ(InitApplication(), S_OK) << ReadLog();
  ASSERT_NE(PlayerProfil, nullptr);
  std::snprintf(PlayerProfil->Name, sizeof PlayerProfil->Name, "Mira");
  PlayerProfil->Sets[3] = 1;
  PlayerProfil->Points[3] = 11;
  ASSERT_TRUE(PlayerProfil->SaveToFile());
  {
    Settings s;
    s.LoadOrCreate();
    // A display mode smaller than the window: the device draws off the window then, so a
    // frame can be read back after it was shown.
    s.Width = 800, s.Height = 600;
    s.GameSelection = -1;  // a single game in the first hall
    s.OpponentNumber = 6;
    s.BonusCheck[2] = 0;   // no referee messages over the table
    s.Save();
  }
  Keyboard->Acquire();
  Mouse->Acquire();
  ASSERT_EQ(ChangeGameState(GAME_STATE_GAME), 1) << ReadLog();

  // The computer serves; the frames run until its serve is in the air.
  Referee.CurrentServer = Referee.GameFirstServer = StrikerSide = 2;
  OtherSide = 1;
  StartPoint();
  bool flying = false;
  for (int i = 0; i < 60 * 20 && !flying; ++i) {
    ASSERT_EQ(RenderLoop(), S_OK) << ReadLog();
    // Struck and on its way over the table towards the near end.
    flying = (RallyState == RALLY_PLAY || RallyState == RALLY_SERVE) && Ball.Velocity[2] < 0 &&
             Ball.Position[2] < 1000 && Ball.Position[2] > -600 && Ball.Position[1] > 50;
  }
  ASSERT_TRUE(flying) << "the computer's serve never came";
  const std::vector<DWORD> before = Frame();
  const float ball[3] = {Ball.Position[0], Ball.Position[1], Ball.Position[2]};
  const int state = RallyState;
  ASSERT_GT(LitPixels(before), before.size() / 2) << "nothing drawn before the loss";

  // Through the loss and the reset the match steps a millisecond a frame: the frame after the
  // reset is compared with the one before, however long the reset took on this machine (a
  // frame's step otherwise follows the clock, up to a tenth of a second).
  MatchStepOverride = 0.001f;
  D3D8_ForceDeviceLost(Renderer->GetDevice());
  ASSERT_EQ(RenderLoop(), S_OK);  // lost: saved, nothing drawn
  EXPECT_EQ(ReadFileBytes(dir.File("Save/savg.s")).size(), 1552u);
  ASSERT_EQ(RenderLoop(), S_OK) << ReadLog();  // reset, continued, drawn
  ASSERT_EQ(GameState, GAME_STATE_GAME);
  ASSERT_EQ(Renderer->GetDevice()->TestCooperativeLevel(), D3D_OK);
  EXPECT_EQ(RallyState, state);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(Ball.Position[i], ball[i], 60) << "ball axis " << i;
  EXPECT_STREQ(PlayerProfil->Name, "Mira");
  const std::vector<DWORD> after = Frame();
  const double share = DifferentShare(before, after, 48);
  EXPECT_LT(share, 0.02) << "the frame after the reset differs from the one before in " << share * 100
                         << "% of its pixels";
  MatchStepOverride = 0;

  // Escape asks whether to leave; the question is open again after the next loss, also when
  // the player had moved to Yes without answering.
  PushShellKey(SDL_SCANCODE_ESCAPE, true);
  ASSERT_EQ(RenderLoop(), S_OK);
  PushShellKey(SDL_SCANCODE_ESCAPE, false);
  ASSERT_EQ(RenderLoop(), S_OK);
  ASSERT_TRUE(MYesNo && MYesNo->open) << "Escape did not ask";
  PushShellKey(SDL_SCANCODE_LEFT, true);
  ASSERT_EQ(RenderLoop(), S_OK);
  PushShellKey(SDL_SCANCODE_LEFT, false);
  ASSERT_EQ(RenderLoop(), S_OK);
  ASSERT_TRUE(MYesNo->open);
  ASSERT_EQ(YesNoAnswer, 1) << "Left did not move to Yes";
  D3D8_ForceDeviceLost(Renderer->GetDevice());
  ASSERT_EQ(RenderLoop(), S_OK);
  ASSERT_EQ(RenderLoop(), S_OK) << ReadLog();
  ASSERT_NE(MYesNo, nullptr);
  EXPECT_TRUE(MYesNo->open) << "the leave question did not come back";
  EXPECT_TRUE(LeaveQuestionOpen());
  EXPECT_EQ(YesNoAnswer, 2) << "No is preselected";
  EXPECT_NE(RallyState, RALLY_LEAVE) << "the match was left on an answer never given";
  for (int i = 0; i < 3; ++i) ASSERT_EQ(RenderLoop(), S_OK) << ReadLog();
  EXPECT_EQ(GameState, GAME_STATE_GAME);

  // The match goes with its question still open, and another question on the same dialog is
  // answered Yes since: the next match waits for no answer of the last one's and plays on.
  ASSERT_EQ(ChangeGameState(GAME_STATE_NONE), 1);
  MYesNo->open = 0;
  YesNoAnswer = 1;
  ASSERT_EQ(ChangeGameState(GAME_STATE_GAME), 1) << ReadLog();
  for (int i = 0; i < 5; ++i) ASSERT_EQ(RenderLoop(), S_OK) << ReadLog();
  EXPECT_EQ(GameState, GAME_STATE_GAME) << "the new match ended at once on the old question's answer";
  EXPECT_NE(RallyState, RALLY_LEAVE);
  EXPECT_FALSE(LeaveQuestionOpen());

  ReleaseGame();
  GameState = GAME_STATE_NONE;
  ShutdownApplication();
  DestroyWindow(MainWindow);
  MainWindow = nullptr;
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {}
}
