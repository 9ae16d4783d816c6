/*
 * Builds a score table from the menu data and the players' records and runs it as an overlay.
 * Create makes the controls hidden and sizes the grid for the match length; Fill copies the
 * recorded scores into it and sets `visible`, which gates drawing, keys and the closing click;
 * Close clears that flag and GameEndFlag again. The controls belong to this object, while the two
 * interface sounds it replaces are shared. A Create that fails leaves its finished parts for
 * Release, which Create itself calls first.
 */
#include "match/WinsMenu.h"

#include <cstdio>

#include "app/Globals.h"
#include "app/MenuData.h"
#include "gui/Button.h"
#include "gui/DialogBuilder.h"
#include "gui/DialogSound.h"
#include "gui/Grid.h"
#include "gui/Label.h"
#include "gui/Picture.h"
#include "match/MatchGlobals.h"
#include "sound/tonbrel/client/CreateTonbrelSound.h"

namespace {

// The rectangles are in unscaled design units. Scaled converts a copy at each use, so Close places
// the controls by the current ScaleX and ScaleY.
const FloatRect kPanel = FloatRect().Set(155, 127, 868, 648);
const FloatRect kButton = FloatRect().Set(425, 532, 598, 591);
const FloatRect kHeading = FloatRect().Set(386, 152, 639, 205);
const FloatRect kWinner = FloatRect().Set(386, 222, 639, 275);
const FloatRect kGrid = FloatRect().Set(189, 306, 830, 510);

FloatRect Scaled(const FloatRect& design) { return FloatRect(design).Scale(ScaleX, ScaleY); }

float HoverX = -1, HoverY = -1;  // the pointer as the close button's hover last saw it

// Limits the setting to 1..3, which keeps the grid at seven columns or fewer.
int CheckedGames(int games) { return games < 1 ? 1 : (games > 3 ? 3 : games); }

// The size follows ScaleX alone and is cut to a whole number: 15 at a scale of 1.25 gives 18. It
// stays 0 if the menu data supplies no size.
void FontFrom(const char* section, FontProperty& font) {
  GetMenuString(section, "FontName", font.face.GetText());
  int size = 0;
  GetMenuInt(section, "FontSize", &size);
  font.size = static_cast<int>(size * ScaleX);
  font.bold = 1;
}

String260 Number(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%i", value);
  return String260(text);
}

void ReleaseSound(ITonbrelSound*& sound) {
  if (sound) sound->Release();
  sound = nullptr;
}

}  // namespace

// A side that needs n games to win can play at most 2n - 1, and the names and the games won take
// one column each: n = 3 gives 5 + 2 = 7.
int WinsMenu::ColumnCount(int gamesPerMatch) { return 2 * CheckedGames(gamesPerMatch) + 1; }

// The game columns share what the two outer ones leave of the grid's 641 units: 641 - 235 - 174 =
// 232, so 46.4 each with five games and 232 with one.
float WinsMenu::ColumnWidth(int column, int gamesPerMatch, float scaleX) {
  int m = ColumnCount(gamesPerMatch);
  if (column == 0) return 235 * scaleX;
  if (column == m - 1) return 174 * scaleX;
  return ((830 - 189) * scaleX - 235 * scaleX - 174 * scaleX) / static_cast<float>(m - 2);
}

bool WinsMenu::Create() {
  Release();
  IDirect3DDevice8* device = DialogDevice();
  Panel = MakeDialogPicture(device, "panel003.jpg", Scaled(kPanel));
  if (!Panel) return false;
  ButtonProperty b;
  b.device = device;
  GetMenuString("Games.Screen.Wins.Button", "FontName", b.face.GetText());
  int size = 0;
  GetMenuInt("Games.Screen.Wins.Button", "FontSize", &size);
  b.size = static_cast<int>(size * ScaleX);
  b.bold = 1;
  GetMenuColor("Games.Screen.Wins.Button", "ColorEnable", &b.enabledColor);
  b.selectedColor = b.enabledColor;
  GetMenuColor("Games.Screen.Wins.Button", "ColorDisable", &b.disabledColor);
  GetMenuString("Games.Screen.Wins.Button", "Caption", b.caption.GetText());
  b.rect.Assign(Scaled(kButton));
  b.hasPressed = b.hasHover = 1;
  b.pressedFile = InterfaceFolder.Concat("but_halo002.tga");
  b.hoverFile = InterfaceFolder.Concat("but_halo001.tga");
  b.pressedAlphaTexture = b.hoverAlphaTexture = 1;
  b.OnMouseOver = OnHover;
  CloseButton = new Button;
  if (!CloseButton->Create(b)) return false;

  HeadingLine = MakeDialogLabel(device, "Games.Screen.Wins.Mes1", ScaleX, Scaled(kHeading), 5);
  if (!HeadingLine) return false;
  GetMenuString("Games.Screen.Wins.Mes1", "Caption", HeadingLine->caption.GetText());
  // WinnerText keeps the bare phrase, so that Fill can put a name before it each time without
  // piling up earlier names.
  GetMenuString("Games.Screen.Wins.Mes2", "Caption", WinnerText.GetText());
  WinnerLine = MakeDialogLabel(device, "Games.Screen.Wins.Mes2", ScaleX, Scaled(kWinner), 5);
  if (!WinnerLine) return false;
  WinnerLine->caption = WinnerText;

  // Remembered here because the grid's columns are fixed from now on; Fill and ClearScores must
  // use the same count even if the referee's setting changes.
  gamesPerMatch_ = CheckedGames(Referee.GamesPerMatch);
  int m = ColumnCount(gamesPerMatch_);
  GridProperty g;
  g.device = device;
  FontFrom("Games.Screen.Wins.Grid.ItemsHead", g.headerFont);
  FontFrom("Games.Screen.Wins.Grid.Items", g.bodyFont);
  g.headerFont.device = g.bodyFont.device = device;
  unsigned head = 0xFFFFFFFF, body = 0xFFFFFFFF;
  GetMenuColor("Games.Screen.Wins.Grid.ItemsHead", "Color", &head);
  GetMenuColor("Games.Screen.Wins.Grid.Items", "Color", &body);
  for (int i = 0; i < GridProperty::kColumns; ++i) {
    g.headerColors[i] = head;
    g.bodyColors[i] = body;
  }
  g.columnCount = m;
  g.leftMargin = g.rightMargin = 0;
  for (int c = 0; c < m; ++c) g.columnWidths[c] = ColumnWidth(c, gamesPerMatch_, ScaleX);
  // Game columns run from 1 to 2n - 1, so column n is the middle one (3 of 1 to 5). It carries the
  // caption for the whole group and gets a header width far beyond its own column.
  g.headerWidths[gamesPerMatch_] = 500;
  g.headerWidths[m - 1] = 300;
  g.rowHeight = 59 * ScaleY;
  g.headerHeight = 55 * ScaleY;
  g.rect.Assign(Scaled(kGrid));
  ScoreGrid = new Grid;
  if (!ScoreGrid->Create(g)) return false;
  // Row 0 is the header; these become rows 1 and 2, one per player, and must exist before their
  // cells are set.
  ScoreGrid->AddRow();
  ScoreGrid->AddRow();
  ClearScores();
  ScoreGrid->SetCell(0, 1, PlayerSlots[1].Name, nullptr);
  ScoreGrid->SetCell(0, 2, PlayerSlots[2].Name, nullptr);
  const char* captions[3] = {"Caption1", "Caption2", "Caption3"};
  int columns[3] = {0, gamesPerMatch_, m - 1};
  for (int i = 0; i < 3; ++i) {
    char text[260] = "";
    GetMenuString("Games.Screen.Wins.Grid.Head", captions[i], text);
    ScoreGrid->SetCell(columns[i], 0, String260(text), nullptr);
  }

  // During a match the interface's click and move sounds are both the click.
  ReleaseSound(SoundClick);
  ReleaseSound(SoundMove);
  if (!LoadTonbrelSound(SoundClick, MainWindow, "click")) return false;
  if (!LoadTonbrelSound(SoundMove, MainWindow, "click")) return false;
  visible = 0;
  GameEndFlag = 0;
  return true;
}

// Starts at column 1, so the player names in column 0 stay.
void WinsMenu::ClearScores() {
  if (!ScoreGrid) return;
  int m = ColumnCount(gamesPerMatch_);
  for (int c = 1; c < m; ++c) {
    ScoreGrid->SetCell(c, 1, String260("-"), nullptr);
    ScoreGrid->SetCell(c, 2, String260("-"), nullptr);
  }
}

void WinsMenu::Fill() {
  // StartPoint has recorded the finished game in the players' records (its final score in
  // GameScores, the winner's Games, both sides' points cleared), headless or not; the table
  // shows what is recorded.
  visible = 1;
  const PlayerSlot& a = PlayerSlots[1];
  const PlayerSlot& b = PlayerSlots[2];
  int m = ColumnCount(gamesPerMatch_);
  // Games won on both sides add up to the games played: at 2 to 1 this is 3, and the newest score
  // is at index 2. The limits keep it within the grid's game columns.
  int played = a.Games + b.Games;  // the game just ended is number `played`, from 1
  if (played > m - 2) played = m - 2;
  if (played > 7) played = 7;
  if (ScoreGrid) {
    for (int k = 1; k <= played; ++k) {
      ScoreGrid->SetCell(k, 1, Number(a.GameScores[k - 1]), nullptr);
      ScoreGrid->SetCell(k, 2, Number(b.GameScores[k - 1]), nullptr);
    }
    ScoreGrid->SetCell(m - 1, 1, Number(a.Games), nullptr);
    ScoreGrid->SetCell(m - 1, 2, Number(b.Games), nullptr);
  }
  if (WinnerLine && played >= 1) {
    // The winner is read from the last game's score, not from the games won, because the side that
    // trails in the match may have won this game.
    const PlayerSlot& winner = a.GameScores[played - 1] > b.GameScores[played - 1] ? a : b;
    WinnerLine->caption = winner.Name.Concat(" ").ConcatString(WinnerText);
  }
}

void WinsMenu::Close() {
  visible = 0;
  if (Panel) Panel->SetRect(Scaled(kPanel));
  if (CloseButton) CloseButton->SetRect(Scaled(kButton));
  if (WinnerLine) WinnerLine->SetRect(Scaled(kWinner));
  if (HeadingLine) HeadingLine->SetRect(Scaled(kHeading));
  GameEndFlag = 0;
  if (GameSoundOn && SoundClick) {
    SoundClick->SetVolume(GameSoundVolume);
    SoundClick->Play();
  }
}

// The closing click is tested here against the button's rectangle, edges excluded, and only while
// the table is visible. The button still receives the input afterwards, even when hidden, for its
// own state.
int WinsMenu::ProcessMouse(const FrameInput& input, Hint* hint) {
  if (!CloseButton) return 1;
  if (visible && LeftButton(input.MouseEvents2)) {
    const FloatRect& r = CloseButton->rect;
    float x = static_cast<float>(input.CursorX), y = static_cast<float>(input.CursorY);
    if (x > r.left && x < r.right && y > r.top && y < r.bottom) Close();
  }
  CloseButton->ProcessMouse(input, hint);
  return 1;
}

void WinsMenu::ProcessKeys(const FrameInput& input) {
  if (!visible) return;
  // 28, 156 and 57 are the DirectInput codes of Enter, keypad Enter and Space.
  if (KeyListHas(input.KeyEvents2, 55, {28, 156, 57})) Close();
}

// A pointer that moved since the last call sets `selected`; one at the same spot clears `enabled`.
// The remembered position is shared by all calls and starts at -1, off the screen.
void WinsMenu::OnHover(Control* button, float x, float y) {
  if (x != HoverX || y != HoverY) button->selected = 1;
  else button->enabled = 0;
  HoverX = x;
  HoverY = y;
}

// The panel goes first because the other controls lie on top of it. Returns the grid's result, or
// 0 when hidden or without a grid.
int WinsMenu::DrawTable(int flag) {
  if (!visible) return 0;
  if (Panel) Panel->Draw(flag);
  if (CloseButton) CloseButton->Draw(flag);
  if (WinnerLine) WinnerLine->Draw(flag);
  if (HeadingLine) HeadingLine->Draw(flag);
  return ScoreGrid ? ScoreGrid->Draw(1) : 0;
}

void WinsMenu::Release() {
  delete Panel;
  Panel = nullptr;
  delete CloseButton;
  CloseButton = nullptr;
  delete WinnerLine;
  WinnerLine = nullptr;
  delete HeadingLine;
  HeadingLine = nullptr;
  delete ScoreGrid;
  ScoreGrid = nullptr;
  ReleaseSound(SoundMove);
  ReleaseSound(SoundClick);
}
