// The program entry: start-up of the window and every global object, and the message loop.
#include "app/GameState.h"
#include "app/Globals.h"
#include "app/InputState.h"
#include "net/NetLobby.h"
#include "app/PlayerInfo.h"
#include "app/Settings.h"
#include "app/StartupSteps.h"
#include "app/StartupTiming.h"
#include "app/XmlDocument.h"
#include "gui/Hint.h"
#include "gui/InputBox.h"
#include "gui/MsgBox.h"
#include "gui/Picture.h"
#include "gui/YesNo.h"
#include "platform/com/com.h"
#include "platform/handrix/Handrix.h"
#include "platform/vistrel/Vistrel.h"
#include "platform/win32/Rand15.h"
#include "scene/NSLoader.h"
#include "screens/HelpMenu.h"
#include "screens/ScreenZastavka.h"
#include "screens/SelectPoint.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

static const char kWindowClass[] = "Halvane window class";

namespace {

void Checkpoint(const char* text) {
  if (Utility) Utility->Checkpoint(text);
}

}  // namespace

// Creates the renderer and its device from the record (shared by start-up and the reset).
void CreateRendererFromSettings(Settings& settings) {
  // The pointer is cleared as soon as the old renderer is released, so a throw below leaves
  // Renderer null, not pointing at a released object.
  if (Renderer) {
    Renderer->Release();
    Renderer = nullptr;
  }
  if (FAILED(CreateDirect3DInterface(IID_Vistrel, &Renderer)) || !Renderer) {
    Renderer = nullptr;
    throw "Error create main Direct3D interface unit";
  }
}

// Needs a Renderer from CreateRendererFromSettings. It returns the result instead of throwing,
// which lets InitApplication retry with the default settings.
HRESULT InitRenderer(Settings& settings) {
  DisplayMode mode = settings.Mode();
  return Renderer->Init(MainWindow, MainWindow, 1, settings.RendererParam, &mode, settings.BonusCheck[5]);
}

// Takes the size from the device, not from the record, so the globals follow the mode really in
// use. The scales are relative to 1024 by 768: a 1280 by 960 mode makes both 1.25. Nothing is
// assigned before the throw.
void ReadDisplayMode() {
  IDirect3DDevice8* device = Renderer ? Renderer->GetDevice() : nullptr;
  D3DDISPLAYMODE mode;
  std::memset(&mode, 0, sizeof mode);
  if (!device || FAILED(device->GetDisplayMode(&mode)) || mode.Width == 0 || mode.Height == 0)
    throw "Error read display mode";
  ScreenWidth = static_cast<int>(mode.Width);
  ScreenHeight = static_cast<int>(mode.Height);
  ScaleX = static_cast<float>(ScreenWidth) * (1.0f / 1024.0f);
  ScaleY = static_cast<float>(ScreenHeight) * (1.0f / 768.0f);
}

void CreateModelLoader() {
  delete ModelLoader;
  ModelLoader = new NSLoader::Loader;
  ModelLoader->AddPath("Data\\Models");
  ModelLoader->AddPath("Data\\Textures\\game");
  ModelLoader->AddPath("Data\\Textures\\Interface");
  ModelLoader->AddPath("Data\\Textures\\game\\Pictures");
  ModelLoader->Init(Renderer->GetDevice());
}

// Builds the hint in a local pointer and publishes it in CursorHint only when Create succeeds; on
// false the global stays null and the half-made object is gone.
bool CreateCursorHint() {
  delete CursorHint;
  CursorHint = nullptr;
  IDirect3DDevice8* device = Renderer ? Renderer->GetDevice() : nullptr;
  HintProperty property;
  property.device = device;
  property.pointerFile = InterfaceFolder.Concat("mcursor.tga");
  property.pointerAlphaTexture = 1;
  property.pointerRect.Set(0, 0, 30, 30);
  char face[260] = "Arial";
  GetMenuString("Interface.Hint", "FontName", face, sizeof face);
  property.face = String260(face);
  int size = 0;
  GetMenuInt("Interface.Hint", "FontSize", &size);
  property.size = size;
  // The tooltip panel: its own picture (a dark plate), so the text reads over any screen.
  property.panelFile = InterfaceFolder.Concat("hint001.tga");
  property.panelAlphaTexture = 1;
  property.panelMaterial.Diffuse = {1, 1, 1, 1};
  property.panelMaterial.Ambient = {1, 1, 1, 1};
  property.hasHalo = 0;
  unsigned color = property.textColor;
  GetMenuColor("Interface.Hint", "Color", &color);
  property.textColor = color;
  auto* hint = new Hint;
  if (!hint->Create(property)) {
    delete hint;
    return false;
  }
  hint->shown = 1;
  CursorHint = hint;
  return true;
}

bool CreateZastavka() {
  delete Zastavka;
  Zastavka = nullptr;
  PictureProperty property;
  property.device = Renderer ? Renderer->GetDevice() : nullptr;
  property.textureFile = InterfaceFolder.Concat("panel001.jpg");
  // The square around the origin is scaled first and then moved to the middle of the screen. At
  // 1280 by 960 the half-size 200 becomes 250, so the picture spans 390 to 890 across and 230 to
  // 730 down.
  property.rect = FloatRect().Set(-200, -200, 200, 200).Scale(ScaleX, ScaleY).Offset(
      static_cast<float>(ScreenWidth / 2), static_cast<float>(ScreenHeight / 2));
  auto* picture = new Picture;
  if (!picture->Create(property)) {
    delete picture;
    return false;
  }
  if (!picture->GetTexture().Get() && Utility)
    Utility->Info("splash picture %s missing, drawn plain", property.textureFile.GetText());
  picture->visible = 1;
  Zastavka = picture;
  return true;
}

namespace {

// A close request (a termination signal, the desktop closing the window) during the start-up
// pictures: start-up stops after the frame, and the program ends in order with the quit code.
struct StartupStopped {};
int g_startupQuitCode = 0;

// The window's messages between start-up frames, as the main loop would handle them.
void PumpStartupMessages() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // PM_REMOVE has already taken WM_QUIT off the queue, so the main loop would never see it: the
    // code is stored and the exception unwinds to InitApplication.
    if (msg.message == WM_QUIT) {
      g_startupQuitCode = static_cast<int>(msg.wParam);
      throw StartupStopped{};
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

// Runs one start-up frame; a fatal frame has shut everything down, so start-up stops.
void StartupFrame(int state) {
  // RenderLoop takes no argument: the state reaches it through this global, so it is set first.
  GameState = state;
  if (FAILED(RenderLoop())) throw "";
  StartupTiming_FrameDrawn(state);
  PumpStartupMessages();
}

// A device reset during the logo takes the logo with it (its textures belonged to the old
// device): the fade then ends early.
bool LogoGone() { return ZastavkaDiscus == nullptr; }

// Fades the logo in, holds it and fades it out in three timed loops. Each draws through
// StartupFrame, so a close request can end them by exception. A missing or unreadable picture is
// logged and skipped, not fatal.
void ShowLogo() {
  Checkpoint("Init logo.");
  delete ZastavkaDiscus;
  ZastavkaDiscus = nullptr;
  static const char kLogo[] = "data\\textures\\interface\\mv_logo001.jpg";
  if (!FileExists(kLogo)) {
    if (Utility) Utility->Info("logo picture %s missing, skipped", kLogo);
    return;
  }
  PictureProperty property;
  property.device = Renderer->GetDevice();
  property.textureFile = String260(kLogo);
  property.blendMode = 1;  // faded through the material's alpha
  property.material.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
  property.material.Ambient = {1.0f, 1.0f, 1.0f, 0.0f};
  property.rect = LogoRect.Scale(ScaleX, ScaleY).Offset(static_cast<float>(ScreenWidth / 2),
                                                        static_cast<float>(ScreenHeight / 2));
  auto* logo = new Picture;
  if (!logo->Create(property) || !logo->GetTexture().Get()) {
    if (Utility) Utility->Info("logo picture %s unreadable, skipped", kLogo);
    delete logo;
    return;
  }
  ZastavkaDiscus = logo;
  ZastavkaDiscus->SetAlpha(0.0f);
  // Restarted after the picture is loaded, so loading time does not count towards the first lap of
  // the fade.
  LogoTimer.Restart();
  // Fade in, hold, fade out: about two seconds each at 0.5 per second.
  double value = 0.0;
  for (;;) {
    // The step follows real time, not the frame count: a lap of 0.02 s adds 0.01, so full alpha
    // takes about 100 such frames. The test comes before SetAlpha, which keeps alpha from passing
    // 1.
    value += 0.5 * LogoTimer.GetLap();
    if (value > 1.0) break;
    ZastavkaDiscus->SetAlpha(static_cast<float>(value));
    StartupFrame(GAME_STATE_ZASTAVKA_DISCUS);
    // The global is already null here, so nothing is left to delete and SetAlpha must not be
    // reached again.
    if (LogoGone()) return;
  }
  value = 0.0;
  for (;;) {
    value += 0.5 * LogoTimer.GetLap();
    if (value > 1.0) break;
    StartupFrame(GAME_STATE_ZASTAVKA_DISCUS);
    if (LogoGone()) return;
  }
  value = 1.0;
  for (;;) {
    value -= 0.5 * LogoTimer.GetLap();
    if (value < 0.0) break;
    ZastavkaDiscus->SetAlpha(static_cast<float>(value));
    StartupFrame(GAME_STATE_ZASTAVKA_DISCUS);
    if (LogoGone()) return;
  }
  delete ZastavkaDiscus;
  ZastavkaDiscus = nullptr;
}

// The global is set before Create runs, so after a failure it still points at the object when
// ShutdownApplication is called. Only the failure pointer travels to the handler, so pass a string
// literal.
template <typename T>
void CreateGlobal(T*& object, const char* checkpoint, const char* failure) {
  Checkpoint(checkpoint);
  delete object;
  object = new T;
  if (!object->Create()) throw failure;
}

// The settings file is kept aside rather than deleted, so nothing the player chose is lost
// for good; the next start begins from the defaults all the same.
void SetSettingsFileAside() {
  // Tries a rename, then a deletion; after either, the next LoadOrCreate finds no file and writes
  // defaults. Tennis.bin would become Tennis.bin.bak, distinct from the .bad name that
  // Settings::Load uses.
  std::string name = Settings::FilePath();
  std::string aside = name + ".bak";
  if (!FileExists(name.c_str())) return;
  if (MoveFileReplace(name.c_str(), aside.c_str())) {
    if (Utility) Utility->Info("the settings file %s is kept as %s; the next start uses the defaults", name.c_str(), aside.c_str());
    return;
  }
  // Saved at once, since DeleteFile may overwrite errno before the log line uses it.
  int error = errno;
  if (DeleteFile(name.c_str())) {
    if (Utility)
      Utility->Info("the settings file %s could not be kept as %s (%s), so it was deleted", name.c_str(), aside.c_str(),
                    std::strerror(error));
  } else if (Utility) {
    int deleteError = errno;
    Utility->Info("the settings file %s could neither be kept as %s (%s) nor deleted (%s)", name.c_str(), aside.c_str(),
                  std::strerror(error), std::strerror(deleteError));
  }
}

}  // namespace

void CopySoundGlobals(const Settings& settings, bool illumination) {
  GameSoundVolume = settings.GameSoundVolume;
  GameSoundOn = settings.GameSound;
  if (illumination) Illumination = settings.Illumination;
}

int StartupQuitCode() { return g_startupQuitCode; }

// Returns 0 when all is ready. S_FALSE means a close request: FAILED does not catch it, so the
// caller tests for it and must call ShutdownApplication itself. E_FAIL means that shutdown has
// already run here.
HRESULT InitApplication() {
  try {
    // Settings looks for its file in StartDirectory, so this comes before the first use of the
    // record.
    GetFullPathName(".", sizeof StartDirectory, StartDirectory, nullptr);
    Settings settings;
    DeviceResetRequest = 0;

    settings.LoadOrCreate();
    settings.Load();
    CopySoundGlobals(settings, true);

    CreateRendererFromSettings(settings);
    if (FAILED(InitRenderer(settings))) {
      if (Utility) Utility->Info("display mode %dx%d refused, trying the defaults", settings.Width, settings.Height);
      // With the file gone LoadOrCreate takes its create branch: 800 by 600 at 60, player names
      // kept. The sound globals are copied again because the record changed, and a fresh renderer
      // replaces the one whose Init failed.
      DeleteFile(Settings::FilePath().c_str());
      settings.LoadOrCreate();
      CopySoundGlobals(settings, true);
      CreateRendererFromSettings(settings);
      if (FAILED(InitRenderer(settings))) throw "Error initialize main Direct3D interface unit";
    }
    settings.Save();
    Renderer->GetDevice()->SetRenderState(D3DRS_LIGHTING, TRUE);

    if (FAILED(CreateHandrix(AppInstance, &HandrixInput)) || !HandrixInput) throw "Error create input system";
    if (FAILED(HandrixInput->CreateKeyboard(&Keyboard)) || !Keyboard) throw "Error create keyboard device";
    if (FAILED(HandrixInput->CreateMouse(&Mouse)) || !Mouse) throw "Error create mouse device";
    if (FAILED(Keyboard->SetCooperativeLevel(MainWindow, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND)))
      throw "Error set cooperative level for keyboard device";
    if (FAILED(Mouse->SetCooperativeLevel(MainWindow, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND)))
      throw "Error set cooperative level for mouse device";

    // Cleared before the callbacks are registered, so nothing they record is wiped.
    ClearInputState();
    RegisterInputCallbacks(Keyboard, Mouse);

    CreateModelLoader();
    // The logo and splash are placed with the screen size and scales, so these are read before
    // either is built.
    ReadDisplayMode();

    if (!CreateCursorHint()) throw "Error init mouse cursor";

    ShowLogo();

    Checkpoint("Create Zastavka.");
    if (!CreateZastavka()) throw "Error create zastavka";
    Checkpoint("Init Render Loop.");
    // One frame is enough: no step below calls StartupFrame again, so the picture object can be
    // deleted at once.
    StartupFrame(GAME_STATE_ZASTAVKA);
    delete Zastavka;
    Zastavka = nullptr;

    CreateGlobal(MScreenZastavka, "Init ScreenZastavka.", "Error init screen zastavka");
    CreateGlobal(MMsgBox, "Init MsgBox.", "Error init MsgBox");
    CreateGlobal(MSelectPoint, "Init SelectPoint.", "Error init SelectPoint");
    CreateGlobal(MYesNo, "Init YesNo.", "Error init Yes/No menu");
    CreateGlobal(MInputBox, "Init InputBox.", "Error init InputBox");
    Checkpoint("Init PlayerProfil.");
    delete PlayerProfil;
    PlayerProfil = new PlayerInfo;
    CreateGlobal(MHelpMenu, "Init HelpMenu.", "Error init help menu");
    return 0;
  } catch (const StartupStopped&) {
    // A close request is no error, so the settings file stays in place; the throw may have left a
    // picture behind, hence the deletes.
    if (Utility) Utility->Info("close request during start-up");
    delete Zastavka;
    Zastavka = nullptr;
    delete ZastavkaDiscus;
    ZastavkaDiscus = nullptr;
    return S_FALSE;
  } catch (const char* text) {
    if (Utility) {
      Utility->Error("Fatal error");
      if (text[0]) Utility->Error("%s", text);
    }
  } catch (const std::exception& e) {
    if (Utility) {
      Utility->Error("Fatal error");
      Utility->Error("%s", e.what());
    }
  }
  delete Zastavka;
  Zastavka = nullptr;
  delete ZastavkaDiscus;
  ZastavkaDiscus = nullptr;
  ShutdownApplication();
  SetSettingsFileAside();
  return E_FAIL;
}

// An ordinary close goes through DefWindowProc, which destroys the window; WM_DESTROY then posts
// WM_QUIT with code 0, and that ends the main loop or the start-up pictures.
LRESULT MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 1;
  }
  if (message == WM_RAISE_REQUEST && Utility) Utility->Info("another start in this folder raised the window");
  return DefWindowProc(hwnd, message, wParam, lParam);
}

int WinMain(HINSTANCE instance, HINSTANCE, char*, int) {
  AppInstance = instance;
  InstallCrashFilter();
  CopyText(SettingsFileName, sizeof SettingsFileName, "config.bin");
  SeedRand15(static_cast<unsigned>(std::time(nullptr)));

  delete MenuXml;
  MenuXml = new XmlDocument;
  if (!MenuXml->Load("data\\menu.xml")) {
    // The log is not open yet: the player is told directly.
    MessageBox(nullptr, "Can't find or open menu.xml", "Error", MB_OK | MB_ICONERROR);
    delete MenuXml;
    MenuXml = nullptr;
    return 0;
  }
  GetMenuString("ApplicationName", "Caption", ApplicationName, sizeof ApplicationName);
  // Cut before its first use as a title, so FindWindow and CreateWindow below work with the same
  // text.
  ApplicationName[27] = 0;  // captions are limited to what the settings file name can hold
  MakeSettingsFileName();

  // Runs before the log is opened, so a second start leaves the running copy's Tennis.log alone.
  // Class and title must both match.
  HWND running = FindWindow(kWindowClass, ApplicationName);
  if (running) {
    BringWindowToTop(running);
    SetForegroundWindow(running);
    delete MenuXml;
    MenuXml = nullptr;
    return 0;
  }

  if (FAILED(CreateUtility(IID_IPellam, reinterpret_cast<void**>(&Utility))) || !Utility) {
    Utility = nullptr;
    MessageBox(nullptr, "Tennis system internal error. Continue don't possible", "Fatal error",
               MB_OK | MB_ICONERROR);
    delete MenuXml;
    MenuXml = nullptr;
    return 0;
  }
  Utility->OpenLog("Tennis.log");
  if (MenuXml->Damage.GetText()[0])
    Utility->Info("data\\menu.xml is damaged (%s): what comes before the damage is used", MenuXml->Damage.GetText());
  Utility->Startup1();
  Utility->Startup2();
  Utility->Startup3();

  Renderer = nullptr;
  Mouse = nullptr;
  Keyboard = nullptr;
  HandrixInput = nullptr;

  // For exits before InitApplication, where ShutdownApplication does not run: it frees only
  // MenuXml and Utility, so the caller first undoes any window, class and hotkey it has made.
  auto giveUp = [](int code) {
    delete MenuXml;
    MenuXml = nullptr;
    if (Utility) Utility->Release();
    Utility = nullptr;
    return code;
  };

  WNDCLASS wc;
  std::memset(&wc, 0, sizeof wc);
  wc.style = 0;
  wc.lpfnWndProc = MainWndProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(instance, MAKEINTRESOURCE(101));
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = kWindowClass;
  if (!RegisterClass(&wc)) {
    MessageBox(nullptr, "Error register window class", "Error", MB_OK | MB_ICONERROR);
    return giveUp(0);
  }

  MainWindow = CreateWindow(kWindowClass, ApplicationName, WS_POPUP | WS_VISIBLE, 0, 0,
                            GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                            instance, nullptr);
  if (!MainWindow) {
    UnregisterClass(kWindowClass, instance);
    MessageBox(nullptr, "Error create window", "Error", MB_OK | MB_ICONERROR);
    return giveUp(0);
  }
  // Claims Alt+F4 under id 100, the id the UnregisterHotKey calls must repeat. Failure here is the
  // one giveUp case that returns -1 and shows no message.
  if (!RegisterHotKey(MainWindow, 100, MOD_ALT, VK_F4)) {
    DestroyWindow(MainWindow);
    UnregisterClass(kWindowClass, instance);
    return giveUp(-1);
  }

  ShowWindow(MainWindow, SW_SHOWNORMAL);
  UpdateWindow(MainWindow);
  ShowCursor(FALSE);
  CoInitialize(nullptr);
  // From here the shutdown is told to uninitialise COM. The Winsock failure below ends without
  // that shutdown, so it calls CoUninitialize itself and withdraws the flag.
  ShellComStarted(true);

  try {
    if (!InitWinsock()) throw "Error ini winsock";
  } catch (const char* text) {
    MessageBox(MainWindow, text, "Error", MB_OK | MB_ICONERROR);
    UnregisterHotKey(MainWindow, 100);
    DestroyWindow(MainWindow);
    UnregisterClass(kWindowClass, instance);
    CoUninitialize();
    ShellComStarted(false);
    return giveUp(0);
  }

  // Runs after ShutdownApplication on each path that uses it: InitApplication calls that before
  // returning E_FAIL, and the other paths call it here first.
  auto tearDown = [&]() {
    UnregisterHotKey(MainWindow, 100);
    DestroyWindow(MainWindow);
    UnregisterClass(kWindowClass, instance);
    if (Utility) Utility->Release();
    Utility = nullptr;
  };

  HRESULT started = InitApplication();
  if (FAILED(started)) {
    tearDown();
    return 0;
  }
  if (started == S_FALSE) {
    // Closed during the start-up pictures: ended as the main loop ends.
    ShutdownApplication();
    tearDown();
    return StartupQuitCode();
  }

  Keyboard->Acquire();
  Mouse->Acquire();
  Checkpoint("ChangeGameState MENU.");
  if (!ChangeGameState(GAME_STATE_MENU)) {
    // Without a complete interface there is nothing to run: end like a failed start-up.
    if (Utility) Utility->Error("Fatal error. %s\n", "Can't enter the menus");
    ShutdownApplication();
    tearDown();
    return 0;
  }

  MSG msg;
  for (;;) {
    if (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      // GetMessage returns 0 for WM_QUIT and leaves it in msg, whose wParam is the exit code read
      // after the loop. The peek before it keeps GetMessage from blocking while there are frames
      // to draw.
      if (!GetMessage(&msg, nullptr, 0, 0)) break;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    } else {
      // Without the keyboard focus the loop sleeps until a message arrives, so a window in the
      // background does not draw continuously.
      if (!GetFocus()) WaitMessage();
      if (FAILED(RenderLoop())) {
        // A fatal frame has already shut everything down, so neither ShutdownApplication nor
        // tearDown runs: only the log is released.
        if (Utility) Utility->Release();
        Utility = nullptr;
        return 0;
      }
    }
  }
  ShutdownApplication();
  int code = static_cast<int>(msg.wParam);
  tearDown();
  return code;
}
