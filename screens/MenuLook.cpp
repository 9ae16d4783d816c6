/*
 * Builds the controls that the menu screens share and routes input to the dialogs that lie over
 * them. The makers take design coordinates and menu string sections, scale by ScaleX and ScaleY,
 * and return a control that the caller owns, or null when its Create fails. The focus helpers
 * treat a group of buttons as an array in which the selected one has the focus and null entries
 * are skipped. The Feed functions give an open dialog one mouse or key step, and their results
 * tell the screen whether to hold back its own handling.
 */
#include "screens/MenuLook.h"
#include "app/FrameInput.h"
#include "app/Globals.h"
#include "gui/Button.h"
#include "gui/InputBox.h"
#include "gui/MsgBox.h"
#include "gui/YesNo.h"
#include "gui/Label.h"
#include "gui/Picture.h"
#include "gui/ScrollBar.h"
#include "gui/TextWriter.h"
#include "platform/handrix/Handrix.h"
#include "platform/vistrel/Vistrel.h"
#include "screens/InterfaceManager.h"
#include "screens/SelectPoint.h"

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
  // The hint is switched on only when the section supplies one.
  if (GetMenuString(buttonSection, "HintText", hint)) {
    p->hasHint = 1;
    p->HintText = String260(hint);
  }
}

// The fraction is cut off, not rounded: size 15 at ScaleX 0.5 gives 7. A section without a size
// yields 0.
int ScaledSize(const char* section) {
  int size = 0;
  GetMenuInt(section, "FontSize", &size);
  return static_cast<int>(static_cast<float>(size) * ScaleX);
}

// The fallback is in the buffer before the lookup, so it is what remains when GetMenuString writes
// nothing.
String260 MenuText(const char* section, const char* key, const char* fallback) {
  char text[260];
  CopyText(text, sizeof text, fallback);
  GetMenuString(section, key, text);
  return String260(text);
}

// Creates a control of type T from its property record. A control whose Create fails is deleted
// here, so the caller has just a null pointer to check and nothing to free.
template <class T, class P>
T* Build(const P& p) {
  auto* control = new T;
  if (!control->Create(p)) {
    delete control;
    return nullptr;
  }
  return control;
}

}  // namespace

Picture* MakeBackground(const char* file) {
  PictureProperty p;
  p.device = Device();
  p.textureFile = InterfaceFolder.Concat(file);
  // Uses the real screen size instead of a scaled design rectangle, so the picture fills the
  // screen at any resolution.
  p.rect.Set(0, 0, static_cast<float>(ScreenWidth), static_cast<float>(ScreenHeight));
  return Build<Picture>(p);
}

Picture* MakePicture(const char* file, const FloatRect& designRect, bool alpha) {
  PictureProperty p;
  p.device = Device();
  p.textureFile = InterfaceFolder.Concat(file);
  p.rect = designRect.Scale(ScaleX, ScaleY);
  p.alphaTexture = alpha ? 1 : 0;
  return Build<Picture>(p);
}

Label* MakeNamePanel(const char* section, const FloatRect& designRect) {
  LabelProperty p;
  p.device = Device();
  p.rect = designRect.Scale(ScaleX, ScaleY);
  p.bold = 1;
  p.caption = MenuText(section, "Caption", "");
  p.face = MenuText(section, "FontName", "Arial");
  p.size = ScaledSize(section);
  unsigned color = 0xFFFFFFFF;
  GetMenuColor(section, "Color", &color);
  // One colour serves the three states, so enabling or selecting the panel does not change its
  // text colour.
  p.enabledColor = p.disabledColor = p.selectedColor = color;
  return Build<Label>(p);
}

// Differs from MakeNamePanel in not asking for bold and in letting the caller name the key that
// holds the font face.
Label* MakeLabel(const char* section, const FloatRect& designRect, const char* faceKey) {
  LabelProperty p;
  p.device = Device();
  p.rect = designRect.Scale(ScaleX, ScaleY);
  p.caption = MenuText(section, "Caption", "");
  p.face = MenuText(section, faceKey, "Arial");
  p.size = ScaledSize(section);
  unsigned color = 0xFFFFFFFF;
  GetMenuColor(section, "Color", &color);
  p.enabledColor = p.disabledColor = p.selectedColor = color;
  return Build<Label>(p);
}

TextWriter* MakeWriter(const char* section, bool bold) {
  FontProperty p;
  p.device = Device();
  p.face = MenuText(section, "FontName", "Arial");
  p.size = ScaledSize(section);
  p.bold = bold ? 1 : 0;
  return Build<TextWriter>(p);
}

// An available button gets the halo pictures and the callback. An unavailable one gets neither, so
// onClick is ignored and the text keeps a single colour in every state.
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
    // The colour is looked up from general to specific: the disabled colour first, then the
    // property section, then the button's own section, each later value replacing the earlier one.
    unsigned unactive = disable;
    GetMenuColor(propertySection, "ColorUnActive", &unactive);
    GetMenuColor(buttonSection, "ColorUnActive", &unactive);
    p.enabledColor = p.disabledColor = p.selectedColor = unactive;
  }
  return Build<Button>(p);
}

Button* MakeCornerButton(const char* propertySection, const char* buttonSection, const FloatRect& designRect,
                         MouseCallback onClick, int side) {
  ButtonProperty p;
  unsigned enable = 0xFFFFFFFF, disable = 0xFFFFFFFF;
  ButtonLook(propertySection, buttonSection, designRect, &p, &enable, &disable);
  p.enabledColor = p.selectedColor = enable;
  p.disabledColor = disable;
  // Side 2 picks the pictures ending in 002 and any other value those ending in 001. With side 2
  // the normal face is but_m002.tga, the pressed one but_u002.tga and the hover one but_g002.tga.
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

// Makes a horizontal scroll bar running from 0 to maximum. All three rectangles are given in
// design coordinates and scaled here.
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

// Both sections may be null. Without a property section the button gets no caption or font, and
// its own section is then read only for a hint. A null or empty file name leaves out that face.
// OnClick is not set here, so the caller has to assign it.
Button* MakeFacedButton(const char* propertySection, const char* buttonSection, const FloatRect& designRect,
                        const char* normal, const char* pressed, const char* hover) {
  ButtonProperty p;
  if (propertySection) {
    unsigned enable = 0xFFFFFFFF, disable = 0xFFFFFFFF;
    ButtonLook(propertySection, buttonSection ? buttonSection : "", designRect, &p, &enable, &disable);
    p.enabledColor = p.selectedColor = enable;
    p.disabledColor = disable;
  } else {
    p.device = Device();
    p.rect = designRect.Scale(ScaleX, ScaleY);
    if (buttonSection) {
      char hint[260] = "";
      if (GetMenuString(buttonSection, "HintText", hint)) {
        p.hasHint = 1;
        p.HintText = String260(hint);
      }
    }
  }
  if (normal && *normal) {
    p.hasNormal = 1;
    p.normalFile = InterfaceFolder.Concat(normal);
    p.normalAlphaTexture = 1;
  }
  if (pressed && *pressed) {
    p.hasPressed = 1;
    p.pressedFile = InterfaceFolder.Concat(pressed);
    p.pressedAlphaTexture = 1;
  }
  if (hover && *hover) {
    p.hasHover = 1;
    p.hoverFile = InterfaceFolder.Concat(hover);
    p.hoverAlphaTexture = 1;
  }
  return Build<Button>(p);
}

// Sits at the lower right, with the Back button mirrored at the lower left. Both are made without
// a callback, and the screen must set OnClick before a click can do anything.
Button* MakeOkButton(const char* propertySection, const char* buttonSection) {
  return MakeCornerButton(propertySection, buttonSection, FloatRect().Set(779, 630, 969, 750), nullptr, 2);
}

Button* MakeBackButton(const char* propertySection, const char* buttonSection) {
  return MakeCornerButton(propertySection, buttonSection, FloatRect().Set(55, 630, 245, 750), nullptr, 1);
}

// Gives the focus to the hovered button only when the pointer has moved since the last call. If
// Tab moves the focus from Load to Back while the pointer rests on Load, the next call has the
// same x and y and leaves Back focused. The group shares one remembered position, which the caller
// keeps between calls.
void HoverFocus(Control* hovered, Button* const* group, int count, float x, float y, float* lastX, float* lastY) {
  if (x != *lastX || y != *lastY) {
    // The sound is tied to a change of focus, so moving about inside the focused button stays
    // silent.
    if (!hovered->selected) PlayMoveSound();
    for (int i = 0; i < count; ++i)
      if (group[i]) group[i]->selected = 0;
    hovered->selected = 1;
  } else {
    hovered->enabled = 0;
  }
  *lastX = x;
  *lastY = y;
}

// Returns the first selected button, or -1 when there is none. A result of 0 or more also means
// that the entry is not null, which SetupScreenKeys relies on.
int FocusedIndex(Button* const* group, int count) {
  for (int i = 0; i < count; ++i)
    if (group[i] && group[i]->selected) return i;
  return -1;
}

// An index outside the group clears the focus from all its buttons.
void FocusOnly(Button* const* group, int count, int index) {
  for (int i = 0; i < count; ++i)
    if (group[i]) group[i]->selected = i == index ? 1 : 0;
}

bool EnterPressed(const FrameInput& input) {
  return input.Pressed(DIK_RETURN) || input.Pressed(DIK_NUMPADENTER);
}

namespace {

// Passes one step to the dialog and returns whether it is still open afterwards. False covers both
// a dialog that was closed already and one that this step closed, so a caller that must tell them
// apart keeps its own flag, as LoadProfil does with askingPassword_.
template <class Dialog>
bool Feed(Dialog* dialog, const FrameInput& input, Hint* hint, bool mouse) {
  if (!dialog || !dialog->open) return false;
  if (mouse) dialog->ProcessMouse(input, hint);
  else dialog->ProcessKeys(input);
  return dialog->open != 0;
}

}  // namespace

bool FeedInputBox(const FrameInput& input, Hint* hint, bool mouse) {
  bool open = Feed(MInputBox, input, hint, mouse);
  // Enter accepts the text by closing the box. This happens in the key step alone, after the box
  // has handled its own keys, and the result below then reports it as closed.
  if (open && !mouse && EnterPressed(input)) MInputBox->open = 0;
  return MInputBox && MInputBox->open;
}

bool FeedMsgBox(const FrameInput& input, Hint* hint, bool mouse) {
  // The frame that closes the box is still its own: its Enter must not act on the screen too.
  bool wasOpen = MMsgBox && MMsgBox->open;
  Feed(MMsgBox, input, hint, mouse);
  return wasOpen;
}

// False after a question was shown means it has been answered, and YesNoAnswer can be read.
bool FeedYesNo(const FrameInput& input, Hint* hint, bool mouse) { return Feed(MYesNo, input, hint, mouse); }

const char* InputBoxText() { return MInputBox && MInputBox->edit ? MInputBox->edit->text.GetText() : ""; }

// The points dialog comes before the message box, and while it is open the message box gets no
// input. True is returned even if this step closes the points dialog, so the screen does not act
// on the same input.
bool FeedSetupDialogs(const FrameInput& input, Hint* hint, bool mouse) {
  if (MSelectPoint && MSelectPoint->open) {
    if (mouse) MSelectPoint->ProcessMouse(input, hint);
    else MSelectPoint->ProcessKeys(input);
    return true;
  }
  return FeedMsgBox(input, hint, mouse);
}

// Handles Tab, then Enter, then Escape. With Tab and Enter in one frame, Enter acts on the newly
// focused button. Enter also ends the step, so an Escape in that frame is ignored.
void SetupScreenKeys(const FrameInput& input, Button* ok, Button* back, Button* points) {
  Button* group[3] = {ok, back, points};
  if (input.Pressed(DIK_TAB)) {
    const int at = FocusedIndex(group, 3);
    // With nothing focused, Tab goes to the points button, index 2. Otherwise it moves from OK to
    // Back to points and wraps around to OK.
    FocusOnly(group, 3, at < 0 ? 2 : (at + 1) % 3);
    PlayMoveSound();
  }
  if (EnterPressed(input)) {
    const int at = FocusedIndex(group, 3);
    if (at >= 0 && group[at]->OnClick) group[at]->OnClick(group[at], 0, 0);
    return;
  }
  // Escape runs the Back button's own callback, so leaving by key and by click follow the same
  // path.
  if (input.Pressed(DIK_ESCAPE) && back && back->OnClick) back->OnClick(back, 0, 0);
}
