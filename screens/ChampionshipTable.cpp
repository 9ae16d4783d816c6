/*
 * Builds, places, draws and steers the cross table from the profile's 9 by 9 Championship array.
 * Row 0 and column 0 hold identities, 0 for the player and 1..12 for opponents; the inner cells
 * hold 0 or 1 for a result, or a negative round number for a meeting still to come. CreateTable
 * must have succeeded before DrawTable or PointAt is used. Pictures are made with a dummy
 * rectangle, so PlacePortraits has to follow each new draw and each remake of the player's
 * portraits.
 */
#include "screens/ChampionshipTable.h"
#include "app/Globals.h"
#include "app/MenuData.h"
#include "app/PlayerInfo.h"
#include "app/Settings.h"
#include "gui/Button.h"
#include "gui/DialogSound.h"
#include "gui/Label.h"
#include "gui/Picture.h"
#include "gui/TextWriter.h"
#include "gui/YesNo.h"
#include "platform/handrix/Handrix.h"
#include "platform/vistrel/Vistrel.h"
#include "screens/LoadProfil.h"
#include "screens/MenuLook.h"
#include "screens/Profiles.h"
#include "screens/SelectGame.h"

#include <cstdio>
#include <string>

namespace {

// Grid measures in unscaled menu units: nine cells of 76.89 from the left edge at 19 end at
// 711.01, followed by two columns of 52 for wins and places.
const float kLeft = 19, kTop = 38, kCell = 76.89f, kExtra = 52;

// Clearing the pointer lets ReleaseTable run repeatedly, from CreateTable and again from the
// destructor.
template <class T>
void Drop(T*& p) {
  delete p;
  p = nullptr;
}

// Rows lie one after another, so Cell(2, 3) reads element 21. Without a profile every cell reads
// 0.
int32_t Cell(int r, int c) { return PlayerProfil ? PlayerProfil->Championship[9 * r + c] : 0; }

// The identity's portrait file: the player's own picture for 0, the opponent's for 1..12.
String260 PortraitFile(int identity) {
  char file[64];
  if (identity == 0) {
    int picture = PlayerProfil ? PlayerProfil->Picture : 0;
    // A picture number outside 0..6 falls back to the first file; 0..6 become we001.jpg to
    // we007.jpg.
    if (picture < 0 || picture > 6) picture = 0;
    std::snprintf(file, sizeof file, "we\\we00%d.jpg", picture + 1);
  } else {
    std::snprintf(file, sizeof file, "opp\\opp0%02d.jpg", identity);
  }
  return String260(file);
}

// The margin is scaled because the rectangle is already in pixels. Ten units against the inset of
// five in CellRect put the frame five units outside the cell.
FloatRect Grow(const FloatRect& r) {
  return FloatRect().Set(r.left - 10 * ScaleX, r.top - 10 * ScaleY, r.right + 10 * ScaleX, r.bottom + 10 * ScaleY);
}

// The caller owns the writer; null means the font could not be made. The size follows the
// horizontal scale alone and is cut to a whole number.
TextWriter* MakeItemWriter(const char* section) {
  FontProperty font;
  font.device = Renderer ? Renderer->GetDevice() : nullptr;
  font.bold = 1;
  char face[260] = "Arial";
  GetMenuString(section, "FontName", face);
  font.face = String260(face);
  int size = 0;
  GetMenuInt(section, "FontSize", &size);
  font.size = static_cast<int>(static_cast<float>(size) * ScaleX);
  auto* writer = new TextWriter;
  if (!writer->Create(font)) {
    delete writer;
    return nullptr;
  }
  return writer;
}

}  // namespace

// Row 1, column 10 spans 763.01 to 815.01 across and 114.89 to 191.78 down; after the inset of 5
// it is 768.01, 119.89, 810.01, 186.78, and only then is it scaled. The inset leaves ten units
// between neighbouring cells.
FloatRect ChampionshipTable::CellRect(int row, int column) {
  float left, right;
  if (column <= 8) {
    left = kLeft + kCell * column;
    right = left + kCell;
  } else {
    left = kLeft + 9 * kCell + (column == 10 ? kExtra : 0);
    right = left + kExtra;
  }
  float top = kTop + kCell * row, bottom = top + kCell;
  return FloatRect().Set(left + 5, top + 5, right - 5, bottom - 5).Scale(ScaleX, ScaleY);
}

// Looks along the player's own row for the cell holding the current round number: in round -3 that
// is the column whose cell is -3. Column 0 holds identities, so 0 is free to mean no meeting.
int ChampionshipTable::NextOpponentColumn() {
  if (!PlayerProfil) return 0;
  int p = ChampionshipPositionOf(PlayerProfil->Championship, 0);
  int round = ChampionshipCurrentRound(PlayerProfil->Championship);
  if (!p || round == ChampionshipNoRound) return 0;
  for (int c = 1; c <= 8; ++c)
    if (c != p && Cell(p, c) == round) return c;
  return 0;
}

bool ChampionshipTable::WriteNextMatchSettings() {
  // The header cell turns the column into an opponent's identity. No column gives 0, which the
  // range test below turns away together with the player's own identity.
  int c = NextOpponentColumn();
  int n = c ? Cell(0, c) : 0;
  // A damaged table without the player's meeting of this round starts nothing.
  if (n < 1 || n > 12) return false;
  StoreNextOpponent(n);
  return true;
}

bool ChampionshipTable::Running() {
  if (!PlayerProfil) return false;
  int round = ChampionshipCurrentRound(PlayerProfil->Championship);
  // Round -1 is the first one, with nothing played yet, so a table standing there may be replaced
  // without asking.
  return round != ChampionshipNoRound && round != -1 && ChampionshipDrawn(PlayerProfil->Championship);
}

void ChampionshipTable::DrawNew() {
  if (!PlayerProfil) return;
  ChampionshipDraw(PlayerProfil->Championship, PlayerProfil->Rang);
  PlayerProfil->ChampionshipAwarded = 0;
}

// A failure returns at once and leaves the parts made so far in their members; ReleaseTable frees
// them on the next call or in the destructor.
bool ChampionshipTable::CreateTable(const char* section, const char* backgroundFile, const Callbacks& cb) {
  ReleaseTable();
  // Only the pointer is kept, so the section name must outlive the table, as a string literal
  // does.
  section_ = section;
  const std::string s = section;
  background_ = MakeBackground(backgroundFile);
  if (!background_) return false;
  for (Picture*& f : frames) {
    f = MakePicture("square_select001.tga", FloatRect().Set(0, 0, 10, 10), true);
    if (!f) return false;
  }
  nameLabel = MakeLabel((s + ".LabelName").c_str(), FloatRect().Set(811, 300, 1015, 330));
  rankLabel = MakeLabel((s + ".LabelRang").c_str(), FloatRect().Set(811, 330, 1015, 360));
  if (!nameLabel || !rankLabel) return false;
  nameLabel->caption = rankLabel->caption = String260("");
  // All twelve opponents get both pictures up front, so a new draw only has to move them. Identity
  // 0 is made apart because the profile's picture can change.
  for (int id = 1; id <= 12; ++id) {
    rowPortraits_[id] = MakePicture(PortraitFile(id).GetText(), FloatRect().Set(0, 0, 10, 10), false);
    columnPortraits_[id] = MakePicture(PortraitFile(id).GetText(), FloatRect().Set(0, 0, 10, 10), false);
    if (!rowPortraits_[id] || !columnPortraits_[id]) return false;
  }
  if (!MakePlayerPortraits()) return false;
  // Screen order top to bottom; callbacks of But1, But4, But2, But3.
  const char* names[4] = {".Buttons.But1", ".Buttons.But4", ".Buttons.But2", ".Buttons.But3"};
  MouseCallback clicks[4] = {cb.newChamp, cb.points, cb.back, cb.play};
  const float rows[4][2] = {{458, 514}, {535, 590}, {612, 667}, {690, 744}};
  for (int i = 0; i < 4; ++i) {
    buttons[i] = MakeMenuButton((s + ".Buttons.Property").c_str(), (s + names[i]).c_str(),
                                FloatRect().Set(841, rows[i][0], 993, rows[i][1]), clicks[i], true);
    if (!buttons[i]) return false;
    buttons[i]->OnMouseOver = cb.hover;
  }
  buttons[3]->selected = 1;
  textWriter_ = MakeItemWriter((s + ".Labels.Property").c_str());
  itemWriter_ = MakeItemWriter((s + ".Items.Property").c_str());
  if (!textWriter_ || !itemWriter_) return false;
  GetMenuColor((s + ".Labels.Property").c_str(), "Color", &textColor_);
  for (int i = 0; i < 2; ++i) {
    char key[96], text[260] = "";
    std::snprintf(key, sizeof key, "%s.Labels.Lab%d", section, i + 1);
    GetMenuString(key, "Caption", text);
    texts_[i] = String260(StarsToLineBreaks(text));
  }
  // This order fixes the colour indices used in DrawTable, where 4 + place picks entries 5 to 7
  // for the first three places.
  const char* items[8] = {"Point", "PrevPoint", "NextPoint", "Sum", "Place", "Place1", "Place2", "Place3"};
  for (int i = 0; i < 8; ++i) {
    char key[96];
    std::snprintf(key, sizeof key, "%s.Items.%s", section, items[i]);
    itemColors_[i] = 0xFFFFFFFF;
    GetMenuColor(key, "Color", &itemColors_[i]);
  }
  question = new YesNo;
  if (!question->CreateNewChamp()) return false;
  confirmed = 0;
  return true;
}

// Remade each time so that the current profile's picture shows; the new pictures keep the dummy
// rectangle until PlacePortraits runs.
bool ChampionshipTable::MakePlayerPortraits() {
  Drop(rowPortraits_[0]);
  Drop(columnPortraits_[0]);
  rowPortraits_[0] = MakePicture(PortraitFile(0).GetText(), FloatRect().Set(0, 0, 10, 10), false);
  columnPortraits_[0] = MakePicture(PortraitFile(0).GetText(), FloatRect().Set(0, 0, 10, 10), false);
  return rowPortraits_[0] && columnPortraits_[0];
}

void ChampionshipTable::PlacePortraits() {
  for (int k = 1; k <= 8; ++k) {
    int row = Cell(k, 0), column = Cell(0, k);
    if (row >= 0 && row <= 12 && rowPortraits_[row]) rowPortraits_[row]->SetRect(CellRect(k, 0));
    if (column >= 0 && column <= 12 && columnPortraits_[column]) columnPortraits_[column]->SetRect(CellRect(0, k));
  }
  // With no meeting left c is 0: the first and third frames then both lie on the player's row
  // portrait and the second on the corner cell.
  int p = PlayerProfil ? ChampionshipPositionOf(PlayerProfil->Championship, 0) : 0;
  int c = NextOpponentColumn();
  if (frames[0]) frames[0]->SetRect(Grow(CellRect(p, 0)));
  if (frames[1]) frames[1]->SetRect(Grow(CellRect(0, c)));
  if (frames[2]) frames[2]->SetRect(Grow(CellRect(p, c)));
}

void ChampionshipTable::DrawTable(int flag, const ChampionshipStandings& standings) {
  if (!background_) return;
  background_->Draw(flag);
  buttons[0]->Draw(flag);
  buttons[2]->Draw(flag);
  buttons[3]->Draw(flag);
  nameLabel->Draw(flag);
  rankLabel->Draw(flag);
  buttons[1]->Draw(flag);
  textWriter_->DrawText(texts_[0].GetText(), FloatRect().Set(844, 14, 991, 127).Scale(ScaleX, ScaleY), textColor_, 5);
  textWriter_->DrawText(texts_[1].GetText(), FloatRect().Set(844, 141, 991, 256).Scale(ScaleX, ScaleY), textColor_, 5);
  // Rounds still to play are negative: when Round is -3, the previous round is 2.
  const int round = standings.Round;
  // The round just played: the one before the current, the last once the table is finished.
  const int previous = round == ChampionshipNoRound ? 7 : -round - 1;
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c) {
      if (r == c) continue;
      int v = Cell(r, c);
      // Results are drawn whatever their round, and the current round's meetings get a question
      // mark. Cells of later rounds, such as -5 during round -3, stay empty.
      if (v == 0 || v == 1) {
        unsigned color = ChampionshipMeetingRound(r, c) == previous ? itemColors_[1] : itemColors_[0];
        itemWriter_->DrawText(v ? "1" : "0", CellRect(r, c), color, 5);
      } else if (v < 0 && v == round && round != ChampionshipNoRound) {
        itemWriter_->DrawText("?", CellRect(r, c), itemColors_[2], 5);
      }
    }
  for (int k = 1; k <= 8; ++k) {
    char text[16];
    // Wins and Places count from 0, the table's rows from 1.
    std::snprintf(text, sizeof text, "%d", standings.Wins[k - 1]);
    itemWriter_->DrawText(text, CellRect(k, 9), itemColors_[3], 5);
    int place = standings.Places[k - 1];
    if (place > 0) {
      std::snprintf(text, sizeof text, "%d", place);
      itemWriter_->DrawText(text, CellRect(k, 10), place <= 3 ? itemColors_[4 + place] : itemColors_[4], 5);
    }
  }
  // Pictures are found by identity, so only those named in the table are drawn. The frames come
  // last and lie over the portraits.
  for (int k = 1; k <= 8; ++k) {
    int id = Cell(k, 0);
    if (id >= 0 && id <= 12 && rowPortraits_[id]) rowPortraits_[id]->Draw(flag);
  }
  for (int k = 1; k <= 8; ++k) {
    int id = Cell(0, k);
    if (id >= 0 && id <= 12 && columnPortraits_[id]) columnPortraits_[id]->Draw(flag);
  }
  for (Picture* f : frames)
    if (f) f->Draw(flag);
}

// The captions are cleared first, so they are empty when the pointer is on no portrait. The search
// starts from -1 because 0 is the player.
void ChampionshipTable::PointAt(float x, float y) {
  nameLabel->caption = rankLabel->caption = String260("");
  int identity = -1;
  for (int k = 1; k <= 8; ++k) {
    FloatRect r = CellRect(k, 0), c = CellRect(0, k);
    if (x > r.left && x < r.right && y > r.top && y < r.bottom) identity = Cell(k, 0);
    if (x > c.left && x < c.right && y > c.top && y < c.bottom) identity = Cell(0, k);
  }
  if (identity == 0 && PlayerProfil) {
    nameLabel->caption = String260(PlayerProfil->Name);
    // Held to 1..4, so the index into Rangi stays within 0..3.
    int rang = PlayerProfil->Rang < 1 ? 1 : PlayerProfil->Rang > 4 ? 4 : PlayerProfil->Rang;
    rankLabel->caption = Rangi[rang - 1];
  } else if (identity >= 1 && identity <= 12) {
    nameLabel->caption = OpponentNames[identity - 1];
    // Opponents come three to a rank: 1..3 give index 0, 7 gives 2 and 10..12 give 3.
    rankLabel->caption = Rangi[(identity - 1) / 3];
  }
}

// Without a focused button the play button counts as focused. Adding 3 modulo 4 steps up one, so 0
// wraps to 3. Enter is tested after the move and presses the newly focused button if both keys
// come in one frame; it also goes before Esc.
void ChampionshipTable::TableKeys(const FrameInput& input) {
  int focus = FocusedIndex(buttons, 4);
  if (focus < 0) focus = 3;
  if (input.Pressed(DIK_UP) || input.Pressed(DIK_DOWN)) {
    focus = input.Pressed(DIK_UP) ? (focus + 3) % 4 : (focus + 1) % 4;
    FocusOnly(buttons, 4, focus);
    PlayDialogSound();
  }
  if (input.Pressed(DIK_RETURN) || input.Pressed(DIK_NUMPADENTER)) {
    if (buttons[focus] && buttons[focus]->OnClick) buttons[focus]->OnClick(buttons[focus], 0, 0);
  } else if (input.Pressed(DIK_ESCAPE)) {
    if (buttons[2] && buttons[2]->OnClick) buttons[2]->OnClick(buttons[2], 0, 0);
  }
}

// Both owners share this text, and the answer handler is a static of YesNo, so it is set again
// before each showing to reach the owner that asks.
void ChampionshipTable::Ask(void (*answered)(YesNo*, int)) {
  if (!question) return;
  char text[260] = "";
  GetMenuString("Interface.Championship.NewChamp.Label", "Caption", text);
  YesNo::NewChampAnswer = answered;
  question->Show(String260(text));
}

void ChampionshipTable::ReleaseTable() {
  Drop(background_);
  for (Picture*& f : frames) Drop(f);
  Drop(nameLabel);
  Drop(rankLabel);
  for (Picture*& p : rowPortraits_) Drop(p);
  for (Picture*& p : columnPortraits_) Drop(p);
  for (Button*& b : buttons) Drop(b);
  Drop(textWriter_);
  Drop(itemWriter_);
  Drop(question);
}
