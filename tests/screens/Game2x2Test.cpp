// The doubles selection screen on a real device: the choosable range by rank, the distinct
// picks with their wrap and skip, a damaged profile put right, what OK and Back write, the
// keys, and the screen as a player sees it.
#include "screens/Game2x2.h"
#include "tests/screens/ScreenTestEnv.h"

#include <random>

#include "app/MatchEntry.h"
#include "gui/Button.h"
#include "gui/MsgBox.h"
#include "platform/handrix/Handrix.h"
#include "screens/InterfaceManager.h"
#include "screens/LoadProfil.h"
#include "screens/MenuLook.h"
#include "screens/SelectGame.h"
#include "screens/SelectPoint.h"

using namespace screentest;

namespace {

TEST(Game2x2Picks, RangeByRankAndTheFreeStep) {
  struct { int rank, max; } ranges[] = {{1, 3}, {2, 6}, {3, 9}, {4, 11}, {0, 3}, {-7, 3}, {5, 11}, {1000, 11}};
  for (auto r : ranges) EXPECT_EQ(Game2x2::PickMaxFor(r.rank), r.max) << r.rank;
  struct { int from, d, lo, hi, t1, t2, to; } steps[] = {
      {3, 1, 0, 3, 0, 2, 1},   // wraps from the highest and skips a taken one
      {0, 1, 0, 3, 1, 2, 3},
      {2, -1, 0, 3, 0, 1, 3},  // lower neighbours taken: the highest free one
      {1, -1, 0, 11, 0, 11, 10},
      {5, 1, 0, 11, 6, 7, 8},
      {0, 1, 0, 1, 1, 1, 0},   // nothing free: it stays
      {0, 1, 0, 0, 9, 9, 0},
  };
  for (auto s : steps)
    EXPECT_EQ(Game2x2::StepPick(s.from, s.d, s.lo, s.hi, s.t1, s.t2), s.to) << s.from << " " << s.d;
}

struct Game2x2Screen : ::testing::Test {
  MsgBox box;
  SelectPoint pointsDialog;
  Game2x2 screen;
  void SetUp() override {
    if (!Env::Get().device) GTEST_SKIP() << "no OpenGL display could be opened";
    ASSERT_TRUE(box.Create());
    MMsgBox = &box;
    ASSERT_TRUE(pointsDialog.Create());
    MSelectPoint = &pointsDialog;
    for (int i = 0; i < 12; ++i) OpponentNames[i] = String260(("Rival " + std::to_string(i + 1)).c_str());
    Rangi[0] = String260("Novice"), Rangi[1] = String260("Player"), Rangi[2] = String260("Master"),
    Rangi[3] = String260("Champion");
    *PlayerProfil = PlayerInfo();
    std::snprintf(PlayerProfil->Name, sizeof PlayerProfil->Name, "Pairs");
    M2x2 = &screen;
    CurrentScreen = ScreenGame2x2;
    ASSERT_TRUE(screen.Create());
  }
  void TearDown() override {
    M2x2 = nullptr;
    MSelectPoint = nullptr;
    MMsgBox = nullptr;
  }
  void Picks(int a, int b, int c) {
    const int32_t p[3] = {a, b, c};
    screen.TakePicks(p);
    screen.ReNames();
  }
  bool Distinct() const {
    const int* p = screen.picks;
    return p[0] != p[1] && p[0] != p[2] && p[1] != p[2];
  }
};

TEST_F(Game2x2Screen, ArrowsWrapSkipTakenPicksAndStayDistinct) {
  PlayerProfil->Rang = 1;
  Picks(3, 0, 2);
  EXPECT_EQ(Game2x2PickMax, 3);
  // Rank 1: the partner's next arrow from the fourth opponent wraps to the first, which the
  // first opponent pick holds, and lands on the second.
  screen.OnPickArrow(Game2x2::kPartner, 1);
  EXPECT_EQ(screen.picks[0], 1);
  // The previous arrow with both lower opponents taken lands on the highest free one.
  Picks(2, 0, 1);
  screen.OnPickArrow(Game2x2::kPartner, -1);
  EXPECT_EQ(screen.picks[0], 3);
  // The arrows' own buttons: a press on the first opponent's next arrow steps it once.
  Picks(0, 1, 2);
  screen.ProcessMouse(Click(742, 358), nullptr);
  EXPECT_EQ(screen.picks[1], 3);
  screen.ProcessMouse(Pointer(742, 358), nullptr);  // held without a new press: no step
  EXPECT_EQ(screen.picks[1], 3);
  // Any walk of the arrows at any rank keeps the three picks distinct and choosable.
  std::mt19937 walk(4);
  for (int rank = 1; rank <= 4; ++rank) {
    PlayerProfil->Rang = rank;
    Picks(0, 1, 2);
    for (int i = 0; i < 300; ++i) {
      screen.OnPickArrow(static_cast<int>(walk() % 3), walk() % 2 ? 1 : -1);
      ASSERT_TRUE(Distinct()) << rank << " " << i;
      for (int p : screen.picks) ASSERT_TRUE(p >= 0 && p <= Game2x2::PickMaxFor(rank));
    }
  }
}

TEST_F(Game2x2Screen, ADamagedProfileIsPutRightWhenShown) {
  struct { int rank, picture, a, b, c; } cases[] = {
      {0, -3, -5, 50, 50}, {99, 40, 7, 7, 7}, {1, 6, 11, 11, 0}, {2, 3, 2, 2, 2},
  };
  for (auto c : cases) {
    PlayerProfil->Rang = c.rank, PlayerProfil->Picture = c.picture;
    PlayerProfil->Game2x2Picks[0] = c.a, PlayerProfil->Game2x2Picks[1] = c.b, PlayerProfil->Game2x2Picks[2] = c.c;
    screen.Shaw();
    EXPECT_TRUE(Distinct()) << c.rank << ": " << screen.picks[0] << screen.picks[1] << screen.picks[2];
    for (int p : screen.picks) EXPECT_TRUE(p >= Game2x2PickMin && p <= Game2x2PickMax) << c.rank << ": " << p;
    EXPECT_TRUE(screen.playerPicture >= 0 && screen.playerPicture <= 6);
    Env::Get().BeginFrame();
    screen.Draw(1);
    Env::Get().EndFrame();
  }
}

TEST_F(Game2x2Screen, OkWritesTheDoublesSetUpAndBackKeepsThePicks) {
  PlayerProfil->Rang = 4;
  Picks(9, 4, 11);
  Settings before;
  before.LoadOrCreate();
  before.GameSelection = 5;
  before.Save();
  CompanyMatch = 1;
  NextScreen = ScreenGame2x2;
  screen.OnStart();
  EXPECT_EQ(NextScreen, ScreenStartMatch);
  EXPECT_EQ(CompanyMatch, 0);
  Settings s;
  s.Load();
  EXPECT_EQ(s.GameSelection, 0);
  EXPECT_EQ(s.OpponentIndex, 4);
  EXPECT_EQ(s.OpponentNumber, 5);
  EXPECT_EQ(s.Opponent2Number, 12);
  EXPECT_EQ(s.PartnerNumber, 10);
  EXPECT_STREQ(s.Player2Name, "Rival 5");
  PlayerInfo saved;
  ASSERT_TRUE(saved.LoadFromFile("Pairs"));
  EXPECT_EQ(saved.Game2x2Picks[0], 9);
  EXPECT_EQ(saved.Game2x2Picks[1], 4);
  EXPECT_EQ(saved.Game2x2Picks[2], 11);

  // Back keeps the new picks in the profile and leaves the settings record alone.
  Picks(1, 2, 3);
  s.GameSelection = 7;
  s.Save();
  screen.ProcessKeys(Keys({DIK_ESCAPE}));
  EXPECT_EQ(NextScreen, ScreenSingleGame);
  ASSERT_TRUE(saved.LoadFromFile("Pairs"));
  EXPECT_EQ(saved.Game2x2Picks[0], 1);
  EXPECT_EQ(saved.Game2x2Picks[2], 3);
  s.Load();
  EXPECT_EQ(s.GameSelection, 7);
}

TEST_F(Game2x2Screen, TabEnterAndThePointsDialog) {
  Button* group[3] = {screen.ok, screen.back, screen.points};
  FocusOnly(group, 3, -1);
  screen.ProcessKeys(Keys({DIK_TAB}));  // from no focus to the points button
  EXPECT_EQ(FocusedIndex(group, 3), 2);
  screen.ProcessKeys(Keys({DIK_TAB}));
  EXPECT_EQ(FocusedIndex(group, 3), 0);
  screen.ProcessKeys(Keys({DIK_TAB}));
  EXPECT_EQ(FocusedIndex(group, 3), 1);
  screen.ProcessKeys(Keys({DIK_TAB}));
  EXPECT_EQ(FocusedIndex(group, 3), 2);
  screen.ProcessKeys(Keys({DIK_RETURN}));
  EXPECT_EQ(pointsDialog.open, 1);
  // While the dialog is open it alone takes the keys and the mouse.
  NextScreen = ScreenGame2x2;
  screen.ProcessKeys(Keys({DIK_ESCAPE}));
  EXPECT_EQ(NextScreen, ScreenGame2x2);
  const int before = screen.picks[1];
  screen.ProcessMouse(Click(742, 358), nullptr);
  EXPECT_EQ(screen.picks[1], before);
  screen.ProcessKeys(Keys({DIK_RETURN}));
  EXPECT_EQ(pointsDialog.open, 0);
  FocusOnly(group, 3, 0);
  screen.ProcessKeys(Keys({DIK_RETURN}));
  EXPECT_EQ(NextScreen, ScreenStartMatch);
}

TEST_F(Game2x2Screen, AsAPlayerSeesIt) {
  PlayerProfil->Rang = 2;
  PlayerProfil->Picture = 3;
  Picks(6, 1, 4);
  Env& env = Env::Get();
  env.BeginFrame();
  screen.Draw(1);
  auto px = env.EndFrame();
  Env::Save(px, "game2x2");
  EXPECT_GT(Lit(px, 0, 0, kW, kH), 0.95);
  // Four portraits in their frames, each a picture of its own.
  const int slots[4][4] = {{62, 208, 219, 367}, {62, 412, 219, 571}, {804, 208, 960, 367}, {804, 412, 960, 571}};
  uint32_t centres[4];
  for (int i = 0; i < 4; ++i) {
    const int* r = slots[i];
    EXPECT_GT(Lit(px, r[0] + 10, r[1] + 10, r[2] - 10, r[3] - 10), 0.9) << i;
    centres[i] = 0;
    for (int y = r[1] + 20; y < r[3] - 20; y += 7)
      for (int x = r[0] + 20; x < r[2] - 20; x += 7) centres[i] = centres[i] * 31 + px[y * kW + x];
  }
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) EXPECT_NE(centres[i], centres[j]) << i << " " << j;
}

}  // namespace
