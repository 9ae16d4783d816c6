// The frame loop, the top-level state changes, the device reset and the shutdown.
#include "app/GameState.h"
#include "app/Globals.h"
#include "app/InputState.h"
#include "app/MatchEntry.h"
#include "net/NetLobby.h"
#include "app/PlayerInfo.h"
#include "app/Settings.h"
#include "app/StartupSteps.h"
#include "app/XmlDocument.h"
#include "match/MatchGlobals.h"
#include "gui/Hint.h"
#include "gui/InputBox.h"
#include "gui/MsgBox.h"
#include "gui/Picture.h"
#include "gui/YesNo.h"
#include "platform/com/com.h"
#include "platform/handrix/Handrix.h"
#include "platform/vistrel/Vistrel.h"
#include "scene/NSLoader.h"
#include "screens/HelpMenu.h"
#include "screens/InterfaceManager.h"
#include "screens/ScreenZastavka.h"
#include "screens/SelectPoint.h"

#include <exception>

namespace {

void Checkpoint(const char* text) {
  if (Utility) Utility->Checkpoint(text);
}

// Nulling the pointer keeps the null checks in Update and Draw meaningful and makes a second call
// harmless, as when ShutdownApplication follows ReleaseDeviceObjects after a failed reset.
template <typename T>
void DeleteGlobal(T*& object) {
  delete object;
  object = nullptr;
}

void SetCaption(int index) {
  if (MScreenZastavka) MScreenZastavka->captionIndex = index;
}

// Enters the transition splash on the way to `pending`; a failed change makes the frame fatal.
void ThroughSplash(int pending, int caption) {
  // The splash is drawn in this frame and the real change waits for the next Update, which reads
  // PendingGameState; so the splash is already on screen while the match or the menus are built.
  PendingGameState = pending;
  if (!ChangeGameState(GAME_STATE_SCREEN_ZASTAVKA)) throw "";
  SetCaption(caption);
}

void Update(const FrameInput& input) {
  switch (GameState) {
    case GAME_STATE_MENU: {
      Checkpoint("CalculateInterface.");
      int result = CalculateInterface(input);
      if (result == 1) ThroughSplash(GAME_STATE_GAME, TrainingFlag ? 5 : 0);
      else if (result == 2) { if (!ChangeGameState(GAME_STATE_EXIT)) throw ""; }
      else if (result == 4) ThroughSplash(GAME_STATE_NET_GAME, 4);
      break;
    }
    case GAME_STATE_GAME:
    case GAME_STATE_NET_GAME: {
      // F1 opens the help overlay over the match, which stands still behind it.
      if (MHelpMenu && MHelpMenu->IsOpen()) {
        MHelpMenu->ProcessMouse(input, CursorHint);
        MHelpMenu->ProcessKeys(input);
        // The lap is read and its value dropped, because CalculateGame does not run while the help
        // is open.
        MatchTimer.GetLap();
        break;
      }
      if (MHelpMenu && !ChatOpen && input.Pressed(DIK_F1)) {
        MHelpMenu->Show(1, 0);
        MatchTimer.GetLap();
        break;
      }
      int result = CalculateGame(input);
      if (result == 1) ThroughSplash(GAME_STATE_MENU, 3);
      else if (result == 2) { if (!ChangeGameState(GAME_STATE_EXIT)) throw ""; }
      break;
    }
    case GAME_STATE_SCREEN_ZASTAVKA:
      // A failed ChangeGameState has already moved GameState to the match, so the change back to
      // the menus below runs ReleaseGame on whatever InitGame had built. ReleaseGame therefore has
      // to cope with a partly built match. If the menus were the target, or fail in turn, the
      // frame is fatal.
      if (!ChangeGameState(PendingGameState)) {
        // A match that could not be built leaves the player in the menus, told so.
        bool match = PendingGameState == GAME_STATE_GAME || PendingGameState == GAME_STATE_NET_GAME;
        if (!match || !ChangeGameState(GAME_STATE_MENU)) throw "";
        ReopenAfterFailedMatch();
      }
      break;
    default:
      break;
  }
}

void Draw(IDirect3DDevice8* device) {
  Checkpoint("GetDepthStencilSurface.");
  DWORD flags = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER;
  IDirect3DSurface8* depth = nullptr;
  // Clear may name the stencil only when the depth buffer has one, or the call fails, so the flag
  // is added for D24S8 alone. The surface comes with a reference added, hence the Release.
  if (SUCCEEDED(device->GetDepthStencilSurface(&depth)) && depth) {
    D3DSURFACE_DESC desc;
    if (SUCCEEDED(depth->GetDesc(&desc)) && desc.Format == D3DFMT_D24S8) flags |= D3DCLEAR_STENCIL;
    depth->Release();
  }
  if (CursorHint) CursorHint->SetPosition(static_cast<float>(CursorX), static_cast<float>(CursorY));
  D3DCOLOR clear = GameState == GAME_STATE_GAME ? 0x00000000 : 0xFF000000;
  if (FAILED(device->Clear(0, nullptr, flags, clear, 1.0f, 0))) throw "Error clear";
  if (FAILED(device->BeginScene())) throw "Error call BeginScene ()";
  switch (GameState) {
    case GAME_STATE_ZASTAVKA:
      Checkpoint("Zastavka Draw.");
      if (Zastavka) Zastavka->Draw(1);
      break;
    case GAME_STATE_MENU:
      Checkpoint("RenderInterface.");
      RenderInterface();
      break;
    case GAME_STATE_GAME:
    case GAME_STATE_NET_GAME:
      Checkpoint("GameRender.");
      if (!GameRender()) throw "Game render failed";
      if (MHelpMenu && MHelpMenu->IsOpen()) {
        MHelpMenu->Draw();
        if (CursorHint) CursorHint->Draw(1);
      }
      break;
    case GAME_STATE_SCREEN_ZASTAVKA:
      Checkpoint("ScreenZastavka Draw.");
      if (MScreenZastavka) MScreenZastavka->Draw();
      break;
    case GAME_STATE_ZASTAVKA_DISCUS:
      Checkpoint("ZastavkaDiscus Draw.");
      if (ZastavkaDiscus) ZastavkaDiscus->Draw(1);
      break;
    default:
      break;
  }
  if (FAILED(device->EndScene())) throw "Error call EndScene ()";
  if (FAILED(device->Present(nullptr, nullptr, nullptr, nullptr))) throw "Error call Present ()";
}

bool g_comStarted = false;  // set by WinMain once COM is initialised

// The state whose interface or match the lost-device path has saved, or -1. A device can come
// back in a state that never had a lost frame of its own (lost during the last start-up frame,
// back when the menus are first entered): the reset then saves the live state itself instead
// of rebuilding from a missing save or a stale one of an earlier run.
int g_savedForReset = -1;

}  // namespace

// Runs one frame: input, device check, Update, Draw. A text or std::exception thrown on the way
// lands in the handlers at the end, which log it, shut the application down and return E_FAIL. The
// other exits return 0, also for a frame skipped because the device is lost.
HRESULT RenderLoop() {
  try {
    Checkpoint("RenderLoop.");
    IDirect3DDevice8* device = Renderer ? Renderer->GetDevice() : nullptr;
    if (!device) throw "No device";

    // The lists are emptied before the devices add this frame's events and captured only after
    // both have done so; another order would lose events or repeat old ones.
    ClearInputLists();
    MoveCursorByMouse();
    Checkpoint("Keyboard ProcessInput.");
    if (Keyboard) Keyboard->ProcessInput(KeyState, nullptr);
    Checkpoint("Mouse ProcessInput.");
    if (Mouse) Mouse->ProcessInput(MouseState, MouseButtons);
    static FrameInput input;  // one record a frame, handed down by const reference
    CaptureFrameInput(input);

    Checkpoint("TestCooperativeLevel.");
    HRESULT level = device->TestCooperativeLevel();
    // A requested reset takes two frames: 1 saves here and becomes 2, and 2 rebuilds in the branch
    // below. A lost device comes through here on every frame until it can be reset, saving again
    // each time and neither updating nor drawing.
    if (level == D3DERR_DEVICELOST || DeviceResetRequest == 1) {
      SetCurrentDirectory(StartDirectory);
      if (GameState == GAME_STATE_MENU) SaveInterface();
      else if (GameState == GAME_STATE_GAME || GameState == GAME_STATE_NET_GAME) SaveGame();
      g_savedForReset = GameState;
      if (DeviceResetRequest == 1) DeviceResetRequest = 2;
      return 0;
    }
    if (level == D3DERR_DEVICENOTRESET || DeviceResetRequest == 2) {
      bool menu = GameState == GAME_STATE_MENU;
      bool match = GameState == GAME_STATE_GAME || GameState == GAME_STATE_NET_GAME;
      if ((menu || match) && g_savedForReset != GameState) {
        SetCurrentDirectory(StartDirectory);
        if (menu) SaveInterface();
        else SaveGame();
      }
      g_savedForReset = -1;
      // Teardown runs from the users of the device down to the renderer, and the rebuild below
      // runs the other way, with the menus or the match last.
      if (menu) FreeInterface();
      else if (match) ReleaseGame();
      // The start-up pictures hold textures of the old device: the logo is dropped (its fade
      // ends), the splash is made again on the new device.
      DeleteGlobal(ZastavkaDiscus);
      bool splash = Zastavka != nullptr;
      DeleteGlobal(Zastavka);
      ReleaseDeviceObjects();
      if (!RestoreDeviceObjects()) throw "Error reset device";
      if (splash && !CreateZastavka()) throw "Error reset device";
      // The renderer was replaced, so the pointer fetched at the top of the frame is dead; Draw
      // below needs the new one.
      device = Renderer ? Renderer->GetDevice() : nullptr;
      if (!device) throw "Error reset device";
      if (menu && !RestoreInterface()) throw "Error reset device";
      if (match && !ContinueGame(MainWindow)) throw "Error reset device";
      DeviceResetRequest = 0;
    }

    Update(input);
    if (GameState == GAME_STATE_EXIT) return 0;  // the quit action ends the frame undrawn

    if (GameState != GAME_STATE_NONE) Draw(device);
    return 0;
  } catch (const char* text) {
    if (Utility) Utility->Error("Fatal error. %s\n", text);
  } catch (const std::exception& e) {
    if (Utility) Utility->Error("Fatal error. %s\n", e.what());
  }
  ShutdownApplication();
  return E_FAIL;
}

// Frees the old state before building the new one, so a failure, returned as 0, cannot fall back
// on the old state; the caller picks another or gives up. Asking for the current state does
// nothing and returns 1.
int ChangeGameState(int state) {
  if (state == GameState) return 1;
  g_savedForReset = -1;  // a save of the old state says nothing about the new one
  try {
    if (GameState == GAME_STATE_MENU) FreeInterface();
    else if (GameState == GAME_STATE_GAME || GameState == GAME_STATE_NET_GAME) ReleaseGame();
    GameState = state;
    switch (state) {
      case GAME_STATE_MENU:
        if (!InitInterface()) throw "ChangeGameState :Error init interface";
        if (Utility) Utility->Info("menus entered");
        break;
      case GAME_STATE_GAME:
        if (!InitGame(MainWindow, 0)) throw "ChangeGameState : Can't initialize game";
        if (Utility) Utility->Info("match entered");
        break;
      case GAME_STATE_EXIT:
        // This only queues the quit message. The frame goes on, and RenderLoop returns before
        // drawing because the state is now GAME_STATE_EXIT.
        PostQuitMessage(1);
        break;
      case GAME_STATE_NET_GAME:
        if (!InitGame(MainWindow, 0)) throw "ChangeGameState : Can't initialize netwrok game";
        if (Utility) Utility->Info("match entered");
        break;
      default:
        break;
    }
    return 1;
  } catch (const char* text) {
    Checkpoint(text);
    if (Utility) Utility->Info("%s", text);
  } catch (const std::exception& e) {
    Checkpoint(e.what());
  }
  return 0;
}

// The order matters: input devices are unacquired before their release, screens and dialogs are
// deleted while the renderer still exists, and COM is closed after the interfaces have been
// released.
void ShutdownApplication() {
  ShutdownWinsock();
  if (Mouse) Mouse->Unacquire();
  if (Keyboard) Keyboard->Unacquire();
  if (Mouse) { Mouse->Release(); Mouse = nullptr; }
  if (Keyboard) { Keyboard->Release(); Keyboard = nullptr; }
  if (HandrixInput) { HandrixInput->Release(); HandrixInput = nullptr; }
  DeleteGlobal(MHelpMenu);
  DeleteGlobal(MenuXml);
  DeleteGlobal(CursorHint);
  DeleteGlobal(MScreenZastavka);
  DeleteGlobal(MMsgBox);
  DeleteGlobal(MSelectPoint);
  DeleteGlobal(MYesNo);
  DeleteGlobal(MInputBox);
  DeleteGlobal(ModelLoader);
  DeleteGlobal(PlayerProfil);
  if (Renderer) { Renderer->Release(); Renderer = nullptr; }
  // CoUninitialize has to pair with one successful start, so the flag is checked and then cleared;
  // a second shutdown leaves COM alone.
  if (g_comStarted) {
    CoUninitialize();
    g_comStarted = false;
  }
}

// Unlike ShutdownApplication, this keeps the input devices and MenuXml across a reset.
// PlayerProfil is deleted too, so RenderLoop saves the menus or the match before it gets here.
int ReleaseDeviceObjects() {
  DeleteGlobal(PlayerProfil);
  DeleteGlobal(CursorHint);
  DeleteGlobal(MScreenZastavka);
  DeleteGlobal(MHelpMenu);
  DeleteGlobal(MMsgBox);
  DeleteGlobal(MSelectPoint);
  DeleteGlobal(MYesNo);
  DeleteGlobal(MInputBox);
  DeleteGlobal(ModelLoader);
  if (Renderer) { Renderer->Release(); Renderer = nullptr; }
  return 1;
}

namespace {

// The new object is stored before Create runs, so after a failure it stays in its global, where a
// later shutdown can delete it. The failure text is caught in RestoreDeviceObjects.
template <typename T>
void Recreate(T*& object, const char* failure) {
  delete object;
  object = new T;
  if (!object->Create()) throw failure;
}

}  // namespace

int RestoreDeviceObjects() {
  try {
    // StartDirectory is taken from the current directory, so that has to be the start directory
    // already; the lost-device branch of RenderLoop switches to it beforehand.
    GetFullPathName(".", sizeof StartDirectory, StartDirectory, nullptr);
    Settings settings;
    settings.LoadOrCreate();
    CopySoundGlobals(settings, false);

    CreateRendererFromSettings(settings);
    if (FAILED(InitRenderer(settings))) throw "Error initialize main Direct3D interface unit";
    // Reached only when the renderer started, so settings that fail to start it are not written
    // back here.
    settings.Save();
    Renderer->GetDevice()->SetRenderState(D3DRS_LIGHTING, TRUE);

    ClearInputState();
    CreateModelLoader();
    ReadDisplayMode();

    Recreate(MMsgBox, "Error init exit to MsgBox");
    Recreate(MSelectPoint, "Error init exit to SelectPoint");
    Recreate(MYesNo, "Error init exit to YesNo");
    Recreate(MInputBox, "Error init exit to InputBox");
    Recreate(MHelpMenu, "Error init help menu");
    Recreate(MScreenZastavka, "Error init screen zastavka");
    if (!CreateCursorHint()) throw "Error init mouse cursor";
    // A profile that still exists is kept; after ReleaseDeviceObjects there is none, so a new one
    // is made.
    if (!PlayerProfil) PlayerProfil = new PlayerInfo;
    return 1;
  } catch (const char* text) {
    Checkpoint("FATAL ERROR");
    Checkpoint(text);
    if (Utility) Utility->Info("device restore failed: %s", text);
  } catch (const std::exception& e) {
    Checkpoint("FATAL ERROR");
    Checkpoint(e.what());
  }
  return 0;
}

void ShellComStarted(bool started) { g_comStarted = started; }
