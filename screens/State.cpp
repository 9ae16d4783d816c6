/*
 * Shows the statistics of one profile, with a grid of twelve ladder opponents that selects whose
 * numbers appear. Load lists the profile files in ProfileNames and shows the current profile; the
 * arrows step through that list. ShowProfil copies a profile into profile_, ChooseCell sets cell_,
 * and both end in FillValues, which writes the ten numbers from these two. The opponents'
 * portraits belong to MCompany and are only borrowed during Draw.
 */
#include "screens/State.h"
#include "app/Globals.h"
#include "gui/Button.h"
#include "gui/Label.h"
#include "gui/Picture.h"
#include "platform/handrix/Handrix.h"
#include "screens/ChangeProfil.h"
#include "screens/Company.h"
#include "screens/InterfaceManager.h"
#include "screens/LoadProfil.h"
#include "screens/MenuLook.h"
#include "screens/Profiles.h"

#include <cstdio>
#include <cstring>
#include <string>

String260 ProfileNames[StateMaxProfiles];
State* MState = nullptr;

namespace {

FloatRect R(float l, float t, float r, float b) { return FloatRect().Set(l, t, r, b); }

template <class T>
void Drop(T*& p) {
  delete p;
  p = nullptr;
}

// The rectangles in these tables are left, top, right, bottom. Row i of kRowRects and row i of
// kValueRects belong together as caption and number.
const float kHeadingRects[5][4] = {{244, 232, 460, 271}, {244, 400, 460, 436}, {493, 206, 984, 245},
                                   {492, 284, 710, 322}, {492, 450, 710, 489}};
const float kRowRects[10][4] = {{243, 282, 397, 320}, {243, 332, 397, 370}, {243, 448, 397, 486},
                                {243, 500, 397, 537}, {243, 550, 397, 588}, {243, 601, 397, 640},
                                {493, 332, 646, 371}, {493, 384, 646, 422}, {493, 500, 646, 537},
                                {493, 550, 646, 588}};
const float kValueRects[10][4] = {{410, 282, 460, 320}, {410, 332, 460, 370}, {410, 448, 460, 486},
                                  {410, 500, 460, 537}, {410, 550, 460, 588}, {410, 601, 460, 640},
                                  {659, 332, 710, 371}, {659, 384, 710, 422}, {659, 500, 710, 537},
                                  {659, 550, 710, 588}};

}  // namespace

// Cells 0..11 run row by row, three to a row. A nonzero flag gives the full cell, used for the
// frame and clicks; 0 gives the portrait, 7 smaller on each side. Before scaling, cell 4 (column
// 1, row 1) starts at 817, 355: the full cell is 817..899 by 355..437 and the portrait 824..892 by
// 362..430. One factor for both axes keeps the cells square.
FloatRect State::CellRect(int cell, int flag) {
  const int column = cell % 3, row = cell / 3;
  const float inset = flag ? 0.0f : 7.0f;
  const float left = 727.5f + 89.5f * column, top = 265.5f + 89.5f * row;
  return FloatRect().Set(left + inset, top + inset, left + 82 - inset, top + 82 - inset).Scale(ScaleX, ScaleX);
}

bool State::Create() {
  Release();
  background = MakeBackground("stat001.jpg");
  frame = MakePicture("square_select001.tga", R(0, 0, 10, 10), true);
  namePanel = MakeNamePanel("Interface.Stat.NamePanel", R(322, 42, 708, 110));
  back = MakeBackButton("Interface.Stat.Buttons.Property", "Interface.Stat.Buttons.But1");
  rankCaption = MakeLabel("Interface.Stat.Rang", R(52, 172, 205, 210));
  rankName = MakeLabel("Interface.Stat.RangPlayer", R(250, 172, 455, 210));
  profileName = MakeLabel("Interface.Stat.Name", R(52, 428, 205, 467));
  prevProfil = MakeFacedButton(nullptr, nullptr, R(29, 482, 101, 556), nullptr, "arrow_halo001.tga", "arrow_halo001.tga");
  nextProfil = MakeFacedButton(nullptr, nullptr, R(156, 482, 227, 556), nullptr, "arrow_halo002.tga", "arrow_halo002.tga");
  if (!background || !frame || !namePanel || !back || !rankCaption || !rankName || !profileName || !prevProfil ||
      !nextProfil)
    return false;
  rankName->caption = profileName->caption = String260("");
  for (int i = 0; i < 5; ++i) {
    const float* r = kHeadingRects[i];
    headings[i] = MakeLabel("Interface.Stat.BigLab.Property", R(r[0], r[1], r[2], r[3]));
    if (!headings[i]) return false;
    char key[64];
    std::snprintf(key, sizeof key, "Interface.Stat.BigLab.Lab%d", i + 1);
    char text[260] = "";
    GetMenuString(key, "Caption", text);
    headings[i]->caption = String260(text);
  }
  for (int i = 0; i < 10; ++i) {
    const float* r = kRowRects[i];
    captions[i] = MakeLabel("Interface.Stat.SmallLab.Property", R(r[0], r[1], r[2], r[3]));
    const float* v = kValueRects[i];
    values[i] = MakeLabel("Interface.Stat.PointLab.Property", R(v[0], v[1], v[2], v[3]));
    if (!captions[i] || !values[i]) return false;
    char key[64];
    std::snprintf(key, sizeof key, "Interface.Stat.SmallLab.Lab%d", i + 1);
    char text[260] = "";
    GetMenuString(key, "Caption", text);
    captions[i]->caption = String260(text);
    values[i]->caption = String260("0");
  }
  // The file numbers start at 1, so portrait 0 comes from we001.jpg and portrait 6 from we007.jpg.
  for (int i = 0; i < 7; ++i) {
    char file[64];
    std::snprintf(file, sizeof file, "we\\we00%d.jpg", i + 1);
    portraits[i] = MakePicture(file, R(50, 242, 206, 397), false);
    if (!portraits[i]) return false;
  }
  back->OnClick = OnBack;
  back->OnMouseOver = OnHover;
  back->selected = 1;
  prevProfil->OnClick = OnPrevProfil;
  nextProfil->OnClick = OnNextProfil;
  // The list is empty until Load runs, and the arrows do nothing while it is.
  listed_ = shown_ = 0;
  // Places the frame, which was made with a dummy rectangle, and fills the numbers from whatever
  // profile_ holds, so it has to come after the labels are made.
  ChooseCell(0);
  return true;
}

void State::Load() {
  // Only regular "<name>.dat" files of at least one character of name are profiles; a
  // folder, a short name or another file is never read as one.
  listed_ = 0;
  shown_ = 0;
  for (const std::string& file : UserFiles()) {
    // ProfileNames has a fixed size; files beyond StateMaxProfiles are left out.
    if (listed_ >= StateMaxProfiles) break;
    if (!EndsWithDat(file)) continue;
    std::string name = ListedName(file);
    if (name.empty()) continue;
    ProfileNames[listed_] = String260(name.c_str());
    // Remembers where the current profile stands, so the arrows start from it. Without a match
    // shown_ stays 0, though the call below still shows the current profile.
    if (PlayerProfil && name == PlayerProfil->Name) shown_ = listed_;
    ++listed_;
  }
  ShowProfil(PlayerProfil ? PlayerProfil->Name : "");
}

void State::ShowProfil(const char* name) {
  PlayerInfo p;
  bool current = PlayerProfil && std::strcmp(name, PlayerProfil->Name) == 0;
  // The current profile as it is now, also when its file cannot be read.
  if (!p.LoadFromFile(name) && current) p = *PlayerProfil;
  profile_ = p;
  if (profileName) profileName->caption = String260(name);
  // Rang counts from 1 and Rangi from 0. The clamp keeps a bad value from a file inside the four
  // names: 0 gives index 0, and 9 gives index 3.
  if (rankName) rankName->caption = Rangi[ClampField(p.Rang, 1, 4) - 1];
  // Draw uses this as an index into the seven portraits without a range check, so it has to be
  // clamped here.
  portrait_ = ClampField(p.Picture, 0, 6);
  FillValues();
}

void State::FillValues() {
  const PlayerInfo& p = profile_;
  // The opponent tables count from 1, so cell 0 reads entry 1 and cell 11 reads entry 12.
  const int n = cell_ + 1;
  // The order must match the captions Lab1..Lab10 and the value rectangles: six totals of the
  // profile first, then four numbers for the chosen opponent.
  const int shown[10] = {p.MatchesPlayed, p.MatchesWon, p.Championships, p.Gold, p.Silver, p.Bronze,
                         p.OpponentStats[n][0], p.OpponentStats[n][1], p.BonusStats[n][0], p.BonusStats[n][1]};
  for (int i = 0; i < 10; ++i)
    if (values[i]) {
      char text[16];
      std::snprintf(text, sizeof text, "%d", shown[i]);
      values[i]->caption = String260(text);
    }
}

// An index outside 0..9 or a label not yet made gives an empty text. The pointer belongs to the
// caption, so do not keep it past the next FillValues or Release.
const char* State::Value(int i) const { return i >= 0 && i < 10 && values[i] ? values[i]->caption.GetText() : ""; }

void State::ChooseCell(int cell) {
  cell_ = ClampField(cell, 0, 11);
  if (frame) frame->SetRect(CellRect(cell_, 1));
  FillValues();
}

void State::Draw(int) {
  if (!background) return;
  background->Draw(1);
  namePanel->Draw(1);
  back->Draw(1);
  profileName->Draw(1);
  rankCaption->Draw(1);
  rankName->Draw(1);
  if (portraits[portrait_]) portraits[portrait_]->Draw(1);
  nextProfil->Draw(1);
  prevProfil->Draw(1);
  for (Label* l : headings) l->Draw(1);
  for (Label* l : captions) l->Draw(1);
  for (Label* l : values) l->Draw(1);
  // The ladder's portraits: opponents already beaten in colour, the others dimmed. Each goes
  // back to its ladder slot afterwards.
  for (int i = 0; i < 12 && MCompany; ++i) {
    // With a CompanyProgress of 3, portraits 0, 1 and 2 are asked for as beaten and the other nine
    // as not beaten.
    Picture* p = MCompany->Portrait(i, i < profile_.CompanyProgress);
    if (!p) continue;
    // A copy, taken before SetRect overwrites the original. Without putting it back, the ladder
    // screen would draw its portraits in this grid.
    FloatRect home = p->rect;
    p->SetRect(CellRect(i, 0));
    p->Draw(1);
    p->SetRect(home);
  }
  // Drawn last so that it lies over the portrait of the chosen cell.
  frame->Draw(1);
}

int State::ProcessMouse(const FrameInput& input, Hint* hint) {
  if (LeftButton(input.MouseEvents2)) {
    const float x = static_cast<float>(input.CursorX), y = static_cast<float>(input.CursorY);
    for (int i = 0; i < 12; ++i) {
      FloatRect r = CellRect(i, 1);
      // Cells are 82 wide and 89.5 apart, so a click in the gap between them changes nothing.
      if (x > r.left && x < r.right && y > r.top && y < r.bottom) {
        ChooseCell(i);
        break;
      }
    }
  }
  for (Button* b : {back, nextProfil, prevProfil})
    if (b) b->ProcessMouse(input, hint);
  return 1;
}

void State::ProcessKeys(const FrameInput& input) {
  if (EnterPressed(input) || input.Pressed(DIK_ESCAPE)) OnBack(back, 0, 0);
}

void State::OnBack(Control*, float, float) {
  PlayClickSound();
  if (MChangeProfil) MChangeProfil->Clear();
  NextScreen = ScreenChangeProfil;
}

void State::OnHover(Control* control, float x, float y) {
  static float lastX = -1, lastY = -1;
  // Back is the only button that takes the hover focus, so its member is passed as an array of
  // one.
  if (MState) HoverFocus(control, &MState->back, 1, x, y, &lastX, &lastY);
}

void State::OnNextProfil(Control*, float, float) {
  PlayClickSound();
  if (!MState || MState->listed_ == 0) return;
  // Wraps from the last profile to the first: with three listed, 2 becomes 3 % 3 = 0. The check
  // above also prevents a division by zero.
  MState->shown_ = (MState->shown_ + 1) % MState->listed_;
  MState->ShowProfil(ProfileNames[MState->shown_].GetText());
}

void State::OnPrevProfil(Control*, float, float) {
  PlayClickSound();
  if (!MState || MState->listed_ == 0) return;
  // listed_ is added first because -1 % 3 is -1 in C++ and would index before the array. From 0
  // with three listed, (0 + 3 - 1) % 3 gives 2.
  MState->shown_ = (MState->shown_ + MState->listed_ - 1) % MState->listed_;
  MState->ShowProfil(ProfileNames[MState->shown_].GetText());
}

void State::Release() {
  Drop(background);
  Drop(frame);
  // The list holds the addresses of the members, so Drop nulls the members themselves and not
  // copies; a second Release then finds only null pointers.
  for (Label** l : {&namePanel, &rankCaption, &rankName, &profileName}) Drop(*l);
  for (Label*& l : headings) Drop(l);
  for (Label*& l : captions) Drop(l);
  for (Label*& l : values) Drop(l);
  for (Picture*& p : portraits) Drop(p);
  for (Button** b : {&back, &prevProfil, &nextProfil}) Drop(*b);
}
