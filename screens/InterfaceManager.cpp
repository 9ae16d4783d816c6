// The interface manager. This version builds the start screen only; its Exit button (or
// Escape) asks for the quit action. It keeps the manager's frame order: F1 help overlay,
// screen mouse and keys, drawing with the pointer last, and the save and restore around a
// device reset.
#include "screens/InterfaceManager.h"
#include "app/Globals.h"
#include "app/InputState.h"
#include "app/MatchEntry.h"
#include "app/PlayerInfo.h"
#include "app/String260.h"
#include "gui/Hint.h"
#include "gui/Label.h"
#include "platform/handrix/Handrix.h"
#include "platform/vistrel/Vistrel.h"
#include "platform/win32/Path.h"
#include "screens/HelpMenu.h"
#include "screens/ScreenZastavka.h"
#include "screens/SelectPoint.h"
#include "screens/StartMenu.h"
#include "sound/tonbrel/client/CreateTonbrelSound.h"

#include <sys/stat.h>
#include <cstdio>
#include <cstring>

int NextScreen = 0;
int CurrentScreen = 0;
StartMenu* MStartMenu = nullptr;
Label* HintF1 = nullptr;
float HintF1Time = 0.0f;
Timer InterfaceTimer;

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

}  // namespace

void PlayClickSound() {
  if (!GameSoundOn || !SoundClick) return;
  SoundClick->SetVolume(GameSoundVolume);
  SoundClick->Play();
}

int InitInterface() {
  try {
    Checkpoint("Init interface.");
    NextScreen = CurrentScreen = ScreenStartMenu;
    if (ChampionshipMatch) NextScreen = CurrentScreen = ScreenChampionship;
    if (CompanyMatch) NextScreen = CurrentScreen = ScreenCompany;
    if (Renderer && Renderer->GetDevice()) Renderer->GetDevice()->SetRenderState(D3DRS_LIGHTING, TRUE);
    if (!CreateHintF1()) throw "Error init F1 hint";
    Checkpoint("Init StartMenu.");
    delete MStartMenu;
    MStartMenu = new StartMenu;
    if (!MStartMenu->Create()) throw "Error init start menu";
    MStartMenu->built = 1;
    // Only the start screen exists here: the career screens open it too.
    NextScreen = CurrentScreen = ScreenStartMenu;
    Checkpoint("Init sound click.wav");
    if (!LoadTonbrelSound(SoundClick, MainWindow, "click")) throw "Error init sound click.wav";
    Checkpoint("Init sound move.wav");
    if (!LoadTonbrelSound(SoundMove, MainWindow, "move")) throw "Error init sound move.wav";
    InterfaceTimer.Restart();
    HintF1Time = 0.0f;
    return 1;
  } catch (const char* text) {
    Checkpoint(text);
    if (Utility) Utility->Info("%s", text);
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
    case ScreenStartMenu:
      if (MStartMenu) {
        MStartMenu->ProcessMouse(input, CursorHint);
        if (CurrentScreen == ScreenStartMenu) MStartMenu->ProcessKeys(input);
      }
      return 0;
    case ScreenPlay:
    case ScreenStartMatch:
      return 1;
    case ScreenQuit:
      return 2;
    case ScreenNetMatch:
      NetGameFlag = 1;
      return 4;
    default:
      return 0;
  }
}

void RenderInterface() {
  if (MHelpMenu && MHelpMenu->IsOpen()) {
    MHelpMenu->Draw();
  } else {
    if (CurrentScreen == ScreenStartMenu && MStartMenu) MStartMenu->Draw(1);
    if ((CurrentScreen == ScreenNetHost || CurrentScreen == ScreenNetJoin) && MScreenZastavka) MScreenZastavka->Draw();
    if (HintF1 && HintF1Time < 65.0f) HintF1->Draw(1);
    if (MSelectPoint) MSelectPoint->Draw(1);
  }
  if (CursorHint) CursorHint->Draw(1);
}

void FreeInterface() {
  delete MStartMenu;
  MStartMenu = nullptr;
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
  std::string path = ResolvePath("Save\\savi.s");
  std::string temp = path + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return;
  bool ok = std::fwrite(&record, sizeof record, 1, f) == 1;
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) std::remove(temp.c_str());
}

int RestoreInterface() {
  try {
    FILE* f = OpenGameFile("Save\\savi.s", "rb");
    if (!f) throw " Error open file";
    SavedInterface record;
    std::memset(&record, 0, sizeof record);
    size_t n = std::fread(&record, 1, sizeof record, f);
    std::fclose(f);
    if (n != sizeof record) throw " Error read file";
    record.name[259] = 0;
    if (!PlayerProfil) PlayerProfil = new PlayerInfo;
    CopyText(PlayerProfil->Name, sizeof PlayerProfil->Name, record.name);
    if (record.name[0]) PlayerProfil->LoadFromFile(record.name);
    if (!InitInterface()) throw "Error init interface";
    NextScreen = CurrentScreen = record.screen;
    if (DeviceResetRequest == 2) NextScreen = CurrentScreen = ScreenOptions;
    // Only the start screen exists here.
    if (CurrentScreen != ScreenStartMenu) NextScreen = CurrentScreen = ScreenStartMenu;
    return 1;
  } catch (const char* text) {
    Checkpoint(text);
    if (Utility) Utility->Info("interface restore failed:%s", text);
  }
  return 0;
}
