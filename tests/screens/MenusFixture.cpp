/*
 * Starts the real game shell once on a private X display and plays its menus frame by frame with
 * made-up input. The first call that needs the shared world builds it, and later calls reuse it
 * whether or not start-up worked, so a test checks Ready first and then calls Reset for a clean
 * state. Key, Click and Type all go through Step, which runs the interface logic and then draws
 * the result. The pointer position is kept in the world between frames.
 */
#include "tests/screens/MenusFixture.h"
#include "app/GameState.h"
#include "app/Globals.h"
#include "app/MatchEntry.h"
#include "app/PlayerInfo.h"
#include "app/XmlDocument.h"
#include "gui/EditBox.h"
#include "gui/Label.h"
#include "gui/MsgBox.h"
#include "platform/vistrel/Vistrel.h"
#include "screens/InterfaceManager.h"
#include "tests/app/ShellTestSupport.h"
#include "tests/app/XScreen.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace menutest {

namespace {

struct World {
  std::unique_ptr<PrivateDisplay> display;
  std::unique_ptr<TempStartDir> dir;
  bool ready = false;
  std::string why;
  // In window pixels, already scaled. Here copies it into every input, so a key press does not
  // move the pointer.
  int cursorX = 0, cursorY = 0;
};

World* g_world = nullptr;

World& Get() {
  static World* world = [] {
    auto* w = new World;
    // Set before start-up can fail, so WorldEnd also frees a world that was only partly built.
    g_world = w;
    const char* game = std::getenv("GAME_DIR");
    std::string menu = ReadFileBytes(std::string(game ? game : "") + "/data/menu.xml");
    if (menu.empty()) {
      w->why = "the data tree is not generated";
      return w;
    }
    w->display = std::make_unique<PrivateDisplay>();
    if (w->display->Name().empty()) {
      w->why = "Xvfb did not start";
      return w;
    }
    // Must come before the window is created, or it would open on the display inherited from the
    // environment.
    setenv("DISPLAY", w->display->Name().c_str(), 1);
    w->dir = std::make_unique<TempStartDir>();
    LinkGameData(w->dir->Path());
    EnsureTestUtility();
    MenuXml = new XmlDocument;
    if (!MenuXml->LoadFromText(menu.data(), menu.size())) {
      w->why = "menu.xml did not load";
      return w;
    }
    if (!CreateShellWindow()) {
      w->why = "no window on the private display";
      return w;
    }
    if (InitApplication() != S_OK || ChangeGameState(GAME_STATE_MENU) != 1) {
      w->why = "start-up failed: " + ReadLog();
      return w;
    }
    w->ready = true;
    return w;
  }();
  return *world;
}

// At the end of the test program the interface and the start-up objects go, the window
// closes and the private X server stops (a server left running would hold the test's output
// open).
class WorldEnd : public ::testing::Environment {
 public:
  void TearDown() override {
    if (!g_world) return;
    // A start-up that stopped early skips the shutdown calls and only releases the display and
    // directory it holds.
    if (g_world->ready) {
      if (GameState == GAME_STATE_MENU) FreeInterface();
      ShutdownApplication();
      if (MainWindow) DestroyWindow(MainWindow);
      MainWindow = nullptr;
    }
    delete g_world;
    g_world = nullptr;
  }
};
::testing::Environment* const g_end = ::testing::AddGlobalTestEnvironment(new WorldEnd);

void DrawFrame() {
  IDirect3DDevice8* device = Renderer ? Renderer->GetDevice() : nullptr;
  if (!device) return;
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  device->BeginScene();
  RenderInterface();
  device->EndScene();
}

FrameInput Here() {
  FrameInput in;
  in.CursorX = Get().cursorX;
  in.CursorY = Get().cursorY;
  return in;
}

}  // namespace

bool Ready(std::string* why) {
  *why = Get().why;
  return Get().ready;
}

std::string StartDir() { return Get().dir ? Get().dir->Path() : std::string(); }

void Reset() {
  // The old interface goes before its files and globals are reset, so InitInterface builds from a
  // fresh profile.
  FreeInterface();
  if (std::system(("rm -rf '" + StartDir() + "/Users' '" + StartDir() + "/Save' '" + StartDir() + "/config.bin'").c_str()) != 0)
    std::perror("rm");
  *PlayerProfil = PlayerInfo();
  ChampionshipMatch = CompanyMatch = TrainingFlag = NetGameFlag = 0;
  DeviceResetRequest = 0;
  GameState = GAME_STATE_MENU;
  ASSERT_EQ(InitInterface(), 1) << ReadLog();
}

int Step(const FrameInput& input) {
  int result = CalculateInterface(input);
  DrawFrame();
  return result;
}

int Idle() { return Step(Here()); }

// The idle frame after the press lets the same key count as a new press next time.
void Key(int code) {
  FrameInput in = Here();
  in.AddKey(InputPressed, code);
  Step(in);
  Idle();
}

// Takes layout coordinates: with ScaleX 0.5, x 400 becomes pixel 200. Hover, press, release and
// rest each get their own frame.
void Click(float x, float y) {
  Get().cursorX = static_cast<int>(x * ScaleX);
  Get().cursorY = static_cast<int>(y * ScaleY);
  Idle();
  FrameInput down = Here();
  down.SetMouse(InputPressed, 0);
  down.SetMouse(InputHeld, 0);
  Step(down);
  FrameInput up = Here();
  up.SetMouse(InputReleased, 0);
  Step(up);
  Idle();
}

// The box only supplies the keyboard layout; the keys reach whatever has the focus. The lowest
// matching scan code is used, and 0 means none was found, which ends the typing there.
void Type(EditBox* box, const char* text) {
  for (const char* c = text; *c; ++c) {
    int scan = 0;
    for (int s = 1; s < 128 && !scan; ++s)
      if (EditBox::KeyCode(box->Layout(), s, false) == *c) scan = s;
    ASSERT_NE(scan, 0) << "no key types '" << *c << "'";
    FrameInput in = Here();
    in.AddKey(InputPressed, scan);
    Step(in);
  }
  Idle();
}

void WriteProfile(const PlayerInfo& profile) {
  ASSERT_TRUE(PlayerInfo(profile).SaveToFile()) << profile.Name;
}

std::string Message(const char* section) {
  char text[260] = "";
  GetMenuString(section, "Caption", text);
  // A '*' marks a line break: "a*b" becomes two lines.
  for (char* p = text; *p; ++p)
    if (*p == '*') *p = '\n';
  return text;
}

std::string OpenMessage() {
  if (!MMsgBox || !MMsgBox->open || !MMsgBox->text) return "";
  return MMsgBox->text->caption.GetText();
}

}  // namespace menutest
