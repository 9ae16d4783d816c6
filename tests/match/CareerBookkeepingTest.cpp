// Championship and career matches played through the headless harness: what a decided match
// writes into the profile (the round of the championship with the player's real result, the
// ladder's progress after a win), written in one save, and never an award: that is the
// championship screen's, once.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "app/ChampionshipRules.h"
#include "app/PlayerInfo.h"
#include "app/Settings.h"
#include "match/MatchGlobals.h"
#include "match/tools/MatchHarness.h"
#include "platform/win32/Rand15.h"

namespace {

// Counts how often "Users/<name>.dat" is replaced (a save writes a temporary file and renames
// it over the profile). inotify queues the events as the calls happen, so no waiting is needed.
class SaveCounter {
 public:
  explicit SaveCounter(const char* name) : name_(std::string(name) + ".dat") {
    ::mkdir("Users", 0755);
    fd_ = inotify_init1(IN_NONBLOCK);
    if (fd_ >= 0) inotify_add_watch(fd_, "Users", IN_MOVED_TO | IN_CLOSE_WRITE);
  }
  ~SaveCounter() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Ready() const { return fd_ >= 0; }
  int Count() {
    alignas(inotify_event) char buf[4096];
    for (;;) {
      ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n <= 0) break;
      for (char* p = buf; p < buf + n;) {
        auto* e = reinterpret_cast<inotify_event*>(p);
        if (e->len && name_ == e->name) ++count_;
        p += sizeof(inotify_event) + e->len;
      }
    }
    return count_;
  }

 private:
  std::string name_;
  int fd_ = -1;
  int count_ = 0;
};

int32_t Cell(const int32_t* t, int r, int c) { return t[9 * r + c]; }

// The player's opponent (identity) in `round` (1..7) of the table.
int OpponentIn(const int32_t* t, int round) {
  int p = ChampionshipPositionOf(t, 0);
  int c = ((p - 1) ^ round) + 1;
  return Cell(t, 0, c);
}

struct Played {
  bool won = false;
  PlayerInfo before, after;
  int saves = 0;
};

// A harness match with the profile prepared by `prepare` (after the harness made its
// profile; it returns the opponent to play), played to its end in the harness's own folder.
template <class Prepare>
Played PlayMatch(float missChance, Prepare prepare) {
  HarnessOptions o;
  o.points = 3;
  o.games = 1;
  o.seed = 5;
  o.missChance = missChance;
  MatchHarness h(o);
  Played r;
  char old[4096];
  if (!getcwd(old, sizeof old)) old[0] = 0;
  EXPECT_EQ(::chdir(h.directory.c_str()), 0);
  const int opponent = prepare();
  Settings s;
  s.LoadOrCreate();
  s.OpponentNumber = opponent;
  s.Save();
  r.before = *PlayerProfil;
  {
    SaveCounter saves(PlayerProfil->Name);
    EXPECT_TRUE(saves.Ready());
    EXPECT_TRUE(h.Start());
    h.PlayMatch();
    EXPECT_TRUE(h.matchOver);
    for (int i = 0; i < 10; ++i) h.Frame();  // frames after the end write nothing more
    r.saves = saves.Count();
  }
  r.won = MatchWinner() == 1;
  EXPECT_TRUE(r.after.LoadFromFile(PlayerProfil->Name));
  if (old[0]) EXPECT_EQ(::chdir(old), 0);
  return r;
}

TEST(ChampionshipMatch, TheRoundIsRecordedWithThePlayersResultInOneSave) {
  for (float miss : {0.0f, 1.0f}) {  // a player who meets every ball, one who meets none
    int opponent = 0;
    Played r = PlayMatch(miss, [&] {
      SeedRand15(3);
      ChampionshipDraw(PlayerProfil->Championship, 1);
      opponent = OpponentIn(PlayerProfil->Championship, 1);
      ChampionshipMatch = 1;
      return opponent;
    });
    if (miss > 0.5f) EXPECT_FALSE(r.won);
    EXPECT_EQ(r.saves, 1) << miss;
    const int32_t* t = r.after.Championship;
    EXPECT_TRUE(ChampionshipTableValid(t));
    EXPECT_EQ(ChampionshipCurrentRound(t), -2) << "round 1 is played";
    const int p = ChampionshipPositionOf(t, 0), c = ChampionshipPositionOf(t, opponent);
    EXPECT_EQ(Cell(t, p, c), r.won ? 1 : 0);
    EXPECT_EQ(Cell(t, c, p), r.won ? 0 : 1);
    for (int i = 1; i <= 8; ++i)
      for (int j = 1; j <= 8; ++j) {
        if (i == j) continue;
        if (ChampionshipMeetingRound(i, j) == 1)
          EXPECT_EQ(Cell(t, i, j) + Cell(t, j, i), 1) << i << "-" << j << ": decided, mirrored";
        else
          EXPECT_EQ(Cell(t, i, j), Cell(r.before.Championship, i, j)) << i << "-" << j << ": untouched";
      }
    EXPECT_EQ(r.after.MatchesPlayed, 1);
    EXPECT_EQ(r.after.MatchesWon, r.won ? 1 : 0);
    EXPECT_EQ(r.after.OpponentStats[opponent][0], 1);
    EXPECT_EQ(r.after.ChampionshipAwarded, 0);
    EXPECT_EQ(r.after.Championships, 0);
  }
}

TEST(ChampionshipMatch, TheLastRoundFinishesTheTableWithoutAnAward) {
  int opponent = 0;
  Played r = PlayMatch(0.0f, [&] {
    SeedRand15(8);
    int32_t* t = PlayerProfil->Championship;
    ChampionshipDraw(t, 2);
    PlayerProfil->Rang = 2;
    for (int round = 1; round <= 6; ++round) ChampionshipCalcRound(t);
    ChampionshipMatch = 1;
    return opponent = OpponentIn(t, 7);
  });
  const int32_t* t = r.after.Championship;
  EXPECT_EQ(Cell(t, ChampionshipPositionOf(t, 0), ChampionshipPositionOf(t, opponent)), r.won ? 1 : 0);
  EXPECT_EQ(r.saves, 1);
  EXPECT_EQ(ChampionshipCurrentRound(r.after.Championship), ChampionshipNoRound);
  EXPECT_TRUE(ChampionshipTableValid(r.after.Championship));
  // The medals and the rank wait for the championship screen, which awards a finished table
  // once.
  EXPECT_EQ(r.after.ChampionshipAwarded, 0);
  EXPECT_EQ(r.after.Gold + r.after.Silver + r.after.Bronze + r.after.Championships, 0);
  EXPECT_EQ(r.after.Rang, 2);
}

TEST(CareerMatch, AWinMovesTheLadderOn) {
  struct Case {
    int progress;
    float miss;
  } cases[] = {{2, 0.0f}, {2, 1.0f}, {0, 0.0f}};
  for (Case c : cases) {
    Played r = PlayMatch(c.miss, [&] {
      PlayerProfil->CompanyProgress = c.progress;
      PlayerProfil->Rang = 2;
      CompanyMatch = 1;
      return c.progress + 1;
    });
    if (c.miss > 0.5f) EXPECT_FALSE(r.won);
    EXPECT_EQ(r.saves, 1);
    EXPECT_EQ(r.after.CompanyProgress, c.progress + (r.won ? 1 : 0)) << c.progress << " " << c.miss;
    EXPECT_EQ(CompanyMatch, r.won ? 2 : 1);
    EXPECT_EQ(r.after.MatchesPlayed, 1);
    // A career match leaves the championship alone.
    EXPECT_EQ(std::memcmp(r.after.Championship, r.before.Championship, sizeof r.before.Championship), 0);
    CompanyMatch = 0;
  }
}

}  // namespace
