#include "screens/HelpMenu.h"
#include "app/Globals.h"
#include "app/InputState.h"
#include "gui/Label.h"
#include "gui/Picture.h"
#include "platform/handrix/Handrix.h"
#include "platform/vistrel/Vistrel.h"

HelpMenu::HelpMenu() {}
HelpMenu::~HelpMenu() { Release(); }

bool HelpMenu::Create() {
  Release();
  open = 0;
  page = 1;
  IDirect3DDevice8* device = Renderer ? Renderer->GetDevice() : nullptr;
  PictureProperty back;
  back.device = device;
  back.textureFile = InterfaceFolder.Concat("f1_main001.jpg");
  back.rect.Set(0, 0, static_cast<float>(ScreenWidth), static_cast<float>(ScreenHeight));
  mainPicture = new Picture;
  if (!mainPicture->Create(back)) return false;

  LabelProperty title;
  title.device = device;
  title.bold = 1;
  title.rect = FloatRect().Set(322, 42, 708, 110).Scale(ScaleX, ScaleY);
  char text[260] = "";
  GetMenuString("Interface.HelpMenu.NamePanel", "Caption", text);
  title.caption = String260(text);
  char face[260] = "Arial";
  GetMenuString("Interface.HelpMenu.NamePanel", "FontName", face);
  title.face = String260(face);
  int size = 0;
  GetMenuInt("Interface.HelpMenu.NamePanel", "FontSize", &size);
  title.size = static_cast<int>(static_cast<float>(size) * ScaleX);
  unsigned color = 0xFFFFFFFF;
  GetMenuColor("Interface.HelpMenu.NamePanel", "Color", &color);
  title.enabledColor = title.disabledColor = title.selectedColor = color;
  caption = new Label;
  if (!caption->Create(title)) return false;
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
}

int HelpMenu::ProcessMouse(unsigned char* pressed, unsigned char*, unsigned char*, unsigned char*, unsigned char*,
                           int, int*, int*, int*, Hint*) {
  if (open && pressed && (pressed[0] & 0x80)) open = 0;
  return 1;
}

void HelpMenu::ProcessKeys(unsigned char*, unsigned char*, unsigned char*, unsigned char*, int) {
  if (open && FindKeyCode(DIK_ESCAPE, KeyEvents2, 255)) open = 0;
}

void HelpMenu::Release() {
  delete mainPicture;
  mainPicture = nullptr;
  delete caption;
  caption = nullptr;
}
