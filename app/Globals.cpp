/*
 * Gives the shell's shared globals their storage and start-up values, and turns game file names
 * into real paths under the start directory. The pointers start null, so code that runs before
 * start-up has filled them must test them first.
 */
#include "app/Globals.h"
#include "platform/win32/Path.h"

HINSTANCE AppInstance = nullptr;
HWND MainWindow = nullptr;
char ApplicationName[100];
char SettingsFileName[32] = "config.bin";
char StartDirectory[260];

std::string InStartDirectory(const std::string& gameName) {
  if (StartDirectory[0] == 0) return ResolvePath(gameName);
  std::string dir = StartDirectory;
  // The early return above rules out an empty string, so back() is valid here. A separator is
  // added only when it is lacking: "/games/x" and "/games/x/" both give "/games/x/config.bin" for
  // "config.bin", before ResolvePath sees the name.
  if (dir.back() != '/') dir += '/';
  return ResolvePath(dir + gameName);
}

Pellam* Utility = nullptr;
Vistrel* Renderer = nullptr;
Handrix* HandrixInput = nullptr;
HandrixDevice* Keyboard = nullptr;
HandrixDevice* Mouse = nullptr;
NSLoader::Loader* ModelLoader = nullptr;

int ScreenWidth = 0, ScreenHeight = 0;
float ScaleX = 0.0f, ScaleY = 0.0f;

Hint* CursorHint = nullptr;
Picture* ZastavkaDiscus = nullptr;
Picture* Zastavka = nullptr;
ScreenZastavka* MScreenZastavka = nullptr;
MsgBox* MMsgBox = nullptr;
SelectPoint* MSelectPoint = nullptr;
YesNo* MYesNo = nullptr;
InputBox* MInputBox = nullptr;
HelpMenu* MHelpMenu = nullptr;
PlayerInfo* PlayerProfil = nullptr;

int GameSoundOn = 0, GameSoundVolume = 0, Illumination = 0;
int OtherSoundOn = 0, OtherSoundVolume = 0;
Timer LogoTimer;
FloatRect LogoRect = FloatRect().Set(-300, -300, 300, 300);
String260 InterfaceFolder("data\\textures\\interface\\");

int GameState = GAME_STATE_NONE;
int PendingGameState = GAME_STATE_NONE;
int DeviceResetRequest = 0;

// The mode flags of app/MatchEntry.h, shared by the screens, the match and the network.
int TrainingFlag = 0;
int ChampionshipMatch = 0;
int CompanyMatch = 0;
int NetGameFlag = 0;
