/*
 * Shows a fixed placeholder page for the screens in a table and leads back to the screen each
 * entry names. StandInLookOf finds the entry, the constructor copies it, and Create builds the
 * parts from that copy. The mouse reaches Back through a static callback, while the keys set
 * NextScreen directly.
 */
#include "screens/StandInScreen.h"
#include "app/FloatRect.h"
#include "gui/Button.h"
#include "gui/Label.h"
#include "gui/Picture.h"
#include "platform/handrix/Handrix.h"
#include "screens/InterfaceManager.h"
#include "screens/MenuLook.h"

namespace {

struct StandInEntry {
  int screen;
  StandInLook look;
};

const StandInEntry kStandIns[] = {
    {ScreenGame2x2, {"2x2game001.jpg", "Interface.Game2x2.NamePanel", ScreenSingleGame}},
    {ScreenNetGame, {"net_game001.jpg", "Interface.NetGame.NamePanel", ScreenMainMenu}},
    {ScreenOptions, {"options001.JPG", "Interface.OptionsMenu.NamePanel", ScreenMainMenu}},
    {ScreenTraining, {"training001.jpg", "Interface.Training.NamePanel", ScreenSingleGame}},
    {ScreenChampionship, {"championship001.jpg", "Interface.Championship.NamePanel", ScreenSingleGame}},
    {ScreenCompany, {"company001.jpg", "Interface.Company.NamePanel", ScreenSingleGame}},
    {ScreenControl, {"player_control001.jpg", "Interface.Control.NamePanel", ScreenChangeProfil}},
};

StandInScreen* g_active = nullptr;  // the stand-in whose Back is being clicked

}  // namespace

// The pointer leads into a static table and stays valid. CreateStandIn dereferences the result
// unchecked, so its screen number must have an entry here.
const StandInLook* StandInLookOf(int screen) {
  for (const StandInEntry& e : kStandIns)
    if (e.screen == screen) return &e.look;
  return nullptr;
}

bool StandInScreen::Create() {
  Release();
  background_ = MakeBackground(look_.background);
  title_ = MakeNamePanel(look_.titleSection, FloatRect().Set(322, 42, 708, 110));
  note_ = MakeLabel("Interface.StandIn.Note", FloatRect().Set(112, 330, 912, 430));
  back = MakeBackButton("Interface.StandIn.Property", "Interface.StandIn.Back");
  if (!background_ || !title_ || !note_ || !back) return false;
  back->OnClick = OnBack;
  back->selected = 1;
  return true;
}

void StandInScreen::Draw(int flag) {
  if (background_) background_->Draw(flag);
  if (title_) title_->Draw(flag);
  if (note_) note_->Draw(flag);
  if (back) back->Draw(flag);
}

// The callback gets no screen object, so it relies on g_active, which is set only while
// ProcessMouse runs the button. Outside that time a call plays the sound and goes nowhere.
void StandInScreen::OnBack(Control*, float, float) {
  PlayClickSound();
  if (g_active) NextScreen = g_active->BackScreen();
}

int StandInScreen::ProcessMouse(const FrameInput& input, Hint* hint) {
  if (!back) return 1;
  g_active = this;
  back->ProcessMouse(input, hint);
  g_active = nullptr;
  // Back is the only control, so it gets its highlight back after the button has handled the
  // mouse.
  back->selected = 1;
  return 1;
}

void StandInScreen::ProcessKeys(const FrameInput& input) {
  if (EnterPressed(input) || input.Pressed(DIK_ESCAPE)) {
    PlayClickSound();
    NextScreen = look_.backScreen;
  }
}

void StandInScreen::Release() {
  delete background_;
  background_ = nullptr;
  delete title_;
  title_ = nullptr;
  delete note_;
  note_ = nullptr;
  delete back;
  back = nullptr;
}
