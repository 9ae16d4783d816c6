/*
 * Edits the current profile through a form whose fields are only a working copy. Clear fills them
 * from PlayerProfil; Apply checks them, saves a changed copy to disk and takes it over only once
 * that has succeeded, so leaving with back drops unsaved edits. The static button callbacks reach
 * the screen through MChangeProfil and move on by setting NextScreen.
 */
#include "screens/ChangeProfil.h"
#include "app/Globals.h"
#include "app/PlayerInfo.h"
#include "app/Settings.h"
#include "gui/Button.h"
#include "gui/EditBox.h"
#include "gui/MsgBox.h"
#include "screens/ControlMenu.h"
#include "screens/InterfaceManager.h"
#include "screens/LoadProfil.h"
#include "screens/MenuLook.h"
#include "screens/Profiles.h"
#include "screens/StartMenu.h"
#include "screens/State.h"

#include <cstring>

ChangeProfil* MChangeProfil = nullptr;

namespace {

FloatRect R(float l, float t, float r, float b) { return FloatRect().Set(l, t, r, b); }

}  // namespace

bool ChangeProfil::Create() {
  Release();
  Callbacks cb{OnApply, OnBack, OnHover, OnPortraitPrev, OnPortraitNext, OnRacketPrev, OnRacketNext};
  if (!CreateForm("Interface.ChangeProfil", "change_profil001.jpg", cb)) return false;
  toggleWithMoveSound_ = true;
  control = MakeFacedButton("Interface.ChangeProfil.BControl", "Interface.ChangeProfil.BControl",
                            R(381, 631, 642, 687), nullptr, "but_halo002.tga", "but_halo001.tga");
  statistics = MakeFacedButton("Interface.ChangeProfil.BStatist", "Interface.ChangeProfil.BStatist",
                               R(381, 695, 642, 750), nullptr, "but_halo002.tga", "but_halo001.tga");
  if (!control || !statistics) return false;
  control->OnClick = OnControl;
  statistics->OnClick = OnStatistics;
  control->OnMouseOver = statistics->OnMouseOver = OnHover;
  // OnHover lists the buttons in this same order, so an index means the same button in both.
  Button* group[4] = {apply, back, control, statistics};
  SetButtonGroup(group, 4);
  FocusOnly(group, 4, 0);
  Clear();
  return true;
}

// The form counts portraits from 1 and the profile from 0: Picture 3 shows as number 4, and Apply
// takes the 1 off again. Rackets count from 1 in both. Without a profile the name is empty and
// both numbers are 1.
void ChangeProfil::Clear() {
  if (nameBox) {
    nameBox->text = String260(PlayerProfil ? PlayerProfil->Name : "");
    nameBox->focused = 0;
    nameBox->FitText();
  }
  PortraitNumber = PlayerProfil ? ClampField(PlayerProfil->Picture, 0, 6) + 1 : 1;
  RacketNumber = PlayerProfil ? ClampField(PlayerProfil->Raketka, 1, RacketCount) : 1;
  SetPasswordTicked(PlayerProfil && PlayerProfil->UsePassword);
  ResetPasswordBoxes();
}

bool ChangeProfil::Apply() {
  if (!PlayerProfil) return false;
  const char* name = nameBox ? nameBox->text.GetText() : "";
  const char* password = passwordBox ? passwordBox->text.GetText() : "";
  const char* confirm = confirmBox ? confirmBox->text.GetText() : "";
  // Password text counts only when the box is ticked and something was typed; otherwise the boxes
  // may hold just their placeholders.
  const bool typed = PasswordTicked() && PasswordTyped();
  // Refuse reports the reason, and the comma makes the whole expression false. The checks stop at
  // the first one that fails.
  if (!name[0]) return Refuse("Interface.MsgBox.Msg1"), false;
  if (typed && std::strcmp(password, confirm) != 0) return Refuse("Interface.MsgBox.Msg3"), false;
  // A ticked box needs a password: one typed now, or the one already stored. An empty one
  // would let anybody in.
  if (PasswordTicked() && (typed ? !password[0] : !PlayerProfil->Password[0]))
    return Refuse("Interface.MsgBox.NoPassword"), false;
  // A new name must be one the create screen would accept and must not be another profile's:
  // the file under it would be overwritten. The current name stays usable as it is.
  if (std::strcmp(name, PlayerProfil->Name) != 0) {
    if (!IsSafeProfileName(name)) return Refuse("Interface.MsgBox.BadName"), false;
    if (ProfileNameTaken(name)) return Refuse("Interface.MsgBox.Msg2"), false;
  }
  // All changes go into a copy, so a failed save leaves the current profile as it was.
  PlayerInfo profile = *PlayerProfil;
  CopyText(profile.Name, sizeof profile.Name, name);
  profile.Picture = PortraitNumber - 1;
  profile.UsePassword = PasswordTicked() ? 1 : 0;
  // With nothing typed the copy keeps the stored password, even when the box is unticked.
  if (typed) profile.SetPassword(password);
  profile.Raketka = RacketNumber;
  // Written under the new name; the file under a previous name stays untouched.
  if (!profile.SaveToFile()) return Refuse("Interface.MsgBox.NotSaved"), false;
  *PlayerProfil = profile;
  // These steps need the profile already replaced and saved: the settings record takes the new
  // values, and the profile list and start menu are rebuilt, since a rename adds a file.
  StoreProfileInSettings(*PlayerProfil);
  ResetPasswordBoxes();
  if (MLoadProfil) MLoadProfil->Relist();
  if (MStartMenu) MStartMenu->Rebuild();
  return true;
}

void ChangeProfil::OnApply(Control*, float, float) {
  PlayClickSound();
  if (MChangeProfil) MChangeProfil->Apply();
}

void ChangeProfil::OnBack(Control*, float, float) {
  PlayClickSound();
  NextScreen = ScreenMainMenu;
}

// OnBack ignores its arguments, so null and zeros will do.
void ChangeProfil::OnEscape() { OnBack(nullptr, 0, 0); }

void ChangeProfil::OnControl(Control*, float, float) {
  PlayClickSound();
  if (MControl) MControl->Shaw();
  NextScreen = ScreenControl;
}

void ChangeProfil::OnStatistics(Control*, float, float) {
  PlayClickSound();
  NextScreen = ScreenState;
  if (MState) MState->Load();
}

// The static pair keeps the last pointer position between calls for HoverFocus.
void ChangeProfil::OnHover(Control* hovered, float x, float y) {
  static float lastX = -1, lastY = -1;
  if (!MChangeProfil) return;
  Button* group[4] = {MChangeProfil->apply, MChangeProfil->back, MChangeProfil->control, MChangeProfil->statistics};
  HoverFocus(hovered, group, 4, x, y, &lastX, &lastY);
}

void ChangeProfil::OnPortraitPrev(Control*, float, float) { if (MChangeProfil) MChangeProfil->StepPortrait(-1); }
void ChangeProfil::OnPortraitNext(Control*, float, float) { if (MChangeProfil) MChangeProfil->StepPortrait(1); }
void ChangeProfil::OnRacketPrev(Control*, float, float) { if (MChangeProfil) MChangeProfil->StepRacket(-1); }
void ChangeProfil::OnRacketNext(Control*, float, float) { if (MChangeProfil) MChangeProfil->StepRacket(1); }

// The message box is drawn last so that a refusal from Apply lies over the form.
void ChangeProfil::Draw(int) {
  DrawForm();
  if (control) control->Draw(1);
  if (statistics) statistics->Draw(1);
  if (MMsgBox) MMsgBox->Draw(1);
}

// The two buttons made in Create itself are deleted here and their pointers cleared, so Create and
// the destructor can both call this.
void ChangeProfil::Release() {
  ReleaseForm();
  delete control;
  control = nullptr;
  delete statistics;
  statistics = nullptr;
}
