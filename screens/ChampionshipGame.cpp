/*
 * Runs the table as one screen whose result the match reads from visible and NextMatch: playing on
 * leaves 0 and 1, leaving 0 and 0. The button callbacks are static, so they reach the table
 * through g_table, which is set once Create has succeeded. An open question or points dialog takes
 * the input alone, before the buttons. Load refreshes the wins, places and pictures from the
 * profile, while CurrentRound refreshes the round number alone.
 */
#include "screens/ChampionshipGame.h"
#include "app/Globals.h"
#include "app/MatchEntry.h"
#include "app/PlayerInfo.h"
#include "gui/Button.h"
#include "gui/Label.h"
#include "gui/YesNo.h"
#include "screens/InterfaceManager.h"
#include "screens/MenuLook.h"
#include "screens/SelectPoint.h"

ChampionshipStandings ChampionshipGameRound;

namespace {

ChampionshipGame* g_table = nullptr;

// The answer comes without an object, so it only leaves a mark on the table; AfterQuestion makes
// the draw once the panel has closed.
void Answered(YesNo*, int answer) {
  if (g_table && answer == 1) g_table->confirmed = 1;
}

void SaveProfile() {
  if (PlayerProfil) PlayerProfil->SaveToFile();
}

// Without a profile the round counts as ChampionshipNoRound, the same as a finished table.
int CurrentRound() {
  ChampionshipGameRound.Round =
      PlayerProfil ? ChampionshipCurrentRound(PlayerProfil->Championship) : ChampionshipNoRound;
  return ChampionshipGameRound.Round;
}

}  // namespace

ChampionshipGame* CurrentChampionshipGame() { return g_table; }

void InstallChampionshipGame() {
  CreateMatchStandings = []() -> MatchStandings* { return new ChampionshipGame; };
}

// g_table is cleared only while it still points here, so deleting an older table does not cut off
// a newer one.
ChampionshipGame::~ChampionshipGame() {
  if (g_table == this) g_table = nullptr;
  Release();
}

bool ChampionshipGame::Create() {
  Release();
  Callbacks cb{OnNewChamp, OnPoints, OnLeave, OnPlay, OnHover};
  if (!CreateTable("Interface.ChampionshipGame", "championship001.jpg", cb)) return false;
  g_table = this;
  visible = 0;
  NextMatch = 0;
  return true;
}

void ChampionshipGame::Load() {
  if (!PlayerProfil || !MakePlayerPortraits()) return;
  ChampionshipGameRound.Compute(PlayerProfil->Championship);
  PlacePortraits();
}

void ChampionshipGame::NewChamp(int confirmed) {
  if (!PlayerProfil) return;
  if (!confirmed && Running()) {
    Ask(Answered);
    return;
  }
  // The parameter hides the member of the same name, hence this->.
  this->confirmed = 0;
  DrawNew();
  Load();
}

void ChampionshipGame::Draw(int flag) {
  DrawTable(flag, ChampionshipGameRound);
  if (question) question->Draw(flag);
  // The points dialog takes the input while open, so it is drawn where it takes it.
  if (MSelectPoint && MSelectPoint->open) MSelectPoint->Draw(flag);
}

// Runs right after the panel had its input. The mark is cleared before the draw, so one Yes draws
// once; NewChamp(1) then skips the question.
void ChampionshipGame::AfterQuestion() {
  if (question && !question->open && confirmed) {
    confirmed = 0;
    NewChamp(1);
    SaveProfile();
  }
}

int ChampionshipGame::ProcessMouse(const FrameInput& input, Hint* hint) {
  if (question && question->open) {
    question->ProcessMouseNewChamp(input, hint);
    AfterQuestion();
    return 1;
  }
  if (MSelectPoint && MSelectPoint->open) {
    MSelectPoint->ProcessMouse(input, hint);
    return 1;
  }
  PointAt(static_cast<float>(input.CursorX), static_cast<float>(input.CursorY));
  for (Button* b : {buttons[0], buttons[2], buttons[3], buttons[1]})
    if (b) b->ProcessMouse(input, hint);
  CurrentRound();
  return 1;
}

void ChampionshipGame::ProcessKeys(const FrameInput& input) {
  if (MSelectPoint && MSelectPoint->open) {
    MSelectPoint->ProcessKeys(input);
    return;
  }
  if (question && question->open) {
    question->ProcessKeysNewChamp(input);
    AfterQuestion();
    return;
  }
  TableKeys(input);
}

void ChampionshipGame::OnNewChamp(Control*, float, float) {
  PlayClickSound();
  if (!g_table || !PlayerProfil) return;
  // A finished table is awarded before it is replaced (once: the award is marked).
  if (CurrentRound() == ChampionshipNoRound) {
    // Computed afresh, since the shared standings may hold wins and places from an earlier Load.
    ChampionshipStandings standings;
    standings.Compute(PlayerProfil->Championship);
    AwardChampionship(*PlayerProfil, standings, nullptr);
  }
  g_table->NewChamp(0);
  g_table->Load();
  SaveProfile();
}

void ChampionshipGame::OnLeave(Control*, float, float) {
  PlayClickSound();
  if (!g_table) return;
  CurrentRound();
  SaveProfile();
  g_table->visible = 0;
  g_table->NextMatch = 0;
}

void ChampionshipGame::OnPlay(Control*, float, float) {
  PlayClickSound();
  if (!g_table || !PlayerProfil || ChampionshipGameRound.Round == ChampionshipNoRound) return;
  // The profile is read again: if its table has finished since Round was stored, the table closes
  // as in OnLeave.
  if (CurrentRound() == ChampionshipNoRound) {
    SaveProfile();
    g_table->visible = 0;
    g_table->NextMatch = 0;
    return;
  }
  // Nothing has changed yet at this point, so a refusal leaves the table open.
  if (!WriteNextMatchSettings()) return;
  ChampionshipMatch = 1;
  SaveProfile();
  g_table->visible = 0;
  g_table->NextMatch = 1;
}

void ChampionshipGame::OnPoints(Control*, float, float) {
  PlayClickSound();
  if (MSelectPoint) MSelectPoint->Show();
}

void ChampionshipGame::OnHover(Control* control, float x, float y) {
  static float lastX = 0, lastY = 0;
  if (g_table) HoverFocus(control, g_table->buttons, 4, x, y, &lastX, &lastY);
}

void ChampionshipGame::Release() { ReleaseTable(); }
