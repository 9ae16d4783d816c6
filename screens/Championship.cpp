#include "screens/Championship.h"
#include "app/Globals.h"
#include "app/MatchEntry.h"
#include "app/MenuData.h"
#include "app/PlayerInfo.h"
#include "app/Settings.h"
#include "gui/Button.h"
#include "gui/DialogSound.h"
#include "gui/Label.h"
#include "gui/MsgBox.h"
#include "gui/Picture.h"
#include "gui/TextWriter.h"
#include "gui/YesNo.h"
#include "platform/handrix/Handrix.h"
#include "platform/vistrel/Vistrel.h"
#include "screens/EndChamp.h"
#include "screens/InterfaceManager.h"
#include "screens/LoadProfil.h"
#include "screens/MenuLook.h"
#include "screens/SelectGame.h"
#include "screens/SelectPoint.h"

#include <cstdio>

ChampionshipStandings ChampionshipStanding;
int ChampionshipIntroStep = 0;
Championship* MChampionship = nullptr;

namespace {

const float kLeft = 19, kTop = 38, kCell = 76.89f, kExtra = 52;

template <class T>
void Drop(T*& p) {
  delete p;
  p = nullptr;
}

int32_t Cell(int r, int c) { return PlayerProfil ? PlayerProfil->Championship[9 * r + c] : 0; }

// The identity's portrait file: the player's own picture for 0, the opponent's for 1..12.
String260 PortraitFile(int identity) {
  char file[64];
  if (identity == 0) {
    int picture = PlayerProfil ? PlayerProfil->Picture : 0;
    if (picture < 0 || picture > 6) picture = 0;
    std::snprintf(file, sizeof file, "we\\we00%d.jpg", picture + 1);
  } else {
    std::snprintf(file, sizeof file, "opp\\opp0%02d.jpg", identity);
  }
  return String260(file);
}

FloatRect Grow(const FloatRect& r) {
  return FloatRect().Set(r.left - 10 * ScaleX, r.top - 10 * ScaleY, r.right + 10 * ScaleX, r.bottom + 10 * ScaleY);
}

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

void Show(const char* key, int kind) {
  char text[260] = "";
  GetMenuString(key, "Caption", text);
  if (MMsgBox) MMsgBox->Show(String260(text), kind);
}

bool MsgBoxOpen() { return MMsgBox && MMsgBox->open; }

// The question panel's answer: Yes marks the screen confirmed.
void NewChampAnswered(YesNo*, int answer) {
  if (MChampionship && answer == 1) MChampionship->confirmed = 1;
}

// The column of the player's meeting of the current round; 0 when none is left.
int NextOpponentColumn() {
  if (!PlayerProfil) return 0;
  int p = ChampionshipPositionOf(PlayerProfil->Championship, 0);
  int round = ChampionshipCurrentRound(PlayerProfil->Championship);
  if (!p || round == ChampionshipNoRound) return 0;
  for (int c = 1; c <= 8; ++c)
    if (c != p && Cell(p, c) == round) return c;
  return 0;
}

}  // namespace

FloatRect Championship::CellRect(int row, int column) {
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

bool Championship::Create() {
  Release();
  background = MakeBackground("championship001.jpg");
  if (!background) return false;
  for (Picture*& f : frames) {
    f = MakePicture("square_select001.tga", FloatRect().Set(0, 0, 10, 10), true);
    if (!f) return false;
  }
  nameLabel = MakeLabel("Interface.Championship.LabelName", FloatRect().Set(811, 300, 1015, 330));
  rankLabel = MakeLabel("Interface.Championship.LabelRang", FloatRect().Set(811, 330, 1015, 360));
  if (!nameLabel || !rankLabel) return false;
  nameLabel->caption = rankLabel->caption = String260("");
  for (int id = 1; id <= 12; ++id) {
    rowPortraits[id] = MakePicture(PortraitFile(id).GetText(), FloatRect().Set(0, 0, 10, 10), false);
    columnPortraits[id] = MakePicture(PortraitFile(id).GetText(), FloatRect().Set(0, 0, 10, 10), false);
    if (!rowPortraits[id] || !columnPortraits[id]) return false;
  }
  if (!MakePlayerPortraits()) return false;
  // Screen order top to bottom; callbacks of But1, But4, But2, But3.
  const char* sections[4] = {"Interface.Championship.Buttons.But1", "Interface.Championship.Buttons.But4",
                             "Interface.Championship.Buttons.But2", "Interface.Championship.Buttons.But3"};
  MouseCallback clicks[4] = {OnNewChamp, OnPoints, OnBack, OnPlay};
  const float rows[4][2] = {{458, 514}, {535, 590}, {612, 667}, {690, 744}};
  for (int i = 0; i < 4; ++i) {
    buttons[i] = MakeMenuButton("Interface.Championship.Buttons.Property", sections[i],
                                FloatRect().Set(841, rows[i][0], 993, rows[i][1]), clicks[i], true);
    if (!buttons[i]) return false;
    buttons[i]->OnMouseOver = OnHover;
  }
  buttons[3]->selected = 1;
  textWriter = MakeItemWriter("Interface.Championship.Labels.Property");
  itemWriter = MakeItemWriter("Interface.Championship.Items.Property");
  if (!textWriter || !itemWriter) return false;
  GetMenuColor("Interface.Championship.Labels.Property", "Color", &textColor_);
  for (int i = 0; i < 2; ++i) {
    char key[64], text[260] = "";
    std::snprintf(key, sizeof key, "Interface.Championship.Labels.Lab%d", i + 1);
    GetMenuString(key, "Caption", text);
    texts_[i] = String260(StarsToLineBreaks(text));
  }
  const char* items[8] = {"Point", "PrevPoint", "NextPoint", "Sum", "Place", "Place1", "Place2", "Place3"};
  for (int i = 0; i < 8; ++i) {
    char key[64];
    std::snprintf(key, sizeof key, "Interface.Championship.Items.%s", items[i]);
    itemColors_[i] = 0xFFFFFFFF;
    GetMenuColor(key, "Color", &itemColors_[i]);
  }
  endPanel = new EndChamp;
  question = new YesNo;
  if (!endPanel->Create() || !question->CreateNewChamp()) return false;
  ChampionshipIntroStep = 0;
  ChampionshipMatch = 0;
  confirmed = 0;
  endWasVisible_ = false;
  return true;
}

bool Championship::MakePlayerPortraits() {
  Drop(rowPortraits[0]);
  Drop(columnPortraits[0]);
  rowPortraits[0] = MakePicture(PortraitFile(0).GetText(), FloatRect().Set(0, 0, 10, 10), false);
  columnPortraits[0] = MakePicture(PortraitFile(0).GetText(), FloatRect().Set(0, 0, 10, 10), false);
  return rowPortraits[0] && columnPortraits[0];
}

void Championship::NewChamp(int confirmed) {
  if (!PlayerProfil) return;
  if (!confirmed) {
    int round = ChampionshipCurrentRound(PlayerProfil->Championship);
    if (round != ChampionshipNoRound && round != -1 && ChampionshipDrawn(PlayerProfil->Championship)) {
      if (MChampionship && MChampionship->question) {
        char text[260] = "";
        GetMenuString("Interface.Championship.NewChamp.Label", "Caption", text);
        YesNo::NewChampAnswer = NewChampAnswered;
        MChampionship->question->Show(String260(text));
      }
      return;
    }
  }
  if (MChampionship) MChampionship->confirmed = 0;
  ChampionshipDraw(PlayerProfil->Championship, PlayerProfil->Rang);
  PlayerProfil->ChampionshipAwarded = 0;
  Load();
}

void Championship::CalcRound() {
  if (!PlayerProfil) return;
  ChampionshipCalcRound(PlayerProfil->Championship);
  ChampionshipStanding.Compute(PlayerProfil->Championship);
}

void Championship::Load() {
  if (!PlayerProfil) return;
  Championship* self = MChampionship;
  if (self && !self->MakePlayerPortraits()) return;
  int32_t* table = PlayerProfil->Championship;
  // No draw yet, or a table this game cannot have written: a new draw without asking.
  if (!ChampionshipDrawn(table) || !ChampionshipTableValid(table)) {
    if (ChampionshipDrawn(table) && Utility) Utility->Info("championship table of the profile is damaged: new draw");
    ChampionshipDraw(table, PlayerProfil->Rang);
    PlayerProfil->ChampionshipAwarded = 0;
  }
  ChampionshipStanding.Compute(table);
  if (self) self->PlacePortraits();
  ChampionshipAward award;
  if (AwardChampionship(*PlayerProfil, ChampionshipStanding, &award)) {
    char text[260];
    ChampionshipEndMessage(award, text, sizeof text);
    if (self && self->endPanel) self->endPanel->Show(String260(text));
  }
}

void Championship::PlacePortraits() {
  for (int k = 1; k <= 8; ++k) {
    int row = Cell(k, 0), column = Cell(0, k);
    if (row >= 0 && row <= 12 && rowPortraits[row]) rowPortraits[row]->SetRect(CellRect(k, 0));
    if (column >= 0 && column <= 12 && columnPortraits[column]) columnPortraits[column]->SetRect(CellRect(0, k));
  }
  int p = PlayerProfil ? ChampionshipPositionOf(PlayerProfil->Championship, 0) : 0;
  int c = NextOpponentColumn();
  if (frames[0]) frames[0]->SetRect(Grow(CellRect(p, 0)));
  if (frames[1]) frames[1]->SetRect(Grow(CellRect(0, c)));
  if (frames[2]) frames[2]->SetRect(Grow(CellRect(p, c)));
}

void Championship::Draw(int flag) {
  if (!background) return;
  background->Draw(flag);
  buttons[0]->Draw(flag);
  buttons[2]->Draw(flag);
  buttons[3]->Draw(flag);
  nameLabel->Draw(flag);
  rankLabel->Draw(flag);
  buttons[1]->Draw(flag);
  textWriter->DrawText(texts_[0].GetText(), FloatRect().Set(844, 14, 991, 127).Scale(ScaleX, ScaleY), textColor_, 5);
  textWriter->DrawText(texts_[1].GetText(), FloatRect().Set(844, 141, 991, 256).Scale(ScaleX, ScaleY), textColor_, 5);
  const int round = ChampionshipStanding.Round;
  // The round just played: the one before the current, the last once the table is finished.
  const int previous = round == ChampionshipNoRound ? 7 : -round - 1;
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c) {
      if (r == c) continue;
      int v = Cell(r, c);
      if (v == 0 || v == 1) {
        unsigned color = ChampionshipMeetingRound(r, c) == previous ? itemColors_[1] : itemColors_[0];
        itemWriter->DrawText(v ? "1" : "0", CellRect(r, c), color, 5);
      } else if (v < 0 && v == round && round != ChampionshipNoRound) {
        itemWriter->DrawText("?", CellRect(r, c), itemColors_[2], 5);
      }
    }
  for (int k = 1; k <= 8; ++k) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", ChampionshipStanding.Wins[k - 1]);
    itemWriter->DrawText(text, CellRect(k, 9), itemColors_[3], 5);
    int place = ChampionshipStanding.Places[k - 1];
    if (place > 0) {
      std::snprintf(text, sizeof text, "%d", place);
      itemWriter->DrawText(text, CellRect(k, 10), place <= 3 ? itemColors_[4 + place] : itemColors_[4], 5);
    }
  }
  for (int k = 1; k <= 8; ++k) {
    int id = Cell(k, 0);
    if (id >= 0 && id <= 12 && rowPortraits[id]) rowPortraits[id]->Draw(flag);
  }
  for (int k = 1; k <= 8; ++k) {
    int id = Cell(0, k);
    if (id >= 0 && id <= 12 && columnPortraits[id]) columnPortraits[id]->Draw(flag);
  }
  for (Picture* f : frames)
    if (f) f->Draw(flag);
  if (endPanel) endPanel->Draw(flag);
  if (question) question->Draw(flag);
  if (MMsgBox) MMsgBox->Draw(flag);
}

void Championship::AfterPanels() {
  // Closing the end panel saves the award with the profile.
  if (endWasVisible_ && endPanel && !endPanel->visible && PlayerProfil) PlayerProfil->SaveToFile();
  endWasVisible_ = endPanel && endPanel->visible;
  if (question && !question->open && confirmed) {
    confirmed = 0;
    NewChamp(1);
    if (PlayerProfil) PlayerProfil->SaveToFile();
  }
}

void Championship::PointAt(float x, float y) {
  nameLabel->caption = rankLabel->caption = String260("");
  int identity = -1;
  for (int k = 1; k <= 8; ++k) {
    FloatRect r = CellRect(k, 0), c = CellRect(0, k);
    if (x > r.left && x < r.right && y > r.top && y < r.bottom) identity = Cell(k, 0);
    if (x > c.left && x < c.right && y > c.top && y < c.bottom) identity = Cell(0, k);
  }
  if (identity == 0 && PlayerProfil) {
    nameLabel->caption = String260(PlayerProfil->Name);
    int rang = PlayerProfil->Rang < 1 ? 1 : PlayerProfil->Rang > 4 ? 4 : PlayerProfil->Rang;
    rankLabel->caption = Rangi[rang - 1];
  } else if (identity >= 1 && identity <= 12) {
    nameLabel->caption = OpponentNames[identity - 1];
    rankLabel->caption = Rangi[(identity - 1) / 3];
  }
}

// The arrival messages after the single-game menu's first one: Msg20, then Msg21.
static void IntroStep() {
  if (MsgBoxOpen()) return;
  if (ChampionshipIntroStep == 1) {
    Show("Interface.MsgBox.Msg20", 2);
    ChampionshipIntroStep = 2;
  } else if (ChampionshipIntroStep == 2) {
    Show("Interface.MsgBox.Msg21", 2);
    ChampionshipIntroStep = 3;
  } else {
    ChampionshipIntroStep = 0;
  }
}

int Championship::ProcessMouse(const FrameInput& input, Hint* hint) {
  AfterPanels();
  if (ChampionshipIntroStep) {
    if (MMsgBox) MMsgBox->ProcessMouse(input, hint);
    IntroStep();
    return 1;
  }
  if (MSelectPoint && MSelectPoint->open) {
    MSelectPoint->ProcessMouse(input, hint);
    return 1;
  }
  if (MsgBoxOpen()) {
    MMsgBox->ProcessMouse(input, hint);
    return 1;
  }
  if (endPanel && endPanel->visible) {
    endPanel->ProcessMouse(input, hint);
    AfterPanels();
    return 1;
  }
  if (question && question->open) {
    question->ProcessMouseNewChamp(input, hint);
    AfterPanels();
    return 1;
  }
  PointAt(static_cast<float>(input.CursorX), static_cast<float>(input.CursorY));
  for (Button* b : {buttons[0], buttons[2], buttons[3], buttons[1]})
    if (b) b->ProcessMouse(input, hint);
  if (PlayerProfil) ChampionshipStanding.Round = ChampionshipCurrentRound(PlayerProfil->Championship);
  return 1;
}

void Championship::ProcessKeys(const FrameInput& input) {
  AfterPanels();
  if (MSelectPoint && MSelectPoint->open) {
    MSelectPoint->ProcessKeys(input);
    return;
  }
  if (ChampionshipIntroStep) {
    if (MMsgBox) MMsgBox->ProcessKeys(input);
    IntroStep();
    return;
  }
  if (MsgBoxOpen()) {
    MMsgBox->ProcessKeys(input);
    return;
  }
  if (endPanel && endPanel->visible) {
    endPanel->ProcessKeys(input);
    AfterPanels();
    return;
  }
  if (question && question->open) {
    question->ProcessKeysNewChamp(input);
    AfterPanels();
    return;
  }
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
    OnBack(buttons[2], 0, 0);
  }
}

void Championship::OnNewChamp(Control*, float, float) {
  PlayClickSound();
  NewChamp(0);
  Load();
  if (PlayerProfil) PlayerProfil->SaveToFile();
}

void Championship::OnBack(Control*, float, float) {
  PlayClickSound();
  NextScreen = ScreenSingleGame;
  if (PlayerProfil && ChampionshipCurrentRound(PlayerProfil->Championship) == ChampionshipNoRound) NewChamp(0);
  if (PlayerProfil) PlayerProfil->SaveToFile();
}

void Championship::OnPlay(Control*, float, float) {
  PlayClickSound();
  if (!PlayerProfil || ChampionshipStanding.Round == ChampionshipNoRound) return;
  int c = NextOpponentColumn();
  int n = c ? Cell(0, c) : 0;
  // A damaged table without the player's meeting of this round starts nothing.
  if (n < 1 || n > 12) return;
  Settings settings;
  settings.LoadOrCreate();
  settings.OpponentNumber = n;
  CopyText(settings.Player2Name, sizeof settings.Player2Name, OpponentNames[n - 1].GetText());
  settings.OpponentIndex = n - 1;
  settings.GameSelection = -1;
  settings.Save();
  NextScreen = ScreenStartMatch;
  ChampionshipMatch = 1;
  PlayerProfil->SaveToFile();
}

void Championship::OnPoints(Control*, float, float) {
  PlayClickSound();
  if (MSelectPoint) MSelectPoint->Show();
}

void Championship::OnHover(Control* control, float x, float y) {
  static float lastX = 0, lastY = 0;
  if (MChampionship) HoverFocus(control, MChampionship->buttons, 4, x, y, &lastX, &lastY);
}

void Championship::Release() {
  Drop(background);
  for (Picture*& f : frames) Drop(f);
  Drop(nameLabel);
  Drop(rankLabel);
  for (Picture*& p : rowPortraits) Drop(p);
  for (Picture*& p : columnPortraits) Drop(p);
  for (Button*& b : buttons) Drop(b);
  Drop(textWriter);
  Drop(itemWriter);
  Drop(endPanel);
  Drop(question);
}
