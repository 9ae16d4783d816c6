#include "screens/MenuLook.h"
#include "app/Globals.h"
#include "gui/Button.h"
#include "gui/Label.h"
#include "gui/Picture.h"
#include "platform/vistrel/Vistrel.h"

namespace {

IDirect3DDevice8* Device() { return Renderer ? Renderer->GetDevice() : nullptr; }

}  // namespace

Picture* MakeBackground(const char* file) {
  PictureProperty p;
  p.device = Device();
  p.textureFile = InterfaceFolder.Concat(file);
  p.rect.Set(0, 0, static_cast<float>(ScreenWidth), static_cast<float>(ScreenHeight));
  auto* picture = new Picture;
  if (!picture->Create(p)) {
    delete picture;
    return nullptr;
  }
  return picture;
}

Label* MakeNamePanel(const char* section, const FloatRect& designRect) {
  LabelProperty p;
  p.device = Device();
  p.rect = designRect.Scale(ScaleX, ScaleY);
  p.bold = 1;
  char text[260] = "";
  GetMenuString(section, "Caption", text);
  p.caption = String260(text);
  char face[260] = "Arial";
  GetMenuString(section, "FontName", face);
  p.face = String260(face);
  int size = 0;
  GetMenuInt(section, "FontSize", &size);
  p.size = static_cast<int>(static_cast<float>(size) * ScaleX);
  unsigned color = 0xFFFFFFFF;
  GetMenuColor(section, "Color", &color);
  p.enabledColor = p.disabledColor = p.selectedColor = color;
  auto* label = new Label;
  if (!label->Create(p)) {
    delete label;
    return nullptr;
  }
  return label;
}

Button* MakeMenuButton(const char* propertySection, const char* buttonSection, const FloatRect& designRect,
                       MouseCallback onClick, bool available) {
  ButtonProperty p;
  p.device = Device();
  p.rect = designRect.Scale(ScaleX, ScaleY);
  p.bold = 1;
  char face[260] = "Arial";
  GetMenuString(propertySection, "FontName", face);
  p.face = String260(face);
  int size = 0;
  GetMenuInt(propertySection, "FontSize", &size);
  p.size = static_cast<int>(static_cast<float>(size) * ScaleX);
  unsigned enable = 0xFFFFFFFF, disable = 0xFFFFFFFF;
  GetMenuColor(propertySection, "ColorEnable", &enable);
  GetMenuColor(propertySection, "ColorDisable", &disable);
  char caption[260] = "";
  GetMenuString(buttonSection, "Caption", caption);
  p.caption = String260(caption);
  char hint[260] = "";
  if (GetMenuString(buttonSection, "HintText", hint)) {
    p.hasHint = 1;
    p.HintText = String260(hint);
  }
  if (available) {
    p.enabledColor = p.selectedColor = enable;
    p.disabledColor = disable;
    p.hasPressed = p.hasHover = 1;
    p.pressedFile = InterfaceFolder.Concat("but_halo002.tga");
    p.hoverFile = InterfaceFolder.Concat("but_halo001.tga");
    p.pressedAlphaTexture = p.hoverAlphaTexture = 1;
    p.OnClick = onClick;
  } else {
    unsigned unactive = disable;
    GetMenuColor(propertySection, "ColorUnActive", &unactive);
    p.enabledColor = p.disabledColor = p.selectedColor = unactive;
  }
  auto* button = new Button;
  if (!button->Create(p)) {
    delete button;
    return nullptr;
  }
  return button;
}
