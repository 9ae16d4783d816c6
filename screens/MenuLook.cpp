#include "screens/MenuLook.h"
#include "app/Globals.h"
#include "gui/Button.h"
#include "gui/Label.h"
#include "gui/Picture.h"
#include "gui/DialogSound.h"
#include "gui/ScrollBar.h"
#include "platform/vistrel/Vistrel.h"

namespace {

IDirect3DDevice8* Device() { return Renderer ? Renderer->GetDevice() : nullptr; }

// The look every menu button shares: bold, FontName and FontSize x ScaleX of the property
// section, Caption and HintText of the button's own; its two colours are handed back.
void ButtonLook(const char* propertySection, const char* buttonSection, const FloatRect& designRect,
                ButtonProperty* p, unsigned* enable, unsigned* disable) {
  p->device = Device();
  p->rect = designRect.Scale(ScaleX, ScaleY);
  p->bold = 1;
  char face[260] = "Arial";
  GetMenuString(propertySection, "FontName", face);
  p->face = String260(face);
  int size = 0;
  GetMenuInt(propertySection, "FontSize", &size);
  p->size = static_cast<int>(static_cast<float>(size) * ScaleX);
  GetMenuColor(propertySection, "ColorEnable", enable);
  GetMenuColor(propertySection, "ColorDisable", disable);
  char caption[260] = "";
  GetMenuString(buttonSection, "Caption", caption);
  p->caption = String260(caption);
  char hint[260] = "";
  if (GetMenuString(buttonSection, "HintText", hint)) {
    p->hasHint = 1;
    p->HintText = String260(hint);
  }
}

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
  unsigned enable = 0xFFFFFFFF, disable = 0xFFFFFFFF;
  ButtonLook(propertySection, buttonSection, designRect, &p, &enable, &disable);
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

Button* MakeCornerButton(const char* propertySection, const char* buttonSection, const FloatRect& designRect,
                         MouseCallback onClick, int side) {
  ButtonProperty p;
  unsigned enable = 0xFFFFFFFF, disable = 0xFFFFFFFF;
  ButtonLook(propertySection, buttonSection, designRect, &p, &enable, &disable);
  p.enabledColor = p.selectedColor = enable;
  p.disabledColor = disable;
  const char* n = side == 2 ? "002.tga" : "001.tga";
  p.hasNormal = p.hasPressed = p.hasHover = 1;
  p.normalFile = InterfaceFolder.Concat("but_m").Concat(n);
  p.pressedFile = InterfaceFolder.Concat("but_u").Concat(n);
  p.hoverFile = InterfaceFolder.Concat("but_g").Concat(n);
  p.normalAlphaTexture = p.pressedAlphaTexture = p.hoverAlphaTexture = 1;
  p.OnClick = onClick;
  auto* button = new Button;
  if (!button->Create(p)) {
    delete button;
    return nullptr;
  }
  return button;
}

ScrollBar* MakeSlider(const FloatRect& designRect, const FloatRect& trackRect, const FloatRect& thumbRect,
                      float maximum) {
  ScrollBarProperty p;
  p.device = Device();
  p.rect = designRect.Scale(ScaleX, ScaleY);
  p.trackRect = trackRect.Scale(ScaleX, ScaleY);
  p.thumbRect = thumbRect.Scale(ScaleX, ScaleY);
  p.thumbFile = InterfaceFolder.Concat("slay001.tga");
  p.thumbAlphaTexture = 1;
  p.minimum = 0;
  p.maximum = maximum;
  p.horizontal = 1;
  auto* slider = new ScrollBar;
  if (!slider->Create(p)) {
    delete slider;
    return nullptr;
  }
  return slider;
}

void HoverFocus(Control* hovered, Button* const* group, int count, float x, float y, float* lastX, float* lastY) {
  if (x != *lastX || y != *lastY) {
    if (!hovered->selected) PlayDialogSound();
    for (int i = 0; i < count; ++i)
      if (group[i]) group[i]->selected = 0;
    hovered->selected = 1;
  } else {
    hovered->enabled = 0;
  }
  *lastX = x;
  *lastY = y;
}
