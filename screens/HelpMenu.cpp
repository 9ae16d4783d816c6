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

int HelpMenu::ProcessMouse(unsigned char* pressed, unsigned char* held, unsigned char* repeat, unsigned char* released,
                           unsigned char* doubleClick, int length, int* x, int* y, int* wheel, Hint* hint) {
  if (open && mainButtons[3])
    mainButtons[3]->ProcessMouse(pressed, held, repeat, released, doubleClick, length, x, y, wheel, hint);
  return 1;
}

void HelpMenu::ProcessKeys(unsigned char*, unsigned char*, unsigned char*, unsigned char*, int) {
  if (open && (FindKeyCode(DIK_ESCAPE, KeyEvents2, 255) || FindKeyCode(DIK_RETURN, KeyEvents2, 255) ||
               FindKeyCode(DIK_NUMPADENTER, KeyEvents2, 255)))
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
