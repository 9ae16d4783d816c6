/*
 * Builds, draws and drives a ring of items with a turning arrow, a spinning halo and two buttons.
 * Create lays everything out from the RingLook and its geometry; mouse presses and arrow keys then
 * go through OnItemPress, which checks the lock, to Select, which moves the arrow and records the
 * item. The halo follows on the next ProcessMouse call. Control callbacks are static, so they find
 * their ring through active_, which ProcessMouse sets only while it feeds the controls. What OK
 * and Back do is left to the derived class.
 */
#include "screens/RingMenu.h"
#include "app/Globals.h"
#include "gui/Button.h"
#include "gui/Label.h"
#include "gui/MsgBox.h"
#include "gui/Picture.h"
#include "gui/TextWriter.h"
#include "platform/handrix/Handrix.h"
#include "screens/InterfaceManager.h"
#include "screens/MenuLook.h"

#include <cstdio>
#include <cstring>
#include <string>


RingMenu* RingMenu::active_ = nullptr;

// Row 0 of each table is a filler, since items count from 1. Item 3 stands at the top with angle
// 0, and the angles mirror around it: items 1 and 5 lie about 133 degrees to either side, items 2
// and 4 about 68.
const RingGeometry FiveItemRing = {
    5,
    3,
    {0, -2.3201113f, -1.1862223f, 0, 1.1862223f, 2.3201113f},
    {{0, 0, 0},
     {374, 584, kHaloHalfSize},
     {339, 378, kHaloHalfSize},
     {516, 264, kHaloHalfSize},
     {687, 378, kHaloHalfSize},
     {650, 584, kHaloHalfSize}},
    {{0, 0, 0, 0},
     {305, 520, 444, 659},
     {268, 311, 407, 450},
     {446, 194, 584, 333},
     {629, 311, 768, 450},
     {583, 520, 721, 659}}};

namespace {

FloatRect Design(const float r[4]) { return FloatRect().Set(r[0], r[1], r[2], r[3]); }

}  // namespace

String260 StarsToLineBreaks(String260 text) {
  String260 result;
  char* out = result.GetText();
  std::memset(out, 0, 260);
  const char* in = text.GetText();
  // At most 259 characters are taken into the zeroed 260-byte buffer, so the result keeps its
  // closing zero.
  size_t n = strnlen(in, 259);
  for (size_t i = 0; i < n; ++i) out[i] = in[i] == '*' ? '\n' : in[i];
  return result;
}

bool RingMenu::Create() {
  arrowAngle_ = 0;
  // Frees the controls of an earlier Create. When a later step returns false, the parts already
  // made stay in their members until the next Release or the destructor.
  Release();
  const RingGeometry& g = *look_.geometry;
  std::string s = look_.section;
  background = MakeBackground(look_.background);
  if (!background) return false;
  arrow = MakePicture("arrow_select001.tga", FloatRect().Set(460, 296, 565, 506), true);
  if (!arrow) return false;
  // The picture rectangle is passed in design units, but the pivot has to be scaled to the screen
  // here.
  arrow->SetPivot(512 * ScaleX, 457 * ScaleY, 0);
  FloatRect haloRect = Design(g.hotSpots[1]);
  halo = MakePicture("sel_halo001.tga", haloRect, true);
  if (!halo) return false;
  FloatRect scaled = haloRect.Scale(ScaleX, ScaleY);
  halo->SetPivot((scaled.left + scaled.right) / 2, (scaled.top + scaled.bottom) / 2, 0);
  namePanel = MakeNamePanel((s + ".NamePanel").c_str(), FloatRect().Set(322, 42, 708, 110));
  captionWriter = MakeWriter((s + ".Labels.Property").c_str(), false);
  if (!namePanel || !captionWriter) return false;
  captionColor = 0xFFFFFFFF;
  GetMenuColor((s + ".Labels.Property").c_str(), "Color", &captionColor);
  for (int k = 1; k <= ItemCount(); ++k) {
    char key[96], text[260] = "";
    std::snprintf(key, sizeof key, "%s.Labels.Lab%d", look_.section, k);
    GetMenuString(key, "Caption", text);
    captions[k] = StarsToLineBreaks(String260(text));
  }
  ok = MakeOkButton((s + ".Buttons.Property").c_str(), (s + ".Buttons.But1").c_str());
  back = MakeBackButton((s + ".Buttons.Property").c_str(), (s + ".Buttons.But2").c_str());
  if (!ok || !back) return false;
  ok->OnClick = OnOkClick;
  ok->OnMouseOver = OnHover;
  back->OnClick = OnBackClick;
  back->OnMouseOver = OnHover;
  for (int k = 0; k < ItemCount(); ++k) {
    char key[96];
    std::snprintf(key, sizeof key, "%s.Labels.Lab%d", look_.section, k + 1);
    hotSpots[k] = MakeFacedButton(nullptr, nullptr, Design(g.hotSpots[k + 1]), nullptr, nullptr, nullptr);
    if (!hotSpots[k]) return false;
    char hint[260] = "";
    if (GetMenuString(key, "HintText", hint)) {
      hotSpots[k]->hasHint = 1;
      hotSpots[k]->HintText = String260(hint);
    }
    hotSpots[k]->OnPress = OnHotSpotPress;
    hotSpots[k]->OnDoubleClick = OnHotSpotDouble;
  }
  ok->selected = 1;
  back->selected = 0;
  currentItem_ = g.firstItem;
  arrowAngle_ = g.angles[g.firstItem];
  // RotateZ adds to the present turn, so arrowAngle_ must hold exactly what has been applied to
  // the new arrow; Select relies on that to undo it.
  arrow->RotateZ(arrowAngle_);
  haloTurn_ = 0;
  haloTimer_.Restart();
  return true;
}

void RingMenu::Select(int item, bool sound) {
  // Takes back the old turn before adding the new one. From item 4 to item 5 the arrow turns by
  // -1.186 and then by +2.320. For an item outside the ring the same angle is taken off and put
  // back, so the arrow stays.
  if (arrow) arrow->RotateZ(-arrowAngle_);
  if (sound) PlayMoveSound();
  if (item >= 1 && item <= ItemCount()) {
    arrowAngle_ = look_.geometry->angles[item];
    currentItem_ = item;
  }
  if (arrow) arrow->RotateZ(arrowAngle_);
  if (ok) ok->selected = 1;
  if (back) back->selected = 0;
}

void RingMenu::Shaw(int item) { Select(item, false); }

void RingMenu::OnItemPress(int item) {
  if (ItemOpen(item)) Select(item, true);
}

void RingMenu::OnOkClick(Control*, float, float) {
  if (active_) active_->OnOk();
}

void RingMenu::OnBackClick(Control*, float, float) {
  if (active_) active_->OnBack();
}

void RingMenu::OnHover(Control* control, float x, float y) {
  if (!active_) return;
  Button* group[2] = {active_->ok, active_->back};
  HoverFocus(control, group, 2, x, y, &active_->lastX_, &active_->lastY_);
}

void RingMenu::OnHotSpotPress(Control* control, float, float) {
  if (!active_) return;
  for (int k = 0; k < active_->ItemCount(); ++k)
    if (active_->hotSpots[k] == control) active_->OnItemPress(k + 1);
}

void RingMenu::OnHotSpotDouble(Control* control, float x, float y) {
  if (!active_) return;
  // A double click on a locked item does nothing.
  for (int k = 0; k < active_->ItemCount(); ++k) {
    if (active_->hotSpots[k] != control) continue;
    if (!active_->ItemOpen(k + 1)) return;
    // OnOk receives no item number, so the double-clicked item has to be the current one before it
    // is called.
    if (active_->currentItem_ != k + 1) active_->Select(k + 1, false);
  }
  active_->OnOk();
}

int RingMenu::ProcessMouse(const FrameInput& input, Hint* hint) {
  if (halo) {
    // The halo square is rebuilt from its centre and half size: item 1, at 374, 584 with 120,
    // gives 254, 464 to 494, 704 before scaling. This runs ahead of the message box check, so the
    // halo keeps turning while a box is open.
    const float* c = look_.geometry->halos[currentItem_];
    const float h = c[2];
    FloatRect r = FloatRect().Set(c[0] - h, c[1] - h, c[0] + h, c[1] + h);
    halo->SetPivot(c[0] * ScaleX, c[1] * ScaleY, 0);
    halo->SetRect(r.Scale(ScaleX, ScaleY));
    float turn = 3.0f * static_cast<float>(haloTimer_.GetLap());
    halo->RotateZ(turn);
    haloTurn_ += turn;
  }
  if (FeedMsgBox(input, hint, true)) return 1;
  // Set only after the message box check, whose early return would otherwise leave it set. The
  // callbacks do nothing while it is null.
  active_ = this;
  if (ok) ok->ProcessMouse(input, hint);
  if (back) back->ProcessMouse(input, hint);
  for (Button* spot : hotSpots)
    if (spot) spot->ProcessMouse(input, hint);
  active_ = nullptr;
  return 1;
}

void RingMenu::ProcessKeys(const FrameInput& input) {
  if (FeedMsgBox(input, nullptr, false)) return;
  if (input.Pressed(DIK_TAB)) {
    // Focus goes to Back only when OK alone has it; in every other state Tab returns it to OK.
    bool toBack = ok && ok->selected && !(back && back->selected);
    if (ok) ok->selected = toBack ? 0 : 1;
    if (back) back->selected = toBack ? 1 : 0;
    PlayMoveSound();
  }
  if (EnterPressed(input)) {
    if (ok && ok->selected) OnOk();
    else if (back && back->selected) OnBack();
    // Leaving here means that arrows and Esc pressed in the same frame as Enter are ignored.
    return;
  }
  // Right and Left go round the open items only.
  const int open = OpenCount();
  // With four open items, Right on item 4 goes to 1 and Left on item 1 goes to 4.
  if (input.Pressed(DIK_RIGHT)) OnItemPress(currentItem_ + 1 > open ? 1 : currentItem_ + 1);
  if (input.Pressed(DIK_LEFT)) OnItemPress(currentItem_ - 1 < 1 ? open : currentItem_ - 1);
  if (input.Pressed(DIK_ESCAPE)) OnBack();
}

void RingMenu::Draw(int flag) {
  if (background) background->Draw(1);
  if (namePanel) namePanel->Draw(1);
  if (ok) ok->Draw(1);
  if (back) back->Draw(1);
  if (arrow) arrow->Draw(1);
  if (halo) halo->Draw(1);
  if (captionWriter)
    for (int k = 1; k <= ItemCount(); ++k) {
      // Caption rectangles count from 0, unlike the captions and the geometry tables, so item 1
      // uses row 0.
      const float* r = look_.captionRects[k - 1];
      captionWriter->DrawText(captions[k].GetText(), FloatRect().Set(r[0], r[1], r[2], r[3]).Scale(ScaleX, ScaleY),
                              CaptionColour(k), 5);
    }
  if (MMsgBox) MMsgBox->Draw(1);
}

// Each pointer is nulled after its delete, so Create and the destructor can both call this at any
// stage, even after a partial build.
void RingMenu::Release() {
  delete background;
  background = nullptr;
  delete namePanel;
  namePanel = nullptr;
  delete ok;
  ok = nullptr;
  delete back;
  back = nullptr;
  delete arrow;
  arrow = nullptr;
  delete halo;
  halo = nullptr;
  for (Button*& spot : hotSpots) {
    delete spot;
    spot = nullptr;
  }
  delete captionWriter;
  captionWriter = nullptr;
}
