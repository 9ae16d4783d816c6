#include "screens/HelpMenu.h"
#include "app/Globals.h"
#include "app/InputState.h"
#include "gui/Button.h"
#include "gui/Label.h"
#include "gui/Picture.h"
#include "platform/handrix/Handrix.h"
#include "screens/InterfaceManager.h"
#include "screens/MenuLook.h"

#include <cstdio>

namespace {

void OnClose(Control*, float, float) {
  PlayClickSound();
  if (MHelpMenu) MHelpMenu->open = 0;
}

}  // namespace

HelpMenu::HelpMenu() {}
HelpMenu::~HelpMenu() { Release(); }

bool HelpMenu::Create() {
  Release();
  open = 0;
  page = 1;
  mainPicture = MakeBackground("f1_main001.jpg");
  caption = MakeNamePanel("Interface.HelpMenu.NamePanel", FloatRect().Set(322, 42, 708, 110));
  if (!mainPicture || !caption) return false;
  static const float rows[4][2] = {{280, 335}, {356, 411}, {433, 488}, {560, 616}};
  for (int i = 0; i < 4; ++i) {
    char section[64];
    std::snprintf(section, sizeof section, "Interface.HelpMenu.Buttons.But%d", i + 1);
    mainButtons[i] = MakeMenuButton("Interface.HelpMenu.Buttons.Property", section,
                                    FloatRect().Set(382, rows[i][0], 641, rows[i][1]), OnClose, i == 3);
    if (!mainButtons[i]) return false;
  }
  mainButtons[3]->selected = 1;
  return true;
}

void HelpMenu::Show(int newPage, int) {
  open = 1;
  page = newPage;
}

void HelpMenu::Draw() {
  if (!open) return;
  if (mainPicture) mainPicture->Draw(1);
  if (caption) caption->Draw(1);
  for (Button* b : mainButtons)
    if (b) b->Draw(1);
}

int HelpMenu::ProcessMouse(const FrameInput& input, Hint* hint) {
  if (open && mainButtons[3])
    mainButtons[3]->ProcessMouse(input, hint);
  return 1;
}

void HelpMenu::ProcessKeys(const FrameInput& input) {
  if (open && (input.Pressed(DIK_ESCAPE) || input.Pressed(DIK_RETURN) || input.Pressed(DIK_NUMPADENTER)))
    open = 0;
}

void HelpMenu::Release() {
  delete mainPicture;
  mainPicture = nullptr;
  delete caption;
  caption = nullptr;
  for (Button*& b : mainButtons) {
    delete b;
    b = nullptr;
  }
}
