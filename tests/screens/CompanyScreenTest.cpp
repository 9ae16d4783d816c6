// The career ladder on a real device: the snake order, the rank gate, the messages on arrival
// and after a win, and the ladder as a player sees it.
#include "screens/Company.h"
#include "tests/screens/ScreenTestEnv.h"

#include "app/MatchEntry.h"
#include "gui/Button.h"
#include "gui/MsgBox.h"
#include "platform/handrix/Handrix.h"
#include "screens/InterfaceManager.h"
#include "screens/MenuLook.h"
#include "screens/SelectGame.h"
#include "screens/SelectPoint.h"

#include <algorithm>

using namespace screentest;

TEST(CompanyLadder, SnakeOrderAndSlots) {
  // Opponent 4 (index 3) sits in slot 5: column 1, row 2, the bottom of the second column.
  EXPECT_EQ(Company::CompanyLadderOrder[3], 5);
  float l, t, r, b;
  Company::SlotRect(5, &l, &t, &r, &b);
  EXPECT_FLOAT_EQ(l, 197 + 179);
  EXPECT_FLOAT_EQ(t, 210 + 2 * 154);
  EXPECT_FLOAT_EQ(r - l, 93);
  // Every slot is used once.
  int used[12] = {};
  for (int s : Company::CompanyLadderOrder) ++used[s];
  for (int u : used) EXPECT_EQ(u, 1);
}

TEST(CompanyLadder, RankGate) {
  struct { int progress, rang, opponent; } cases[] = {
      {0, 1, 1}, {2, 1, 3}, {3, 1, 0}, {3, 2, 4}, {11, 4, 12}, {12, 4, 0}, {-4, 1, 1},
  };
  for (auto c : cases)
    EXPECT_EQ(Company::NextOpponent(c.progress, c.rang), c.opponent) << c.progress << "/" << c.rang;
}

TEST(CompanyLadder, PlayMessagesAndLook) {
  REQUIRE_SCREEN_DEVICE();
  MsgBox box;
  ASSERT_TRUE(box.Create());
  MMsgBox = &box;
  SelectPoint points;
  ASSERT_TRUE(points.Create());
  MSelectPoint = &points;
  for (int i = 0; i < 12; ++i) OpponentNames[i] = String260(("Rival " + std::to_string(i + 1)).c_str());
  *PlayerProfil = PlayerInfo();
  std::snprintf(PlayerProfil->Name, sizeof PlayerProfil->Name, "Climber");
  Company ladder;
  MCompany = &ladder;
  CompanyMatch = 0;
  ASSERT_TRUE(ladder.Create());

  // Fresh: Play starts opponent 1.
  NextScreen = ScreenCompany;
  Company::OnPlay(nullptr, 0, 0);
  EXPECT_EQ(NextScreen, ScreenStartMatch);
  EXPECT_EQ(CompanyMatch, 1);
  Settings s;
  s.Load();
  EXPECT_EQ(s.OpponentNumber, 1);
  EXPECT_STREQ(s.Player2Name, "Rival 1");
  EXPECT_EQ(s.GameSelection, -1);

  // Back from a won match (the match set CompanyMatch 2 and the progress): the won message
  // shows; closing it clears the flag.
  PlayerProfil->CompanyProgress = 3;
  CompanyMatch = 2;
  ASSERT_TRUE(ladder.Create());
  EXPECT_EQ(CompanyMatch, 2);
  ladder.ProcessMouse(Pointer(5, 5), nullptr);
  EXPECT_EQ(box.open, 1);
  ladder.ProcessKeys(Keys({DIK_RETURN}));
  EXPECT_EQ(box.open, 0);
  EXPECT_EQ(CompanyMatch, 0);

  // Rank 1 with three beaten: Play is refused with a message.
  NextScreen = ScreenCompany;
  Company::OnPlay(nullptr, 0, 0);
  EXPECT_EQ(NextScreen, ScreenCompany);
  EXPECT_EQ(box.open, 1);
  ladder.ProcessKeys(Keys({DIK_SPACE}));
  EXPECT_EQ(box.open, 0);

  // Tab from Back focuses the points button; Enter opens the points dialog on the career slot.
  FocusOnly(ladder.buttons, 3, 1);
  ladder.ProcessKeys(Keys({DIK_TAB}));
  EXPECT_EQ(FocusedIndex(ladder.buttons, 3), 2);
  CurrentScreen = ScreenCompany;
  ladder.ProcessKeys(Keys({DIK_RETURN}));
  EXPECT_EQ(points.open, 1);
  ladder.ProcessKeys(Keys({DIK_RETURN}));  // the dialog takes the keys while open
  EXPECT_EQ(points.open, 0);

  // The twelfth win: the last message leads back to the single-game menu.
  PlayerProfil->Rang = 4;
  PlayerProfil->CompanyProgress = 12;
  CompanyMatch = 2;
  ASSERT_TRUE(ladder.Create());
  ladder.ProcessMouse(Pointer(5, 5), nullptr);
  NextScreen = ScreenCompany;
  ladder.ProcessKeys(Keys({DIK_RETURN}));
  EXPECT_EQ(NextScreen, ScreenSingleGame);

  PlayerProfil->CompanyProgress = 4;
  CompanyMatch = 0;
  ASSERT_TRUE(ladder.Create());
  Env& env = Env::Get();
  env.BeginFrame();
  ladder.Draw(1);
  auto px = env.EndFrame();
  Env::Save(px, "company");
  EXPECT_GT(Lit(px, 0, 0, kW, kH), 0.95);
  // The next opponent (5, slot 4) is in colour: more saturated than a dimmed one (slot 0).
  auto saturation = [&](int slot) {
    float l, t, r, b;
    Company::SlotRect(slot, &l, &t, &r, &b);
    return Saturation(px, int(l) + 10, int(t) + 10, int(r) - 10, int(b) - 10);
  };
  EXPECT_GT(saturation(Company::CompanyLadderOrder[4]), saturation(Company::CompanyLadderOrder[0]));
  MCompany = nullptr;
  MSelectPoint = nullptr;
  MMsgBox = nullptr;
}
