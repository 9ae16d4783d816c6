// The training menu through the interface manager in the real window: the exercises open as
// far as the profile's progress, the arrow keys go round the open ones only, a double click
// starts an open exercise and does nothing on a locked one, Start writes the exercise into the
// settings file, the halo's size follows the exercise; and a screenshot of the ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/MatchEntry.h"
#include "app/PlayerInfo.h"
#include "app/Settings.h"
#include "gui/Picture.h"
#include "platform/d3d8/D3D8Linux.h"
#include "platform/handrix/Handrix.h"
#include "platform/vistrel/Vistrel.h"
#include "scene/tools/PngWrite.h"
#include "screens/InterfaceManager.h"
#include "screens/SingleGame.h"
#include "screens/Training.h"
#include "tests/screens/MenusFixture.h"

using namespace menutest;

namespace {

// Hot-spot centres of the six exercises (design space).
const float kSpot[7][2] = {{0, 0}, {429, 217}, {630, 262}, {729, 436}, {614, 604}, {403, 584}, {318, 384}};

// A profile with this training progress, written and made current; the training menu
// reached through the single-game menu, as the player reaches it.
void OpenWithProgress(int training) {
  PlayerInfo p;
  std::strcpy(p.Name, "Pupil");
  p.Training = training;
  WriteProfile(p);
  ASSERT_TRUE(PlayerProfil->LoadFromFile("Pupil"));
  NextScreen = ScreenSingleGame;
  Idle();
  MSingleGame->Shaw(3);
  Key(DIK_RETURN);
  ASSERT_EQ(CurrentScreen, ScreenTraining);
}

int DoubleClick(float x, float y) {
  FrameInput in;
  in.CursorX = static_cast<int>(x * ScaleX);
  in.CursorY = static_cast<int>(y * ScaleY);
  in.SetMouse(InputDoubleClick, 0);
  int r = Step(in);
  if (r == 0) r = Idle();
  return r;
}

std::vector<uint32_t> Shot(const char* name) {
  Idle();
  std::vector<uint32_t> px(static_cast<size_t>(ScreenWidth) * ScreenHeight);
  D3D8_ReadBackBuffer(Renderer->GetDevice(), 0, 0, ScreenWidth, ScreenHeight, reinterpret_cast<DWORD*>(px.data()));
  const char* dir = std::getenv("SCREEN_SHOT_DIR");
  std::string path = std::string(dir ? dir : ".") + "/" + name + ".png";
  WritePng(path.c_str(), ScreenWidth, ScreenHeight, px.data());
  return px;
}

// Pixels of a design rectangle within `tolerance` of the colour, per channel.
int Count(const std::vector<uint32_t>& px, const float* r, unsigned colour, int tolerance) {
  int n = 0;
  for (int y = static_cast<int>(r[1] * ScaleY); y < static_cast<int>(r[3] * ScaleY); ++y)
    for (int x = std::max(0, static_cast<int>(r[0] * ScaleX)); x < std::min(ScreenWidth, int(r[2] * ScaleX)); ++x) {
      uint32_t c = px[static_cast<size_t>(y) * ScreenWidth + x];
      bool near = true;
      for (int s = 0; s < 24; s += 8)
        near = near && std::abs(int(c >> s & 255) - int(colour >> s & 255)) <= tolerance;
      n += near;
    }
  return n;
}

}  // namespace

TEST(TrainingMenu, ExercisesOpenAsFarAsTheProgress) {
  REQUIRE_MENUS();
  // Only exercise 1 is open: presses on the others change nothing, the arrows keep 1.
  OpenWithProgress(1);
  EXPECT_EQ(MTraining->CurrentItem(), 1);
  for (int k = 2; k <= 6; ++k) {
    Click(kSpot[k][0], kSpot[k][1]);
    EXPECT_EQ(MTraining->CurrentItem(), 1) << k;
  }
  Key(DIK_RIGHT);
  EXPECT_EQ(MTraining->CurrentItem(), 1);
  Key(DIK_LEFT);
  EXPECT_EQ(MTraining->CurrentItem(), 1);
  EXPECT_EQ(DoubleClick(kSpot[4][0], kSpot[4][1]), 0);  // locked: nothing starts
  EXPECT_EQ(CurrentScreen, ScreenTraining);
  EXPECT_EQ(TrainingFlag, 0);

  // Four open: the arrows go round 1..4, a press chooses an open one.
  Key(DIK_ESCAPE);
  EXPECT_EQ(CurrentScreen, ScreenSingleGame);
  OpenWithProgress(4);
  EXPECT_EQ(MTraining->CurrentItem(), 4);
  Key(DIK_RIGHT);
  EXPECT_EQ(MTraining->CurrentItem(), 1);
  Key(DIK_LEFT);
  EXPECT_EQ(MTraining->CurrentItem(), 4);
  Click(kSpot[2][0], kSpot[2][1]);
  EXPECT_EQ(MTraining->CurrentItem(), 2);
  EXPECT_FLOAT_EQ(MTraining->ArrowAngle(), 0.5410521f);
  Click(kSpot[5][0], kSpot[5][1]);
  EXPECT_EQ(MTraining->CurrentItem(), 2);
  // The names of the locked exercises are drawn in the disabled colour, the open in the enabled.
  std::vector<uint32_t> px = Shot("training_menu_progress4");
  const float name4[4] = {810, 466, 1024, 559}, name5[4] = {0, 466, 206, 559};
  EXPECT_GT(Count(px, name4, MTraining->enabledColour, 16), 40);
  EXPECT_EQ(Count(px, name5, MTraining->enabledColour, 16), 0);
  EXPECT_GT(Count(px, name5, MTraining->disabledColour, 16), 40);

  // The halo's size follows the exercise: 64 over the first, 102 over the sixth.
  MTraining->Shaw(1);
  Idle();
  EXPECT_NEAR(MTraining->halo->rect.right - MTraining->halo->rect.left, 128 * ScaleX, 0.5f);
  MTraining->Shaw(6);  // no lock test
  Idle();
  EXPECT_EQ(MTraining->CurrentItem(), 6);
  EXPECT_NEAR(MTraining->halo->rect.right - MTraining->halo->rect.left, 204 * ScaleX, 0.5f);
}

TEST(TrainingMenu, StartWritesTheExerciseAndADamagedProgressIsClamped) {
  REQUIRE_MENUS();
  // Start on the focused button: the exercise goes into the settings file and the training
  // match starts.
  OpenWithProgress(3);
  EXPECT_EQ(MTraining->CurrentItem(), 3);
  Shot("training_menu");
  FrameInput enter;
  enter.AddKey(InputPressed, DIK_RETURN);
  Step(enter);
  EXPECT_EQ(Idle(), 1);
  EXPECT_EQ(TrainingFlag, 1);
  Settings s;
  s.Load();
  EXPECT_EQ(s.TrainingExercise, 3);

  // A double click on an open exercise turns the arrow to it and starts it.
  Reset();
  OpenWithProgress(6);
  EXPECT_EQ(TrainingFlag, 0);  // a rebuilt menu starts without the training flag
  EXPECT_EQ(DoubleClick(kSpot[5][0], kSpot[5][1]), 1);
  EXPECT_EQ(MTraining->CurrentItem(), 5);
  s.Load();
  EXPECT_EQ(s.TrainingExercise, 5);

  // A progress outside the lessons in the profile file counts as the nearest lesson.
  for (int damaged : {0, 7, 500}) {
    Reset();
    OpenWithProgress(damaged);
    const int want = damaged < 1 ? 1 : 6;
    EXPECT_EQ(MTraining->CurrentItem(), want) << damaged;
    Key(DIK_RIGHT);
    EXPECT_EQ(MTraining->CurrentItem(), 1) << damaged;
    Key(DIK_LEFT);
    EXPECT_EQ(MTraining->CurrentItem(), want) << damaged;
  }
  // Back and Esc lead to the single-game menu.
  Click(150, 690);
  EXPECT_EQ(CurrentScreen, ScreenSingleGame);
}
