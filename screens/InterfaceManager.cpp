// The interface manager: builds the sixteen menu screens from the screen table, runs the
// current one each frame (F1 help overlay first, then the screen's mouse and keys), draws it
// with the F1 hint, the points-and-sets dialog and the pointer last, and saves and rebuilds
// itself around a device reset.
#include "screens/InterfaceManager.h"
#include "app/FileWriter.h"
#include "app/Globals.h"
#include "app/InputState.h"
#include "app/MatchEntry.h"
#include "app/PlayerInfo.h"
#include "app/Settings.h"
#include "app/String260.h"
#include "gui/DialogSound.h"
#include "gui/Hint.h"
#include "gui/Label.h"
#include "gui/MsgBox.h"
#include "platform/handrix/Handrix.h"
#include "platform/vistrel/Vistrel.h"
#include "platform/win32/Path.h"
#include "screens/ChampionshipGame.h"
#include "screens/HelpMenu.h"
#include "screens/MainMenu.h"
#include "screens/NetGame.h"
#include "screens/ScreenTable.h"
#include "screens/ScreenZastavka.h"
#include "screens/SelectPoint.h"
#include "sound/tonbrel/client/CreateTonbrelSound.h"

#include <sys/stat.h>
#include <cstdio>
#include <cstring>

int NextScreen = 0;
int CurrentScreen = 0;
Screen* Screens[16] = {};
Label* HintF1 = nullptr;
float HintF1Time = 0.0f;
Timer InterfaceTimer;

// The last screen that ran: the one that asked for the action in force (kept across the
// rebuilding of the interface).
static int g_lastScreen = ScreenStartMenu;

namespace {

void Checkpoint(const char* text) {
  if (Utility) Utility->Checkpoint(text);
}

struct SavedInterface {
  int32_t screen;
  char name[260];
};
static_assert(sizeof(SavedInterface) == 264, "Save\\savi.s is 264 bytes");

bool CreateHintF1() {
  delete HintF1;
  HintF1 = nullptr;
  LabelProperty p;
  p.device = Renderer ? Renderer->GetDevice() : nullptr;
  p.rect = FloatRect().Set(20, 0, 1024, 50).Scale(ScaleX, ScaleY);
  p.alignment = 4;
  char caption[260] = "";
  GetMenuString("Interface.F1", "Caption", caption);
  p.caption = String260(caption);
  char face[260] = "Arial";
  GetMenuString("Interface.F1", "FontName", face);
  p.face = String260(face);
  int size = 0;
  GetMenuInt("Interface.F1", "FontSize", &size);
  p.size = static_cast<int>(static_cast<float>(size) * ScaleX);
  unsigned color = 0xFFFFFFFF;
  GetMenuColor("Interface.F1", "Color", &color);
  p.enabledColor = p.disabledColor = p.selectedColor = color;
  auto* label = new Label;
  if (!label->Create(p)) {
    delete label;
    return false;
  }
  label->SetAlpha(1.0f);
  HintF1 = label;
  return true;
}

void ReleaseSound(ITonbrelSound*& sound) {
  if (sound) sound->Release();
  sound = nullptr;
}

void DeleteScreens() {
  for (int n = 0; n < kScreenCount; ++n) {
    delete Screens[n];
    Screens[n] = nullptr;
    const ScreenRow* row = FindScreenRow(n);
    if (row && row->forget) row->forget();
  }
}

// The screen's input in the order its row asks for: the mouse first (the key handler is then
// that of the screen CurrentScreen names after the mouse step, none when it names no
// screen), or the keys first.
void RunScreen(const ScreenRow& row, const FrameInput& input) {
  Screen* screen = Screens[row.number];
  if (!screen) return;
  if (row.keysFirst) {
    screen->ProcessKeys(input);
    screen->ProcessMouse(input, CursorHint);
    return;
  }
  screen->ProcessMouse(input, CursorHint);
  if (CurrentScreen >= 0 && CurrentScreen < kScreenCount && Screens[CurrentScreen])
    Screens[CurrentScreen]->ProcessKeys(input);
}

}  // namespace

void PlayClickSound() {
  if (!GameSoundOn || !SoundClick) return;
  SoundClick->SetVolume(GameSoundVolume);
  SoundClick->Play();
}

void PlayMoveSound() { PlayDialogSound(); }

int InitInterface() {
  try {
    Checkpoint("Init interface.");
    NextScreen = CurrentScreen = ScreenStartMenu;
    if (ChampionshipMatch) NextScreen = CurrentScreen = ScreenChampionship;
    if (CompanyMatch) NextScreen = CurrentScreen = ScreenCompany;
    if (Renderer && Renderer->GetDevice()) Renderer->GetDevice()->SetRenderState(D3DRS_LIGHTING, TRUE);
    if (!CreateHintF1()) throw "Error init F1 hint";
    if (!PlayerProfil) PlayerProfil = new PlayerInfo;
    // The standings a championship match shows between its matches are the interface's.
    InstallChampionshipGame();
    DeleteScreens();
    const ScreenRow* rows = ScreenRows();
    for (int n = 0; n < kScreenCount; ++n) {
      const ScreenRow& row = rows[n];
      Checkpoint(row.checkpoint);
      Screen* screen = row.create();
      Screens[n] = screen;
      if (!screen->Create()) throw row.checkpoint;
    }
    for (int n : kRefreshOrder) {
      const ScreenRow* row = FindScreenRow(n);
      if (!row || !row->refresh) continue;
      Checkpoint(row->refreshCheckpoint);
      row->refresh();
    }
    Checkpoint("Init sound click.wav");
    if (!LoadTonbrelSound(SoundClick, MainWindow, "click")) throw "Error init sound click.wav";
    Checkpoint("Init sound move.wav");
    if (!LoadTonbrelSound(SoundMove, MainWindow, "move")) throw "Error init sound move.wav";
    InterfaceTimer.Restart();
    HintF1Time = 0.0f;
    return 1;
  } catch (const char* text) {
    Checkpoint(text);
    if (Utility) Utility->Info("interface not built: %s", text);
  }
  return 0;
}

int CalculateInterface(const FrameInput& input) {
  if (HintF1Time < 65.0f) {
    HintF1Time = static_cast<float>(InterfaceTimer.GetElapsed());
    if (HintF1Time >= 65.0f) HintF1Time = 70.0f;
    else if (HintF1Time > 60.0f && HintF1) HintF1->SetAlpha(1.0f - (HintF1Time - 60.0f) * 0.2f);
  }
  CurrentScreen = NextScreen;
  if (input.Pressed(DIK_F1) && MHelpMenu) {
    MHelpMenu->Show(1, 0);
    return 0;
  }
  if (MHelpMenu && MHelpMenu->IsOpen()) {
    MHelpMenu->ProcessMouse(input, CursorHint);
    MHelpMenu->ProcessKeys(input);
    return 0;
  }
  switch (CurrentScreen) {
    case ScreenPlay:
    case ScreenStartMatch:
      return 1;
    case ScreenQuit:
      return 2;
    case ScreenNetMatch:
      NetGameFlag = 1;
      return 4;
    default:
      break;
  }
  const int screen = CurrentScreen;
  if (const ScreenRow* row = FindScreenRow(screen)) {
    g_lastScreen = screen;
    RunScreen(*row, input);
  }
  // The network lobby's step on its screen and in its two waiting states (hosting, joining),
  // with Escape and a failed join back to the lobby.
  if (screen == ScreenNetGame || screen == ScreenNetHost || screen == ScreenNetJoin) NetLobbyFrame(screen, input);
  return 0;
}

void RenderInterface() {
  if (MHelpMenu && MHelpMenu->IsOpen()) {
    MHelpMenu->Draw();
  } else {
    if (CurrentScreen >= 0 && CurrentScreen < kScreenCount && Screens[CurrentScreen]) Screens[CurrentScreen]->Draw(1);
    if ((CurrentScreen == ScreenNetHost || CurrentScreen == ScreenNetJoin) && MScreenZastavka) MScreenZastavka->Draw();
    if (HintF1 && HintF1Time < 65.0f) HintF1->Draw(1);
    if (MSelectPoint) MSelectPoint->Draw(1);
  }
  if (CursorHint) CursorHint->Draw(1);
}

void ReopenAfterFailedMatch() {
  if (Utility) Utility->Info("the match could not be started: back to screen %d", g_lastScreen);
  NextScreen = CurrentScreen = g_lastScreen;
  char text[260] = "";
  GetMenuString("Interface.MsgBox.NoMatch", "Caption", text);
  if (MMsgBox) MMsgBox->Show(String260(text), 0);
}

void FreeInterface() {
  DeleteScreens();
  delete HintF1;
  HintF1 = nullptr;
  ReleaseSound(SoundClick);
  ReleaseSound(SoundMove);
}

void SaveInterface() {
  SavedInterface record;
  std::memset(&record, 0, sizeof record);
  record.screen = CurrentScreen;
  if (PlayerProfil) CopyText(record.name, sizeof record.name, PlayerProfil->Name);
  std::string folder = ResolvePath("Save");
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0) ::mkdir(folder.c_str(), 0777);
  WriteFileReplacing(ResolvePath("Save\\savi.s"), &record, sizeof record, "the interface save");
}

int RestoreInterface() {
  SavedInterface record;
  std::memset(&record, 0, sizeof record);
  const char* fault = nullptr;
  if (FILE* f = OpenGameFile("Save\\savi.s", "rb")) {
    size_t n = std::fread(&record, 1, sizeof record, f);
    std::fclose(f);
    if (n != sizeof record) fault = "short interface save";
  } else {
    fault = "no interface save";
  }
  record.name[259] = 0;
  if (!fault && (record.screen < 0 || record.screen >= kScreenCount)) fault = "screen number out of range";
  if (!PlayerProfil) PlayerProfil = new PlayerInfo;
  if (fault) {
    // Back to the start screen with the profile the settings name.
    if (Utility) Utility->Info("interface restore: %s, back to the start screen", fault);
    Settings settings;
    settings.LoadOrCreate();
    CopyText(record.name, sizeof record.name, settings.Player1Name);
    record.screen = ScreenStartMenu;
  }
  *PlayerProfil = PlayerInfo();
  CopyText(PlayerProfil->Name, sizeof PlayerProfil->Name, record.name);
  if (record.name[0]) PlayerProfil->LoadFromFile(record.name);
  if (!InitInterface()) {
    Checkpoint("Error init interface");
    if (Utility) Utility->Info("interface restore failed: Error init interface");
    return 0;
  }
  NextScreen = CurrentScreen = record.screen;
  if (DeviceResetRequest == 2) {
    // The options screen applied a display mode: back on it, the main menu on its item.
    if (MMainMenu) MMainMenu->Shaw(1);
    NextScreen = CurrentScreen = ScreenOptions;
  }
  return 1;
}
