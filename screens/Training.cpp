/*
 * Sets up the training menu as a RingMenu with six exercises and settles which of them are open.
 * Create fetches the two caption colours, and CaptionColour then picks one by whether the item is
 * open. OnOk hands the choice on through the saved settings, TrainingFlag and NextScreen, while
 * OnBack changes only NextScreen.
 */
#include "screens/Training.h"

#include "app/Globals.h"
#include "app/MatchEntry.h"
#include "app/MenuData.h"
#include "app/PlayerInfo.h"
#include "app/Settings.h"
#include "screens/InterfaceManager.h"
#include "screens/Profiles.h"

Training* MTraining = nullptr;

namespace {

// Exercise k at its arrow angle, its halo (centre and half size), its hot spot; names left
// and right of the ring.
const RingGeometry kExercises = {
    6,
    1,
    {0, -0.33161256f, 0.5410521f, 1.5009832f, 2.5307274f, 3.8397245f, 5.0963616f},
    {{0, 0, 0}, {429, 218, 64}, {627, 263, 72}, {731, 437, 80}, {614, 602, 86}, {403, 585, 94}, {320, 383, 102}},
    {{0, 0, 0, 0},
     {384, 172, 474, 262},
     {573, 207, 687, 318},
     {665, 372, 794, 500},
     {537, 526, 692, 683},
     {319, 500, 488, 668},
     {228, 295, 409, 473}}};

const RingLook kLook = {"training001.jpg",
                        "Interface.Training",
                        {{-1, 210, 206, 303},
                         {810, 210, 1025, 303},
                         {810, 339, 1025, 431},
                         {810, 466, 1025, 559},
                         {-1, 466, 206, 559},
                         {-1, 339, 206, 431}},
                        &kExercises};

}  // namespace

Training::Training() : RingMenu(kLook) {}

// A stored progress of 4 opens four exercises; 9 counts as 6 and 0 as 1.
int Training::Reached() { return PlayerProfil ? ClampField(PlayerProfil->Training, 1, 6) : 1; }

bool Training::Create() {
  // Cleared before the ring is built, so the flag is down even when building fails.
  TrainingFlag = 0;
  if (!RingMenu::Create()) return false;
  // Back to white before the lookups, so no colour of an earlier Create carries over.
  enabledColour = disabledColour = 0xFFFFFFFF;
  GetMenuColor("Interface.Training.Labels.Property", "ColorEnable", &enabledColour);
  GetMenuColor("Interface.Training.Labels.Property", "ColorDisable", &disabledColour);
  return true;
}

unsigned Training::CaptionColour(int item) const { return ItemOpen(item) ? enabledColour : disabledColour; }

void Training::OnOk() {
  PlayClickSound();
  Settings s;
  // Loaded first so that Save writes the other settings back unchanged.
  s.LoadOrCreate();
  s.TrainingExercise = CurrentItem();
  s.Save();
  ChampionshipMatch = CompanyMatch = 0;
  TrainingFlag = 1;
  NextScreen = ScreenStartMatch;
}

void Training::OnBack() {
  PlayClickSound();
  NextScreen = ScreenSingleGame;
}
