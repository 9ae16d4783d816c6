// The championship screen on a real device with the game's data: a fresh draw on entry, the
// grid's items and frames, pointing at portraits, play, the question panel, the end panel
// with its once-only award, and the cross table as a player sees it.
#include "screens/Championship.h"
#include "tests/screens/ScreenTestEnv.h"

#include "app/MatchEntry.h"
#include "gui/Button.h"
#include "gui/Label.h"
#include "gui/MsgBox.h"
#include "gui/YesNo.h"
#include "platform/handrix/Handrix.h"
#include "screens/EndChamp.h"
#include "screens/InterfaceManager.h"
#include "screens/LoadProfil.h"
#include "screens/SelectGame.h"

#include <cstring>
#include <set>
#include "platform/win32/Rand15.h"
#include "screens/MenuLook.h"

using namespace screentest;

namespace {

int32_t& At(int r, int c) { return PlayerProfil->Championship[9 * r + c]; }

void PlayRound(int round, bool playerWins) {
  int p = ChampionshipPositionOf(PlayerProfil->Championship, 0);
  for (int i = 1; i <= 8; ++i)
    for (int j = i + 1; j <= 8; ++j)
      if (ChampionshipMeetingRound(i, j) == round) {
        bool iWins = (i == p) ? playerWins : (j == p) ? !playerWins : true;
        At(i, j) = iWins ? 1 : 0;
        At(j, i) = iWins ? 0 : 1;
      }
}

struct ScreenSetUp {
  MsgBox box;
  Championship screen;
  ScreenSetUp() {
    *PlayerProfil = PlayerInfo();
    std::snprintf(PlayerProfil->Name, sizeof PlayerProfil->Name, "Champ");
    for (int i = 0; i < 12; ++i) OpponentNames[i] = String260(("Opponent " + std::to_string(i + 1)).c_str());
    for (int i = 0; i < 4; ++i) Rangi[i] = String260(("Rank " + std::to_string(i + 1)).c_str());
    box.Create();
    MMsgBox = &box;
    MChampionship = &screen;
  }
  ~ScreenSetUp() {
    MChampionship = nullptr;
    MMsgBox = nullptr;
  }
};

int Centre(const FloatRect& r, bool x) { return static_cast<int>(x ? (r.left + r.right) / 2 : (r.top + r.bottom) / 2); }

}  // namespace

TEST(ChampionshipScreen, CellRects) {
  Env::Get();  // design scale 1
  FloatRect r = Championship::CellRect(1, 1);
  EXPECT_NEAR(r.left, 19 + 76.89f + 5, 1e-3);
  EXPECT_NEAR(r.top, 38 + 76.89f + 5, 1e-3);
  EXPECT_NEAR(r.right - r.left, 76.89f - 10, 1e-3);
  FloatRect sum = Championship::CellRect(2, 9), place = Championship::CellRect(2, 10);
  EXPECT_NEAR(sum.left, 19 + 9 * 76.89f + 5, 1e-3);
  EXPECT_NEAR(sum.right, 19 + 9 * 76.89f + 52 - 5, 1e-3);
  EXPECT_NEAR(place.left, 19 + 9 * 76.89f + 52 + 5, 1e-3);
}

TEST(ChampionshipScreen, FreshDrawPlayQuestionAndAward) {
  REQUIRE_SCREEN_DEVICE();
  ScreenSetUp set;
  Championship& s = set.screen;
  ASSERT_TRUE(s.Create());
  Championship::Load();  // a new profile: drawn at once, no question
  EXPECT_TRUE(ChampionshipTableValid(PlayerProfil->Championship));
  EXPECT_EQ(ChampionshipStanding.Round, -1);
  EXPECT_FALSE(s.question->open);

  // The frames lie on the player's row header, the round-1 opponent's column and their cell.
  int p = ChampionshipPositionOf(PlayerProfil->Championship, 0);
  int c = 0;
  for (int k = 1; k <= 8; ++k)
    if (k != p && ChampionshipMeetingRound(p, k) == 1) c = k;
  FloatRect frame;
  s.frames[2]->GetRect(&frame);
  FloatRect cell = Championship::CellRect(p, c);
  EXPECT_NEAR(frame.left, cell.left - 10, 1e-3);
  EXPECT_NEAR(frame.bottom, cell.bottom + 10, 1e-3);

  // Pointing at the player's portrait, then at an opponent's.
  FloatRect own = Championship::CellRect(p, 0);
  s.ProcessMouse(Pointer(Centre(own, true), Centre(own, false)), nullptr);
  EXPECT_STREQ(s.nameLabel->caption.GetText(), "Champ");
  EXPECT_STREQ(s.rankLabel->caption.GetText(), "Rank 1");
  FloatRect head = Championship::CellRect(0, c);
  s.ProcessMouse(Pointer(Centre(head, true), Centre(head, false)), nullptr);
  int n = At(0, c);
  EXPECT_STREQ(s.nameLabel->caption.GetText(), OpponentNames[n - 1].GetText());
  EXPECT_STREQ(s.rankLabel->caption.GetText(), Rangi[(n - 1) / 3].GetText());

  // Play starts the meeting with the round's opponent.
  NextScreen = ScreenChampionship;
  Championship::OnPlay(nullptr, 0, 0);
  EXPECT_EQ(NextScreen, ScreenStartMatch);
  EXPECT_EQ(ChampionshipMatch, 1);
  Settings settings;
  settings.Load();
  EXPECT_EQ(settings.OpponentNumber, n);
  EXPECT_EQ(settings.GameSelection, -1);
  EXPECT_STREQ(settings.Player2Name, OpponentNames[n - 1].GetText());

  // After the first round the new-championship button asks; No keeps the table, Yes draws.
  PlayRound(1, true);
  Championship::Load();
  EXPECT_EQ(ChampionshipStanding.Round, -2);
  int32_t before[81];
  std::memcpy(before, PlayerProfil->Championship, sizeof before);
  Championship::OnNewChamp(nullptr, 0, 0);
  ASSERT_TRUE(s.question->open);
  s.ProcessKeys(Keys({DIK_ESCAPE}));  // Esc answers No
  s.ProcessKeys(Keys({DIK_RETURN}));
  if (s.question->open) s.question->ProcessKeysNewChamp(Keys({DIK_RETURN}));
  EXPECT_FALSE(s.question->open);
  EXPECT_EQ(std::memcmp(before, PlayerProfil->Championship, sizeof before), 0);
  Championship::OnNewChamp(nullptr, 0, 0);
  ASSERT_TRUE(s.question->open);
  s.ProcessKeys(Keys({DIK_TAB}));  // from No to Yes
  s.ProcessKeys(Keys({DIK_RETURN}));
  s.ProcessMouse(Pointer(1, 1), nullptr);
  EXPECT_EQ(ChampionshipStanding.Round, -1) << "Yes draws a new championship";

  // Seven rounds won: the end panel opens with the gold, once; closing it saves the award.
  for (int round = 1; round <= 7; ++round) PlayRound(round, true);
  Championship::Load();
  EXPECT_TRUE(s.endPanel->visible);
  EXPECT_EQ(PlayerProfil->Gold, 1);
  EXPECT_EQ(PlayerProfil->Rang, 2);
  EXPECT_EQ(PlayerProfil->Championships, 1);
  s.ProcessMouse(Pointer(1, 1), nullptr);  // buttons blocked while the panel shows
  NextScreen = ScreenChampionship;
  Championship::OnPlay(nullptr, 0, 0);
  EXPECT_EQ(NextScreen, ScreenChampionship) << "no match in a finished championship";

  Env& env = Env::Get();
  env.BeginFrame();
  s.Draw(1);
  Env::Save(env.EndFrame(), "championship_end");

  s.ProcessKeys(Keys({DIK_SPACE}));
  EXPECT_FALSE(s.endPanel->visible);
  PlayerInfo stored;
  ASSERT_TRUE(stored.LoadFromFile("Champ"));
  EXPECT_EQ(stored.Gold, 1);
  // A rebuilt interface (a device reset) finds the finished table again: no second award.
  ASSERT_TRUE(s.Create());
  *PlayerProfil = stored;
  Championship::Load();
  EXPECT_FALSE(s.endPanel->visible);
  EXPECT_EQ(PlayerProfil->Gold, 1);
  EXPECT_EQ(PlayerProfil->Championships, 1);
  // Back replaces the finished table by a new draw.
  Championship::OnBack(nullptr, 0, 0);
  EXPECT_EQ(NextScreen, ScreenSingleGame);
  EXPECT_EQ(ChampionshipCurrentRound(PlayerProfil->Championship), -1);
  EXPECT_EQ(PlayerProfil->ChampionshipAwarded, 0);
}

TEST(ChampionshipScreen, TheCrossTableAsThePlayerSeesIt) {
  REQUIRE_SCREEN_DEVICE();
  ScreenSetUp set;
  Championship& s = set.screen;
  ASSERT_TRUE(s.Create());
  SeedRand15(4);
  Championship::Load();
  PlayRound(1, true);
  ChampionshipCalcRound(PlayerProfil->Championship);  // round 2 by the tiers
  Championship::Load();
  EXPECT_EQ(ChampionshipStanding.Round, -3);
  // Up from the first button wraps to Play, Down from Play to the first.
  FocusOnly(s.buttons, 4, 0);
  s.ProcessKeys(Keys({DIK_UP}));
  EXPECT_EQ(FocusedIndex(s.buttons, 4), 3);
  s.ProcessKeys(Keys({DIK_DOWN}));
  EXPECT_EQ(FocusedIndex(s.buttons, 4), 0);
  Env& env = Env::Get();
  env.BeginFrame();
  s.Draw(1);
  auto px = env.EndFrame();
  Env::Save(px, "championship");
  EXPECT_GT(Lit(px, 0, 0, kW, kH), 0.95);
  // Every position's portrait is drawn in row 0 and column 0 (the cells are not the
  // background's plain lattice any more: many distinct colours).
  for (int k = 1; k <= 8; ++k) {
    FloatRect r = Championship::CellRect(k, 0);
    std::set<uint32_t> colours;
    for (int y = int(r.top) + 5; y < int(r.bottom) - 5; y += 3)
      for (int x = int(r.left) + 5; x < int(r.right) - 5; x += 3) colours.insert(px[y * kW + x]);
    EXPECT_GT(colours.size(), 20u) << "row portrait " << k;
  }
}
