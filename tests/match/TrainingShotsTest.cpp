// The training drawn on a real device under Xvfb with the game's data: the first step of every
// lesson (title, trainer, text, the machine from lesson 2 on) saved as a screenshot, and the
// end menu driven by the pointer and the keys as a player drives it: hover, Tab, Enter and
// clicks on its buttons, one Enter acting once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/PlayerInfo.h"
#include "gui/Button.h"
#include "match/MatchGlobals.h"
#include "match/TrainingGame.h"
#include "match/tools/MatchHarness.h"
#include "platform/handrix/Handrix.h"
#include "platform/vistrel/Vistrel.h"
#include "scene/Camera.h"
#include "scene/GameModel.h"
#include "scene/tools/PngWrite.h"
#include "tests/match/MatchProjection.h"

namespace {

const int kW = 1024, kH = 768;

// The renderer the interface's dialogs draw with: the harness's device.
class HarnessRenderer : public Vistrel {
 public:
  ULONG Release() override { return 0; }
  HRESULT Init(HWND, HWND, int, int, const DisplayMode*, int) override { return S_OK; }
  IDirect3DDevice8* GetDevice() override { return MatchDevice; }
  HRESULT SelectDisplayMode(int, DisplayMode*) override { return E_FAIL; }
  HRESULT GetDisplayModeText(int, char*) override { return E_FAIL; }
  HRESULT GetDisplayModeCount(int* count) override { return *count = 0, S_OK; }
  HRESULT GetDisplayModes(DisplayMode*) override { return E_FAIL; }
};

// A drawn training session: the harness on its own device, the dialogs drawing on it too.
struct DrawnTraining {
  HarnessRenderer renderer;
  MatchHarness harness;
  bool started = false;
  explicit DrawnTraining(const HarnessOptions& o) : harness(o) {
    Renderer = &renderer;
    started = harness.Start();
  }
  ~DrawnTraining() {
    ReleaseGame();
    Renderer = nullptr;
  }
};

HarnessOptions Drawn(int lesson) {
  HarnessOptions o;
  o.training = lesson;
  o.drawWidth = kW, o.drawHeight = kH;
  o.frameStep = 1.0f / 60;
  return o;
}

void Save(const std::vector<unsigned>& px, const std::string& name) {
  WritePng((std::string(TRAINING_SHOT_DIR) + "/" + name + ".png").c_str(), kW, kH, px.data());
}

// Share of a screen rectangle whose pixels differ between two frames (by more than `by`,
// summed over the channels).
double Changed(const std::vector<unsigned>& a, const std::vector<unsigned>& b, int l, int t, int r, int btm,
               int by = 60) {
  long n = 0, all = 0;
  for (int y = std::max(0, t); y < std::min(kH, btm); ++y)
    for (int x = std::max(0, l); x < std::min(kW, r); ++x, ++all) {
      unsigned p = a[static_cast<size_t>(y) * kW + x], q = b[static_cast<size_t>(y) * kW + x];
      int d = 0;
      for (int s = 0; s < 24; s += 8) d += std::abs(int(p >> s & 255) - int(q >> s & 255));
      n += d > by;
    }
  return all ? static_cast<double>(n) / all : 0;
}

// Mean of the channels over a screen rectangle.
double Brightness(const std::vector<unsigned>& a, int l, int t, int r, int btm) {
  double sum = 0;
  long n = 0;
  for (int y = std::max(0, t); y < std::min(kH, btm); ++y)
    for (int x = std::max(0, l); x < std::min(kW, r); ++x, ++n)
      for (int s = 0; s < 24; s += 8) sum += a[static_cast<size_t>(y) * kW + x] >> s & 255;
  return n ? sum / (3.0 * n) : 0;
}

bool Project(const D3DXVECTOR3& p, int* x, int* y) { return ProjectMatchPoint(p, kW, kH, x, y); }

FrameInput At(const Button* b) {
  FrameInput in;
  in.CursorX = static_cast<int>((b->rect.left + b->rect.right) / 2);
  in.CursorY = static_cast<int>((b->rect.top + b->rect.bottom) / 2);
  return in;
}

// The last step's click: the end menu opens.
void ToEndMenu(int lesson) {
  NextLesson = lesson, NextStep = LessonStepCount(lesson);
  TrainingGame->MenuOpen = 0;
  CalculateGame(FrameInput());
  FrameInput click;
  click.SetMouse(InputPressed, 0);
  CalculateGame(click);
  ASSERT_TRUE(TrainingGame->MenuOpen);
  CalculateGame(FrameInput());  // the end step's message comes in
}

}  // namespace

TEST(TrainingShots, FirstStepOfEveryLesson) {
  for (int lesson = 1; lesson <= kLessonCount; ++lesson) {
    SCOPED_TRACE("lesson " + std::to_string(lesson));
    DrawnTraining session(Drawn(lesson));
    if (!session.started) GTEST_SKIP() << "no X display, device or game data for the training";
    MatchHarness& h = session.harness;
    ASSERT_NE(TrainingGame, nullptr);
    for (int i = 0; i < 3; ++i) CalculateGame(FrameInput());
    std::vector<unsigned> px;
    ASSERT_TRUE(h.Draw(&px));
    Save(px, "training_lesson" + std::to_string(lesson) + "_step1");
    EXPECT_GT(TrainingGame->LineCount, 0);

    // Title, trainer and lines are the overlay's: the same frame without them differs there.
    class TrainingGame* t = TrainingGame;
    const int lines = t->LineCount;
    t->LineCount = 0;
    Button* title = t->TitleButton;
    t->TitleButton = nullptr;
    std::vector<unsigned> bare;
    ASSERT_TRUE(h.Draw(&bare));
    t->LineCount = lines;
    t->TitleButton = title;
    EXPECT_GT(Changed(px, bare, 14, 72, 104, 156), 0.5) << "the trainer's portrait";
    EXPECT_GT(Changed(px, bare, 300, 10, 724, 60), 0.02) << "the lesson's subject";
    EXPECT_GT(Changed(px, bare, 116, 81, 700, 81 + lines * 29), 0.02) << "the lesson's lines";

    // The ball machine stands at the far end from lesson 2 on.
    EXPECT_EQ(t->GunShown, lesson >= 2 ? 1 : 0);
    if (lesson >= 2) {
      t->GunShown = 0;
      ASSERT_TRUE(h.Draw(&bare));
      t->GunShown = 1;
      D3DXVECTOR3 p, f, u;
      t->Gun->GetFrame(&p, &f, &u);
      int x, y;
      ASSERT_TRUE(Project(p, &x, &y));
      EXPECT_GT(Changed(px, bare, x - 12, y - 12, x + 12, y + 12), 0.3) << "the machine at " << x << "," << y;
    }
  }
}

TEST(TrainingShots, EndMenuByPointerAndKeys) {
  DrawnTraining session(Drawn(3));
  if (!session.started) GTEST_SKIP() << "no X display, device or game data for the training";
  MatchHarness& h = session.harness;
  class TrainingGame* t = TrainingGame;
  ASSERT_TRUE(PlayerProfil->SaveToFile());
  auto saved = [] {
    PlayerInfo p;
    EXPECT_TRUE(p.LoadFromFile(PlayerProfil->Name));
    return p.Training;
  };

  ToEndMenu(3);
  std::vector<unsigned> px;
  ASSERT_TRUE(h.Draw(&px));
  Save(px, "training_end_menu");
  EXPECT_GT(t->LineCount, 0);
  EXPECT_TRUE(t->NextButton->selected);

  // Tab goes Next, Leave, Repeat, Next.
  FrameInput tab;
  tab.AddKey(InputPressed, DIK_TAB);
  for (Button* want : {t->ExitButton, t->RepeatButton, t->NextButton}) {
    CalculateGame(tab);
    EXPECT_TRUE(want->selected);
    EXPECT_EQ(t->NextButton->selected + t->RepeatButton->selected + t->ExitButton->selected, 1);
  }
  // The pointer moving onto a button selects it; resting there it does not take the
  // keyboard's choice back.
  CalculateGame(At(t->ExitButton));
  EXPECT_TRUE(t->ExitButton->selected);
  FrameInput tabResting = At(t->ExitButton);
  tabResting.AddKey(InputPressed, DIK_TAB);
  CalculateGame(tabResting);  // Leave -> Repeat, the pointer still on Leave
  CalculateGame(At(t->ExitButton));
  EXPECT_TRUE(t->RepeatButton->selected);
  EXPECT_FALSE(t->ExitButton->selected);

  // A click on Repeat starts lesson 3 again at step 2; nothing is recorded.
  FrameInput press = At(t->RepeatButton);
  press.SetMouse(InputPressed, 0);
  CalculateGame(press);
  EXPECT_FALSE(t->MenuOpen);
  CalculateGame(FrameInput());
  EXPECT_EQ(t->Lesson, 3);
  EXPECT_EQ(t->Step, 2);
  EXPECT_EQ(saved(), 1);

  // Back at the end menu, Repeat chosen by the keys and Enter: one Enter repeats once, even
  // though the earlier click armed that button.
  ToEndMenu(3);
  CalculateGame(tab);
  CalculateGame(tab);
  ASSERT_TRUE(t->RepeatButton->selected);
  FrameInput enter;
  enter.AddKey(InputPressed, DIK_RETURN);
  CalculateGame(enter);
  CalculateGame(FrameInput());
  EXPECT_EQ(t->Lesson, 3);
  EXPECT_EQ(t->Step, 2);
  EXPECT_EQ(saved(), 1);

  // A click on Next goes on to lesson 4 (at step 2) and opens exercise 4.
  ToEndMenu(3);
  press = At(t->NextButton);
  press.SetMouse(InputPressed, 0);
  CalculateGame(press);
  CalculateGame(FrameInput());
  EXPECT_EQ(t->Lesson, 4);
  EXPECT_EQ(t->Step, 2);
  EXPECT_EQ(saved(), 4);

  // Enter on Leave (keypad Enter) ends the training and opens exercise 5.
  ToEndMenu(4);
  CalculateGame(tab);
  ASSERT_TRUE(t->ExitButton->selected);
  FrameInput pad;
  pad.AddKey(InputPressed, DIK_NUMPADENTER);
  EXPECT_EQ(CalculateGame(pad), 1);
  EXPECT_EQ(saved(), 5);
}

// The lesson's targets as drawn: the floor target keeps its own size (and pulse) through
// world 1's drawing scale; the upright and flat targets stand where their hit boxes are and
// show a hit's flash.
TEST(TrainingShots, TargetsWhereTheLessonPutsThem) {
  DrawnTraining session(Drawn(1));
  if (!session.started) GTEST_SKIP() << "no X display, device or game data for the training";
  MatchHarness& h = session.harness;
  class TrainingGame* t = TrainingGame;
  FrameInput click;
  click.SetMouse(InputPressed, 0);
  CalculateGame(click);  // step 1 -> 2: the target at the serve spot
  CalculateGame(FrameInput());
  ASSERT_EQ(t->Step, 2);
  ASSERT_TRUE(t->AimShown);
  int x, y;
  ASSERT_TRUE(Project(D3DXVECTOR3(ServeTarget[0], 10, ServeTarget[2]), &x, &y));
  std::vector<unsigned> large, small;
  AimScale = 0.8f;
  ASSERT_TRUE(h.Draw(&large));
  Save(large, "training_lesson1_step2");
  AimScale = 0.4f;
  ASSERT_TRUE(h.Draw(&small));
  // The rim of the large target lies outside the small one.
  EXPECT_GT(Changed(large, small, x - 90, y - 40, x + 90, y + 40), 0.05) << "target at " << x << "," << y;

  struct Target {
    int lesson, step;
    D3DXVECTOR3 at;
    const char* shot;
  };
  for (Target g : {Target{3, 3, D3DXVECTOR3(500, 10, 685), "training_lesson3_step3"},
                   Target{5, 3, D3DXVECTOR3(0, 10, 300), "training_lesson5_step3"}}) {
    NextLesson = g.lesson, NextStep = g.step;
    t->ShotCount = 0;
    t->AimShown = 0;    // as the machine's first ball leaves it
    t->BallInPlay = 1;  // no ball is fired in these frames
    t->InPlayTime = 0;
    CalculateGame(FrameInput());
    // The target lies on the table where the hit test looks for bounces.
    std::vector<unsigned> shown, gone;
    ASSERT_TRUE(h.Draw(&shown));
    Save(shown, g.shot);
    t->Lesson = 1;  // drawn only in its own step
    ASSERT_TRUE(h.Draw(&gone));
    t->Lesson = g.lesson;
    ASSERT_TRUE(Project(g.at, &x, &y));
    // The zones are translucent over the table's blue.
    EXPECT_GT(Changed(shown, gone, x - 20, y - 10, x + 20, y + 10, 30), 0.5) << g.shot << " at " << x << "," << y;
    // A hit flashes the target: drawn unlit, in the texture's own colours, brighter than the
    // lit target; once the flash is over the target is lit again.
    std::vector<unsigned> flash, after;
    t->FlashTime = 0.3f;
    ASSERT_TRUE(h.Draw(&flash));
    t->FlashTime = 0;
    ASSERT_TRUE(h.Draw(&after));
    Save(flash, std::string(g.shot) + "_flash");
    const double lit = Brightness(shown, x - 20, y - 10, x + 20, y + 10);
    EXPECT_GT(Brightness(flash, x - 20, y - 10, x + 20, y + 10), lit + 3) << g.shot << " at " << x << "," << y;
    EXPECT_NEAR(Brightness(after, x - 20, y - 10, x + 20, y + 10), lit, 0.5) << g.shot;
  }
}
