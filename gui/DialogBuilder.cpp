/*
 * Builds dialog pictures, labels and buttons by filling a property and passing it to a new
 * control's Create; labels and buttons take their style from a menu section. Each maker returns a
 * control the caller owns, or null after deleting one whose Create failed. The makers use
 * rectangles as given, so design-space ones must go through DesignRect first.
 */
#include "gui/DialogBuilder.h"

#include "app/Globals.h"
#include "app/MenuData.h"
#include "app/InputState.h"
#include "platform/vistrel/Vistrel.h"

IDirect3DDevice8* DialogDevice() { return Renderer ? Renderer->GetDevice() : nullptr; }

FloatRect DesignRect(float left, float top, float right, float bottom) {
  FloatRect r;
  r.Set(left, top, right, bottom);
  return r.Scale(ScaleX, ScaleY);
}

Picture* MakeDialogPicture(IDirect3DDevice8* device, const char* file, const FloatRect& rect) {
  PictureProperty p;
  p.device = device;
  p.textureFile = InterfaceFolder.Concat(file);
  p.alphaTexture = 1;
  p.visible = 1;
  p.rect.Assign(rect);
  Picture* pic = new Picture();
  if (!pic->Create(p)) {
    delete pic;
    return nullptr;
  }
  return pic;
}

namespace {
int ScaledFontSize(const char* section, float scale) {
  // Starting at 0 gives a defined size if the lookup writes nothing. The scaled size is truncated:
  // 15 at scale 1.5 gives 22.
  int size = 0;
  GetMenuInt(section, "FontSize", &size);
  return static_cast<int>(size * scale);
}
}  // namespace

Label* MakeDialogLabel(IDirect3DDevice8* device, const char* section, float fontScale, const FloatRect& rect,
                       unsigned alignment) {
  LabelProperty p;
  p.device = device;
  // The name is written straight into the property's own string buffer, so it has to fit there.
  GetMenuString(section, "FontName", p.face.GetText());
  p.size = ScaledFontSize(section, fontScale);
  // White stays in force if the lookup writes no colour.
  unsigned color = 0xFFFFFFFF;
  GetMenuColor(section, "Color", &color);
  p.enabledColor = p.disabledColor = p.selectedColor = color;
  p.rect.Assign(rect);
  p.alignment = alignment;
  Label* label = new Label();
  if (!label->Create(p)) {
    delete label;
    return nullptr;
  }
  return label;
}

Button* MakeDialogButton(IDirect3DDevice8* device, const char* section, float fontScale, const FloatRect& rect,
                         MouseCallback onClick, MouseCallback onMouseOver) {
  ButtonProperty p;
  p.device = device;
  GetMenuString(section, "FontName", p.face.GetText());
  p.size = ScaledFontSize(section, fontScale);
  GetMenuString(section, "Caption", p.caption.GetText());
  unsigned enable = 0xFFFFFFFF, disable = 0xFFFFFFFF;
  GetMenuColor(section, "ColorEnable", &enable);
  GetMenuColor(section, "ColorDisable", &disable);
  p.enabledColor = p.selectedColor = enable;
  p.disabledColor = disable;
  p.bold = 1;
  p.rect.Assign(rect);
  p.textRect.Assign(rect);
  // Only the pressed and hover faces are requested; hasNormal keeps its default 0.
  p.hasPressed = 1;
  p.pressedFile = InterfaceFolder.Concat("but_halo002.tga");
  p.pressedAlphaTexture = 1;
  p.hasHover = 1;
  p.hoverFile = InterfaceFolder.Concat("but_halo001.tga");
  p.hoverAlphaTexture = 1;
  p.OnClick = onClick;
  p.OnMouseOver = onMouseOver;
  Button* b = new Button();
  if (!b->Create(p)) {
    delete b;
    return nullptr;
  }
  return b;
}

// The search stops at the first code found, and an empty set of codes gives false.
bool KeyListHas(const unsigned char* list, int length, std::initializer_list<int> codes) {
  for (int c : codes)
    if (FindKeyCode(c, list, length)) return true;
  return false;
}
