// The instant replay through the headless match: frames at 60 per second of match time, the
// rally byte past 127 rallies, playback of the last rally with its end and its early end.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "app/Globals.h"
#include "match/MatchGlobals.h"
#include "match/Replay.h"
#include "match/tools/MatchHarness.h"

namespace {

long RecordedFrames() {
  struct stat st;
  if (::stat(InStartDirectory("Save\\Replay.rpl").c_str(), &st) != 0) return -1;
  return static_cast<long>(st.st_size / sizeof(ReplayFrame));
}

FrameInput F2(MatchHarness& h) {
  FrameInput in;
  h.ScriptInput(in);
  in.AddKey(InputPressed, 0x3C);
  return in;
}

// Plays until the match waits for a serve after at least one finished rally.
bool PlayToNextServe(MatchHarness& h) {
  for (int i = 0; i < 60 * 60; ++i) {
    h.Frame();
    if (RallyState == RALLY_WAIT_SERVE && RallyNumber > 1) return true;
  }
  return false;
}

}  // namespace

TEST(Replay, RallyBytesCompareAcrossTheWrap) {
  struct Case { int frame, rally; bool earlier; } cases[] = {
      {5, 6, true}, {6, 6, false}, {7, 6, false}, {127, 128, true}, {-128, 128, false},
      {-1, 255, false}, {-1, 256, true}, {0, 256, false}, {40, 300, true}, {100, 300, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Replay::EarlierRally(static_cast<int8_t>(c.frame), c.rally), c.earlier) << c.frame << " vs " << c.rally;
}

TEST(Replay, RecordsAtSixtyFramesPerSecondOfMatchTime) {
  HarnessOptions o;
  MatchHarness h(o);
  ASSERT_TRUE(h.Start());
  ASSERT_NE(::Replay, nullptr);
  ::Replay->Clear();
  ::Replay->ResumeRecording();
  ::Replay->Elapsed = 0;
  ReplayRecordTick(0.05f);  // three frames of 1/60 s
  ReplayRecordTick(0.01f);  // less than one frame: kept for the next tick
  std::fflush(::Replay->Recording);
  EXPECT_EQ(RecordedFrames(), 3);
  EXPECT_NEAR(::Replay->Elapsed, 0.01f, 1e-4);
  ReplayRecordTick(0.01f);
  std::fflush(::Replay->Recording);
  EXPECT_EQ(RecordedFrames(), 4);

  BonusGame = 3;  // bonus games record nothing
  ReplayRecordTick(0.5f);
  std::fflush(::Replay->Recording);
  EXPECT_EQ(RecordedFrames(), 4);
  BonusGame = 0;
}

TEST(Replay, PlaysTheLastRallyAndGivesTheLiveStateBack) {
  HarnessOptions o;
  o.seed = 5;
  MatchHarness h(o);
  ASSERT_TRUE(h.Start());
  // F2 before the first rally was played does nothing.
  ASSERT_EQ(RallyState, RALLY_WAIT_SERVE);
  CalculateGame(F2(h));
  EXPECT_NE(RallyState, RALLY_REPLAY);

  ASSERT_TRUE(PlayToNextServe(h));
  h.Frame();  // the ball goes to the server's hand
  ASSERT_EQ(RallyState, RALLY_WAIT_SERVE);
  const float liveZ = Ball.Position[2];
  const int points1 = PlayerSlots[1].Points, points2 = PlayerSlots[2].Points;
  ASSERT_GT(RecordedFrames(), 10);
  CalculateGame(F2(h));
  ASSERT_EQ(RallyState, RALLY_REPLAY);
  // The ball flies its recorded path: it crosses the net while the replay plays.
  bool farSide = false, nearSide = false;
  int frames = 0;
  while (RallyState == RALLY_REPLAY && frames < 60 * 60) {
    FrameInput in;
    h.ScriptInput(in);
    CalculateGame(in);
    farSide |= Ball.Position[2] > 200;
    nearSide |= Ball.Position[2] < -200;
    ++frames;
  }
  EXPECT_EQ(RallyState, RALLY_WAIT_SERVE) << "the replay ends by itself";
  EXPECT_TRUE(farSide && nearSide);
  EXPECT_FLOAT_EQ(Ball.Position[2], liveZ) << "the ball is back where the serve waits";
  EXPECT_EQ(PlayerSlots[1].Points, points1);
  EXPECT_EQ(PlayerSlots[2].Points, points2);

  // A second F2 ends a replay early, with the score it had.
  CalculateGame(F2(h));
  ASSERT_EQ(RallyState, RALLY_REPLAY);
  for (int i = 0; i < 10; ++i) {
    FrameInput in;
    h.ScriptInput(in);
    CalculateGame(in);
  }
  CalculateGame(F2(h));
  EXPECT_EQ(RallyState, RALLY_WAIT_SERVE);
  EXPECT_FLOAT_EQ(Ball.Position[2], liveZ);
  EXPECT_EQ(PlayerSlots[1].Points, points1);
  // Play goes on afterwards.
  EXPECT_TRUE(PlayToNextServe(h));
}
