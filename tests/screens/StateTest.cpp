// The statistics screen on a real device against real profile files: only "<name>.dat" files
// are listed (at most 100), the arrows step through every one and wrap, the values follow the
// profile and the chosen opponent cell, the way back refills the change-profile screen, and
// the opponent grid shows beaten ladder opponents in colour.
#include "screens/State.h"
#include "tests/screens/ScreenTestEnv.h"

#include "gui/Button.h"
#include "gui/EditBox.h"
#include "gui/MsgBox.h"
#include "platform/handrix/Handrix.h"
#include "screens/ChangeProfil.h"
#include "screens/Company.h"
#include "screens/InterfaceManager.h"
#include "screens/LoadProfil.h"
#include "screens/SelectPoint.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>

using namespace screentest;

namespace {

void Save(const char* name, int seed) {
  PlayerInfo p;
  CopyText(p.Name, sizeof p.Name, name);
  p.Rang = 1 + seed % 4;
  p.Picture = seed % 7;
  p.CompanyProgress = seed % 13;
  p.MatchesPlayed = 10 * seed + 1;
  p.MatchesWon = 10 * seed + 2;
  p.Championships = 10 * seed + 3;
  p.Gold = 10 * seed + 4;
  p.Silver = 10 * seed + 5;
  p.Bronze = 10 * seed + 6;
  for (int n = 0; n < 13; ++n) {
    p.OpponentStats[n][0] = 100 * seed + n;
    p.OpponentStats[n][1] = 100 * seed + 20 + n;
    p.BonusStats[n][0] = 100 * seed + 40 + n;
    p.BonusStats[n][1] = 100 * seed + 60 + n;
  }
  if (seed == 2) {
    p.UsePassword = 1;
    p.SetPassword("locked");
  }
  ASSERT_TRUE(p.SaveToFile());
}

std::vector<std::string> Values(const State& s) {
  std::vector<std::string> v;
  for (int i = 0; i < 10; ++i) v.push_back(s.Value(i));
  return v;
}

class StateScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Env::Get().device) GTEST_SKIP() << "no OpenGL display could be opened";
    users = Env::Get().dir.File("Users");
    std::system(("rm -rf '" + users + "'").c_str());
    for (int r = 0; r < 4; ++r) Rangi[r] = String260(("Rank " + std::to_string(r + 1)).c_str());
    Save("Ann", 1);
    Save("Ben", 2);  // protected by a password: listed all the same
    Save("Cid", 3);
    // Not profiles: a folder named like one, a name too short, other files.
    ::mkdir((users + "/Dir.dat").c_str(), 0755);
    WriteFileBytes(users + "/.dat", "x");
    WriteFileBytes(users + "/notes.txt", "x");
    WriteFileBytes(users + "/dat", "x");
    *PlayerProfil = PlayerInfo();
    ASSERT_TRUE(PlayerProfil->LoadFromFile("Ben"));
    MState = &screen;
    ASSERT_TRUE(screen.Create());
  }
  void TearDown() override { MState = nullptr; }
  std::string users;
  State screen;
};

TEST_F(StateScreen, ListsOnlyProfilesAndOpensOnTheCurrentOne) {
  screen.Load();
  ASSERT_EQ(screen.ListedCount(), 3);
  std::set<std::string> names;
  for (int i = 0; i < 3; ++i) names.insert(ProfileNames[i].GetText());
  EXPECT_EQ(names, (std::set<std::string>{"Ann", "Ben", "Cid"}));
  EXPECT_STREQ(ProfileNames[screen.ShownIndex()].GetText(), "Ben");
  EXPECT_STREQ(screen.Shown().Name, "Ben");
  EXPECT_EQ(screen.ChosenCell(), 0);
  // Totals, then opponent 1 without and with a bonus game.
  EXPECT_EQ(Values(screen), (std::vector<std::string>{"21", "22", "23", "24", "25", "26", "201", "221", "241",
                                                       "261"}));
}

TEST_F(StateScreen, CellsChooseTheOpponent) {
  screen.Load();
  struct { int cell; const char* played; const char* won; const char* bonusPlayed; const char* bonusWon; } cases[] = {
      {6, "207", "227", "247", "267"},   // opponent 7: third row, first column
      {11, "212", "232", "252", "272"},  // opponent 12: the last cell
      {1, "202", "222", "242", "262"},
  };
  for (auto c : cases) {
    FloatRect r = State::CellRect(c.cell, 1);
    screen.ProcessMouse(Click(int(r.left + r.right) / 2, int(r.top + r.bottom) / 2), nullptr);
    screen.ProcessMouse(Release(int(r.left + r.right) / 2, int(r.top + r.bottom) / 2), nullptr);
    EXPECT_EQ(screen.ChosenCell(), c.cell);
    auto v = Values(screen);
    EXPECT_EQ(v[6], c.played);
    EXPECT_EQ(v[7], c.won);
    EXPECT_EQ(v[8], c.bonusPlayed);
    EXPECT_EQ(v[9], c.bonusWon);
  }
  // A press between the cells keeps the choice.
  screen.ProcessMouse(Click(1000, 100), nullptr);
  EXPECT_EQ(screen.ChosenCell(), 1);
  // The geometry: square cells scaled by ScaleX on both axes, flag 0 inset by 7.
  FloatRect r = State::CellRect(0, 1);
  EXPECT_FLOAT_EQ(r.left, 727.5f);
  EXPECT_FLOAT_EQ(r.top, 265.5f);
  EXPECT_FLOAT_EQ(r.right, 809.5f);
  EXPECT_FLOAT_EQ(r.bottom, 347.5f);
  FloatRect in = State::CellRect(4, 0);
  EXPECT_FLOAT_EQ(in.left, 727.5f + 89.5f + 7);
  EXPECT_FLOAT_EQ(in.bottom, 265.5f + 89.5f + 82 - 7);
}

TEST_F(StateScreen, ArrowsStepThroughEveryProfileAndWrap) {
  screen.Load();
  // The cell stays chosen while stepping: values 7-10 are those of opponent 4 of each profile.
  screen.ChooseCell(3);
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    State::OnNextProfil(nullptr, 0, 0);
    seen.push_back(screen.Shown().Name);
    int seed = screen.Shown().MatchesPlayed / 10;
    EXPECT_EQ(Values(screen)[6], std::to_string(100 * seed + 4)) << screen.Shown().Name;
  }
  EXPECT_EQ(seen[2], "Ben");  // three steps round
  std::set<std::string> all(seen.begin(), seen.end());
  EXPECT_EQ(all.size(), 3u);
  State::OnPrevProfil(nullptr, 0, 0);
  State::OnPrevProfil(nullptr, 0, 0);
  State::OnPrevProfil(nullptr, 0, 0);
  EXPECT_STREQ(screen.Shown().Name, "Ben");
}

TEST_F(StateScreen, NoProfileOrTooManyStaysInsideTheList) {
  // No file at all: the current profile from memory, the arrows do nothing.
  std::system(("rm -rf '" + users + "'").c_str());
  std::snprintf(PlayerProfil->Name, sizeof PlayerProfil->Name, "Ghost");
  PlayerProfil->MatchesPlayed = 5;
  screen.Load();
  EXPECT_EQ(screen.ListedCount(), 0);
  EXPECT_EQ(Values(screen)[0], "5");
  State::OnPrevProfil(nullptr, 0, 0);
  State::OnNextProfil(nullptr, 0, 0);
  EXPECT_EQ(screen.ShownIndex(), 0);
  EXPECT_STREQ(screen.Shown().Name, "Ghost");
  // 105 profiles: the first 100 the folder lists, the current one not among them.
  for (int i = 0; i < 105; ++i) Save(("P" + std::to_string(i)).c_str(), 0);
  screen.Load();
  EXPECT_EQ(screen.ListedCount(), StateMaxProfiles);
  EXPECT_EQ(screen.ShownIndex(), 0);
  State::OnPrevProfil(nullptr, 0, 0);
  EXPECT_EQ(screen.ShownIndex(), StateMaxProfiles - 1);
  EXPECT_EQ(std::string(screen.Shown().Name), ProfileNames[StateMaxProfiles - 1].GetText());
}

TEST_F(StateScreen, WayBackRefillsTheChangeProfileScreen) {
  MsgBox box;
  ASSERT_TRUE(box.Create());
  MMsgBox = &box;
  ChangeProfil change;
  MChangeProfil = &change;
  ASSERT_TRUE(change.Create());
  for (int key : {DIK_RETURN, DIK_NUMPADENTER, DIK_ESCAPE}) {
    change.nameBox->text = String260("typed but not applied");
    NextScreen = ScreenState;
    screen.ProcessKeys(Keys({key}));
    EXPECT_EQ(NextScreen, ScreenChangeProfil) << key;
    EXPECT_STREQ(change.nameBox->text.GetText(), "Ben") << key;
  }
  change.nameBox->text = String260("x");
  NextScreen = ScreenState;
  State::OnBack(nullptr, 0, 0);
  EXPECT_EQ(NextScreen, ScreenChangeProfil);
  EXPECT_STREQ(change.nameBox->text.GetText(), "Ben");
  // And the change-profile screen's statistics button opens this screen on the current profile.
  State::OnNextProfil(nullptr, 0, 0);
  ChangeProfil::OnStatistics(nullptr, 0, 0);
  EXPECT_EQ(NextScreen, ScreenState);
  EXPECT_STREQ(screen.Shown().Name, "Ben");
  MChangeProfil = nullptr;
  MMsgBox = nullptr;
}

TEST_F(StateScreen, TheGridAsSeen) {
  MsgBox box;
  ASSERT_TRUE(box.Create());
  MMsgBox = &box;
  SelectPoint points;
  ASSERT_TRUE(points.Create());
  MSelectPoint = &points;
  Company ladder;
  MCompany = &ladder;
  ASSERT_TRUE(ladder.Create());
  screen.Load();
  State::OnNextProfil(nullptr, 0, 0);
  while (std::string(screen.Shown().Name) != "Cid") State::OnNextProfil(nullptr, 0, 0);
  ASSERT_EQ(screen.Shown().CompanyProgress, 3);
  screen.ChooseCell(4);
  EXPECT_EQ(Values(screen)[6], "305");  // opponent 5 of the profile of seed 3
  Env& env = Env::Get();
  env.BeginFrame();
  screen.Draw(1);
  auto px = env.EndFrame();
  Env::Save(px, "statistics");
  EXPECT_GT(Lit(px, 0, 0, kW, kH), 0.9);
  auto saturation = [&](int cell) {
    FloatRect r = State::CellRect(cell, 0);
    return Saturation(px, int(r.left) + 8, int(r.top) + 8, int(r.right) - 8, int(r.bottom) - 8);
  };
  // Opponents 1-3 beaten in colour, 4 onwards dimmed.
  for (int beaten = 0; beaten < 3; ++beaten)
    for (int other : {3, 7, 11}) EXPECT_GT(saturation(beaten), saturation(other)) << beaten << " " << other;
  // The ladder gets its portraits back at their own slots.
  float l, t, r, b;
  Company::SlotRect(Company::CompanyLadderOrder[0], &l, &t, &r, &b);
  EXPECT_FLOAT_EQ(ladder.Portrait(0, true)->rect.left, l);
  MCompany = nullptr;
  MSelectPoint = nullptr;
  MMsgBox = nullptr;
}

}  // namespace
