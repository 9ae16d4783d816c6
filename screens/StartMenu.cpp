/*
 * Runs the start menu and the questions that can lie over it. Create reads the settings and the
 * profile files to decide which buttons are offered, and mouse, focus and hover all respect that.
 * OnContinue and OnExit may open a dialog and set an asking flag; DialogTakesInput then feeds the
 * dialog on later frames and acts on the answer once it closes. Rebuild only sets a flag, and the
 * next Draw or ProcessMouse does the work.
 */
#include "screens/StartMenu.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "gui/Button.h"
#include "gui/InputBox.h"
#include "gui/Label.h"
#include "gui/MsgBox.h"
#include "gui/Picture.h"
#include "gui/YesNo.h"
#include "platform/handrix/Handrix.h"
#include "screens/CreateProfil.h"
#include "screens/InterfaceManager.h"
#include "screens/LoadProfil.h"
#include "screens/MenuLook.h"
#include "screens/Profiles.h"

#include <cstdio>

StartMenu* MStartMenu = nullptr;

namespace {

// The last cursor position handed to HoverFocus, shared by the four buttons and kept from one call
// to the next.
float g_lastX = -1, g_lastY = -1;

void OnContinueClick(Control*, float, float) { if (MStartMenu) MStartMenu->OnContinue(); }
void OnLoadClick(Control*, float, float) { if (MStartMenu) MStartMenu->OnLoad(); }
void OnCreateClick(Control*, float, float) { if (MStartMenu) MStartMenu->OnCreate(); }
void OnExitClick(Control*, float, float) { if (MStartMenu) MStartMenu->OnExit(); }

void OnHover(Control* control, float x, float y) {
  if (!MStartMenu) return;
  for (int i = 0; i < 4; ++i)
    if (MStartMenu->buttons[i] == control) {
      // Continue and Load take the hover focus only while available; Create and Exit, the last two
      // indexes, take it at any time.
      bool offered = (i == StartMenu::kContinue && MStartMenu->continueAvailable) ||
                     (i == StartMenu::kLoad && MStartMenu->loadAvailable) || i >= StartMenu::kCreate;
      if (offered) HoverFocus(control, MStartMenu->buttons, 4, x, y, &g_lastX, &g_lastY);
    }
}

String260 MenuCaption(const char* section, bool stars) {
  char text[260] = "";
  GetMenuString(section, "Caption", text);
  // The menu data marks line breaks with '*', so "a*b" becomes two lines. Other callers pass false
  // and keep their text unchanged.
  if (stars)
    for (char* p = text; *p; ++p)
      if (*p == '*') *p = '\n';
  return String260(text);
}

}  // namespace

bool StartMenu::Create() {
  Release();
  // Cleared before the building starts, so a failed Create is not tried again on every frame.
  rebuildPending_ = 0;
  background = MakeBackground("start_game001.jpg");
  namePanel = MakeNamePanel("Interface.StartMenu.NamePanel", FloatRect().Set(322, 42, 708, 110));
  if (!background || !namePanel) return false;
  Settings settings;
  settings.LoadOrCreate();
  EnsureUsersFolder();
  // These flags must be set before the buttons are made, because Offered(i) reads them for each
  // button.
  continueAvailable = ProfileFileExists(settings.Player1Name) ? 1 : 0;
  loadAvailable = AnyProfileFile() ? 1 : 0;
  static const float rows[4][2] = {{318, 374}, {408, 463}, {498, 552}, {588, 641}};
  static const MouseCallback clicks[4] = {OnContinueClick, OnLoadClick, OnCreateClick, OnExitClick};
  for (int i = 0; i < 4; ++i) {
    char section[64];
    std::snprintf(section, sizeof section, "Interface.StartMenu.Buttons.But%d", i + 1);
    buttons[i] = MakeMenuButton("Interface.StartMenu.Buttons.Property", section,
                                FloatRect().Set(379, rows[i][0], 649, rows[i][1]), clicks[i], Offered(i));
    if (!buttons[i]) return false;
    buttons[i]->OnMouseOver = OnHover;
  }
  FocusOnly(buttons, 4, continueAvailable ? kContinue : kCreate);
  return true;
}

bool StartMenu::Offered(int index) const {
  if (index == kContinue) return continueAvailable != 0;
  if (index == kLoad) return loadAvailable != 0;
  return index == kCreate || index == kExit;
}

void StartMenu::Draw(int flag) {
  // The rebuild waits until here because Create deletes the buttons, and Rebuild can be called
  // from inside a button's own click.
  if (rebuildPending_) Create();
  if (background) background->Draw(flag);
  if (namePanel) namePanel->Draw(flag);
  for (Button* b : buttons)
    if (b) b->Draw(flag);
  if (MInputBox) MInputBox->Draw(1);
  if (MMsgBox) MMsgBox->Draw(1);
  if (MYesNo) MYesNo->Draw(1);
}

void StartMenu::OnContinue() {
  if (!continueAvailable) return;
  PlayClickSound();
  Settings settings;
  settings.LoadOrCreate();
  // Starts from an empty record, so nothing of an earlier attempt is left in it.
  pending_ = PlayerInfo();
  if (!pending_.LoadFromFile(settings.Player1Name)) {
    // The file went away or cannot be used since the screen was built.
    Rebuild();
    return;
  }
  // pending_ keeps the loaded profile while the box is open; it is entered only after
  // CheckPassword accepts the text.
  if (pending_.UsePassword) {
    askingPassword_ = 1;
    if (MInputBox) MInputBox->Show(MenuCaption("Interface.InputBox.Msg1", false));
    return;
  }
  EnterProfile(pending_);
}

void StartMenu::OnLoad() {
  if (!loadAvailable) return;
  PlayClickSound();
  if (MLoadProfil) MLoadProfil->Relist();
  NextScreen = ScreenLoadProfil;
}

void StartMenu::OnCreate() {
  PlayClickSound();
  if (MCreateProfil) MCreateProfil->Clear();
  NextScreen = ScreenCreateProfil;
}

void StartMenu::OnExit() {
  PlayClickSound();
  askingExit_ = 1;
  if (MYesNo) MYesNo->Show(MenuCaption("Interface.YesNo.Msg1", true));
}

// The open dialog takes the input; true while one is open or has just closed.
bool StartMenu::DialogTakesInput(const FrameInput& input, Hint* hint, bool mouse) {
  if (askingPassword_) {
    // False with the flag still set means the box has closed, so the answer can be read now.
    // Returning true below keeps the closing key or click from also reaching a menu button.
    if (FeedInputBox(input, hint, mouse)) return true;
    askingPassword_ = 0;
    if (pending_.CheckPassword(InputBoxText())) {
      EnterProfile(pending_);
    } else if (MMsgBox) {
      MMsgBox->Show(MenuCaption("Interface.MsgBox.Msg4", false), 0);
    }
    return true;
  }
  // The message box needs no flag, since nothing depends on how it is closed.
  if (FeedMsgBox(input, hint, mouse)) return true;
  if (askingExit_) {
    if (FeedYesNo(input, hint, mouse)) return true;
    askingExit_ = 0;
    if (YesNoAnswer == 1) NextScreen = ScreenQuit;
    return true;
  }
  return false;
}

int StartMenu::ProcessMouse(const FrameInput& input, Hint* hint) {
  if (rebuildPending_) Create();
  if (DialogTakesInput(input, hint, true)) return 1;
  for (int i = 0; i < 4; ++i)
    if (buttons[i] && Offered(i)) buttons[i]->ProcessMouse(input, hint);
  return 1;
}

void StartMenu::MoveFocus(int step) {
  int at = FocusedIndex(buttons, 4);
  // With no button focused, the start lies just outside the row: Down goes from -1 to 0, and Up
  // from 4 to (4 - 1 + 4) % 4 = 3.
  if (at < 0) at = step > 0 ? -1 : 4;
  // Create and Exit are offered at all times, so four steps are enough to find a button. With
  // Continue and Load unavailable, Up from Create (2) passes 1 and 0 and stops at Exit (3).
  for (int n = 0; n < 4; ++n) {
    at = (at + step + 4) % 4;
    if (Offered(at)) break;
  }
  PlayMoveSound();
  FocusOnly(buttons, 4, at);
}

void StartMenu::ProcessKeys(const FrameInput& input) {
  // An open dialog gets the keys first; otherwise Enter would answer it and press the focused
  // button as well.
  if (DialogTakesInput(input, nullptr, false)) return;
  if (input.Pressed(DIK_UP)) MoveFocus(-1);
  if (input.Pressed(DIK_DOWN)) MoveFocus(1);
  if (EnterPressed(input)) {
    switch (FocusedIndex(buttons, 4)) {
      case kContinue: OnContinue(); break;
      case kLoad: OnLoad(); break;
      case kCreate: OnCreate(); break;
      case kExit: OnExit(); break;
      default: break;
    }
  } else if (input.Pressed(DIK_ESCAPE)) {
    OnExit();
  }
}

void StartMenu::Release() {
  delete background;
  background = nullptr;
  delete namePanel;
  namePanel = nullptr;
  for (Button*& b : buttons) {
    delete b;
    b = nullptr;
  }
}
