#include "screens/StartMenu.h"
#include "app/Globals.h"
#include "app/InputState.h"
#include "gui/Button.h"
#include "gui/Label.h"
#include "gui/Picture.h"
#include "platform/handrix/Handrix.h"
#include "platform/vistrel/Vistrel.h"
#include "screens/InterfaceManager.h"

#include <cstdio>

namespace {

IDirect3DDevice8* Device() { return Renderer ? Renderer->GetDevice() : nullptr; }

FloatRect Design(float l, float t, float r, float b) { return FloatRect().Set(l, t, r, b).Scale(ScaleX, ScaleY); }

void OnExit(Control*, float, float) { NextScreen = ScreenQuit; }

}  // namespace

bool StartMenu::Create() {
  Release();
  IDirect3DDevice8* device = Device();
  if (!device) return false;

  PictureProperty back;
  back.device = device;
  back.textureFile = InterfaceFolder.Concat("start_game001.jpg");
  back.rect.Set(0, 0, static_cast<float>(ScreenWidth), static_cast<float>(ScreenHeight));
  background = new Picture;
  if (!background->Create(back)) return false;

  LabelProperty title;
  title.device = device;
  title.rect = Design(322, 42, 708, 110);
  char text[260] = "";
  GetMenuString("Interface.StartMenu.NamePanel", "Caption", text);
  title.caption = String260(text);
  char face[260] = "Arial";
  GetMenuString("Interface.StartMenu.NamePanel", "FontName", face);
  title.face = String260(face);
  int size = 0;
  GetMenuInt("Interface.StartMenu.NamePanel", "FontSize", &size);
  title.size = static_cast<int>(static_cast<float>(size) * ScaleX);
  unsigned color = 0xFFFFFFFF;
  GetMenuColor("Interface.StartMenu.NamePanel", "Color", &color);
  title.enabledColor = title.disabledColor = title.selectedColor = color;
  title.bold = 1;
  namePanel = new Label;
  if (!namePanel->Create(title)) return false;

  static const float rows[4][2] = {{318, 374}, {408, 463}, {498, 552}, {588, 641}};
  char buttonFace[260] = "Arial";
  GetMenuString("Interface.StartMenu.Buttons.Property", "FontName", buttonFace);
  int buttonSize = 0;
  GetMenuInt("Interface.StartMenu.Buttons.Property", "FontSize", &buttonSize);
  unsigned enable = 0xFFFFFFFF, disable = 0xFFFFFFFF;
  GetMenuColor("Interface.StartMenu.Buttons.Property", "ColorEnable", &enable);
  GetMenuColor("Interface.StartMenu.Buttons.Property", "ColorDisable", &disable);
  for (int i = 0; i < 4; ++i) {
    char section[64];
    std::snprintf(section, sizeof section, "Interface.StartMenu.Buttons.But%d", i + 1);
    ButtonProperty p;
    p.device = device;
    p.rect = Design(379, rows[i][0], 649, rows[i][1]);
    char caption[260] = "";
    GetMenuString(section, "Caption", caption);
    p.caption = String260(caption);
    char hintText[260] = "";
    if (GetMenuString(section, "HintText", hintText)) {
      p.hasHint = 1;
      p.HintText = String260(hintText);
    }
    p.face = String260(buttonFace);
    p.size = static_cast<int>(static_cast<float>(buttonSize) * ScaleX);
    p.bold = 1;
    p.enabledColor = p.selectedColor = enable;
    p.disabledColor = disable;
    if (i < 3) {
      // Not available yet: both colours show the unavailable colour.
      unsigned unactive = disable;
      GetMenuColor("Interface.StartMenu.Buttons.Property", "ColorUnActive", &unactive);
      p.enabledColor = p.disabledColor = p.selectedColor = unactive;
    } else {
      p.hasPressed = p.hasHover = 1;
      p.pressedFile = InterfaceFolder.Concat("but_halo002.tga");
      p.hoverFile = InterfaceFolder.Concat("but_halo001.tga");
      p.pressedAlphaTexture = p.hoverAlphaTexture = 1;
      p.OnClick = OnExit;
      p.selected = 1;  // the keyboard focus
    }
    buttons[i] = new Button;
    if (!buttons[i]->Create(p)) return false;
  }
  return true;
}

void StartMenu::Draw(int flag) {
  if (background) background->Draw(flag);
  if (namePanel) namePanel->Draw(flag);
  for (Button* b : buttons)
    if (b) b->Draw(flag);
}

int StartMenu::ProcessMouse(unsigned char* pressed, unsigned char* held, unsigned char* repeat, unsigned char* click,
                            unsigned char* doubleClick, int length, int* cursorX, int* cursorY, int* wheel,
                            Hint* hint) {
  if (buttons[3])
    buttons[3]->ProcessMouse(pressed, held, repeat, click, doubleClick, length, cursorX, cursorY, wheel, hint);
  return 1;
}

void StartMenu::ProcessKeys(unsigned char* pressed, unsigned char*, unsigned char*, unsigned char*, int length) {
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
