// The frame loop in the real window with the real device (Xvfb, Mesa): start-up through the
// splash, the menus, the quit action, a lost device taking the recovery path, a reset asked
// for by the program, and a failed state change ending the program.
#include "app/GameState.h"
#include "app/Globals.h"
#include "app/InputState.h"
#include "app/PlayerInfo.h"
#include "app/Settings.h"
#include "app/XmlDocument.h"
#include "gui/Hint.h"
#include "gui/MsgBox.h"
#include "gui/Picture.h"
#include "gui/YesNo.h"
#include "platform/d3d8/D3D8Linux.h"
#include "platform/handrix/Handrix.h"
#include "platform/vistrel/Vistrel.h"
#include "screens/HelpMenu.h"
#include "screens/InterfaceManager.h"
#include "tests/app/ShellTestSupport.h"
#include "tests/app/XScreen.h"

#include <SDL.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char kMenuFixture[] =
    "<?xml version=\"1.0\"?>\n<Menu>\n\t<ApplicationName Caption=\"Frame loop test\"/>\n"
    "\t<ScreenZastavka><Label><Property FontName=\"Arial\" FontSize=\"30\" Color=\"#FFFFFF\"/>"
    "<Lab1 Caption=\"Match\"/><Lab4 Caption=\"Menus\"/></Label></ScreenZastavka>\n"
    "\t<Interface>\n\t\t<F1 Caption=\"F1 help\" FontName=\"Arial\" FontSize=\"16\" Color=\"#FFFFFF\"/>\n"
    "\t\t<Hint FontName=\"Arial\" FontSize=\"15\" Color=\"#FFFFFF\"/>\n"
    "\t\t<StartMenu><NamePanel Caption=\"Test\" FontName=\"Arial\" FontSize=\"30\" Color=\"#FFFFFF\"/>\n"
    "\t\t\t<Buttons><Property FontName=\"Arial\" FontSize=\"24\" ColorEnable=\"#FFB547\" ColorDisable=\"#FFFFFF\"/>"
    "<But4 Caption=\"Exit\"/></Buttons></StartMenu>\n"
    "\t\t<HelpMenu><NamePanel Caption=\"Help\" FontName=\"Arial\" FontSize=\"30\" Color=\"#FFFFFF\"/></HelpMenu>\n"
    "\t</Interface>\n</Menu>\n";


bool QuitPosted(int* code) {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    if (msg.message == WM_QUIT) {
      *code = static_cast<int>(msg.wParam);
      return true;
    }
  return false;
}

}  // namespace

TEST(FrameLoop, StartUpMenusDeviceRecoveryAndQuit) {
  // A display of its own: another test's window would take the focus, which loses the device.
  PrivateDisplay display;
  ASSERT_FALSE(display.Name().empty()) << "this test's own X display could not start: " << display.Error();
  setenv("DISPLAY", display.Name().c_str(), 1);
  TempStartDir dir;
  LinkGameData(dir.Path());
  EnsureTestUtility();
  MenuXml = new XmlDocument;
  ASSERT_TRUE(MenuXml->LoadFromText(kMenuFixture, sizeof kMenuFixture - 1));

  ASSERT_TRUE(CreateShellWindow()) << "needs a display";
  int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);

  // A settings file whose display mode the renderer refuses: the defaults are written and
  // the start goes on with them.
  {
    Settings refused;
    refused.LoadOrCreate();
    refused.Width = refused.Height = 9000;
    refused.GameSoundVolume = -700;
    refused.Save();
  }

  // Start-up: settings written, renderer and input made, one splash frame shown.
  ASSERT_EQ(InitApplication(), S_OK) << ReadLog();
  EXPECT_NE(ReadLog().find("display mode 9000x9000 refused"), std::string::npos) << ReadLog();
  Settings used;
  used.Load();
  EXPECT_EQ(used.Width, 800);
  EXPECT_EQ(used.GameSoundVolume, 0);
  EXPECT_EQ(GameSoundVolume, 0);
  EXPECT_EQ(GameState, GAME_STATE_ZASTAVKA);
  EXPECT_EQ(ReadFileBytes(dir.File("config.bin")).size(), 676u);
  EXPECT_EQ(ScreenWidth, 800);  // the default display mode, drawn scaled to the window
  EXPECT_EQ(ScreenHeight, 600);
  EXPECT_FLOAT_EQ(ScaleX, 800 / 1024.0f);
  EXPECT_FLOAT_EQ(ScaleY, 600 / 768.0f);
  ASSERT_TRUE(Renderer && Keyboard && Mouse && CursorHint && MScreenZastavka && MMsgBox && MYesNo && MInputBox &&
              MSelectPoint && MHelpMenu && PlayerProfil);
  // The pointer hint: the menu's font size as it stands, and a panel picture of its own so
  // the tooltip reads over any screen.
  EXPECT_EQ(CursorHint->FontSize(), 15);
  if (PathExists(dir.File("data/textures/interface/hint001.tga"))) {
    ASSERT_NE(CursorHint->panel, nullptr);
    EXPECT_NE(CursorHint->panel->GetTexture().Get(), nullptr) << "the tooltip panel has no picture";
  }
  EXPECT_EQ(ZastavkaDiscus, nullptr);
  EXPECT_EQ(Zastavka, nullptr);
  EXPECT_NE(ReadLog().find("logo picture"), std::string::npos);  // missing: skipped with a log line
  // The splash panel (400 x 400 design units, centred) is on the screen, the border black.
  unsigned long centre = 0, border = 0;
  EXPECT_TRUE(WaitForPixel(nullptr, w / 2, h / 2, IsLit, 30, &centre)) << "no splash: 0x" << std::hex << centre;
  EXPECT_TRUE(WaitForPixel(nullptr, 5, 5, IsBlack, 30, &border)) << "border: 0x" << std::hex << border;
  if (PathExists(dir.File("data/textures/interface/panel001.jpg"))) {
    EXPECT_EQ(ReadLog().find("splash picture"), std::string::npos) << "the splash was drawn without its picture";
  }

  // A device lost while a start-up picture is shown: the logo goes with the old device, the
  // splash is made again on the new one.
  {
    PictureProperty p;
    p.device = Renderer->GetDevice();
    p.rect.Set(0, 0, 100, 100);
    ZastavkaDiscus = new Picture;
    ASSERT_TRUE(ZastavkaDiscus->Create(p));
    ASSERT_TRUE(CreateZastavka());
    // The old device's splash is marked with a blend mode no splash is made with: the one
    // shown after the reset must be made again, wherever the allocator puts it (a freed
    // picture's address may well be the new one's).
    Zastavka->SetBlendMode(-1);
    GameState = GAME_STATE_ZASTAVKA_DISCUS;
    D3D8_ForceDeviceLost(Renderer->GetDevice());
    ASSERT_EQ(RenderLoop(), S_OK);
    ASSERT_EQ(RenderLoop(), S_OK) << ReadLog();
    EXPECT_EQ(ZastavkaDiscus, nullptr);
    ASSERT_NE(Zastavka, nullptr);
    EXPECT_NE(Zastavka->BlendMode(), -1) << "the old device's splash is still shown";
    if (IDirect3DTexture8* picture = Zastavka->GetTexture().Get()) {
      IDirect3DDevice8* owner = nullptr;
      ASSERT_EQ(picture->GetDevice(&owner), D3D_OK);
      EXPECT_EQ(owner, Renderer->GetDevice()) << "the splash's picture is not on the new device";
      owner->Release();
    }
    GameState = GAME_STATE_ZASTAVKA;
    ASSERT_EQ(RenderLoop(), S_OK);
    delete Zastavka;
    Zastavka = nullptr;
  }

  Keyboard->Acquire();
  Mouse->Acquire();
  ASSERT_EQ(ChangeGameState(GAME_STATE_MENU), 1) << ReadLog();
  EXPECT_EQ(ChangeGameState(GAME_STATE_MENU), 1);  // already there: nothing changes
  for (int i = 0; i < 3; ++i) ASSERT_EQ(RenderLoop(), S_OK);
  EXPECT_EQ(GameState, GAME_STATE_MENU);

  // A lost device saves the menus and draws nothing; the reset rebuilds them on a new renderer.
  Vistrel* before = Renderer;
  D3D8_ForceDeviceLost(Renderer->GetDevice());
  ASSERT_EQ(RenderLoop(), S_OK);
  EXPECT_EQ(ReadFileBytes(dir.File("Save/savi.s")).size(), 264u);
  ASSERT_EQ(RenderLoop(), S_OK) << ReadLog();
  EXPECT_EQ(GameState, GAME_STATE_MENU);
  EXPECT_TRUE(Renderer && Renderer->GetDevice() && CursorHint && MMsgBox && PlayerProfil);
  (void)before;
  ASSERT_EQ(Renderer->GetDevice()->TestCooperativeLevel(), D3D_OK);

  // The program asks for a reset (a new display mode): saved in one frame, rebuilt in the next.
  DeviceResetRequest = 1;
  ASSERT_EQ(RenderLoop(), S_OK);
  EXPECT_EQ(DeviceResetRequest, 2);
  ASSERT_EQ(RenderLoop(), S_OK) << ReadLog();
  EXPECT_EQ(DeviceResetRequest, 0);
  EXPECT_EQ(GameState, GAME_STATE_MENU);

  // A device lost in the last start-up frame and back when the menus are first entered is
  // reset in the menus before any menu frame saved them: the menus of this run come back,
  // not the save of an earlier run.
  {
    std::string stale(264, '\0');
    std::memcpy(&stale[4], "Stale", 5);
    WriteFileBytes(dir.File("Save/savi.s"), stale);
    ASSERT_EQ(ChangeGameState(GAME_STATE_ZASTAVKA), 1);
    ASSERT_NE(PlayerProfil, nullptr);
    std::strcpy(PlayerProfil->Name, "Anna");
    D3D8_ForceDeviceLost(Renderer->GetDevice());
    ASSERT_EQ(RenderLoop(), S_OK);  // lost in the splash state: nothing of it to save
    ASSERT_EQ(ChangeGameState(GAME_STATE_MENU), 1);
    ASSERT_EQ(RenderLoop(), S_OK) << ReadLog();  // the reset
    EXPECT_EQ(GameState, GAME_STATE_MENU);
    ASSERT_NE(PlayerProfil, nullptr);
    EXPECT_STREQ(PlayerProfil->Name, "Anna");
  }

  // F1 opens the help overlay over any screen; while it is open the screen gets no keys, so
  // Escape closes the overlay and leaves the menus running.
  PushShellKey(SDL_SCANCODE_F1, true);
  ASSERT_EQ(RenderLoop(), S_OK);
  PushShellKey(SDL_SCANCODE_F1, false);
  EXPECT_TRUE(MHelpMenu->IsOpen());
  PushShellKey(SDL_SCANCODE_ESCAPE, true);
  ASSERT_EQ(RenderLoop(), S_OK);
  PushShellKey(SDL_SCANCODE_ESCAPE, false);
  ASSERT_EQ(RenderLoop(), S_OK);
  EXPECT_FALSE(MHelpMenu->IsOpen());
  EXPECT_EQ(GameState, GAME_STATE_MENU);

  // Escape on the start screen asks whether to leave; Left moves to Yes and Enter answers:
  // the quit action, and the frame after ends undrawn with the quit message, code 1.
  PushShellKey(SDL_SCANCODE_ESCAPE, true);
  ASSERT_EQ(RenderLoop(), S_OK);
  PushShellKey(SDL_SCANCODE_ESCAPE, false);
  ASSERT_EQ(RenderLoop(), S_OK);
  EXPECT_TRUE(MYesNo->open);
  for (SDL_Scancode key : {SDL_SCANCODE_LEFT, SDL_SCANCODE_RETURN}) {
    PushShellKey(key, true);
    ASSERT_EQ(RenderLoop(), S_OK);
    PushShellKey(key, false);
    ASSERT_EQ(RenderLoop(), S_OK);
  }
  if (GameState != GAME_STATE_EXIT) {
    ASSERT_EQ(RenderLoop(), S_OK);
  }
  EXPECT_EQ(GameState, GAME_STATE_EXIT);
  int code = -1;
  EXPECT_TRUE(QuitPosted(&code));
  EXPECT_EQ(code, 1);

  // Back in the menus, a match start goes through the transition splash. A match that cannot
  // be built (none in this build, or no match data here) brings the menus back on the screen
  // that asked, with a message.
  ASSERT_EQ(ChangeGameState(GAME_STATE_MENU), 1);
  NextScreen = ScreenMainMenu;
  ASSERT_EQ(RenderLoop(), S_OK);
  NextScreen = ScreenPlay;
  ASSERT_EQ(RenderLoop(), S_OK);
  EXPECT_EQ(GameState, GAME_STATE_SCREEN_ZASTAVKA);
  EXPECT_EQ(PendingGameState, GAME_STATE_GAME);
  ASSERT_EQ(RenderLoop(), S_OK) << ReadLog();
  if (GameState == GAME_STATE_MENU) {
    EXPECT_EQ(CurrentScreen, ScreenMainMenu);
    EXPECT_TRUE(MMsgBox->open);
    EXPECT_NE(ReadLog().find("Can't initialize game"), std::string::npos);
  } else {
    EXPECT_EQ(GameState, GAME_STATE_GAME);
    ASSERT_EQ(ChangeGameState(GAME_STATE_MENU), 1);
  }
  FreeInterface();
  ShutdownApplication();
  EXPECT_EQ(Renderer, nullptr);
  EXPECT_EQ(MMsgBox, nullptr);

  DestroyWindow(MainWindow);
  MainWindow = nullptr;
  while (QuitPosted(&code)) {}
}
