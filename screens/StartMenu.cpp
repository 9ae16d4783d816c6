#include "screens/StartMenu.h"
#include "app/Globals.h"
#include "app/InputState.h"
#include "app/Settings.h"
#include "gui/Button.h"
#include "gui/Label.h"
#include "gui/Picture.h"
#include "platform/handrix/Handrix.h"
#include "platform/vistrel/Vistrel.h"
#include "screens/InterfaceManager.h"
#include "screens/MenuLook.h"

#include <cstdio>

namespace {

void OnExit(Control*, float, float) {
  PlayClickSound();
  NextScreen = ScreenQuit;
}

// A single game against opponent 1 in the first hall, until the game selection exists.
void OnQuickMatch(Control*, float, float) {
  PlayClickSound();
  Settings s;
  s.LoadOrCreate();
  s.GameSelection = -1;
  s.OpponentNumber = 1;
  std::snprintf(s.Player2Name, sizeof s.Player2Name, "%s", "Opponent 1");
  s.Save();
  NextScreen = ScreenStartMatch;
}

}  // namespace

bool StartMenu::Create() {
  Release();
  background = MakeBackground("start_game001.jpg");
  namePanel = MakeNamePanel("Interface.StartMenu.NamePanel", FloatRect().Set(322, 42, 708, 110));
  if (!background || !namePanel) return false;
  static const float rows[5][2] = {{318, 374}, {408, 463}, {498, 552}, {588, 641}, {678, 731}};
  for (int i = 0; i < 5; ++i) {
    char section[64];
    std::snprintf(section, sizeof section, "Interface.StartMenu.Buttons.But%d", i + 1);
    buttons[i] = MakeMenuButton("Interface.StartMenu.Buttons.Property", section,
                                FloatRect().Set(379, rows[i][0], 649, rows[i][1]), i == 4 ? OnQuickMatch : OnExit,
                                i >= 3);
    if (!buttons[i]) return false;
  }
  buttons[3]->selected = 1;  // the keyboard focus
  return true;
}

void StartMenu::Draw(int flag) {
  if (background) background->Draw(flag);
  if (namePanel) namePanel->Draw(flag);
  for (Button* b : buttons)
    if (b) b->Draw(flag);
}

int StartMenu::ProcessMouse(const FrameInput& input, Hint* hint) {
  for (int i = 3; i < 5; ++i)
    if (buttons[i]) buttons[i]->ProcessMouse(input, hint);
  return 1;
}

void StartMenu::ProcessKeys(const FrameInput& input) {
  const unsigned char* pressed = input.KeyEvents2;
  const int length = FrameInput::KeyListLength;
  if (FindKeyCode(DIK_ESCAPE, pressed, length) || FindKeyCode(DIK_RETURN, pressed, length) ||
      FindKeyCode(DIK_NUMPADENTER, pressed, length))
    NextScreen = ScreenQuit;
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
