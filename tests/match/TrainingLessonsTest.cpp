// The six training lessons, headless through the match harness: a scripted pupil clicks,
// moves onto the floor targets and presses the serve and spin keys as each step's text asks,
// and every lesson runs its whole step table to the end menu. Also the end menu's outcomes and
// the progress written into the profile file, the machine's direction rules, the targets' hit
// boxes and the clocks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/MenuData.h"
#include "app/PlayerInfo.h"
#include "app/MatchEntry.h"
#include "app/XmlDocument.h"
#include "match/MatchGlobals.h"
#include "match/MatchSave.h"
#include "match/TrainingGame.h"
#include "match/tools/MatchHarness.h"
#include "platform/handrix/Handrix.h"
#include "scene/GameModel.h"

namespace {

constexpr float kStep = 1.0f / 60;

// The game's menu data, for the lesson texts.
struct MenuData {
  XmlDocument doc;
  MenuData() {
    const char* src = std::getenv("TEST_SRC_DIR");
    std::string path = std::string(src ? src : "../..") + "/data/menu.xml";
    if (doc.Load(path.c_str())) MenuXml = &doc;
  }
  ~MenuData() {
    if (MenuXml == &doc) MenuXml = nullptr;
  }
};

int racketStrokes = 0;
void CountStrokes(int kind, int value, float) {
  if (kind == RallyEvents::RACKET && value == 1) ++racketStrokes;
}

D3DXVECTOR3 RacketPosition() {
  D3DXVECTOR3 p, f, u;
  PlayerRaketka->GetFrame(&p, &f, &u);
  return p;
}

// What happened in one step of a lesson.
struct StepRecord {
  int lesson = 0, step = 0;
  int balls = 0;                 // tosses or machine balls put in play
  std::vector<float> ballX;      // the x velocity of each machine ball as it left
  int frames = 0;
  float lines = 0;               // lines of text when the step began
};

// A pupil who does what the step's text asks: waits a little, then clicks; walks onto the
// floor target; tosses with Space (after a spin key where one is asked for).
class Pupil {
 public:
  explicit Pupil(MatchHarness& h) : h_(h) {}

  FrameInput Input() {
    FrameInput in;
    class TrainingGame* t = TrainingGame;
    const int L = NextLesson, S = NextStep;  // the step this frame runs
    const float waited = since_ * kStep;
    auto moveTo = [&](float x, float z) {
      D3DXVECTOR3 p = RacketPosition();
      const float slider = PlayerSlider(0) * 3;
      float dx = x - p.x, dz = z - p.z;
      dx = std::fmax(-60.f, std::fmin(60.f, dx));
      dz = std::fmax(-60.f, std::fmin(60.f, dz));
      in.MouseState[0] = static_cast<int>(std::lround(dx / slider));
      in.MouseState[1] = -static_cast<int>(std::lround(dz / slider));
    };
    if (L == 1 && (S == 2 || S == 5 || S == 8)) {
      moveTo(ServeTarget[0], ServeTarget[2]);
    } else if (L == 1 && S >= 3 && S <= 10 && S != 5 && S != 8) {
      if (!t->BallInPlay && waited > 0.5f) {
        if ((S == 6 || S == 9) && !SpinKeysPressed) in.AddKey(InputPressed, S == 6 ? DIK_A : DIK_W);
        else in.AddKey(InputPressed, DIK_SPACE);
      }
    } else if (L == 2 && S == 2) {
      moveTo(324, -1508);
    } else if (L == 6 && S == 8) {
      if (waited > 1.0f) in.SetMouse(InputPressed, 1);
    } else if (!t->BallInPlay && waited > 2.2f) {
      in.SetMouse(InputPressed, 0);  // a click once the machine has turned to its start
    }
    return in;
  }

  // Plays until the end menu opens (or the frame limit); returns every step's record.
  std::vector<StepRecord> PlayLesson(const std::function<bool()>& stop = nullptr, int maxFrames = 60 * 60 * 8) {
    std::vector<StepRecord> steps;
    class TrainingGame* t = TrainingGame;
    int lastInPlay = t->BallInPlay;
    for (int i = 0; i < maxFrames && !t->MenuOpen && !(stop && stop()); ++i) {
      t = TrainingGame;
      // A step comes into force at the start of the frame after the one that ended the last.
      const bool fresh = steps.empty() || steps.back().step != NextStep || steps.back().lesson != NextLesson;
      if (fresh) {
        StepRecord r;
        r.lesson = NextLesson, r.step = NextStep;
        steps.push_back(r);
        since_ = 0;
      }
      FrameInput in = Input();
      CalculateGame(in);
      ++since_;
      StepRecord& r = steps.back();
      if (fresh) r.lines = static_cast<float>(t->LineCount);
      ++r.frames;
      if (t->BallInPlay && !lastInPlay) {
        ++r.balls;
        r.ballX.push_back(Ball.Velocity[0]);
      }
      lastInPlay = t->BallInPlay;
    }
    return steps;
  }

 private:
  MatchHarness& h_;
  int since_ = 0;
};

HarnessOptions Lesson(int lesson) {
  HarnessOptions o;
  o.training = lesson;
  o.frameStep = kStep;
  o.seed = 7;
  return o;
}

std::vector<int> StepNumbers(const std::vector<StepRecord>& steps) {
  std::vector<int> v;
  for (const StepRecord& r : steps) v.push_back(r.step);
  return v;
}

std::map<int, int> BallsPerStep(const std::vector<StepRecord>& steps) {
  std::map<int, int> m;
  for (const StepRecord& r : steps)
    if (r.balls) m[r.step] = r.balls;
  return m;
}

}  // namespace

// Every lesson from its first step to its end menu: the steps in table order, the balls of
// each step, the text of every step.
TEST(TrainingLessons, EveryLessonRunsItsStepTableToTheEndMenu) {
  MenuData menu;
  ASSERT_NE(MenuXml, nullptr) << "no menu data";
  struct Case {
    int lesson;
    std::vector<int> steps;
    std::map<int, int> balls;  // step -> tosses or machine balls
  };
  const Case cases[] = {
      {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {{3, 1}, {4, 4}, {6, 1}, {7, 4}, {9, 1}, {10, 4}}},
      {2, {1, 2, 3, 4, 5, 6, 7, 8}, {{3, 1}, {5, 5}, {6, 9}, {7, 9}}},
      {3, {1, 2, 3, 4, 5}, {{2, 6}, {3, 9}}},
      {4, {1, 3, 4, 5, 6}, {{4, 9}}},
      {5, {1, 2, 3, 4, 5, 6}, {{3, 9}, {4, 9}, {5, 9}}},
      {6, {1, 3, 4, 5, 6, 7, 8, 9, 10}, {{3, 9}, {4, 9}, {6, 9}, {9, 9}}},
  };
  RallyEvents::Add(CountStrokes);
  for (const Case& c : cases) {
    SCOPED_TRACE("lesson " + std::to_string(c.lesson));
    MatchHarness h(Lesson(c.lesson));
    ASSERT_TRUE(h.Start());
    ASSERT_NE(TrainingGame, nullptr);
    EXPECT_EQ(RallyState, RALLY_TRAINING);
    EXPECT_EQ(TrainingGame->Lesson, c.lesson);
    EXPECT_EQ(TrainingGame->Step, 1);
    EXPECT_EQ(LessonStepCount(c.lesson), c.steps.back());
    racketStrokes = 0;
    Pupil pupil(h);
    std::vector<StepRecord> steps = pupil.PlayLesson();
    ASSERT_TRUE(TrainingGame->MenuOpen) << "the end menu never opened; last step " << TrainingGame->Step;
    EXPECT_EQ(StepNumbers(steps), c.steps);
    EXPECT_EQ(BallsPerStep(steps), c.balls);
    for (const StepRecord& r : steps) EXPECT_GT(r.lines, 0) << "no text for step " << r.step;
    // The end-menu step's own message, drawn in the menu panel.
    CalculateGame(FrameInput());
    EXPECT_EQ(TrainingGame->Step, c.steps.back() + 1);
    EXPECT_GT(TrainingGame->LineCount, 0);
    EXPECT_EQ(RallyState, RALLY_TRAINING);
    if (c.lesson == 1) {
      EXPECT_EQ(racketStrokes, 15) << "every toss is served by the frozen racket";
    }
    // The machine appears from lesson 2 on.
    EXPECT_EQ(TrainingGame->GunShown, c.lesson >= 2 ? 1 : 0);
  }
  RallyEvents::Remove(CountStrokes);
}

// The wide series of lesson 2 alternates sides from the negative one; a series step ends 2 s
// after its last ball; the lesson steps set the flight's time scale.
TEST(TrainingLessons, MachineDirectionsSeriesTimingAndTimeScales) {
  MenuData menu;
  MatchHarness h(Lesson(2));
  ASSERT_TRUE(h.Start());
  Pupil pupil(h);
  std::vector<StepRecord> steps = pupil.PlayLesson();
  ASSERT_TRUE(TrainingGame->MenuOpen);
  const StepRecord* wide = nullptr;
  for (const StepRecord& r : steps)
    if (r.step == 6) wide = &r;
  ASSERT_NE(wide, nullptr);
  ASSERT_EQ(wide->ballX.size(), 9u);
  for (size_t i = 0; i < wide->ballX.size(); ++i)
    EXPECT_EQ(wide->ballX[i] < 0, i % 2 == 0) << "ball " << i << " x speed " << wide->ballX[i];
  // Nine balls 2 s apart, then 2 s more: the step lasts from the click about 18 s.
  EXPECT_NEAR(wide->frames * kStep, 2.2f + 9 * 2.0f, 0.5f);

  struct Scale {
    int lesson, step;
    float scale;
  };
  for (Scale s : {Scale{2, 7, 0.9f}, Scale{4, 3, 0.8f}, Scale{5, 3, 0.8f}, Scale{5, 5, 0.8f}}) {
    NextLesson = s.lesson, NextStep = s.step;
    Ball.TimeScale = 0.5f;
    CalculateGame(FrameInput());
    TrainingGame->MenuOpen = 0;
    CalculateGame(FrameInput());
    EXPECT_FLOAT_EQ(Ball.TimeScale, s.scale) << s.lesson << "." << s.step;
  }
}

// The end menu after each lesson: where Repeat and Next lead, Next after the last lesson and
// Leave end the training, and the progress written once into the profile file and only upward.
TEST(TrainingLessons, EndMenuOutcomesAndTheProgressInTheProfileFile) {
  MenuData menu;
  MatchHarness h(Lesson(1));
  ASSERT_TRUE(h.Start());
  class TrainingGame* t = TrainingGame;
  auto finish = [&](int lesson) {
    NextLesson = lesson, NextStep = LessonStepCount(lesson);
    t->MenuOpen = 0;
    FrameInput click;
    click.SetMouse(InputPressed, 0);
    CalculateGame(FrameInput());  // the last step comes into force
    CalculateGame(click);         // its click opens the menu
    ASSERT_TRUE(t->MenuOpen);
  };
  auto saved = [] {
    PlayerInfo p;
    EXPECT_TRUE(p.LoadFromFile(PlayerProfil->Name));
    return p.Training;
  };
  ASSERT_TRUE(PlayerProfil->SaveToFile());
  ASSERT_EQ(saved(), 1);

  // Next from lesson k starts lesson k + 1; lessons 2, 4 and 6 begin at step 2 this way.
  struct Next {
    int finished, lesson, step;
  };
  for (Next n : {Next{1, 2, 2}, Next{2, 3, 1}, Next{3, 4, 2}, Next{4, 5, 1}, Next{5, 6, 2}}) {
    finish(n.finished);
    TrainingGame::OnNext(nullptr, 0, 0);
    CalculateGame(FrameInput());
    EXPECT_FALSE(t->MenuOpen);
    EXPECT_EQ(t->Lesson, n.lesson) << n.finished;
    EXPECT_EQ(t->Step, n.step) << n.finished;
    EXPECT_EQ(saved(), n.lesson) << n.finished;
    if (n.finished == 1) {
      D3DXVECTOR3 p = RacketPosition();
      EXPECT_NEAR(p.x, -324, 1);
      EXPECT_NEAR(p.z, -1508, 1);
    }
  }
  // Repeat: lessons 1, 3 and 5 begin again at step 2, the others at step 1; nothing is saved.
  PlayerProfil->Training = 3;
  ASSERT_TRUE(PlayerProfil->SaveToFile());
  for (int lesson = 1; lesson <= 6; ++lesson) {
    finish(lesson);
    TrainingGame::OnRepeat(nullptr, 0, 0);
    CalculateGame(FrameInput());
    EXPECT_EQ(t->Lesson, lesson);
    EXPECT_EQ(t->Step, lesson % 2 == 1 ? 2 : 1) << lesson;
    EXPECT_EQ(t->ShotCount, 0);
  }
  EXPECT_EQ(saved(), 3);
  // Leave after lesson 2 with the progress already at 5: the match ends, the progress stays.
  PlayerProfil->Training = 5;
  ASSERT_TRUE(PlayerProfil->SaveToFile());
  finish(2);
  TrainingGame::OnExit(nullptr, 0, 0);
  EXPECT_EQ(RallyState, RALLY_LEAVE);
  EXPECT_EQ(saved(), 5);
  EXPECT_EQ(CalculateGame(FrameInput()), 1);
  // Next after the last lesson ends the training with the progress at 6 and no text.
  RallyState = RALLY_TRAINING;
  t->MenuOpen = 0;
  finish(6);
  TrainingGame::OnNext(nullptr, 0, 0);
  EXPECT_EQ(RallyState, RALLY_LEAVE);
  EXPECT_EQ(NextLesson, 6);
  EXPECT_EQ(NextStep, 100);
  EXPECT_EQ(t->LineCount, 0);
  EXPECT_EQ(saved(), 6);
  EXPECT_EQ(CalculateGame(FrameInput()), 1);
  // A damaged progress far beyond the lessons is taken as the last lesson when written.
  RallyState = RALLY_TRAINING;
  t->MenuOpen = 0;
  PlayerProfil->Training = 900;
  finish(3);
  TrainingGame::OnExit(nullptr, 0, 0);
  EXPECT_EQ(saved(), 6);
}

// The upright and flat targets' hit boxes, and that they move after six counted balls; the
// frame-time clamp; a saved lesson outside its tables is brought back inside.
TEST(TrainingLessons, TargetsClocksAndASavedLessonOutsideTheTables) {
  MenuData menu;
  MatchHarness h(Lesson(3));
  ASSERT_TRUE(h.Start());
  class TrainingGame* t = TrainingGame;
  NextStep = 3;
  CalculateGame(FrameInput());
  struct Hit {
    int lesson, step, shots;
    float x, z;
    int hit;
  };
  for (Hit c : {Hit{3, 3, 0, 500 + 199, 685 - 649, 1}, Hit{3, 3, 0, 500 - 200, 685, 0},
                Hit{3, 3, 0, 500, 685 + 650, 0}, Hit{3, 3, 6, -500 + 199, 685 + 649, 1}, Hit{3, 3, 6, 500, 685, 0},
                Hit{5, 3, 0, 649, 300 - 199, 1}, Hit{5, 3, 0, 650, 300, 0}, Hit{5, 3, 6, 0, 1100 + 199, 1},
                Hit{5, 3, 6, 0, 300, 0}, Hit{5, 4, 0, 0, 300, 0}, Hit{3, 2, 0, 500, 685, 0}}) {
    NextLesson = c.lesson, NextStep = c.step;
    t->MenuOpen = 0;
    t->ShotCount = c.shots;
    t->BallInPlay = 1;  // no series fire in this frame: the ball is still in play
    t->InPlayTime = 0;
    t->LessonScript(0, FrameInput());
    t->FlashTime = 0;
    EXPECT_EQ(t->HitTarget(c.x, 10, c.z), c.hit) << c.lesson << "." << c.step << " (" << c.x << ", " << c.z << ")";
    EXPECT_FLOAT_EQ(t->FlashTime, c.hit ? 0.3f : 0.0f);
  }
  // A frame of a whole second moves the lesson's clocks by 0.29 s only; the flash ends after
  // 0.3 s.
  t->FlashTime = 0.3f;
  t->StepTime = 0;
  t->LessonScript(1.0f, FrameInput());
  EXPECT_NEAR(t->FlashTime, 0.59f, 1e-5);
  t->LessonScript(1.0f, FrameInput());
  EXPECT_EQ(t->FlashTime, 0.0f);
  EXPECT_NEAR(t->StepTime, 0.58f, 1e-5);

  struct Saved {
    int lesson, step, wantLesson, wantStep;
    float speed;
  };
  for (Saved s : {Saved{5, 5, 5, 5, kLobSpeed}, Saved{5, 4, 5, 4, kGunSpeed}, Saved{0, 3, 1, 1, kGunSpeed},
                  Saved{9, 2, 1, 1, kGunSpeed}, Saved{2, 10, 2, 1, kGunSpeed}, Saved{6, 100, 6, 100, kGunSpeed},
                  Saved{3, -4, 3, 1, kGunSpeed}}) {
    t->Lesson = s.lesson, t->Step = s.step;
    GunSpeed = 1;
    t->SyncStepGlobals();
    EXPECT_EQ(NextLesson, s.wantLesson) << s.lesson << "." << s.step;
    EXPECT_EQ(NextStep, s.wantStep) << s.lesson << "." << s.step;
    EXPECT_FLOAT_EQ(GunSpeed, s.speed);
  }
}

// The lesson texts: at most 20 lines, and reading stops at the first missing line.
TEST(TrainingLessons, LessonTextStopsAtAGapAndAtTwentyLines) {
  XmlDocument doc;
  std::string xml = "<?xml version=\"1.0\"?><Menu><Games><Training><Lesson1><Subject Text=\"S\"/>"
                    "<Step1><Line1 Text=\"a\"/><Line2 Text=\"b\"/><Line4 Text=\"d\"/></Step1><Step2>";
  for (int n = 1; n <= 25; ++n) xml += "<Line" + std::to_string(n) + " Text=\"x\"/>";
  xml += "</Step2></Lesson1></Training></Games></Menu>";
  ASSERT_TRUE(doc.LoadFromText(xml.data(), xml.size()));
  MenuXml = &doc;
  class TrainingGame t;
  struct Case {
    int step, lines;
  };
  for (Case c : {Case{1, 2}, Case{2, 20}, Case{3, 0}}) {
    t.Lesson = 1, t.Step = c.step;
    t.LoadLessonText();
    EXPECT_EQ(t.LineCount, c.lines) << c.step;
    if (c.step == 1) {
      EXPECT_STREQ(t.Lines[1].GetText(), "b");
    }
  }
  MenuXml = nullptr;
}

// A lost device in the middle of the lobs of lesson 5: the lesson comes back at the same step
// and count with the machine at the lobs' speed, and plays on to its end menu.
TEST(TrainingLessons, ALessonContinuesAfterALostDevice) {
  MenuData menu;
  MatchHarness h(Lesson(5));
  ASSERT_TRUE(h.Start());
  Pupil pupil(h);
  pupil.PlayLesson([] { return TrainingGame->Step == 5 && TrainingGame->ShotCount == 3 && TrainingGame->BallInPlay; });
  ASSERT_EQ(TrainingGame->Step, 5);
  ASSERT_FLOAT_EQ(GunSpeed, kLobSpeed);
  SavedGame before;
  FillSavedGame(before);
  EXPECT_EQ(before.Lesson, 5);
  EXPECT_EQ(before.Step, 5);
  EXPECT_EQ(before.GunShown, 1);
  SaveGame();
  ReleaseGame();
  GunSpeed = kGunSpeed;
  ASSERT_TRUE(ContinueGame(nullptr));
  ASSERT_NE(TrainingGame, nullptr);
  EXPECT_EQ(RallyState, RALLY_TRAINING);
  EXPECT_EQ(TrainingGame->Lesson, 5);
  EXPECT_EQ(TrainingGame->Step, 5);
  EXPECT_EQ(TrainingGame->ShotCount, 3);
  EXPECT_EQ(NextStep, 5);
  EXPECT_FLOAT_EQ(GunSpeed, kLobSpeed);
  EXPECT_GT(TrainingGame->LineCount, 0);
  SavedGame after;
  FillSavedGame(after);
  EXPECT_EQ(std::memcmp(after.GunFrame, before.GunFrame, sizeof before.GunFrame), 0);
  // The series waits for a click to start again, then runs to its end.
  std::vector<StepRecord> rest = pupil.PlayLesson();
  ASSERT_TRUE(TrainingGame->MenuOpen);
  EXPECT_EQ(StepNumbers(rest), (std::vector<int>{5, 6}));

  // A saved lesson outside the lesson tables is refused: the match starts afresh.
  FillSavedGame(before);
  for (int bad : {0, 7}) {
    SavedGame r = before;
    r.Lesson = bad;
    EXPECT_NE(CheckSavedGame(r), nullptr) << bad;
  }
  SavedGame r = before;
  r.Step = 12;
  EXPECT_NE(CheckSavedGame(r), nullptr);
}
