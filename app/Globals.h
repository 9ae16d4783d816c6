// The program-wide globals of the shell: the window, the outside libraries' objects, the
// screen size and scale, the start directory, the global dialogs and the current profile.
// All are zero or empty until start-up sets them (app/WinMain.cpp), one instance each.
#pragma once
#include "platform/win32/win32.h"
#include "platform/pellam/Pellam.h"
#include "app/FloatRect.h"
#include "app/String260.h"
#include "app/Timer.h"
#include "app/GameState.h"
#include "app/MenuData.h"
#include <string>

struct Vistrel;
struct Handrix;
struct HandrixDevice;
namespace NSLoader { class Loader; }
class Hint;
class Picture;
class ScreenZastavka;
class MsgBox;
class SelectPoint;
class YesNo;
class InputBox;
class HelpMenu;
struct PlayerInfo;

extern HINSTANCE AppInstance;
extern HWND MainWindow;           // the full-screen window; also given to sound objects and the match
extern char ApplicationName[100]; // window title and settings file stem (menu.xml ApplicationName@Caption)
extern char SettingsFileName[32]; // "config.bin" until menu.xml is read, then "<ApplicationName>.bin"
extern char StartDirectory[260];  // full path of "." at start-up; settings, Users and Save live here
// The real path of a game file name (backslashes, any case) inside StartDirectory, or
// relative to the working folder while StartDirectory is not set.
std::string InStartDirectory(const std::string& gameName);

// The utility object (log and checkpoints). Null until WinMain creates it: code that may run
// without it (tests) should create one with CreateUtility(IID_IPellam, (void**)&Utility).
extern Pellam* Utility;
// The renderer; the program keeps no copy of the device: ask Renderer->GetDevice() each time.
extern Vistrel* Renderer;
extern Handrix* HandrixInput;
extern HandrixDevice* Keyboard;
extern HandrixDevice* Mouse;
extern NSLoader::Loader* ModelLoader;

extern int ScreenWidth, ScreenHeight;  // the device's display mode
extern float ScaleX, ScaleY;           // ScreenWidth / 1024 and ScreenHeight / 768

extern Hint* CursorHint;          // mouse pointer and tooltip
extern Picture* ZastavkaDiscus;   // the start-up logo, alive only during the fade
extern Picture* Zastavka;         // the start-up splash, alive for one frame
extern ScreenZastavka* MScreenZastavka;
extern MsgBox* MMsgBox;
extern SelectPoint* MSelectPoint;
extern YesNo* MYesNo;
extern InputBox* MInputBox;
extern HelpMenu* MHelpMenu;
// 0 none; 1 the frame loop rebuilds the device as if it were lost (the Options screen asks for
// it to apply a new display mode); 2 as if the device must be reset (a rebuild is under way).
extern int DeviceResetRequest;
extern PlayerInfo* PlayerProfil;  // the current player profile

extern int GameSoundOn, GameSoundVolume, Illumination;  // copies of the settings fields
// Scene sounds (rain, thunder, steam): the match copies them from the settings record.
extern int OtherSoundOn, OtherSoundVolume;
extern Timer LogoTimer;
extern FloatRect LogoRect;        // (-300, -300, 300, 300)
extern String260 InterfaceFolder; // "data\textures\interface\"
