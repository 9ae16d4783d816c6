/*
 * Lets the player choose a single match or one of twelve numbered games, and an opponent, then
 * starts the match. Two values carry the state: selection (0 for the single match, k + 1 for game
 * k, never 1) and opponent (0..11). Shaw takes both from the profile, the presses and arrows
 * change them, and OnStart and OnBack store them back. Progress decides which numbered games are
 * open, and presses, mouse handling and drawing all follow it. OnStart also writes the choice to
 * the settings record.
 */
#include "screens/SelectGame.h"
#include "app/Globals.h"
#include "app/MatchEntry.h"
#include "app/PlayerInfo.h"
#include "app/Settings.h"
#include "gui/Button.h"
#include "gui/Label.h"
#include "gui/MsgBox.h"
#include "gui/Picture.h"
#include "platform/handrix/Handrix.h"
#include "screens/InterfaceManager.h"
#include "screens/LoadProfil.h"
#include "screens/MenuLook.h"
#include "screens/Profiles.h"
#include "screens/SelectPoint.h"

#include <cstdio>

String260 OpponentNames[12];
SelectGame* MSelectGame = nullptr;
SelectGame* SelectGame::active_ = nullptr;

namespace {

const char* kSection = "Interface.SelectGameMenu";
const char* kButtons = "Interface.SelectGameMenu.Buttons.Property";

// The design rectangle of selection s's picture (0 single match, k + 1 numbered game k).
FloatRect PictureRect(int s) {
  // Selection 1 must not be passed in: it would give k = 0 and an index below the start of the
  // table.
  if (s == 0) return FloatRect().Set(110, 165, 270, 325);
  int k = s - 1;
  static const float lefts[4] = {420, 548, 675, 803};
  static const float tops[3] = {202, 330, 458};
  // Games fill a grid of four columns and three rows. Game 7 has column 6 % 4 = 2 and row 6 / 4 =
  // 1, so its square starts at 675, 330.
  float l = lefts[(k - 1) % 4], t = tops[(k - 1) / 4];
  return FloatRect().Set(l, t, l + 120, t + 120);
}

// The controls take plain functions as callbacks, so each small wrapper passes a member function
// here, to be run on the one global screen.
void Call(Control*, float, float, void (SelectGame::*action)()) {
  if (MSelectGame) (MSelectGame->*action)();
}
void OnStartClick(Control* c, float x, float y) { Call(c, x, y, &SelectGame::OnStart); }
void OnBackClick(Control* c, float x, float y) { Call(c, x, y, &SelectGame::OnBack); }
void OnPointsClick(Control* c, float x, float y) { Call(c, x, y, &SelectGame::OnPoints); }
void OnPrevClick(Control* c, float x, float y) { Call(c, x, y, &SelectGame::OnPrevOpponent); }
void OnNextClick(Control* c, float x, float y) { Call(c, x, y, &SelectGame::OnNextOpponent); }

// Finds the picture by comparing pointers. Slot 1 is always null and so matches no real control;
// -1 means that no picture fits.
int SelectionOf(Control* control) {
  if (!MSelectGame) return -1;
  for (int s = 0; s < 14; ++s)
    if (MSelectGame->pictures[s] == control) return s;
  return -1;
}
void OnPictureDown(Control* control, float, float) {
  int s = SelectionOf(control);
  if (s >= 0) MSelectGame->OnPicturePress(s);
}
void OnPictureDouble(Control* control, float, float) {
  int s = SelectionOf(control);
  if (s < 0) return;
  if (s != MSelectGame->selection) MSelectGame->OnPicturePress(s);
  // A press on a locked game leaves the selection unchanged, so this second test keeps a double
  // click on it from starting a match.
  if (MSelectGame->selection == s) MSelectGame->OnStart();
}

}  // namespace

void LoadOpponentNames() {
  for (int i = 0; i < 12; ++i) {
    char key[96], text[260] = "";
    std::snprintf(key, sizeof key, "%s.Opponents.Name%d", kSection, i + 1);
    GetMenuString(key, "Caption", text);
    OpponentNames[i] = String260(text);
  }
}

// The index is clamped and then counted from 1 with three digits: 0 gives opp001.jpg, 11 gives
// opp012.jpg.
String260 OpponentPortraitFile(int index) {
  const int n = ClampField(index, 0, 11) + 1;
  char file[64];
  std::snprintf(file, sizeof file, "opp\\opp0%s%d.jpg", n < 10 ? "0" : "", n);
  return String260(file);
}

// Three opponents in a row share a rank: indexes 0 to 2 use Rangi[0], and 9 to 11 use Rangi[3].
const String260& OpponentRank(int index) { return Rangi[ClampField(index, 0, 11) / 3]; }

bool SelectGame::Create() {
  Release();
  std::string s = kSection;
  background = MakeBackground("select_game001.JPG");
  if (!background) return false;
  for (int i = 0; i < 12; ++i) {
    // All twelve portraits are made in the same place; Draw shows only the one of the current
    // opponent.
    portraits[i] = MakePicture(OpponentPortraitFile(i).GetText(), FloatRect().Set(140, 377, 258, 495), false);
    if (!portraits[i]) return false;
  }
  for (int k = 1; k <= 12; ++k) {
    char file[64];
    std::snprintf(file, sizeof file, "%s%dgam002.tga", k < 10 ? "0" : "", k);
    // Lock k - 1 covers the picture of game k, whose selection number is k + 1.
    locks[k - 1] = MakePicture(file, PictureRect(k + 1), true);
    if (!locks[k - 1]) return false;
  }
  ok = MakeOkButton(kButtons, (s + ".Buttons.But1").c_str());
  back = MakeBackButton(kButtons, (s + ".Buttons.But2").c_str());
  prevArrow = MakeFacedButton(nullptr, nullptr, FloatRect().Set(60, 397, 136, 470), nullptr, "arrow_halo001.tga",
                              "arrow_halo001.tga");
  nextArrow = MakeFacedButton(nullptr, nullptr, FloatRect().Set(261, 397, 333, 470), nullptr, "arrow_halo002.tga",
                              "arrow_halo002.tga");
  if (!ok || !back || !prevArrow || !nextArrow) return false;
  ok->OnClick = OnStartClick;
  back->OnClick = OnBackClick;
  ok->OnMouseOver = back->OnMouseOver = OnHover;
  prevArrow->OnPress = OnPrevClick;
  nextArrow->OnPress = OnNextClick;
  for (int sel = 0; sel < 14; ++sel) {
    if (sel == 1) continue;  // the doubles slot has no picture here
    char normal[32], hover[32], hintSection[96];
    if (sel == 0) {
      std::snprintf(normal, sizeof normal, "singl000.tga");
      std::snprintf(hover, sizeof hover, "singl001.tga");
    } else {
      int k = sel - 1;
      std::snprintf(normal, sizeof normal, "%02dgam000.tga", k);
      std::snprintf(hover, sizeof hover, "%02dgam001.tga", k);
    }
    // Sections But1 and But2 belong to OK and Back, so the single match takes But3 and selections
    // 2 to 13 take But4 to But15.
    std::snprintf(hintSection, sizeof hintSection, "%s.Buttons.But%d", kSection, sel == 0 ? 3 : sel + 2);
    pictures[sel] = MakeFacedButton(nullptr, nullptr, PictureRect(sel), normal, nullptr, hover);
    if (!pictures[sel]) return false;
    char hint[260] = "";
    if (GetMenuString(hintSection, "HintText", hint)) {
      pictures[sel]->hasHint = 1;
      pictures[sel]->HintText = String260(hint);
    }
    pictures[sel]->OnPress = OnPictureDown;
    pictures[sel]->OnDoubleClick = OnPictureDouble;
  }
  points = MakeMenuButton((s + ".BPoint").c_str(), (s + ".BPoint").c_str(), FloatRect().Set(383, 663, 642, 718),
                          OnPointsClick, true);
  namePanel = MakeNamePanel((s + ".NamePanel").c_str(), FloatRect().Set(322, 37, 702, 117));
  opponentName = MakeLabel((s + ".NameOpp").c_str(), FloatRect().Set(132, 512, 266, 550));
  opponentRank = MakeLabel((s + ".RangOpp").c_str(), FloatRect().Set(112, 563, 286, 601), "FontRang");
  halo = MakePicture("sel_halo001.tga", PictureRect(0), true);
  if (!points || !namePanel || !opponentName || !opponentRank || !halo) return false;
  points->OnMouseOver = OnHover;
  selection = 0;
  opponent = 0;
  // The names must be loaded before RefreshOpponent, which copies one of them into the label.
  LoadOpponentNames();
  PlaceHalo();
  RefreshOpponent();
  haloTimer_.Restart();
  return true;
}

// Without a profile the progress is 0, so every numbered game is locked. A stored value above 12
// counts as 12, which keeps the loops over pictures and locks within their arrays.
int SelectGame::Progress() const { return PlayerProfil ? ClampField(PlayerProfil->CompanyProgress, 0, 12) : 0; }

bool SelectGame::GameOpen(int k) const { return k >= 1 && k <= 12 && Progress() >= k; }

// Has to be called after each change of selection, as nothing else moves the halo. The pivot is
// the middle of the scaled square, so the halo turns about its own centre.
void SelectGame::PlaceHalo() {
  if (!halo) return;
  FloatRect r = PictureRect(selection).Scale(ScaleX, ScaleY);
  halo->SetPivot((r.left + r.right) / 2, (r.top + r.bottom) / 2, 0);
  halo->SetRect(r);
}

void SelectGame::Shaw() {
  // Without a profile the present choice stays as it is.
  if (!PlayerProfil) return;
  opponent = ClampField(PlayerProfil->SelectGameOpponent, 0, 11);
  int s = PlayerProfil->SelectGameActBut;
  // Only the single match or an open numbered game can be brought back.
  selection = (s >= 2 && s <= 13 && GameOpen(s - 1)) ? s : 0;
  PlaceHalo();
  RefreshOpponent();
}

// Besides the name and rank, this returns the focus to OK, so changing the opponent also means
// that Enter acts on OK again.
void SelectGame::RefreshOpponent() {
  if (opponentName) opponentName->caption = OpponentNames[opponent];
  if (opponentRank) opponentRank->caption = OpponentRank(opponent);
  if (ok) ok->selected = 1;
  if (back) back->selected = 0;
  if (points) points->selected = 0;
}

// Slot 1 and locked games are refused before the sound, so such a press has no effect at all.
void SelectGame::OnPicturePress(int s) {
  if (s < 0 || s > 13 || s == 1) return;
  if (s >= 2 && !GameOpen(s - 1)) return;
  PlayMoveSound();
  selection = s;
  PlaceHalo();
}

void SelectGame::OnPrevOpponent() {
  PlayMoveSound();
  // Adding 11 steps back by one without going negative: from 0 it gives 11, from 5 it gives 16 %
  // 12 = 4.
  opponent = (opponent + 11) % 12;
  RefreshOpponent();
}

void SelectGame::OnNextOpponent() {
  PlayMoveSound();
  opponent = (opponent + 1) % 12;
  RefreshOpponent();
}

void SelectGame::OnHover(Control* control, float x, float y) {
  if (!active_) return;
  Button* group[3] = {active_->ok, active_->back, active_->points};
  HoverFocus(control, group, 3, x, y, &active_->lastX_, &active_->lastY_);
}

void SelectGame::OnStart() {
  PlayClickSound();
  if (PlayerProfil) {
    // The choice is saved to the profile so that the next Shaw can bring it back.
    PlayerProfil->SelectGameOpponent = opponent;
    PlayerProfil->SelectGameActBut = selection;
    PlayerProfil->SaveToFile();
  }
  // A match of this screen belongs to no championship, career or training.
  ChampionshipMatch = CompanyMatch = TrainingFlag = 0;
  NextScreen = ScreenStartMatch;
  WriteMatchSettings();
}

void SelectGame::WriteMatchSettings() {
  Settings settings;
  settings.LoadOrCreate();
  // The single match is stored as -1 and numbered game 4, which is selection 5, as 4. The opponent
  // goes in twice, as a number from 1 and as an index from 0, so the two fields must change
  // together.
  settings.GameSelection = selection - 1;
  settings.OpponentNumber = opponent + 1;
  CopyText(settings.Player2Name, sizeof settings.Player2Name, OpponentNames[opponent].GetText());
  settings.OpponentIndex = opponent;
  settings.Save();
}

void SelectGame::OnBack() {
  PlayClickSound();
  NextScreen = ScreenSingleGame;
  if (PlayerProfil) {
    PlayerProfil->SelectGameOpponent = opponent;
    PlayerProfil->SelectGameActBut = selection;
    PlayerProfil->SaveToFile();
  }
}

void SelectGame::OnPoints() {
  PlayClickSound();
  if (MSelectPoint) MSelectPoint->Show();
}

int SelectGame::ProcessMouse(const FrameInput& input, Hint* hint) {
  // Done before the dialogs are fed, so the halo keeps turning while one of them is open.
  if (halo) halo->RotateZ(3.0f * static_cast<float>(haloTimer_.GetLap()));
  if (FeedSetupDialogs(input, hint, true)) return 1;
  active_ = this;
  for (Button* b : {ok, back, prevArrow, nextArrow, points})
    if (b) b->ProcessMouse(input, hint);
  if (pictures[0]) pictures[0]->ProcessMouse(input, hint);
  // Only open games get the mouse, so locked pictures receive no hover, hint or press. With
  // progress 3 these are pictures 2 to 4.
  for (int k = 1; k <= Progress(); ++k)
    if (pictures[k + 1]) pictures[k + 1]->ProcessMouse(input, hint);
  active_ = nullptr;
  return 1;
}

void SelectGame::ProcessKeys(const FrameInput& input) {
  if (FeedSetupDialogs(input, nullptr, false)) return;
  SetupScreenKeys(input, ok, back, points);
}

void SelectGame::Draw(int flag) {
  if (!background) return;
  background->Draw(1);
  if (namePanel) namePanel->Draw(1);
  if (back) back->Draw(1);
  if (ok) ok->Draw(1);
  for (int s = 0; s < 14; ++s)
    if (pictures[s]) pictures[s]->Draw(1);
  // The locks start where the open games end: with progress 3, games 4 to 12 get one. They are
  // drawn after the pictures so that they lie on top.
  for (int k = Progress() + 1; k <= 12; ++k)
    if (locks[k - 1]) locks[k - 1]->Draw(1);
  if (portraits[opponent]) portraits[opponent]->Draw(1);
  if (prevArrow) prevArrow->Draw(1);
  if (nextArrow) nextArrow->Draw(1);
  if (halo) halo->Draw(1);
  if (opponentName) opponentName->Draw(1);
  if (opponentRank) opponentRank->Draw(1);
  if (points) points->Draw(1);
  if (MMsgBox) MMsgBox->Draw(1);
}

void SelectGame::Release() {
  delete background;
  background = nullptr;
  // The list holds the addresses of the members, so the loop can null the members themselves and
  // not just copies.
  for (Button** b : {&ok, &back, &points, &prevArrow, &nextArrow}) {
    delete *b;
    *b = nullptr;
  }
  for (Label** l : {&namePanel, &opponentName, &opponentRank}) {
    delete *l;
    *l = nullptr;
  }
  for (Button*& p : pictures) {
    delete p;
    p = nullptr;
  }
  for (Picture*& p : locks) {
    delete p;
    p = nullptr;
  }
  for (Picture*& p : portraits) {
    delete p;
    p = nullptr;
  }
  delete halo;
  halo = nullptr;
}
