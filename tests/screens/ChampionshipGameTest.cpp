// The championship table inside a championship match: a headless match through the harness
// whose end goes through the real message box and the real table on a real device. After the
// first round the table shows the results and the next meeting, the points dialog opens over
// it and is drawn where it takes the input, the next match starts in place against the next
// opponent, Esc leaves; a new championship in the middle asks first.
#include "screens/ChampionshipGame.h"
#include "tests/screens/ScreenTestEnv.h"

#include "app/MatchEntry.h"
#include "gui/Button.h"
#include "gui/MsgBox.h"
#include "gui/YesNo.h"
#include "match/MatchGlobals.h"
#include "match/WinsMenu.h"
#include "match/tools/MatchHarness.h"
#include "platform/handrix/Handrix.h"
#include "platform/win32/Rand15.h"
#include "screens/LoadProfil.h"
#include "screens/MenuLook.h"
#include "screens/SelectGame.h"
#include "screens/SelectPoint.h"

#include <unistd.h>

#include <cstring>

using namespace screentest;

namespace {

int32_t Cell(int r, int c) { return PlayerProfil->Championship[9 * r + c]; }

int OpponentIn(int round) {
  int p = ChampionshipPositionOf(PlayerProfil->Championship, 0);
  return Cell(0, ((p - 1) ^ round) + 1);
}

// Pixels of a rectangle within 48 of a colour on every channel.
int Near(const std::vector<uint32_t>& px, const FloatRect& r, unsigned colour) {
  int n = 0;
  for (int y = int(r.top); y < int(r.bottom); ++y)
    for (int x = int(r.left); x < int(r.right); ++x) {
      uint32_t c = px[y * kW + x];
      bool near = true;
      for (int s = 0; s < 24; s += 8) {
        int d = int((c >> s) & 255) - int((colour >> s) & 255);
        if (d < -48 || d > 48) near = false;
      }
      n += near;
    }
  return n;
}

std::vector<uint32_t> DrawMatchFrame() {
  Env& env = Env::Get();
  env.BeginFrame();
  EXPECT_EQ(GameRender(), 1);
  return env.EndFrame();
}

// Plays until the end-of-match message opens; the result table after each game is closed
// with Enter as a player does. (The scripted player's serve key would close the message: the
// frames stop when it opens.)
void PlayUntilTheEndMessage(MatchHarness& h, const MsgBox& box) {
  for (int i = 0; i < 60 * 60 * 30 && !box.open; ++i) {
    if (WinsMenu && WinsMenu->visible) CalculateGame(Keys({DIK_RETURN}));
    else h.Frame();
  }
}

void SetNames() {
  for (int i = 0; i < 12; ++i) OpponentNames[i] = String260(("Opponent " + std::to_string(i + 1)).c_str());
  for (int i = 0; i < 4; ++i) Rangi[i] = String260(("Rank " + std::to_string(i + 1)).c_str());
}

TEST(ChampionshipGame, BetweenTwoMatchesOfAChampionship) {
  REQUIRE_SCREEN_DEVICE();
  SetNames();
  MsgBox box;
  ASSERT_TRUE(box.Create());
  MMsgBox = &box;
  SelectPoint points;
  ASSERT_TRUE(points.Create());
  MSelectPoint = &points;

  HarnessOptions o;
  o.points = 3;
  o.games = 1;
  o.missChance = 0;
  MatchHarness h(o);
  std::snprintf(PlayerProfil->Name, sizeof PlayerProfil->Name, "Champion");
  SeedRand15(4);
  ChampionshipDraw(PlayerProfil->Championship, 1);
  const int first = OpponentIn(1), second = OpponentIn(2);
  Settings s;
  s.LoadOrCreate();
  s.OpponentNumber = first;
  s.Save();
  ChampionshipMatch = 1;
  // The match on the test's device with the game's models and the interface's standings.
  const char* game = std::getenv("GAME_DIR");
  const std::string dir = Env::Get().dir.Path();
  for (const char* sub : {"/data/models", "/data/textures/game"})
    ::symlink((std::string(game ? game : "") + sub).c_str(), (dir + sub).c_str());
  for (const char* path : {"Data\\Models", "Data\\Textures\\game", "Data\\Textures\\game\\Pictures"})
    ModelLoader->AddPath(path);
  InstallChampionshipGame();
  ASSERT_NE(CreateMatchStandings, nullptr);
  ASSERT_TRUE(h.Start()) << ReadLog();
  ASSERT_EQ(MatchDevice, device);
  ASSERT_NE(MChampionshipGame, nullptr) << "a championship match makes its standings";
  ASSERT_NE(WinsMenu, nullptr);
  ChampionshipGame* table = CurrentChampionshipGame();
  ASSERT_EQ(static_cast<MatchStandings*>(table), MChampionshipGame);
  EXPECT_EQ(MChampionshipGame->visible, 0);

  // The first match: the end message, then the table with round 1 played. (The scripted
  // player's serve key would close the message: the frames stop when it opens.)
  PlayUntilTheEndMessage(h, box);
  ASSERT_EQ(box.open, 1) << "the end of the match is told first";
  ASSERT_NE(MatchWinner(), 0);
  EXPECT_EQ(CalculateGame(Keys({DIK_RETURN})), 0);
  EXPECT_EQ(box.open, 0);
  ASSERT_EQ(MChampionshipGame->visible, 1);
  EXPECT_NE(RallyState, RALLY_LEAVE);
  EXPECT_EQ(ChampionshipCurrentRound(PlayerProfil->Championship), -2);
  PlayerInfo saved;
  ASSERT_TRUE(saved.LoadFromFile("Champion"));
  EXPECT_EQ(std::memcmp(saved.Championship, PlayerProfil->Championship, sizeof saved.Championship), 0);
  EXPECT_EQ(ChampionshipGameRound.Round, -2);

  // As a player sees it: no arena, the cross table; "?" on the round-2 meeting.
  auto px = DrawMatchFrame();
  Env::Save(px, "championship_game");
  EXPECT_GT(Lit(px, 0, 0, kW, kH), 0.95);
  unsigned next = 0xFFFFFFFF;
  ASSERT_TRUE(GetMenuColor("Interface.ChampionshipGame.Items.NextPoint", "Color", &next));
  const int p = ChampionshipPositionOf(PlayerProfil->Championship, 0);
  const int c2 = ChampionshipPositionOf(PlayerProfil->Championship, second);
  const int c5 = ChampionshipPositionOf(PlayerProfil->Championship, OpponentIn(5));
  EXPECT_GT(Near(px, ChampionshipTable::CellRect(p, c2), next), 20);
  EXPECT_LT(Near(px, ChampionshipTable::CellRect(p, c5), next), 5);

  // A device reset while the table shows: the match is built again and the table comes back,
  // the result not written a second time.
  int32_t recorded[81];
  std::memcpy(recorded, PlayerProfil->Championship, sizeof recorded);
  const std::string file = ReadFileBytes(Env::Get().dir.File("Users/Champion.dat"));
  SaveGame();
  ReleaseGame();
  ASSERT_TRUE(ContinueGame(nullptr)) << ReadLog();
  ASSERT_NE(MChampionshipGame, nullptr);
  EXPECT_EQ(MChampionshipGame->visible, 1);
  table = CurrentChampionshipGame();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(std::memcmp(recorded, PlayerProfil->Championship, sizeof recorded), 0);
  EXPECT_EQ(ReadFileBytes(Env::Get().dir.File("Users/Champion.dat")), file);
  EXPECT_EQ(box.open, 0);

  // The points dialog from the keys (Up twice from the next match), drawn over the table while
  // it takes the input; Enter closes it.
  CalculateGame(Keys({DIK_UP}));
  CalculateGame(Keys({DIK_UP}));
  EXPECT_EQ(FocusedIndex(table->buttons, 4), 1);
  CalculateGame(Keys({DIK_RETURN}));
  ASSERT_EQ(points.open, 1);
  auto withDialog = DrawMatchFrame();
  Env::Save(withDialog, "championship_game_points");
  long changed = 0;
  for (size_t i = 0; i < px.size(); ++i) changed += (px[i] != withDialog[i]);
  EXPECT_GT(changed, kW * kH / 10) << "the open dialog is drawn";
  CalculateGame(Keys({DIK_RETURN}));
  EXPECT_EQ(points.open, 0);
  EXPECT_EQ(MChampionshipGame->visible, 1);

  // Next match: in place, against the round-2 opponent, with the scores back at zero.
  CalculateGame(Keys({DIK_DOWN}));
  CalculateGame(Keys({DIK_DOWN}));
  EXPECT_EQ(FocusedIndex(table->buttons, 4), 3);
  EXPECT_EQ(CalculateGame(Keys({DIK_RETURN})), 0);
  EXPECT_EQ(MChampionshipGame->visible, 0);
  EXPECT_EQ(RallyState, RALLY_WAIT_SERVE);
  EXPECT_EQ(PlayerSlots[1].Games + PlayerSlots[2].Games, 0);
  s.Load();
  EXPECT_EQ(s.OpponentNumber, second);
  EXPECT_STREQ(s.Player2Name, OpponentNames[second - 1].GetText());
  EXPECT_EQ(Opponent.Level, second);
  EXPECT_EQ(ChampionshipMatch, 1);

  // The second match ends the same way; Esc on the table leaves the match.
  PlayUntilTheEndMessage(h, box);
  ASSERT_EQ(box.open, 1) << RallyState << " " << MatchWinner() << " " << PlayerSlots[1].Games << ":" << PlayerSlots[2].Games << " " << PlayerSlots[1].Points << ":" << PlayerSlots[2].Points << " vis " << MChampionshipGame->visible;
  CalculateGame(Keys({DIK_RETURN}));
  ASSERT_EQ(MChampionshipGame->visible, 1);
  EXPECT_EQ(ChampionshipCurrentRound(PlayerProfil->Championship), -3);
  EXPECT_EQ(CalculateGame(Keys({DIK_ESCAPE})), 1);
  EXPECT_EQ(MChampionshipGame->visible, 0);
  EXPECT_EQ(MChampionshipGame->NextMatch, 0);
  ASSERT_TRUE(saved.LoadFromFile("Champion"));
  EXPECT_EQ(ChampionshipCurrentRound(saved.Championship), -3);
  EXPECT_EQ(saved.MatchesPlayed, 2);

  // The round-3 match left with Esc before it is decided counts as lost.
  const int third = OpponentIn(3);
  ASSERT_TRUE(ChampionshipTable::WriteNextMatchSettings());
  NewMatch();
  RallyState = RALLY_WAIT_SERVE;
  YesNo leave;
  ASSERT_TRUE(leave.Create());
  MYesNo = &leave;
  EXPECT_EQ(CalculateGame(Keys({DIK_ESCAPE})), 0);
  ASSERT_EQ(leave.open, 1);
  CalculateGame(Keys({DIK_TAB}));  // from No to Yes
  EXPECT_EQ(CalculateGame(Keys({DIK_RETURN})), 1);
  ASSERT_TRUE(saved.LoadFromFile("Champion"));
  EXPECT_EQ(ChampionshipCurrentRound(saved.Championship), -4);
  const int32_t* t = saved.Championship;
  EXPECT_EQ(t[9 * ChampionshipPositionOf(t, 0) + ChampionshipPositionOf(t, third)], 0) << "lost";
  EXPECT_EQ(saved.MatchesPlayed, 2) << "a match left is not counted as played";
  MYesNo = nullptr;

  MatchDevice = nullptr;
  MSelectPoint = nullptr;
  MMsgBox = nullptr;
}

TEST(ChampionshipGame, ANewChampionshipInTheMiddleAsksFirst) {
  REQUIRE_SCREEN_DEVICE();
  SetNames();
  if (!PlayerProfil) PlayerProfil = new PlayerInfo;  // a harness takes its profile with it
  *PlayerProfil = PlayerInfo();
  std::snprintf(PlayerProfil->Name, sizeof PlayerProfil->Name, "Asker");
  SeedRand15(9);
  ChampionshipDraw(PlayerProfil->Championship, 1);
  ChampionshipCalcRound(PlayerProfil->Championship);
  ChampionshipGame table;
  ASSERT_TRUE(table.Create());
  table.Load();
  int32_t before[81];
  std::memcpy(before, PlayerProfil->Championship, sizeof before);
  ChampionshipGame::OnNewChamp(nullptr, 0, 0);
  ASSERT_TRUE(table.question->open);
  table.ProcessKeys(Keys({DIK_ESCAPE}));  // No
  EXPECT_FALSE(table.question->open);
  EXPECT_EQ(std::memcmp(before, PlayerProfil->Championship, sizeof before), 0);
  ChampionshipGame::OnNewChamp(nullptr, 0, 0);
  ASSERT_TRUE(table.question->open);
  table.ProcessKeys(Keys({DIK_TAB}));  // to Yes
  table.ProcessKeys(Keys({DIK_RETURN}));
  EXPECT_FALSE(table.question->open);
  EXPECT_EQ(ChampionshipGameRound.Round, -1) << "Yes draws and the table shows the new draw";
  PlayerInfo saved;
  ASSERT_TRUE(saved.LoadFromFile("Asker"));
  EXPECT_EQ(ChampionshipCurrentRound(saved.Championship), -1);
  // A finished table is awarded once before the new draw, without a message.
  for (int r = 1; r <= 7; ++r) ChampionshipCalcRound(PlayerProfil->Championship);
  PlayerProfil->ChampionshipAwarded = 0;
  ChampionshipGame::OnNewChamp(nullptr, 0, 0);
  EXPECT_EQ(PlayerProfil->Championships, 1);
  EXPECT_EQ(ChampionshipGameRound.Round, -1);
  ChampionshipGame::OnNewChamp(nullptr, 0, 0);  // a fresh draw is replaced without asking or award
  EXPECT_EQ(PlayerProfil->Championships, 1);
  EXPECT_FALSE(table.question->open);
}

}  // namespace
