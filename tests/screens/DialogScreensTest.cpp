// The points-and-sets dialog and the help overlay on a real device with the game's menu.xml
// and pictures: their choices, pages, keys, the profile they write, and what they draw.
#include "screens/HelpMenu.h"
#include "screens/InterfaceManager.h"
#include "screens/SelectPoint.h"
#include "tests/screens/ScreenTestEnv.h"

#include "app/MatchEntry.h"
#include "gui/Button.h"
#include "gui/Label.h"
#include "platform/handrix/Handrix.h"

using namespace screentest;

namespace {

FloatRect Square(int option) { return SelectPoint::MarkerSquare(option); }
int Cx(const FloatRect& r) { return static_cast<int>((r.left + r.right) / 2); }
int Cy(const FloatRect& r) { return static_cast<int>((r.top + r.bottom) / 2); }

}  // namespace

TEST(SelectPointDialog, SlotsFollowTheScreenAndTheChampionship) {
  struct { int screen, championship; unsigned slots; } cases[] = {
      {ScreenCompany, 0, 1}, {ScreenChampionship, 0, 2}, {ScreenGame2x2, 0, 4}, {ScreenSelectGame, 0, 8},
      {ScreenChampionship, 1, 2}, {ScreenSelectGame, 1, 2 | 8}, {ScreenMainMenu, 0, 0}, {ScreenMainMenu, 1, 2},
  };
  for (auto c : cases) EXPECT_EQ(SelectPoint::Slots(c.screen, c.championship), c.slots) << c.screen;
}

TEST(SelectPointDialog, OpensOnTheStoredChoiceAndWritesItsSlotsOnOk) {
  REQUIRE_SCREEN_DEVICE();
  SelectPoint dialog;
  ASSERT_TRUE(dialog.Create());
  MSelectPoint = &dialog;
  *PlayerProfil = PlayerInfo();
  std::snprintf(PlayerProfil->Name, sizeof PlayerProfil->Name, "Tester");
  ChampionshipMatch = 0;

  CurrentScreen = ScreenSelectGame;
  PlayerProfil->Points[3] = 21;
  PlayerProfil->Sets[3] = 3;
  dialog.Show();
  EXPECT_EQ(dialog.open, 1);
  EXPECT_EQ(dialog.pointsChoice, 1);
  EXPECT_EQ(dialog.setsChoice, 2);

  // A stored value the dialog does not offer keeps the choice shown before (sets: the first).
  PlayerProfil->Points[3] = 17;
  PlayerProfil->Sets[3] = 9;
  dialog.Show();
  EXPECT_EQ(dialog.pointsChoice, 1);
  EXPECT_EQ(dialog.setsChoice, 0);

  // A click inside a marker square chooses; one on the caption outside it does not.
  dialog.ProcessMouse(Click(Cx(Square(2)), Cy(Square(2))), nullptr);
  EXPECT_EQ(dialog.pointsChoice, 2);
  dialog.ProcessMouse(Click(Cx(Square(4)), Cy(Square(4))), nullptr);
  EXPECT_EQ(dialog.setsChoice, 1);
  dialog.ProcessMouse(Click(420, Cy(Square(0))), nullptr);  // on "11 points", right of its square
  EXPECT_EQ(dialog.pointsChoice, 2);
  dialog.ProcessMouse(Pointer(Cx(Square(0)), Cy(Square(0))), nullptr);  // no press
  EXPECT_EQ(dialog.pointsChoice, 2);

  // Esc does not close it; Enter confirms into the game-selection slot only, and saves.
  dialog.ProcessKeys(Keys({DIK_ESCAPE}));
  EXPECT_EQ(dialog.open, 1);
  dialog.ProcessKeys(Keys({DIK_RETURN}));
  EXPECT_EQ(dialog.open, 0);
  EXPECT_EQ(PlayerProfil->Points[3], 51);
  EXPECT_EQ(PlayerProfil->Sets[3], 2);
  EXPECT_EQ(PlayerProfil->Points[1], 21);
  PlayerInfo stored;
  ASSERT_TRUE(stored.LoadFromFile("Tester"));
  EXPECT_EQ(stored.Points[3], 51);
  EXPECT_EQ(stored.Sets[3], 2);

  // A championship match shown over game selection writes both slots.
  ChampionshipMatch = 1;
  dialog.Show();
  dialog.ProcessMouse(Click(Cx(Square(0)), Cy(Square(0))), nullptr);
  dialog.ProcessMouse(Click(Cx(Square(3)), Cy(Square(3))), nullptr);
  dialog.ProcessKeys(Keys({DIK_SPACE}));
  EXPECT_EQ(PlayerProfil->Points[1], 11);
  EXPECT_EQ(PlayerProfil->Sets[1], 1);
  EXPECT_EQ(PlayerProfil->Points[3], 11);
  EXPECT_EQ(PlayerProfil->Sets[3], 1);
  EXPECT_EQ(PlayerProfil->Points[0], 21);  // the career slot is untouched
  ChampionshipMatch = 0;
  MSelectPoint = nullptr;
}

TEST(SelectPointDialog, DrawsOnlyWhileOpenWithTheMarkersOnTheChoice) {
  REQUIRE_SCREEN_DEVICE();
  Env& env = Env::Get();
  SelectPoint dialog;
  ASSERT_TRUE(dialog.Create());
  env.BeginFrame();
  dialog.Draw(1);
  EXPECT_EQ(Lit(env.EndFrame(), 263, 163, 759, 536), 0.0) << "drawn while closed";

  CurrentScreen = ScreenCompany;
  PlayerProfil->Points[0] = 51;
  PlayerProfil->Sets[0] = 2;
  dialog.Show();
  env.BeginFrame();
  dialog.Draw(1);
  auto px = env.EndFrame();
  Env::Save(px, "select_point");
  EXPECT_GT(Lit(px, 263, 163, 759, 536), 0.9);
  // The orange ball markers sit on "51 points" and "2 sets" and nowhere else.
  auto orange = [&](const FloatRect& a) {
    long n = 0;
    for (int y = int(a.top); y < int(a.bottom); ++y)
      for (int x = int(a.left); x < int(a.right); ++x) {
        uint32_t c = px[y * kW + x];
        int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        if (r > 180 && g > 60 && b < 80) ++n;
      }
    return n;
  };
  for (int option = 0; option < 6; ++option) {
    if (option == 2 || option == 4)
      EXPECT_GT(orange(Square(option)), 150) << option;
    else
      EXPECT_EQ(orange(Square(option)), 0) << option;
  }
}

TEST(HelpOverlay, IconRectsAndLineBlock) {
  FloatRect small = HelpMenu::BonusIconRect(0, false), large = HelpMenu::BonusIconRect(0, true);
  EXPECT_FLOAT_EQ(small.left, 63);
  EXPECT_FLOAT_EQ(small.top, 143);
  EXPECT_FLOAT_EQ(small.right, 116);
  EXPECT_FLOAT_EQ(small.bottom, 196);
  EXPECT_FLOAT_EQ(large.left, 44);
  EXPECT_FLOAT_EQ(large.bottom, 215);
  EXPECT_NEAR(HelpMenu::BonusIconRect(11, false).left, 63 + 11 * 76.82f, 1e-3);
  EXPECT_FLOAT_EQ(HelpMenu::FirstLineTop(0, 26), 409);
  EXPECT_FLOAT_EQ(HelpMenu::FirstLineTop(10, 26), 409 - 156);
  EXPECT_FLOAT_EQ(HelpMenu::FirstLineTop(20, 26), 225);  // never above 225
}

TEST(HelpOverlay, PagesTabsAndKeys) {
  REQUIRE_SCREEN_DEVICE();
  HelpMenu help;
  ASSERT_TRUE(help.Create());
  MHelpMenu = &help;
  EXPECT_FALSE(help.IsOpen());

  help.Show(1, 0);
  EXPECT_EQ(help.lineCount, 0);
  EXPECT_STREQ(help.caption->caption.GetText(), "Help");
  help.ProcessKeys(Keys({DIK_UP}));
  EXPECT_EQ(help.mainFocus, 3);
  help.ProcessKeys(Keys({DIK_DOWN}));
  EXPECT_EQ(help.mainFocus, 0);
  help.ProcessKeys(Keys({DIK_DOWN}));
  help.ProcessKeys(Keys({DIK_RETURN}));  // Rules, on its last tab (0)
  EXPECT_EQ(help.page, 3);
  EXPECT_GT(help.lineCount, 0);
  EXPECT_STREQ(help.caption->caption.GetText(), "Rules of the game");

  // A click on the third Rules tab (press, then release on it) opens its lines.
  FloatRect tab;
  help.rulesTabs[2]->GetRect(&tab);
  help.ProcessMouse(Click(Cx(tab), Cy(tab)), nullptr);
  help.ProcessMouse(Release(Cx(tab), Cy(tab)), nullptr);
  EXPECT_EQ(help.rulesTab, 2);
  EXPECT_EQ(help.page, 3);
  char first[260] = "";
  GetMenuString("Interface.HelpMenu.Rules.Help3.Line1", "Text", first);
  EXPECT_STREQ(help.lines[0].GetText(), first);

  // Right after Create the close button is chosen: Enter closes. Tab moves to Back.
  help.ProcessKeys(Keys({DIK_TAB}));
  EXPECT_TRUE(help.backButton->selected && !help.closeButton->selected);
  help.ProcessKeys(Keys({DIK_RETURN}));
  EXPECT_EQ(help.page, 1);
  EXPECT_TRUE(help.IsOpen());
  help.Show(2, 0);
  help.ProcessKeys(Keys({DIK_ESCAPE}));
  EXPECT_EQ(help.page, 1);
  help.ProcessKeys(Keys({DIK_ESCAPE}));
  EXPECT_FALSE(help.IsOpen());

  // The page, tabs and focus survive closing; the Rules button reopens the last tab.
  help.Show(1, 0);
  help.mainFocus = 1;
  help.ProcessKeys(Keys({DIK_NUMPADENTER}));
  EXPECT_EQ(help.page, 3);
  EXPECT_STREQ(help.lines[0].GetText(), first);
  help.ProcessKeys(Keys({DIK_TAB}));
  EXPECT_TRUE(help.closeButton->selected);
  help.ProcessKeys(Keys({DIK_RETURN}));
  EXPECT_FALSE(help.IsOpen());

  // Bonus page: a click inside an icon chooses it, one in the gap between two does not.
  help.Show(4, 0);
  FloatRect icon = HelpMenu::BonusIconRect(5, false);
  help.ProcessMouse(Click(Cx(icon), Cy(icon)), nullptr);
  EXPECT_EQ(help.bonusChoice, 5);
  GetMenuString("Interface.HelpMenu.Bonus.Help6.Line1", "Text", first);
  EXPECT_STREQ(help.lines[0].GetText(), first);
  help.ProcessMouse(Click(static_cast<int>(icon.right) + 10, Cy(icon)), nullptr);
  EXPECT_EQ(help.bonusChoice, 5);
  MHelpMenu = nullptr;
}

TEST(HelpOverlay, LinesStopAtTheFirstMissingKeyAndAtFifty) {
  REQUIRE_SCREEN_DEVICE();
  std::string menu = "<?xml version=\"1.0\"?>\n<Menu><Interface><HelpMenu><About><Help1>";
  for (int k = 1; k <= 60; ++k) menu += "<Line" + std::to_string(k) + " Text=\"line " + std::to_string(k) + "\"/>";
  menu += "</Help1><Help2><Line2 Text=\"no first line\"/></Help2></About></HelpMenu></Interface></Menu>\n";
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadFromText(menu.c_str(), menu.size()));
  XmlDocument* saved = MenuXml;
  MenuXml = &doc;
  HelpMenu help;
  ASSERT_TRUE(help.Create());
  help.Show(2, 0);
  EXPECT_EQ(help.lineCount, HelpMenu::MaxLines);
  EXPECT_STREQ(help.lines[49].GetText(), "line 50");
  help.Show(2, 1);
  EXPECT_EQ(help.lineCount, 0);
  help.Show(3, 0);
  EXPECT_EQ(help.lineCount, 0);
  MenuXml = saved;
}

TEST(HelpOverlay, EveryPageDraws) {
  REQUIRE_SCREEN_DEVICE();
  Env& env = Env::Get();
  HelpMenu help;
  ASSERT_TRUE(help.Create());
  MHelpMenu = &help;
  const char* names[4] = {"help_main", "help_about", "help_rules", "help_bonus"};
  std::vector<uint32_t> shots[4];
  for (int page = 1; page <= 4; ++page) {
    help.Show(page, page == 4 ? 2 : 0);
    if (page == 4) help.bonusChoice = 2;
    help.ProcessMouse(Pointer(5, 5), nullptr);
    env.BeginFrame();
    help.Draw();
    shots[page - 1] = env.EndFrame();
    Env::Save(shots[page - 1], names[page - 1]);
    EXPECT_GT(Lit(shots[page - 1], 0, 0, kW, kH), 0.95) << names[page - 1];
  }
  // Text pages carry their lines in the middle band, the main page does not.
  auto band = [&](const std::vector<uint32_t>& px) {
    long n = 0;
    for (int y = 300; y < 500; ++y)
      for (int x = 100; x < 900; ++x)
        if (px[y * kW + x] == ((HelpItemsColor & 0xFFFFFF) | 0xFF000000)) ++n;
    return n;
  };
  EXPECT_GT(band(shots[1]), 200);
  EXPECT_GT(band(shots[2]), 200);
  help.open = 0;
  env.BeginFrame();
  help.Draw();
  EXPECT_EQ(Lit(env.EndFrame(), 0, 0, kW, kH), 0.0);
  MHelpMenu = nullptr;
}
