/*
 * Keeps the player's choice of points and sets as two table indexes and turns them into values
 * only on OK. Show reads the indexes back from the profile slots that Slots picks, ProcessMouse
 * changes them and PlaceMarkers moves the balls to match. OnOk works the slots out again before it
 * writes and saves, so CurrentScreen and ChampionshipMatch have to stay unchanged while the dialog
 * is open. Rectangles are held in design space and go through DesignRect both for drawing and for
 * hit tests.
 */
#include "screens/SelectPoint.h"
#include "app/FrameInput.h"
#include "app/Globals.h"
#include "app/MatchEntry.h"
#include "app/MenuData.h"
#include "app/PlayerInfo.h"
#include "gui/DialogBuilder.h"
#include "gui/DialogSound.h"
#include "platform/handrix/Handrix.h"
#include "screens/InterfaceManager.h"

#include <cstdio>

namespace {

// pointsChoice and setsChoice index these tables, and their order has to match the option order:
// options 0..2 are the points, 3..5 the sets.
const int kPoints[3] = {11, 21, 51};
const int kSets[3] = {1, 2, 3};

// Left, top, right, bottom of each caption. MarkerSquare takes the height of its ball from the
// same rows, so moving a row moves its marker and click area too.
const float kOptionRects[6][4] = {{343, 326, 486, 362}, {343, 374, 486, 410}, {343, 422, 486, 458},
                                  {585, 326, 727, 362}, {585, 374, 727, 410}, {585, 422, 727, 458}};

template <class T>
void Drop(T*& p) {
  delete p;
  p = nullptr;
}

}  // namespace

SelectPoint::SelectPoint() {}
SelectPoint::~SelectPoint() { Release(); }

// More than one bit can be set: on ScreenSelectGame with a championship match running, the result
// is 2 + 8 = 10, and both slots are read and written. Another screen without a championship gives
// 0, and then no slot is touched.
unsigned SelectPoint::Slots(int currentScreen, int championshipMatch) {
  unsigned slots = 0;
  if (currentScreen == ScreenCompany) slots |= 1u << 0;
  if (currentScreen == ScreenChampionship || championshipMatch) slots |= 1u << 1;
  if (currentScreen == ScreenGame2x2) slots |= 1u << 2;
  if (currentScreen == ScreenSelectGame) slots |= 1u << 3;
  return slots;
}

// An option outside 0..5 is clamped, so the table is not read out of bounds. Option 4, for
// example, has its centre at x 554 and y (374 + 410) / 2 = 392, which gives the square 536..572 by
// 374..410.
FloatRect SelectPoint::MarkerSquare(int option) {
  if (option < 0) option = 0;
  if (option > 5) option = 5;
  float cx = option < 3 ? 311.0f : 554.0f;
  float cy = (kOptionRects[option][1] + kOptionRects[option][3]) * 0.5f;
  return FloatRect().Set(cx - 18, cy - 18, cx + 18, cy + 18);
}

bool SelectPoint::Create() {
  // Frees the parts of an earlier call, so Create can be repeated without a leak. After a failed
  // call the parts made so far stay until the next Release.
  Release();
  IDirect3DDevice8* device = DialogDevice();
  background = MakeDialogPicture(device, "set_point001.jpg", DesignRect(263, 163, 759, 536));
  pointsMarker = MakeDialogPicture(device, "ball_select001.tga", DesignRect(0, 0, 36, 36));
  setsMarker = MakeDialogPicture(device, "ball_select001.tga", DesignRect(0, 0, 36, 36));
  if (!background || !pointsMarker || !setsMarker) return false;
  for (int i = 0; i < 6; ++i) {
    const float* r = kOptionRects[i];
    options[i] = MakeDialogLabel(device, "Interface.SelectPoint.Label", ScaleY, DesignRect(r[0], r[1], r[2], r[3]), 5);
    if (!options[i]) return false;
    char key[64], caption[260] = "";
    std::snprintf(key, sizeof key, "Interface.SelectPoint.Lab%d", i + 1);
    GetMenuString(key, "Caption", caption);
    options[i]->caption = String260(caption);
  }
  title = MakeDialogLabel(device, "Interface.SelectPoint.LName", ScaleY, DesignRect(295, 186, 728, 236), 5);
  pointsHeading = MakeDialogLabel(device, "Interface.SelectPoint.LPoint", ScaleY, DesignRect(294, 254, 487, 301), 5);
  setsHeading = MakeDialogLabel(device, "Interface.SelectPoint.LSet", ScaleY, DesignRect(535, 254, 728, 301), 5);
  if (!title || !pointsHeading || !setsHeading) return false;
  const char* sections[3] = {"Interface.SelectPoint.LName", "Interface.SelectPoint.LPoint",
                             "Interface.SelectPoint.LSet"};
  Label* heads[3] = {title, pointsHeading, setsHeading};
  for (int i = 0; i < 3; ++i) {
    char caption[260] = "";
    GetMenuString(sections[i], "Caption", caption);
    heads[i]->caption = String260(caption);
  }
  ok = MakeDialogButton(device, "Interface.SelectPoint.Button", ScaleY, DesignRect(413, 479, 610, 522),
                        &SelectPoint::OnOk, nullptr);
  if (!ok) return false;
  open = 0;
  setsChoice = 0;
  pointsChoice = 0;
  // The markers were made at the origin, so they need placing once before the first draw.
  PlaceMarkers();
  return true;
}

void SelectPoint::PlaceMarkers() {
  FloatRect p = MarkerSquare(pointsChoice);
  FloatRect s = MarkerSquare(setsChoice + 3);
  if (pointsMarker) pointsMarker->SetRect(DesignRect(p.left, p.top, p.right, p.bottom));
  if (setsMarker) setsMarker->SetRect(DesignRect(s.left, s.top, s.right, s.bottom));
}

void SelectPoint::Show() {
  open = 1;
  setsChoice = 0;
  unsigned slots = Slots(CurrentScreen, ChampionshipMatch);
  if (PlayerProfil) {
    // When two slots are set, the higher one that matches decides. A stored number that is not in
    // the tables, such as 15 points, matches nothing and leaves the index as it is.
    for (int slot = 0; slot < 4; ++slot) {
      if (!(slots & (1u << slot))) continue;
      for (int i = 0; i < 3; ++i) {
        if (PlayerProfil->Points[slot] == kPoints[i]) pointsChoice = i;
        if (PlayerProfil->Sets[slot] == kSets[i]) setsChoice = i;
      }
    }
  }
  if (ok) ok->selected = 0;
  PlaceMarkers();
}

void SelectPoint::Draw(int flag) {
  if (!open) return;
  if (background) background->Draw(flag);
  for (Label* l : {title, setsHeading, pointsHeading})
    if (l) l->Draw(flag);
  for (Label* l : options)
    if (l) l->Draw(flag);
  if (ok) ok->Draw(flag);
  if (setsMarker) setsMarker->Draw(flag);
  if (pointsMarker) pointsMarker->Draw(flag);
}

int SelectPoint::ProcessMouse(const FrameInput& input, Hint* hint) {
  if (!open) return 1;
  if (ok) ok->ProcessMouse(input, hint);
  // open is tested again because the OK button above may just have closed the dialog; the same
  // click must not move a marker afterwards.
  if (open && input.Pressed(KeyMouseLeft)) {
    float x = static_cast<float>(input.CursorX), y = static_cast<float>(input.CursorY);
    for (int i = 0; i < 6; ++i) {
      FloatRect d = MarkerSquare(i);
      FloatRect r = DesignRect(d.left, d.top, d.right, d.bottom);
      // Only the ball squares react, not the captions. The squares are 36 high and 48 apart, so
      // one click hits at most one of them.
      if (x > r.left && x < r.right && y > r.top && y < r.bottom) {
        if (i >= 3) setsChoice = i - 3;
        else pointsChoice = i;
      }
    }
    PlaceMarkers();
  }
  return 1;
}

void SelectPoint::ProcessKeys(const FrameInput& input) {
  if (!open) return;
  if (input.Pressed(DIK_RETURN) || input.Pressed(DIK_NUMPADENTER) || input.Pressed(DIK_SPACE)) OnOk(nullptr, 0, 0);
}

// A static callback has no object of its own and works through MSelectPoint. The dialog closes
// before the profile is checked, so OK also works when there is no profile to write to.
void SelectPoint::OnOk(Control*, float, float) {
  SelectPoint* self = MSelectPoint;
  if (!self) return;
  PlayDialogSound();
  self->open = 0;
  if (!PlayerProfil) return;
  unsigned slots = Slots(CurrentScreen, ChampionshipMatch);
  // The choice fields are public, so an index outside 0..2 falls back to the first entry, 11
  // points or 1 set.
  int points = kPoints[self->pointsChoice < 0 || self->pointsChoice > 2 ? 0 : self->pointsChoice];
  int sets = kSets[self->setsChoice < 0 || self->setsChoice > 2 ? 0 : self->setsChoice];
  for (int slot = 0; slot < 4; ++slot) {
    if (!(slots & (1u << slot))) continue;
    PlayerProfil->Points[slot] = points;
    PlayerProfil->Sets[slot] = sets;
  }
  PlayerProfil->SaveToFile();
}

void SelectPoint::Release() {
  Drop(background);
  Drop(pointsMarker);
  Drop(setsMarker);
  for (Label*& l : options) Drop(l);
  Drop(ok);
  Drop(title);
  Drop(pointsHeading);
  Drop(setsHeading);
}
