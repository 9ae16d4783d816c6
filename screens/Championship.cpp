/*
 * Runs the championship screen over the table kept in the player's profile: it starts draws,
 * computes the standings, gives the award and leads on to the next match. Handlers reach the live
 * screen through MChampionship, and the standings are shared in ChampionshipStanding, which has to
 * be recomputed after the table changes. Each input call first lets AfterPanels act on panels
 * closed since the last look; then one open panel takes the input, and the table gets it only when
 * none is open.
 */
#include "screens/Championship.h"
#include "app/Globals.h"
#include "app/MatchEntry.h"
#include "app/MenuData.h"
#include "app/PlayerInfo.h"
#include "app/Settings.h"
#include "gui/Button.h"
#include "gui/DialogSound.h"
#include "gui/Label.h"
#include "gui/MsgBox.h"
#include "gui/Picture.h"
#include "gui/TextWriter.h"
#include "gui/YesNo.h"
#include "platform/handrix/Handrix.h"
#include "platform/vistrel/Vistrel.h"
#include "screens/EndChamp.h"
#include "screens/InterfaceManager.h"
#include "screens/LoadProfil.h"
#include "screens/MenuLook.h"
#include "screens/SelectGame.h"
#include "screens/SelectPoint.h"

#include <cstdio>

ChampionshipStandings ChampionshipStanding;
int ChampionshipIntroStep = 0;
Championship* MChampionship = nullptr;

namespace {

void Show(const char* key, int kind) {
  char text[260] = "";
  GetMenuString(key, "Caption", text);
  if (MMsgBox) MMsgBox->Show(String260(text), kind);
}

bool MsgBoxOpen() { return MMsgBox && MMsgBox->open; }

// The question panel's answer: Yes marks the screen confirmed.
void NewChampAnswered(YesNo*, int answer) {
  // Only a mark is set here; AfterPanels makes the draw once the question has closed.
  if (MChampionship && answer == 1) MChampionship->confirmed = 1;
}

}  // namespace

bool Championship::Create() {
  Release();
  Callbacks cb{OnNewChamp, OnPoints, OnBack, OnPlay, OnHover};
  if (!CreateTable("Interface.Championship", "championship001.jpg", cb)) return false;
  endPanel = new EndChamp;
  if (!endPanel->Create()) return false;
  ChampionshipIntroStep = 0;
  ChampionshipMatch = 0;
  endWasVisible_ = false;
  return true;
}

// With `confirmed` 0 and a championship running this only asks and returns. The draw then comes
// from a second call with 1, made by AfterPanels after a Yes.
void Championship::NewChamp(int confirmed) {
  if (!PlayerProfil) return;
  if (!confirmed && Running()) {
    if (MChampionship) MChampionship->Ask(NewChampAnswered);
    return;
  }
  if (MChampionship) MChampionship->confirmed = 0;
  DrawNew();
  Load();
}

void Championship::CalcRound() {
  if (!PlayerProfil) return;
  ChampionshipCalcRound(PlayerProfil->Championship);
  // Computed second, so the standings take in what the round calculation left in the table.
  ChampionshipStanding.Compute(PlayerProfil->Championship);
}

void Championship::Load() {
  if (!PlayerProfil) return;
  Championship* self = MChampionship;
  // Without portraits the load stops here, before the table or the standings are touched.
  if (self && !self->MakePlayerPortraits()) return;
  int32_t* table = PlayerProfil->Championship;
  // No draw yet, or a table this game cannot have written: a new draw without asking.
  if (!ChampionshipDrawn(table) || !ChampionshipTableValid(table)) {
    // A profile without a draw gets one silently; only a damaged table is logged.
    if (ChampionshipDrawn(table) && Utility) Utility->Info("championship table of the profile is damaged: new draw");
    DrawNew();
  }
  // The award below is judged from these standings, so they must be fresh, also after a new draw.
  ChampionshipStanding.Compute(table);
  if (self) self->PlacePortraits();
  ChampionshipAward award;
  if (AwardChampionship(*PlayerProfil, ChampionshipStanding, &award)) {
    char text[260];
    ChampionshipEndMessage(award, text, sizeof text);
    if (self && self->endPanel) self->endPanel->Show(String260(text));
  }
}

void Championship::Draw(int flag) {
  // Later calls paint over earlier ones: the table lies at the bottom and the message box on top.
  DrawTable(flag, ChampionshipStanding);
  if (endPanel) endPanel->Draw(flag);
  if (question) question->Draw(flag);
  if (MMsgBox) MMsgBox->Draw(flag);
}

void Championship::AfterPanels() {
  // Closing the end panel saves the award with the profile.
  if (endWasVisible_ && endPanel && !endPanel->visible && PlayerProfil) PlayerProfil->SaveToFile();
  // Remembered for the next call, so that closing the panel saves once and not on every frame.
  endWasVisible_ = endPanel && endPanel->visible;
  if (question && !question->open && confirmed) {
    // Cleared before the draw, so one Yes gives one new championship.
    confirmed = 0;
    NewChamp(1);
    if (PlayerProfil) PlayerProfil->SaveToFile();
  }
}

// The arrival messages after the single-game menu's first one: Msg20, then Msg21.
static void IntroStep() {
  // Waits until the current message is closed. The step then goes from 1 to 2 to 3 and back to 0,
  // which ends the arrival messages.
  if (MsgBoxOpen()) return;
  if (ChampionshipIntroStep == 1) {
    Show("Interface.MsgBox.Msg20", 2);
    ChampionshipIntroStep = 2;
  } else if (ChampionshipIntroStep == 2) {
    Show("Interface.MsgBox.Msg21", 2);
    ChampionshipIntroStep = 3;
  } else {
    ChampionshipIntroStep = 0;
  }
}

int Championship::ProcessMouse(const FrameInput& input, Hint* hint) {
  AfterPanels();
  if (ChampionshipIntroStep) {
    if (MMsgBox) MMsgBox->ProcessMouse(input, hint);
    // Runs after the box has had its input, so a message closed by this click is followed by the
    // next in the same call.
    IntroStep();
    return 1;
  }
  if (MSelectPoint && MSelectPoint->open) {
    MSelectPoint->ProcessMouse(input, hint);
    return 1;
  }
  if (MsgBoxOpen()) {
    MMsgBox->ProcessMouse(input, hint);
    return 1;
  }
  if (endPanel && endPanel->visible) {
    endPanel->ProcessMouse(input, hint);
    // A second look, so a panel closed by this very input is dealt with now and not on the next
    // call.
    AfterPanels();
    return 1;
  }
  if (question && question->open) {
    question->ProcessMouseNewChamp(input, hint);
    AfterPanels();
    return 1;
  }
  PointAt(static_cast<float>(input.CursorX), static_cast<float>(input.CursorY));
  for (Button* b : {buttons[0], buttons[2], buttons[3], buttons[1]})
    if (b) b->ProcessMouse(input, hint);
  // A button may just have changed the table, and OnPlay relies on this round.
  if (PlayerProfil) ChampionshipStanding.Round = ChampionshipCurrentRound(PlayerProfil->Championship);
  return 1;
}

void Championship::ProcessKeys(const FrameInput& input) {
  AfterPanels();
  if (MSelectPoint && MSelectPoint->open) {
    MSelectPoint->ProcessKeys(input);
    return;
  }
  if (ChampionshipIntroStep) {
    if (MMsgBox) MMsgBox->ProcessKeys(input);
    IntroStep();
    return;
  }
  if (MsgBoxOpen()) {
    MMsgBox->ProcessKeys(input);
    return;
  }
  if (endPanel && endPanel->visible) {
    endPanel->ProcessKeys(input);
    AfterPanels();
    return;
  }
  if (question && question->open) {
    question->ProcessKeysNewChamp(input);
    AfterPanels();
    return;
  }
  TableKeys(input);
}

void Championship::OnNewChamp(Control*, float, float) {
  PlayClickSound();
  // This may only have opened the question; in that case the draw and its save follow in
  // AfterPanels.
  NewChamp(0);
  Load();
  if (PlayerProfil) PlayerProfil->SaveToFile();
}

void Championship::OnBack(Control*, float, float) {
  PlayClickSound();
  NextScreen = ScreenSingleGame;
  // Comes before the save, so a draw made on leaving is stored with the profile.
  if (PlayerProfil && ChampionshipCurrentRound(PlayerProfil->Championship) == ChampionshipNoRound) NewChamp(0);
  if (PlayerProfil) PlayerProfil->SaveToFile();
}

void Championship::OnPlay(Control*, float, float) {
  PlayClickSound();
  if (!PlayerProfil || ChampionshipStanding.Round == ChampionshipNoRound) return;
  // If the settings cannot be written, the player stays on this screen and nothing is marked as a
  // championship match.
  if (!WriteNextMatchSettings()) return;
  NextScreen = ScreenStartMatch;
  ChampionshipMatch = 1;
  PlayerProfil->SaveToFile();
}

void Championship::OnPoints(Control*, float, float) {
  PlayClickSound();
  if (MSelectPoint) MSelectPoint->Show();
}

void Championship::OnHover(Control* control, float x, float y) {
  // Static, because the last pointer position has to outlive the call.
  static float lastX = 0, lastY = 0;
  if (MChampionship) HoverFocus(control, MChampionship->buttons, 4, x, y, &lastX, &lastY);
}

void Championship::Release() {
  ReleaseTable();
  delete endPanel;
  // Create calls Release first, so a repeated release must find a null pointer here.
  endPanel = nullptr;
}
