// The match save record through the headless match: its layout, a round trip of every field
// through a save, a release and a continue in each mode, the sections of absent parts zero,
// the replay saved as the wait for the serve, damaged copies refused with a fresh match, and
// a copy that cannot be written leaving the match to continue from memory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "app/Globals.h"
#include "app/Settings.h"
#include "match/MatchGlobals.h"
#include "match/MatchSave.h"
#include "match/TrainingGame.h"
#include "match/bonus/Bonus10.h"
#include "match/bonus/Bonus3.h"
#include "match/bonus/BonusCommon.h"
#include "match/bonus/BonusFrame.h"
#include "match/tools/MatchHarness.h"
#include "platform/pellam/Pellam.h"
#include "tests/app/ShellTestSupport.h"

namespace {

// Every field of the record: its place, its size in 4-byte words, its kind.
struct Field {
  const char* name;
  size_t offset;    // offsetof in the record
  size_t expected;  // where the file format puts it
  int words;
  bool real;        // float32 (else int32)
};

#define FIELD(member, at, n, real) {#member, offsetof(SavedGame, member), at, n, real}
const Field kFields[] = {
    FIELD(GameScores1, 0, 5, false),        FIELD(GameScores2, 20, 5, false),
    FIELD(Games, 40, 2, false),             FIELD(Reserved48, 48, 1, false),
    FIELD(Points, 52, 2, false),            FIELD(Reserved60, 60, 1, false),
    FIELD(PointsPlayed, 64, 2, false),      FIELD(CurrentServer, 72, 1, false),
    FIELD(StrikerSide, 76, 1, false),       FIELD(GameFirstServer, 80, 1, false),
    FIELD(DoublesServer, 84, 1, false),     FIELD(DoublesReceiver, 88, 1, false),
    FIELD(GameFirstDoublesServer, 92, 1, false), FIELD(GameFirstDoublesReceiver, 96, 1, false),
    FIELD(RallyState, 100, 1, false),       FIELD(PlayerPosition, 104, 3, true),
    FIELD(PlayerYaw, 116, 1, true),         FIELD(PlayerPitch, 120, 1, true),
    FIELD(PlayerSwingPower, 124, 1, true),  FIELD(OpponentFrame, 128, 9, true),
    FIELD(OpponentStart, 164, 3, true),     FIELD(OpponentTarget, 176, 3, true),
    FIELD(Opponent2Frame, 188, 9, true),    FIELD(OpponentRestStart, 224, 3, true),
    FIELD(OpponentRestTarget, 236, 3, true), FIELD(PartnerFrame, 248, 9, true),
    FIELD(PartnerStart, 284, 3, true),      FIELD(PartnerTarget, 296, 3, true),
    FIELD(BallPosition, 308, 3, true),      FIELD(BallVelocity, 320, 3, true),
    FIELD(BallSpin, 332, 3, true),          FIELD(ScenerySignX, 344, 1, false),
    FIELD(ScenerySignZ, 348, 1, false),     FIELD(SceneryEnd, 352, 1, false),
    FIELD(AimPosition, 356, 3, true),       FIELD(AimForward, 368, 3, true),
    FIELD(AimShown, 380, 1, false),         FIELD(GunFrame, 384, 9, true),
    FIELD(GunStandFrame, 420, 9, true),     FIELD(GunShown, 456, 1, false),
    FIELD(LessonRallyState, 460, 1, false), FIELD(Lesson, 464, 1, false),
    FIELD(Step, 468, 1, false),             FIELD(ShotCount, 472, 1, false),
    FIELD(MoveAllowed, 476, 1, false),      FIELD(MenuOpen, 480, 1, false),
    FIELD(LidsSoundFlag, 484, 1, false),    FIELD(LidsPhase, 488, 2, true),
    FIELD(LidsDirection, 496, 2, false),    FIELD(LidsResting, 504, 2, false),
    FIELD(LidsSinkTimer, 512, 2, true),     FIELD(TokenKind, 520, 1, false),
    FIELD(CoinFarPosition, 524, 3, true),   FIELD(CoinNearPosition, 536, 3, true),
    FIELD(CoinFarIndex, 548, 1, false),     FIELD(CoinNearIndex, 552, 1, false),
    FIELD(CoinMisses, 556, 2, false),       FIELD(CoinSpin, 564, 2, true),
    FIELD(TargetPosition, 572, 6, true),    FIELD(TargetDirection, 596, 6, true),
    FIELD(WhirlPosition, 620, 6, true),     FIELD(WhirlDirection, 644, 6, true),
    FIELD(FanSpeed, 668, 2, true),          FIELD(FanZ, 676, 2, true),
    FIELD(NetZ, 684, 1, true),              FIELD(BarrierSpeed, 688, 1, true),
    FIELD(BarrierX, 692, 1, true),          FIELD(PiecePresent, 696, 50, false),
    FIELD(PictureIndex, 896, 1, false),     FIELD(LastPiece, 900, 1, false),
    FIELD(TileOn, 904, 50, false),          FIELD(TileFade, 1104, 50, true),
    FIELD(TileSoundTimer, 1304, 1, true),   FIELD(LastTile, 1308, 1, false),
    FIELD(FlagPosition, 1312, 15, true),    FIELD(FlagForward, 1372, 15, true),
    FIELD(FlagUp, 1432, 15, true),          FIELD(RowSpeed, 1492, 1, true),
    FIELD(RowX, 1496, 1, true),             FIELD(FlagAngularVelocity, 1500, 5, true),
    FIELD(FlagAngle, 1520, 5, true),        FIELD(PendingSide, 1540, 1, false),
    FIELD(PendingAmount, 1544, 1, false),   FIELD(LeaveQuestionOpen, 1548, 1, false),
};
#undef FIELD

// The sections filled only under a condition: [begin, end) and whether the live match has
// that part.
struct Section {
  const char* name;
  size_t begin, end;
  std::function<bool()> present;
};
const Section kSections[] = {
    {"computer's path", 164, 188, [] { return !NetGameFlag; }},
    {"doubles", 188, 308, [] { return DoublesFlag != 0; }},
    {"training", 356, 484, [] { return TrainingFlag != 0; }},
    {"lids", 484, 520, [] { return Bonus1 != nullptr; }},
    {"tokens", 520, 524, [] { return Bonus2 != nullptr; }},
    {"coins", 524, 572, [] { return Bonus3 != nullptr; }},
    {"ring targets", 572, 620, [] { return Bonus4 != nullptr; }},
    {"whirlwinds", 620, 668, [] { return Bonus6 != nullptr; }},
    {"fans", 668, 684, [] { return Bonus7 != nullptr; }},
    {"moving net", 684, 688, [] { return Bonus8 != nullptr; }},
    {"barrier", 688, 696, [] { return Bonus9 != nullptr; }},
    {"puzzle", 696, 904, [] { return Bonus10 != nullptr; }},
    {"tiles", 904, 1312, [] { return Bonus11 != nullptr; }},
    {"flags", 1312, 1548, [] { return Bonus12 != nullptr; }},
};

bool AllZero(const SavedGame& r, size_t begin, size_t end) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(&r);
  for (size_t i = begin; i < end; ++i)
    if (b[i]) return false;
  return true;
}

int32_t IntAt(const SavedGame& r, size_t word) {
  int32_t v;
  std::memcpy(&v, reinterpret_cast<const char*>(&r) + 4 * word, 4);
  return v;
}
float FloatAt(const SavedGame& r, size_t word) {
  float v;
  std::memcpy(&v, reinterpret_cast<const char*>(&r) + 4 * word, 4);
  return v;
}

// Every word of `after` matches `before`: integers exactly, reals within the motion of the
// one frame the continue runs (a millionth of a second; the flags' pendulum steps 1 ms).
void ExpectSameRecord(const SavedGame& before, const SavedGame& after, const std::string& mode) {
  for (const Field& f : kFields) {
    const bool swing = std::strncmp(f.name, "Flag", 4) == 0;
    for (int w = 0; w < f.words; ++w) {
      const size_t word = f.offset / 4 + w;
      if (f.real) {
        const float a = FloatAt(before, word), b = FloatAt(after, word);
        const float tolerance = swing ? 0.15f : 0.01f + 1e-5f * std::fabs(a);
        EXPECT_NEAR(b, a, tolerance) << mode << ": " << f.name << "[" << w << "]";
      } else {
        EXPECT_EQ(IntAt(after, word), IntAt(before, word)) << mode << ": " << f.name << "[" << w << "]";
      }
    }
  }
}

// The numbered game whose bonus game is `bonus`.
int SelectionOf(int bonus) {
  for (int s = 1; s <= 12; ++s) {
    int world, b;
    LevelTable(s, &world, &b);
    if (b == bonus) return s;
  }
  return -1;
}

// The match log in a file of the harness's folder.
struct LogFile {
  std::string path;
  explicit LogFile(const std::string& dir) : path(dir + "/save.log") {
    if (!Utility) CreateUtility(IID_IPellam, reinterpret_cast<void**>(&Utility));
    Utility->OpenLog(path.c_str());
  }
  ~LogFile() { Utility->OpenLog(nullptr); }
  std::string Text() const { return ReadFileBytes(path); }
};

std::string CopyPath(const MatchHarness& h) { return h.directory + "/Save/savg.s"; }

// Plays until a rally is under way with the ball in the air after at least `points` points.
bool PlayIntoRally(MatchHarness& h, size_t points) {
  for (int i = 0; i < 60 * 60 * 10; ++i) {
    h.Frame();
    if (h.matchOver) h.Again();
    if (h.points.size() >= points && RallyState == RALLY_PLAY && Ball.StrokeCount >= 1 && Ball.Position[1] > 60)
      return true;
  }
  return false;
}

// In a lesson of the ball machine: clicks now and then (a step waits for one) until a ball of
// the machine flies after a few steps.
bool PlayIntoLesson(MatchHarness& h) {
  for (int i = 0; i < 60 * 60 * 2; ++i) {
    FrameInput in;
    if (i % 90 == 45) in.SetMouse(InputPressed, 0);
    CalculateGame(in);
    class TrainingGame* t = TrainingGame;
    if (t && t->Step >= 3 && t->BallInPlay && t->InPlayTime > 0.2f && Ball.Position[1] > 60) return true;
  }
  (void)h;
  return false;
}

// The match is released and continued, as the frame loop does it after the reset, and its
// record read back; the one frame of the continue steps a millionth of a second.
bool ContinueStill(SavedGame* after) {
  ReleaseGame();
  const float step = MatchStepOverride;
  MatchStepOverride = 1e-6f;
  const bool ok = ContinueGame(nullptr);
  MatchStepOverride = step;
  FillSavedGame(*after);
  return ok;
}

}  // namespace

TEST(MatchSave, RecordLayoutIsTheFileFormat) {
  size_t next = 0;
  for (const Field& f : kFields) {
    EXPECT_EQ(f.offset, f.expected) << f.name;
    EXPECT_EQ(f.offset, next) << f.name << " does not follow the field before it";
    next = f.offset + 4 * f.words;
  }
  EXPECT_EQ(next, 1552u);
  EXPECT_EQ(sizeof(SavedGame), 1552u);
}

TEST(MatchSave, EveryModeComesBackWhereItWasAfterALostDevice) {
  struct Mode {
    const char* name;
    int bonus;     // -1 single game, 0 two-on-two, 1..12 a bonus game
    int training;  // a training lesson instead of a match
  };
  const Mode modes[] = {{"single", -1, 0},    {"doubles", 0, 0},  {"lids", 1, 0},      {"tokens", 2, 0},
                        {"coins", 3, 0},      {"rings", 4, 0},    {"spots", 5, 0},     {"whirlwinds", 6, 0},
                        {"fans", 7, 0},       {"moving net", 8, 0}, {"barrier", 9, 0}, {"puzzle", 10, 0},
                        {"tiles", 11, 0},     {"flags", 12, 0},   {"machine lesson", -1, 3}};
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.name);
    HarnessOptions o;
    o.seed = 7;
    o.game = m.bonus > 0 ? SelectionOf(m.bonus) : 0;
    o.training = m.training;
    MatchHarness h(o);
    if (m.bonus == 0) {
      Settings s;
      s.LoadOrCreate();
      s.GameSelection = 0;
      s.Save();
    }
    ASSERT_TRUE(h.Start());
    ASSERT_EQ(DoublesFlag, m.bonus == 0 ? 1 : 0);
    ASSERT_EQ(CurrentBonusGame(), m.bonus > 0 ? m.bonus : 0);
    ASSERT_TRUE(m.training ? PlayIntoLesson(h) : PlayIntoRally(h, 3)) << "no rally or lesson ball under way";

    SavedGame before;
    FillSavedGame(before);
    for (const Section& s : kSections) {
      if (s.present()) continue;
      EXPECT_TRUE(AllZero(before, s.begin, s.end)) << s.name << " is not zero";
    }
    EXPECT_TRUE(AllZero(before, 48, 52) && AllZero(before, 60, 64)) << "reserved words";
    EXPECT_EQ(before.RallyState, m.training ? RALLY_TRAINING : RALLY_PLAY);

    SaveGame();
    SaveGame();  // every frame of the loss saves again
    SavedGame after;
    ASSERT_TRUE(ContinueStill(&after));
    EXPECT_FALSE(KeptGameHeld()) << "the record is let go once the match continues";
    EXPECT_EQ(ReadFileBytes(CopyPath(h)), std::string(reinterpret_cast<const char*>(&before), sizeof before));
    if (Bonus10) {
      // The puzzle's points are the pieces taken from the half each side plays to.
      int taken[2] = {0, 0};
      for (int j = 0; j < 50; ++j) taken[j < 25 ? 0 : 1] += before.PiecePresent[j] ? 0 : 1;
      before.Points[0] = 4 * taken[0], before.Points[1] = 4 * taken[1];
    }
    ExpectSameRecord(before, after, m.name);
    EXPECT_EQ(OtherSide, 3 - StrikerSide);
    if (Bonus3) {
      for (int h2 = 0; h2 < 2; ++h2)
        EXPECT_FLOAT_EQ(bonus::PositionOf(Bonus3->Shadows[Bonus3->Index[h2]]).y, 2.0f) << "coin shadow height";
    }

    if (m.training) {
      // The lesson's ball flies on and the lesson goes on from its step.
      ASSERT_NE(TrainingGame, nullptr);
      EXPECT_EQ(before.Lesson, m.training);
      EXPECT_EQ(TrainingGame->BallInPlay, 1);
      EXPECT_EQ(NextLesson, before.Lesson);
      EXPECT_EQ(NextStep, before.Step);
      const float y = Ball.Position[1];
      for (int i = 0; i < 10; ++i) h.Frame();
      EXPECT_NE(Ball.Position[1], y) << "the ball hangs in the air";
      continue;
    }
    // Play goes on from there.
    const size_t points = h.points.size();
    for (int i = 0; i < 60 * 60 && h.points.size() == points; ++i) h.Frame();
    EXPECT_GT(h.points.size(), points) << "the rally does not end after the continue";
  }
}

TEST(MatchSave, ANetworkMatchLeavesTheComputersPathAlone) {
  HarnessOptions o;
  MatchHarness h(o);
  ASSERT_TRUE(h.Start());
  ASSERT_TRUE(PlayIntoRally(h, 1));
  NetGameFlag = 1;
  SavedGame r;
  FillSavedGame(r);
  EXPECT_TRUE(AllZero(r, 164, 188));
  const float start[3] = {Opponent.Start[0], Opponent.Start[1], Opponent.Start[2]};
  ASSERT_EQ(CheckSavedGame(r), nullptr);
  ApplySavedGame(r);
  NetGameFlag = 0;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Opponent.Start[i], start[i]);
}

TEST(MatchSave, AReplayIsSavedAsTheWaitForTheServe) {
  HarnessOptions o;
  MatchHarness h(o);
  ASSERT_TRUE(h.Start());
  bool ready = false;
  for (int i = 0; i < 60 * 60 && !ready; ++i) {
    h.Frame();
    ready = RallyState == RALLY_WAIT_SERVE && RallyNumber > 1;
  }
  ASSERT_TRUE(ready);
  SavedGame waiting;
  FillSavedGame(waiting);
  FrameInput f2;
  f2.AddKey(InputPressed, 0x3C);
  CalculateGame(f2);
  ASSERT_EQ(RallyState, RALLY_REPLAY);
  for (int i = 0; i < 20; ++i) CalculateGame(FrameInput());  // the last rally moves the models
  ASSERT_EQ(RallyState, RALLY_REPLAY);
  SavedGame replaying;
  FillSavedGame(replaying);
  // What is saved is the match waiting for its serve, not the replayed rally.
  EXPECT_EQ(replaying.RallyState, RALLY_WAIT_SERVE);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(replaying.BallPosition[i], waiting.BallPosition[i], 1e-3) << i;
    EXPECT_NEAR(replaying.PlayerPosition[i], waiting.PlayerPosition[i], 1e-3) << i;
  }
  EXPECT_EQ(replaying.Points[0], waiting.Points[0]);
  SaveGame();
  const std::string copy = ReadFileBytes(CopyPath(h));
  ASSERT_EQ(copy.size(), 1552u);
  int32_t state;
  std::memcpy(&state, copy.data() + 100, 4);
  EXPECT_EQ(state, RALLY_WAIT_SERVE);
  ReleaseGame();
  ASSERT_TRUE(ContinueGame(nullptr));
  EXPECT_EQ(RallyState, RALLY_WAIT_SERVE);
}

TEST(MatchSave, ADamagedCopyStartsTheMatchAfresh) {
  struct Case {
    const char* name;
    int bonus;                                    // the match's bonus game, -1 none, -L lesson L
    std::function<void(std::string&)> damage;     // on the bytes of a good copy
    const char* log;                              // what the log says
  };
  auto word = [](size_t offset, int32_t v) {
    return [=](std::string& b) { std::memcpy(&b[offset], &v, 4); };
  };
  const float nan = std::nanf("");
  const Case cases[] = {
      {"short", -1, [](std::string& b) { b.resize(1551); }, "shorter"},
      {"empty", -1, [](std::string& b) { b.clear(); }, "shorter"},
      {"long", -1, [](std::string& b) { b.push_back('\0'); }, "longer"},
      {"rally state", -1, word(100, 99), "damaged (rally state)"},
      {"training state outside training", -1, word(100, RALLY_TRAINING), "damaged (rally state)"},
      {"server", -1, word(72, 7), "damaged (server)"},
      {"games", -1, word(40, 9), "damaged (games)"},
      {"scenery sign", -1, word(344, 5), "damaged (scenery signs)"},
      {"ball", -1, [=](std::string& b) { std::memcpy(&b[312], &nan, 4); }, "damaged (ball)"},
      {"racket frame", -1, [](std::string& b) { std::memset(&b[128 + 12], 0, 24); }, "damaged (far racket)"},
      {"question flag", -1, word(1548, 2), "damaged (question flag)"},
      {"coin index", 3, word(552, 7), "damaged (coin index)"},
      {"picture index", 10, word(896, 6), "damaged (picture index)"},
      {"last tile", 11, word(1308, 50), "damaged (last tile)"},
      {"lesson", -3, word(464, 9), "damaged (lesson)"},
      {"lesson step", -3, word(468, 40), "damaged (lesson step)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HarnessOptions o;
    o.game = c.bonus > 0 ? SelectionOf(c.bonus) : 0;
    o.training = c.bonus < -1 ? -c.bonus : 0;
    MatchHarness h(o);
    LogFile log(h.directory);
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(o.training ? PlayIntoLesson(h) : PlayIntoRally(h, 2));
    SaveGame();
    DropKeptGame();  // a continue without the record in memory reads the copy
    std::string bytes = ReadFileBytes(CopyPath(h));
    ASSERT_EQ(bytes.size(), 1552u);
    c.damage(bytes);
    WriteFileBytes(CopyPath(h), bytes);
    ReleaseGame();
    ASSERT_TRUE(ContinueGame(nullptr)) << "a damaged copy must not end the program";
    EXPECT_NE(log.Text().find(c.log), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("a new match starts"), std::string::npos) << log.Text();
    EXPECT_EQ(PlayerSlots[1].PointsPlayed + PlayerSlots[2].PointsPlayed, 0) << "not a fresh match";
    if (o.training) {
      EXPECT_EQ(NextStep, 1) << "not a fresh lesson";
    }
    EXPECT_EQ(RallyState, o.training ? RALLY_TRAINING : RALLY_WAIT_SERVE);
    EXPECT_EQ(ReadFileBytes(CopyPath(h)), bytes) << "the refused copy is left as it was";
  }
}

TEST(MatchSave, AnIntactCopyIsReadWhenNothingIsInMemory) {
  HarnessOptions o;
  MatchHarness h(o);
  ASSERT_TRUE(h.Start());
  ASSERT_TRUE(PlayIntoRally(h, 2));
  SavedGame before;
  FillSavedGame(before);
  SaveGame();
  DropKeptGame();
  SavedGame after;
  ASSERT_TRUE(ContinueStill(&after));
  ExpectSameRecord(before, after, "from the copy");

  // No copy at all: a fresh match, not the end of the program.
  LogFile log(h.directory);
  std::remove(CopyPath(h).c_str());
  ReleaseGame();
  ASSERT_TRUE(ContinueGame(nullptr));
  EXPECT_NE(log.Text().find("no saved match"), std::string::npos) << log.Text();
  EXPECT_EQ(PlayerSlots[1].PointsPlayed + PlayerSlots[2].PointsPlayed, 0);
}

TEST(MatchSave, ACopyThatCannotBeWrittenLeavesTheMatchInMemory) {
  HarnessOptions o;
  MatchHarness h(o);
  LogFile log(h.directory);
  ASSERT_TRUE(h.Start());
  ASSERT_TRUE(PlayIntoRally(h, 1));
  SaveGame();
  const std::string old = ReadFileBytes(CopyPath(h));
  ASSERT_EQ(old.size(), 1552u);
  ReleaseGame();
  ASSERT_TRUE(ContinueGame(nullptr));

  // Later in the match the Save folder takes no new file.
  ASSERT_TRUE(PlayIntoRally(h, 3));
  ASSERT_EQ(::mkdir((h.directory + "/Save/savg.s.tmp").c_str(), 0755), 0);
  SavedGame before;
  FillSavedGame(before);
  ASSERT_NE(std::memcmp(&before, old.data(), sizeof before), 0);
  SaveGame();
  EXPECT_NE(log.Text().find("kept in memory"), std::string::npos) << log.Text();
  EXPECT_EQ(ReadFileBytes(CopyPath(h)), old) << "the old copy stays as it was";
  SavedGame after;
  ASSERT_TRUE(ContinueStill(&after));
  ExpectSameRecord(before, after, "from memory");
}
