// The score display and the result table over a match: the balance tilt, the power meter,
// the referee's message and its fade, the hints, the table's columns, filling and closing;
// drawn on a real device with the game's own data and menu.xml, read back as pixels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/MenuData.h"
#include "app/XmlDocument.h"
#include "gui/Button.h"
#include "gui/Grid.h"
#include "gui/Label.h"
#include "gui/Picture.h"
#include "match/GameScreen.h"
#include "match/MatchGlobals.h"
#include "match/WinsMenu.h"
#include "platform/d3d8/D3D8Linux.h"
#include "platform/vistrel/Vistrel.h"
#include "scene/NSLoader.h"
#include "tests/gui/GuiFixture.h"

namespace {


// One hidden 1024 x 768 device and the game's data tree (read only) for the whole program.
struct HudEnv {
  // The static is built on the first call and shared by every later one, so the device is set up
  // once and a failed setup is not tried again.
  static HudEnv& Get() {
    static HudEnv env;
    return env;
  }
  IDirect3DDevice8* device = nullptr;
  guitest::TestRenderer renderer;  // hands out the hidden device

  // The callback is a plain function pointer, so only lambdas without captures can be passed.
  // Pixels are read after EndScene, row by row from the top left, so (x, y) is at y * 1024 + x.
  std::vector<uint32_t> Frame(D3DCOLOR clear, void (*draw)()) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear, 1.0f, 0);
    device->BeginScene();
    draw();
    device->EndScene();
    std::vector<uint32_t> px(1024 * 768);
    D3D8_ReadBackBuffer(device, 0, 0, 1024, 768, reinterpret_cast<DWORD*>(px.data()));
    return px;
  }

 private:
  // Each failed step returns early and leaves device null, which is what the tests check before
  // they touch the screen.
  HudEnv() {
    if (!Utility) CreateUtility(IID_IPellam, (void**)&Utility);
    const char* game = std::getenv("GAME_DIR");
    // This moves the whole process into the data tree, which the relative paths below depend on.
    if (!game || ::chdir(game) != 0) return;
    MenuXml = new XmlDocument();
    if (!MenuXml->Load("data\\menu.xml")) return;
    ScreenWidth = 1024;
    ScreenHeight = 768;
    // With a scale of 1 at 1024 x 768, layout units and screen pixels are the same, so the tests
    // can use fixed coordinates.
    ScaleX = ScaleY = 1.0f;
    InterfaceFolder = String260("data\\textures\\interface\\");
    device = D3D8_CreateHiddenDevice(1024, 768);
    if (!device) return;
    renderer.device = device;
    Renderer = &renderer;
    ModelLoader = new NSLoader::Loader();
    ModelLoader->Init(device);
  }
};

// It is a macro because GTEST_SKIP returns from the function it stands in; inside a helper
// function it would leave only the helper and the test would run on.
#define REQUIRE_HUD_DEVICE()                                                              \
  if (!HudEnv::Get().device) GTEST_SKIP() << "no OpenGL display or no game data tree " \
                                             "(run under Xvfb with GAME_DIR set)"

// Both slots are replaced by fresh ones first, so games and scores left by an earlier test cannot
// leak in. Sides are numbered 1 and 2, and index 0 is not touched.
void Slots(const char* a, const char* b, int pa, int pb) {
  PlayerSlots[1] = PlayerSlot();
  PlayerSlots[2] = PlayerSlot();
  PlayerSlots[1].Name = String260(a);
  PlayerSlots[2].Name = String260(b);
  PlayerSlots[1].Points = pa;
  PlayerSlots[2].Points = pb;
}

// Counts pixels of a rectangle that differ from the clear colour.
int Painted(const std::vector<uint32_t>& px, int l, int t, int r, int b, uint32_t clear) {
  // The right and bottom edges are exclusive, and alpha is masked off so that only a visible
  // colour change counts.
  int n = 0;
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x)
      if ((px[y * 1024 + x] & 0xFFFFFF) != (clear & 0xFFFFFF)) ++n;
  return n;
}

}  // namespace

TEST(Hud, BalanceTiltPowerMeterAndMessageFade) {
  // The sign follows the leader, and the largest lead here gives 20 either way. The point
  // difference alone does not decide it: a one-point lead gives 2 at 21:20 but -6 at 9:10 in a
  // game to 11.
  struct Tilt { int a, b, perGame; float g; } tilts[] = {
      {20, 18, 21, 10}, {5, 5, 21, 0}, {19, 5, 21, 20}, {21, 20, 21, 2}, {0, 19, 21, -20}, {9, 10, 11, -6},
  };
  for (const Tilt& c : tilts)
    EXPECT_FLOAT_EQ(GameScreen::Tilt(c.a, c.b, c.perGame), c.g) << c.a << ":" << c.b << " of " << c.perGame;

  // Each threshold belongs to the stronger step: 10800 still gives 0 and 10799 gives 1. Below 4000
  // the index returns to 0, so index 0 does not always mean a strong value.
  struct Power { int v, index; } powers[] = {
      {12000, 0}, {10800, 0}, {10799, 1}, {9100, 1}, {9099, 2}, {7500, 2}, {6000, 3}, {4000, 4}, {3999, 0},
  };
  for (const Power& c : powers) EXPECT_EQ(GameScreen::PowerIndex(c.v), c.index) << c.v;

  // The fade takes half a second each way: 0.25 s is halfway in, 3 s is still full and 3.25 s is
  // halfway out, so nothing is left at 3.5 s.
  struct Fade { float t, a; } fades[] = {{0, 0}, {0.25f, 0.5f}, {1, 1}, {3, 1}, {3.25f, 0.5f}};
  for (const Fade& c : fades) EXPECT_NEAR(GameScreen::MessageOpacity(c.t), c.a, 1e-5) << c.t;
}

TEST(Hud, RefereeMessagesFromMenuDataAndTheirTimeline) {
  REQUIRE_HUD_DEVICE();
  Slots("Anna", "Boris", 0, 0);
  TrainingFlag = 0;
  class GameScreen hud;
  ASSERT_TRUE(hud.Create());
  hud.ShowRefereeMessage(0, 1);
  EXPECT_EQ(hud.MessageLineCount, 0);

  hud.ShowRefereeMessage(REFERY_MISSED, 1);
  ASSERT_EQ(hud.MessageLineCount, 2);
  EXPECT_STREQ(hud.MessageLines[0].GetText(), "Anna, the ball bounced twice on your half.");
  // Searching backwards from position 0 can match only at the start, so this checks that the
  // message begins with Boris although side 1 is passed.
  hud.ShowRefereeMessage(REFERY_VOLLEY, 1);  // the receiver touched the ball first: named
  EXPECT_EQ(std::string(hud.MessageLines[0].GetText()).rfind("Boris, ", 0), 0u) << hud.MessageLines[0].GetText();
  hud.ShowRefereeMessage(99, 2);  // no such message: nothing shown
  EXPECT_EQ(hud.MessageLineCount, 0);

  hud.ShowRefereeMessage(REFERY_LET, 2);
  EXPECT_EQ(hud.RefereeMessageColour >> 24, 0u);
  for (int i = 0; i < 60; ++i) hud.UpdateRefereeMessage(1 / 60.0f);  // one second: fully in
  EXPECT_EQ(hud.RefereeMessageColour >> 24, 255u);
  EXPECT_EQ(hud.MessageLineCount, 2);
  // Together with the 60 steps before, this makes 240 steps of 1/60 s, about 4 s. The lines must
  // be gone and the timer must read exactly 4.
  for (int i = 0; i < 180; ++i) hud.UpdateRefereeMessage(1 / 60.0f);  // past 3.5 s: gone
  EXPECT_EQ(hud.MessageLineCount, 0);
  EXPECT_FLOAT_EQ(hud.RefereeMessageTimer, 4.0f);
}

TEST(Hud, ScoresTiltThePlatesAndTheHintsTakeTurns) {
  REQUIRE_HUD_DEVICE();
  // 20:18 in a game to 21 gives a tilt of 10, the first case of the tilt table, so the plates move
  // 10 pixels from their level top of 30. The leader's plate rises, which means a smaller top.
  Slots("Anna", "Boris", 20, 18);
  Referee.PointsPerGame = 21;
  BonusGame = 0;
  class GameScreen hud;
  ASSERT_TRUE(hud.Create());
  EXPECT_STREQ(hud.Score[0]->caption.GetText(), "20");
  EXPECT_STREQ(hud.Score[1]->caption.GetText(), "18");
  FloatRect p1, p2;
  hud.PlatePanel[0]->GetRect(&p1);
  hud.PlatePanel[1]->GetRect(&p2);
  EXPECT_FLOAT_EQ(p1.top, 20);  // 30 - 10
  EXPECT_FLOAT_EQ(p2.top, 40);  // 30 + 10
  BonusGame = 10;
  // The score labels hold text made earlier, so UpdateTable has to run before the percent sign of
  // a bonus game shows.
  hud.UpdateTable();
  EXPECT_STREQ(hud.Score[0]->caption.GetText(), "20%");
  BonusGame = 0;

  // A plain match shows the F2 hint for 65 s; the message-control hint starts at 60 s.
  for (int s = 0; s < 64; ++s) hud.UpdateFades(1.0f);
  // After 64 s the F2 hint is still running while the other has been going since 60 s. Two more
  // seconds pass the limit of 65, and the timer must then read 70 rather than 66.
  EXPECT_LT(hud.HintF2Timer, 65.0f);
  EXPECT_GT(hud.HintMessageControlTimer, 0.0f);
  for (int s = 0; s < 2; ++s) hud.UpdateFades(1.0f);
  EXPECT_FLOAT_EQ(hud.HintF2Timer, 70.0f);
}

TEST(Hud, ResultTableColumnsFillAndClose) {
  // The middle columns share 232 units, so the total stays 235 + 232 + 174 = 641 for any number of
  // games. Three games give five middle columns, and nine are capped at the same five.
  struct Widths { int games; float first, middle, last; } widths[] = {
      {1, 235, 232, 174}, {2, 235, 232 / 3.0f, 174}, {3, 235, 232 / 5.0f, 174}, {9, 235, 232 / 5.0f, 174},
  };
  for (const Widths& c : widths) {
    int m = WinsMenu::ColumnCount(c.games);
    EXPECT_FLOAT_EQ(WinsMenu::ColumnWidth(0, c.games, 1), c.first);
    EXPECT_NEAR(WinsMenu::ColumnWidth(1, c.games, 1), c.middle, 1e-3);
    EXPECT_FLOAT_EQ(WinsMenu::ColumnWidth(m - 1, c.games, 1), c.last);
  }
  EXPECT_EQ(WinsMenu::ColumnCount(9), 7) << "games per match beyond 3 never widen the grid past its arrays";

  // The width checks above need no screen, so the skip comes after them and they run even without
  // a device.
  REQUIRE_HUD_DEVICE();
  Slots("Anna", "Boris", 0, 0);
  Referee.GamesPerMatch = 3;
  class WinsMenu table;
  ASSERT_TRUE(table.Create());
  // CellText takes the column first, then the row. With seven columns, column 0 holds the names, 1
  // to 5 the games and 6 the games won.
  EXPECT_STREQ(table.ScoreGrid->CellText(0, 1), "Anna");
  EXPECT_STREQ(table.ScoreGrid->CellText(3, 0), "Set scores");
  EXPECT_STREQ(table.ScoreGrid->CellText(1, 1), "-");

  // The first game, 9:11, recorded by the start of the next point, then shown.
  PlayerSlots[1].GameScores[0] = 9;
  PlayerSlots[2].GameScores[0] = 11;
  PlayerSlots[2].Games = 1;
  // Fill reads the slots again and makes the table visible, so the scores must be set before it.
  // Games left unplayed keep their dash.
  table.Fill();
  EXPECT_EQ(table.visible, 1);
  EXPECT_STREQ(table.ScoreGrid->CellText(1, 1), "9");
  EXPECT_STREQ(table.ScoreGrid->CellText(1, 2), "11");
  EXPECT_STREQ(table.ScoreGrid->CellText(2, 1), "-");
  EXPECT_STREQ(table.ScoreGrid->CellText(6, 1), "0");
  EXPECT_STREQ(table.ScoreGrid->CellText(6, 2), "1");
  EXPECT_STREQ(table.WinnerLine->caption.GetText(), "Boris wins!");

  // Keys: only Enter, keypad Enter and Space close it.
  FrameInput other;
  other.AddKey(InputPressed, 30);
  table.ProcessKeys(other);
  EXPECT_EQ(table.visible, 1);
  for (int key : {28, 156, 57}) {
    // The key before has closed the table, so it is opened again each time; otherwise the later
    // keys would pass without doing anything.
    table.visible = 1;
    FrameInput in;
    in.AddKey(InputPressed, key);
    table.ProcessKeys(in);
    EXPECT_EQ(table.visible, 0) << key;
  }
  // The mouse: a press on the button's border line does not close it, one inside does.
  table.visible = 1;
  FrameInput border;
  border.CursorX = 425;
  border.CursorY = 560;
  border.SetMouse(InputPressed, 0);
  table.ProcessMouse(border, nullptr);
  EXPECT_EQ(table.visible, 1);
  // The copy keeps the press and the height of 560, so the cursor's x is the only thing that
  // differs between the two clicks.
  FrameInput inside = border;
  inside.CursorX = 500;
  table.ProcessMouse(inside, nullptr);
  EXPECT_EQ(table.visible, 0);
}

TEST(Hud, DrawnOverTheMatchAndReadBack) {
  REQUIRE_HUD_DEVICE();
  Slots("Anna", "Boris", 7, 3);
  Referee.PointsPerGame = 11;
  Referee.GamesPerMatch = 3;
  TrainingFlag = 0;
  // The pointers are static so that the lambdas below can use them without a capture and still
  // convert to the function pointer Frame takes.
  static class GameScreen* hud = new class GameScreen;
  static class WinsMenu* table = new class WinsMenu;
  ASSERT_TRUE(hud->Create());
  ASSERT_TRUE(table->Create());
  const uint32_t clear = 0xFF102030;
  auto px = HudEnv::Get().Frame(clear, [] { hud->Draw(1); });
  EXPECT_GT(Painted(px, 20, 25, 120, 125, clear), 5000) << "player portrait";
  EXPECT_GT(Painted(px, 904, 25, 1004, 125, clear), 5000) << "opponent portrait";
  EXPECT_GT(Painted(px, 420, 53, 505, 98, clear), 50) << "side 1 score";
  EXPECT_EQ(Painted(px, 300, 400, 700, 600, clear), 0) << "the middle of the screen stays clear";
  EXPECT_EQ(Painted(px, 125, 150, 600, 250, clear), 0) << "no referee message yet";
  hud->ShowRefereeMessage(REFERY_NOT_HIT, 2);
  // One second is past the half-second fade-in, so the message is drawn at full opacity.
  for (int i = 0; i < 60; ++i) hud->UpdateRefereeMessage(1 / 60.0f);
  px = HudEnv::Get().Frame(clear, [] { hud->Draw(1); });
  EXPECT_GT(Painted(px, 125, 150, 600, 200, clear), 100) << "referee message lines";

  PlayerSlots[1].GameScores[0] = 11;
  PlayerSlots[2].GameScores[0] = 6;
  PlayerSlots[1].Games = 1;
  table->Fill();
  px = HudEnv::Get().Frame(clear, [] { table->Draw(1); });
  // The rectangle is 713 x 521, or 371473 pixels, so about four fifths of it must be painted.
  EXPECT_GT(Painted(px, 155, 127, 868, 648, clear), 300000) << "the result panel";
  EXPECT_EQ(Painted(px, 10, 10, 140, 110, clear), 0) << "outside the panel";
  delete hud;
  delete table;
}
