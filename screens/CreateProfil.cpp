/*
 * Takes the new player's entries, checks them and turns them into a saved profile. ProfileForm
 * supplies the form and its state, and the callbacks below pass the clicks on to MCreateProfil.
 * OnCreate does the real work: it checks, fills a PlayerInfo, saves it, enters it and refreshes
 * the two screens that depend on the profiles.
 */
#include "screens/CreateProfil.h"
#include "app/Globals.h"
#include "app/PlayerInfo.h"
#include "gui/Button.h"
#include "gui/EditBox.h"
#include "gui/MsgBox.h"
#include "screens/InterfaceManager.h"
#include "screens/LoadProfil.h"
#include "screens/MenuLook.h"
#include "screens/Profiles.h"
#include "screens/StartMenu.h"

#include <cstring>

CreateProfil* MCreateProfil = nullptr;

namespace {

void OnCreateClick(Control*, float, float) { if (MCreateProfil) MCreateProfil->OnCreate(); }
void OnBackClick(Control*, float, float) { if (MCreateProfil) MCreateProfil->OnBack(); }
void OnPortraitPrev(Control*, float, float) { if (MCreateProfil) MCreateProfil->StepPortrait(-1); }
void OnPortraitNext(Control*, float, float) { if (MCreateProfil) MCreateProfil->StepPortrait(1); }
void OnRacketPrev(Control*, float, float) { if (MCreateProfil) MCreateProfil->StepRacket(-1); }
void OnRacketNext(Control*, float, float) { if (MCreateProfil) MCreateProfil->StepRacket(1); }

float g_lastX = -1, g_lastY = -1;
void OnHover(Control* control, float x, float y) {
  if (!MCreateProfil) return;
  Button* group[2] = {MCreateProfil->apply, MCreateProfil->back};
  HoverFocus(control, group, 2, x, y, &g_lastX, &g_lastY);
}

}  // namespace

bool CreateProfil::Create() {
  // The entries go by position and share one signature, so the compiler wouldn't notice two of
  // them being swapped.
  Callbacks cb{OnCreateClick, OnBackClick, OnHover, OnPortraitPrev, OnPortraitNext, OnRacketPrev, OnRacketNext};
  if (!CreateForm("Interface.CreateProfil", "create_profil001.jpg", cb)) return false;
  // Has to follow CreateForm, since it resets the boxes built there.
  Clear();
  return true;
}

void CreateProfil::Clear() {
  if (nameBox) {
    nameBox->Clear();
    nameBox->focused = 0;
  }
  ResetPasswordBoxes();
  SetPasswordTicked(false);
  PortraitNumber = 1;
  RacketNumber = 1;
}

void CreateProfil::OnCreate() {
  PlayClickSound();
  const char* name = nameBox ? nameBox->text.GetText() : "";
  const char* password = passwordBox ? passwordBox->text.GetText() : "";
  const char* confirm = confirmBox ? confirmBox->text.GetText() : "";
  // A missing box counts as empty text, so without a name box the form is refused here.
  if (!name[0]) return Refuse("Interface.MsgBox.Msg1");
  if (PasswordTicked() && std::strcmp(password, confirm) != 0) return Refuse("Interface.MsgBox.Msg3");
  // Two empty boxes match each other and pass the test above, so an empty password needs its own
  // check. The placeholder text counts as no password too.
  if (PasswordTicked() && (!password[0] || std::strcmp(password, Placeholder(0)) == 0))
    return Refuse("Interface.MsgBox.NoPassword");
  if (ProfileNameTaken(name)) return Refuse("Interface.MsgBox.Msg2");
  if (!IsSafeProfileName(name)) return Refuse("Interface.MsgBox.BadName");
  PlayerInfo profile;
  CopyText(profile.Name, sizeof profile.Name, name);
  // The form counts portraits from 1 and the profile from 0, so portrait 1 is stored as 0. The
  // racket number is stored unchanged.
  profile.Picture = PortraitNumber - 1;
  profile.UsePassword = PasswordTicked() ? 1 : 0;
  if (PasswordTicked()) profile.SetPassword(password);
  profile.Raketka = RacketNumber;
  // A failed save stops here, before the profile is entered or the other screens are refreshed.
  if (!profile.SaveToFile()) return Refuse("Interface.MsgBox.NotSaved");
  EnterProfile(profile);
  if (MLoadProfil) MLoadProfil->Relist();
  if (MStartMenu) MStartMenu->Rebuild();
}

void CreateProfil::OnBack() {
  PlayClickSound();
  NextScreen = ScreenStartMenu;
}

void CreateProfil::Draw(int) {
  DrawForm();
  if (MMsgBox) MMsgBox->Draw(1);
}
