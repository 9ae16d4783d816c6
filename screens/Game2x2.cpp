/*
 * Lets the player choose three different computer players by index and stores the choice in the
 * settings and the profile before asking for the match through NextScreen. Create builds the
 * widgets and Shaw loads the picks from the profile. An arrow press runs through OnPickArrow and
 * StepPick to ReNames, which puts the picks right and then refreshes the labels and portrait
 * positions. The widget callbacks receive no screen, so they reach it through M2x2, or through
 * active_ while ProcessMouse runs.
 */
#include "screens/Game2x2.h"
#include <cstdio>
#include <string>
#include "app/FloatRect.h"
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
#include "screens/SelectGame.h"
#include "screens/SelectPoint.h"

int Game2x2PickMin = 0, Game2x2PickMax = 3;
Game2x2* M2x2 = nullptr;
Game2x2* Game2x2::active_ = nullptr;

namespace {

const char* kSection = "Interface.Game2x2";
const char* kButtons = "Interface.Game2x2.Buttons.Property";
const char* kLabels = "Interface.Game2x2.Labels";

// The portrait slot of each pick, and its name and rank rectangles (design space).
const float kPortraitSlots[3][4] = {{62, 412, 219, 571}, {804, 208, 960, 367}, {804, 412, 960, 571}};
// Rows go in pairs, name and then rank, so pick i uses rows 2i and 2i + 1.
const float kLabelRects[6][4] = {{254, 409, 437, 448}, {254, 473, 437, 512}, {587, 205, 771, 243},
                                 {587, 269, 771, 307}, {587, 409, 771, 448}, {587, 473, 771, 512}};
// Previous and next arrow of each pick.
const float kArrowRects[6][4] = {{248, 526, 318, 600}, {371, 526, 446, 600}, {582, 321, 652, 395},
                                 {705, 321, 780, 395}, {582, 526, 652, 600}, {705, 526, 780, 600}};

FloatRect Rect(const float* r) { return FloatRect().Set(r[0], r[1], r[2], r[3]); }

void OnStartClick(Control*, float, float) { if (M2x2) M2x2->OnStart(); }
void OnBackClick(Control*, float, float) { if (M2x2) M2x2->OnBack(); }
void OnPointsClick(Control*, float, float) { if (M2x2) M2x2->OnPoints(); }
void OnArrowPress(Control* control, float, float) {
  if (!M2x2) return;
  // Arrow i belongs to pick i / 2, and the odd ones step forward: arrow 3 moves pick 1 by +1.
  for (int i = 0; i < 6; ++i)
    if (M2x2->arrows[i] == control) M2x2->OnPickArrow(i / 2, i % 2 ? 1 : -1);
}

template <class T>
void Drop(T*& p) {
  delete p;
  p = nullptr;
}

}  // namespace

int Game2x2::PickMaxFor(int rank) {
  const int r = ClampField(rank, 1, 4);
  // The portrait array has twelve entries, so the index is held at 11: rank 1 gives 3, rank 3
  // gives 9, and rank 4 would give 12 but gives 11. Even rank 1 leaves four indexes for three
  // picks, so a free one exists.
  return r * 3 + 1 > 12 ? 11 : r * 3;
}

// Steps first and tests afterwards, so an index that is already free is still left behind. From 3
// with d = 1, range 0..3 and 0 and 1 taken, it wraps to 0, passes 1 and returns 2. An empty range
// returns from unchanged.
int Game2x2::StepPick(int from, int d, int lo, int hi, int taken1, int taken2) {
  if (hi < lo) return from;
  int p = from;
  // Every index of the range is tried at most once: the search ends even with no free one.
  for (int tries = 0; tries <= hi - lo + 1; ++tries) {
    p += d;
    if (p < lo) p = hi;
    if (p > hi) p = lo;
    if (p != taken1 && p != taken2) return p;
  }
  return from;
}

// Stops at the first widget that cannot be made and returns false; those already made stay in the
// members, where Release frees them. The Release at the start allows a repeated call.
bool Game2x2::Create() {
  Release();
  const std::string s = kSection;
  background = MakeBackground("2x2game001.jpg");
  if (!background) return false;
  for (int i = 0; i < 7; ++i) {
    char file[32];
    std::snprintf(file, sizeof file, "we\\we00%d.jpg", i + 1);
    playerPortraits[i] = MakePicture(file, FloatRect().Set(62, 208, 219, 367), false);
    if (!playerPortraits[i]) return false;
  }
  // All twelve portraits start in the partner's slot; ReNames moves the three picked ones to their
  // own places.
  for (int i = 0; i < 12; ++i) {
    opponentPortraits[i] = MakePicture(OpponentPortraitFile(i).GetText(), FloatRect().Set(62, 412, 219, 571), false);
    if (!opponentPortraits[i]) return false;
  }
  namePanel = MakeNamePanel((s + ".NamePanel").c_str(), FloatRect().Set(316, 42, 707, 107));
  sideTitles[0] = MakeLabel((s + ".LWe").c_str(), FloatRect().Set(130, 134, 384, 173));
  sideTitles[1] = MakeLabel((s + ".LOpp").c_str(), FloatRect().Set(648, 134, 895, 173));
  playerName = MakeLabel(kLabels, FloatRect().Set(254, 205, 437, 243));
  playerRank = MakeLabel(kLabels, FloatRect().Set(254, 269, 437, 307));
  if (!namePanel || !sideTitles[0] || !sideTitles[1] || !playerName || !playerRank) return false;
  for (int i = 0; i < 6; ++i) {
    pickLabels[i] = MakeLabel(kLabels, Rect(kLabelRects[i]));
    if (!pickLabels[i]) return false;
  }
  ok = MakeOkButton(kButtons, (s + ".Buttons.But1").c_str());
  back = MakeBackButton(kButtons, (s + ".Buttons.But2").c_str());
  points = MakeMenuButton((s + ".BPoint").c_str(), (s + ".BPoint").c_str(), FloatRect().Set(383, 663, 642, 718),
                          OnPointsClick, true);
  if (!ok || !back || !points) return false;
  ok->OnClick = OnStartClick;
  back->OnClick = OnBackClick;
  ok->OnMouseOver = back->OnMouseOver = points->OnMouseOver = OnHover;
  for (int i = 0; i < 6; ++i) {
    const char* halo = i % 2 ? "arrow_halo002.tga" : "arrow_halo001.tga";
    arrows[i] = MakeFacedButton(nullptr, nullptr, Rect(kArrowRects[i]), nullptr, halo, halo);
    if (!arrows[i]) return false;
    // One step a press: a held button would run through the opponents at the frame rate.
    arrows[i]->OnPress = OnArrowPress;
  }
  // Loads the names only while the first entry is empty, and before ReNames, which copies them
  // into the labels.
  if (OpponentNames[0].GetText()[0] == 0) LoadOpponentNames();
  ReNames();
  return true;
}

void Game2x2::TakePicks(const int32_t* from) {
  for (int i = 0; i < 3; ++i) picks[i] = from[i];
}

void Game2x2::Shaw() {
  if (PlayerProfil) TakePicks(PlayerProfil->Game2x2Picks);
  ReNames();
}

void Game2x2::ReNames() {
  const int rank = PlayerProfil ? ClampField(PlayerProfil->Rang, 1, 4) : 1;
  Game2x2PickMin = 0;
  Game2x2PickMax = PickMaxFor(rank);
  // Picks from a damaged profile: into the range, and no opponent twice.
  for (int& p : picks) p = ClampField(p, Game2x2PickMin, Game2x2PickMax);
  // Pick 0 is kept, pick 1 gives way to it, and pick 2 gives way to both. In the range 0..3, picks
  // 2, 2, 2 become 2, 3, 0.
  if (picks[1] == picks[0]) picks[1] = StepPick(picks[1], 1, Game2x2PickMin, Game2x2PickMax, picks[0], picks[0]);
  if (picks[2] == picks[0] || picks[2] == picks[1])
    picks[2] = StepPick(picks[2], 1, Game2x2PickMin, Game2x2PickMax, picks[0], picks[1]);

  playerPicture = PlayerProfil ? ClampField(PlayerProfil->Picture, 0, 6) : 0;
  if (playerName) playerName->caption = String260(PlayerProfil ? PlayerProfil->Name : "");
  if (playerRank) playerRank->caption = Rangi[rank - 1];
  for (int i = 0; i < 3; ++i) {
    if (pickLabels[2 * i]) pickLabels[2 * i]->caption = OpponentNames[picks[i]];
    if (pickLabels[2 * i + 1]) pickLabels[2 * i + 1]->caption = OpponentRank(picks[i]);
    // An opponent has a single portrait with a single rectangle, so this works only because the
    // picks are distinct by now: one picked twice would show in the last slot only.
    if (Picture* portrait = opponentPortraits[picks[i]]) portrait->SetRect(Rect(kPortraitSlots[i]).Scale(ScaleX, ScaleY));
  }
}

void Game2x2::OnPickArrow(int pick, int direction) {
  if (pick < 0 || pick > 2) return;
  PlayClickSound();
  const int d = direction < 0 ? -1 : 1;
  // The two remainders name the other picks: for pick 2 they are 0 and 1.
  picks[pick] = StepPick(picks[pick], d, Game2x2PickMin, Game2x2PickMax, picks[(pick + 1) % 3], picks[(pick + 2) % 3]);
  ReNames();
}

void Game2x2::OnHover(Control* control, float x, float y) {
  if (!active_) return;
  Button* group[3] = {active_->ok, active_->back, active_->points};
  HoverFocus(control, group, 3, x, y, &active_->lastX_, &active_->lastY_);
}

void Game2x2::OnStart() {
  PlayClickSound();
  // A doubles match belongs to no championship, career or training.
  ChampionshipMatch = CompanyMatch = TrainingFlag = 0;
  NextScreen = ScreenStartMatch;
  Settings settings;
  // Loaded before the match fields are set, so that Save writes the remaining fields back as they
  // were loaded.
  settings.LoadOrCreate();
  settings.GameSelection = 0;
  settings.OpponentIndex = picks[kFirstOpponent];
  // The index counts from 0 and the numbers from 1: pick 4 is stored as OpponentIndex 4 and
  // OpponentNumber 5.
  settings.OpponentNumber = picks[kFirstOpponent] + 1;
  settings.Opponent2Number = picks[kSecondOpponent] + 1;
  settings.PartnerNumber = picks[kPartner] + 1;
  CopyText(settings.Player2Name, sizeof settings.Player2Name, OpponentNames[picks[kFirstOpponent]].GetText());
  if (PlayerProfil) {
    for (int i = 0; i < 3; ++i) PlayerProfil->Game2x2Picks[i] = picks[i];
    PlayerProfil->SaveToFile();
  }
  settings.Save();
}

void Game2x2::OnBack() {
  PlayClickSound();
  // Going back keeps the picks too, so Shaw finds them in the profile on a later visit.
  if (PlayerProfil) {
    for (int i = 0; i < 3; ++i) PlayerProfil->Game2x2Picks[i] = picks[i];
    PlayerProfil->SaveToFile();
  }
  NextScreen = ScreenSingleGame;
}

void Game2x2::OnPoints() {
  PlayClickSound();
  if (MSelectPoint) MSelectPoint->Show();
}

int Game2x2::ProcessMouse(const FrameInput& input, Hint* hint) {
  if (FeedSetupDialogs(input, hint, true)) return 1;
  // Set only while the buttons take the mouse; OnHover uses it to find the button group and the
  // last pointer position, and does nothing at other times.
  active_ = this;
  for (Button* b : {ok, points, back})
    if (b) b->ProcessMouse(input, hint);
  for (Button* a : arrows)
    if (a) a->ProcessMouse(input, hint);
  active_ = nullptr;
  return 1;
}

void Game2x2::ProcessKeys(const FrameInput& input) {
  if (FeedSetupDialogs(input, nullptr, false)) return;
  for (Button* b : {ok, points, back})
    if (b) b->ProcessKeys(input);
  SetupScreenKeys(input, ok, back, points);
}

void Game2x2::Draw(int) {
  if (!background) return;
  background->Draw(1);
  if (namePanel) namePanel->Draw(1);
  for (Button* b : {ok, back, points})
    if (b) b->Draw(1);
  if (playerName) playerName->Draw(1);
  if (playerRank) playerRank->Draw(1);
  if (Picture* me = playerPortraits[ClampField(playerPicture, 0, 6)]) me->Draw(1);
  for (int p : picks)
    if (Picture* portrait = opponentPortraits[ClampField(p, 0, 11)]) portrait->Draw(1);
  for (Label* l : pickLabels)
    if (l) l->Draw(1);
  for (Button* a : arrows)
    if (a) a->Draw(1);
  for (Label* l : sideTitles)
    if (l) l->Draw(1);
  // Drawn last, so that the message box lies over the screen's widgets.
  if (MMsgBox) MMsgBox->Draw(1);
}

void Game2x2::Release() {
  Drop(background);
  Drop(namePanel);
  Drop(playerName);
  Drop(playerRank);
  for (Picture*& p : playerPortraits) Drop(p);
  for (Picture*& p : opponentPortraits) Drop(p);
  for (Label*& l : pickLabels) Drop(l);
  for (Label*& l : sideTitles) Drop(l);
  // The list holds the addresses of the members, so Drop nulls the members themselves and not
  // copies of them.
  for (Button** b : {&ok, &back, &points}) Drop(*b);
  for (Button*& a : arrows) Drop(a);
}
