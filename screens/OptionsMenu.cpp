/*
 * Fills a set of owned controls from the stored settings, lets mouse and keys change them, and
 * copies them back into a freshly loaded settings record on Apply or OK. Until then the controls
 * themselves hold the pending choices; just the two volumes and the illumination reach their
 * globals earlier, during mouse handling. The button handlers are static, so they find the screen
 * through MOptions and test it for null. Create stops at the first control it cannot make, and the
 * input, drawing and saving code tests its pointers for that reason.
 */
#include "screens/OptionsMenu.h"
#include "app/Globals.h"
#include "app/MenuData.h"
#include "app/Settings.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/DialogSound.h"
#include "gui/Label.h"
#include "gui/ListBox.h"
#include "gui/Picture.h"
#include "gui/ScrollBar.h"
#include "platform/handrix/Handrix.h"
#include "platform/vistrel/Vistrel.h"
#include "screens/InterfaceManager.h"
#include "screens/MenuLook.h"

#include <cstdio>
#include <vector>

OptionsMenu* MOptions = nullptr;

namespace {

// Takes the pointer by reference so that the owner's own copy becomes null. Deleting null does
// nothing, so Release can run on an empty screen and again after an earlier Release.
template <class T>
void Drop(T*& p) {
  delete p;
  p = nullptr;
}

IDirect3DDevice8* Device() { return Renderer ? Renderer->GetDevice() : nullptr; }

// Turns design coordinates into screen pixels. With ScaleX and ScaleY both 1.25, Design(128, 408,
// 384, 602) gives 160, 510, 480, 752.5.
FloatRect Design(float l, float t, float r, float b) { return FloatRect().Set(l, t, r, b).Scale(ScaleX, ScaleY); }

// A label in the font of `fontSection` with the caption of `captionSection`; `enable` and
// `disable` receive the section's two colours when it has them.
Label* MakeOptionLabel(const char* fontSection, const char* captionSection, const FloatRect& rect, unsigned* enable,
                       unsigned* disable) {
  Label* label = MakeNamePanel(fontSection, rect);
  if (!label) return nullptr;
  char text[260] = "";
  GetMenuString(captionSection, "Caption", text);
  // Replaces whatever caption the label got from the font section, so several labels can share one
  // font section and still differ in text.
  label->caption = String260(text);
  // The colours are handed to the caller, not put on the label here; ProcessMouse applies one of
  // the two according to the matching check box.
  if (enable) GetMenuColor(fontSection, "ColorEnable", enable);
  if (disable) GetMenuColor(fontSection, "ColorDisable", disable);
  return label;
}

// `side` sizes the tick and caption squares separately from the control's rectangle: the sound
// boxes are 39 by 33 with a side of 36. When Create fails the box is deleted and null returned, so
// callers have a single thing to test.
CheckBox* MakeBox(const FloatRect& designRect, float side, const char* hintSection) {
  CheckBoxProperty p;
  p.device = Device();
  p.rect = designRect.Scale(ScaleX, ScaleY);
  p.checkFile = InterfaceFolder.Concat("chbc001.tga");
  p.checkAlphaTexture = 1;
  p.checkRect = FloatRect().Set(0, 0, side, side).Scale(ScaleX, ScaleY);
  p.captionRect = p.checkRect;
  char hint[260] = "";
  // The hint is switched on just when the section has a HintText.
  if (GetMenuString(hintSection, "HintText", hint)) {
    p.hasHint = 1;
    p.HintText = String260(hint);
  }
  auto* box = new CheckBox;
  if (!box->Create(p)) {
    delete box;
    return nullptr;
  }
  return box;
}

Picture* MakeHalo() {
  PictureProperty p;
  p.device = Device();
  p.textureFile = InterfaceFolder.Concat("but_halo001.tga");
  // This size is provisional. ProcessMouse gives the halo a label's rectangle before it turns
  // haloShown on.
  p.rect = FloatRect().Set(0, 0, 10, 10);
  p.alphaTexture = 1;
  auto* picture = new Picture;
  if (!picture->Create(p)) {
    delete picture;
    return nullptr;
  }
  return picture;
}

// The title plate: a button on lab001.tga that never takes the mouse, in one colour.
Button* MakePlate(const char* section, const FloatRect& designRect) {
  ButtonProperty p;
  p.device = Device();
  p.rect = designRect.Scale(ScaleX, ScaleY);
  p.bold = 1;
  char text[260] = "", face[260] = "Arial";
  GetMenuString(section, "Caption", text);
  GetMenuString(section, "FontName", face);
  p.caption = String260(text);
  p.face = String260(face);
  int size = 0;
  GetMenuInt(section, "FontSize", &size);
  // The font follows the horizontal scale alone and the fraction is cut off: size 21 at ScaleX
  // 1.25 is 26.25 and becomes 26.
  p.size = static_cast<int>(static_cast<float>(size) * ScaleX);
  unsigned color = 0xFFFFFFFF;
  GetMenuColor(section, "Color", &color);
  // All three states get the same colour, so the plate looks alike whatever state the button is
  // in.
  p.enabledColor = p.disabledColor = p.selectedColor = color;
  p.hasNormal = 1;
  p.normalFile = InterfaceFolder.Concat("lab001.tga");
  p.normalAlphaTexture = 1;
  auto* plate = new Button;
  if (!plate->Create(p)) {
    delete plate;
    return nullptr;
  }
  return plate;
}

// Sets all three state colours together, so the label's look depends on the caller's choice and
// not on its own state. A null label is ignored.
void Colour(Label* label, unsigned color) {
  if (label) label->enabledColor = label->disabledColor = label->selectedColor = color;
}

// The left and top edges are outside, the right and bottom edges inside. For a box from 606 to
// 647, x = 606 misses and x = 647 hits.
bool InsideHalfOpen(const FloatRect& r, float x, float y) {
  return x > r.left && x <= r.right && y > r.top && y <= r.bottom;
}

}  // namespace

bool OptionsMenu::Create() {
  // Frees the controls of an earlier Create, whose pointers would otherwise be overwritten and
  // leaked. A false return further down leaves the controls made so far in their fields, where the
  // next Release finds them.
  Release();
  Settings settings;
  settings.LoadOrCreate();
  background = MakeBackground("options001.JPG");
  halo = MakeHalo();
  if (!background || !halo) return false;
  apply = MakeCornerButton("Interface.OptionsMenu.Buttons.Property", "Interface.OptionsMenu.Buttons.But1",
                           FloatRect().Set(779, 630, 969, 750), OnApply, 2);
  ok = MakeCornerButton("Interface.OptionsMenu.Buttons.Property", "Interface.OptionsMenu.Buttons.But2",
                        FloatRect().Set(55, 630, 245, 750), OnOk, 2);
  if (!apply || !ok) return false;
  apply->OnMouseOver = ok->OnMouseOver = OnHover;
  namePanel = MakePlate("Interface.OptionsMenu.NamePanel", FloatRect().Set(290, 26, 732, 126));
  if (!namePanel) return false;
  const float headingRects[3][4] = {{142, 134, 397, 173}, {142, 358, 397, 396}, {627, 134, 883, 173}};
  for (int i = 0; i < 3; ++i) {
    char key[64];
    // The sections are numbered from 1 while the array starts at 0, so headings[0] reads Lab1.
    std::snprintf(key, sizeof key, "Interface.OptionsMenu.BigLabels.Lab%d", i + 1);
    const float* r = headingRects[i];
    headings[i] = MakeOptionLabel("Interface.OptionsMenu.BigLabels.Property", key, FloatRect().Set(r[0], r[1], r[2], r[3]),
                                  nullptr, nullptr);
    if (!headings[i]) return false;
  }
  for (int i = 0; i < 6; ++i) {
    char key[64];
    std::snprintf(key, sizeof key, "Interface.OptionsMenu.BonusLabels.Lab%d", i + 1);
    // Rows are 51 design units apart, so the sixth label starts at 193 + 255 = 448. The check
    // boxes below use the same step, and a label 35 high from 193 shares its centre, 210.5, with a
    // box 41 high from 190.
    float top = 193.0f + 51.0f * i;
    // Each pass reads the same font section, so the six labels share one pair of colours.
    optionLabels[i] = MakeOptionLabel("Interface.OptionsMenu.BonusLabels.Property", key,
                                      FloatRect().Set(652, top, 908, top + 35), &optionEnable_, &optionDisable_);
    if (!optionLabels[i]) return false;
    optionLabels[i]->alignment = 4;
  }
  gameLabel = MakeOptionLabel("Interface.OptionsMenu.LabelGameSound", "Interface.OptionsMenu.LabelGameSound",
                              FloatRect().Set(204, 229, 390, 257), &gameEnable_, &gameDisable_);
  otherLabel = MakeOptionLabel("Interface.OptionsMenu.LabelOtherSound", "Interface.OptionsMenu.LabelOtherSound",
                               FloatRect().Set(204, 306, 390, 334), &otherEnable_, &otherDisable_);
  lightLabel = MakeOptionLabel("Interface.OptionsMenu.LabelIllumination", "Interface.OptionsMenu.LabelIllumination",
                               FloatRect().Set(670, 518, 852, 558), nullptr, nullptr);
  if (!gameLabel || !otherLabel || !lightLabel) return false;
  gameLabel->alignment = otherLabel->alignment = 4;
  for (int i = 0; i < 6; ++i) {
    char key[64];
    std::snprintf(key, sizeof key, "Interface.OptionsMenu.BonusCheck.Check%d", i + 1);
    float top = 190.0f + 51.0f * i;
    options[i] = MakeBox(FloatRect().Set(606, top, 647, top + 41), 41, key);
    if (!options[i]) return false;
    options[i]->checked = settings.BonusCheck[i] ? 1 : 0;
  }
  gameSound = MakeBox(FloatRect().Set(134, 226, 173, 259), 36, "Interface.OptionsMenu.CheckBoxGameSound.Check6");
  otherSound = MakeBox(FloatRect().Set(134, 303, 173, 336), 36, "Interface.OptionsMenu.CheckBoxOtherSound.Check6");
  if (!gameSound || !otherSound) return false;
  gameSound->checked = settings.GameSound ? 1 : 0;
  otherSound->checked = settings.OtherSound ? 1 : 0;
  gameSlider = MakeSlider(FloatRect().Set(183, 193, 362, 215), FloatRect().Set(0, 0, 169, 22),
                          FloatRect().Set(0, 0, 22, 22), 10000);
  otherSlider = MakeSlider(FloatRect().Set(183, 270, 362, 293), FloatRect().Set(0, 0, 169, 22),
                           FloatRect().Set(0, 0, 22, 22), 10000);
  lightSlider = MakeSlider(FloatRect().Set(671, 570, 847, 593), FloatRect().Set(10, 0, 176, 22),
                           FloatRect().Set(0, 0, 22, 22), 10000);
  if (!gameSlider || !otherSlider || !lightSlider) return false;
  // Shifts the stored range onto the slider's: -5000 becomes 0, 0 becomes 5000 and 5000 becomes
  // 10000, the number given to MakeSlider.
  gameSlider->value = SliderOf(settings.GameSoundVolume);
  otherSlider->value = SliderOf(settings.OtherSoundVolume);
  lightSlider->value = SliderOf(settings.Illumination);
  // The values were written straight into the fields, so the thumbs have to be placed to match
  // them.
  for (ScrollBar* s : {gameSlider, otherSlider, lightSlider}) s->PlaceThumb();

  ListBoxProperty lp;
  lp.device = Device();
  lp.rect = Design(128, 408, 384, 602);
  lp.hasBackground = 1;
  lp.textureFile = InterfaceFolder.Concat("lb001.tga");
  lp.alphaTexture = 1;
  lp.textArea = Design(8, 10, 250, 194);
  lp.hasHighlight = 1;
  lp.highlightRect = Design(0, 13, 258, 47);
  lp.highlightFile = InterfaceFolder.Concat("sel001.tga");
  lp.highlightAlphaTexture = 1;
  lp.hasScrollBar = 1;
  lp.scrollBar.rect = Design(273, 52, 297, 142);
  lp.scrollBar.trackRect = Design(-1, 5, 23, 94);
  lp.scrollBar.thumbRect = Design(0, 0, 24, 24);
  lp.scrollBar.thumbFile = InterfaceFolder.Concat("slay001.tga");
  lp.scrollBar.thumbAlphaTexture = 1;
  lp.iconsShown = 1;
  lp.leftMargin = 30.0f * ScaleX;  // the row text starts right of the monitor icon
  char face[260] = "Arial";
  GetMenuString("Interface.OptionsMenu.ListBoxProperty", "FontName", face);
  lp.rowFont.face = String260(face);
  lp.rowFont.device = Device();
  int size = 0;
  GetMenuInt("Interface.OptionsMenu.ListBoxProperty", "FontSize", &size);
  lp.rowFont.size = static_cast<int>(static_cast<float>(size) * ScaleX);
  char hint[260] = "";
  if (GetMenuString("Interface.OptionsMenu.ListBoxProperty", "HintText", hint)) {
    lp.hasHint = 1;
    lp.HintText = String260(hint);
  }
  // Unlike the Make helpers, this stores the list before Create runs, so on failure it stays in
  // `modes` and Release deletes it.
  modes = new ListBox;
  if (!modes->Create(lp)) return false;
  modes->AddItemIcon(InterfaceFolder.Concat("monit.tga"));
  int count = 0;
  if (Renderer) Renderer->GetDisplayModeCount(&count);
  // A negative count converted to size_t would ask the vector for an enormous size.
  if (count < 0) count = 0;
  if (count > ListBox::kMaxRows) count = ListBox::kMaxRows;
  std::vector<DisplayMode> list(static_cast<size_t>(count));
  // Without a Renderer the count is still 0, so the loop body can use the pointer untested. Rows
  // are added in the renderer's order, which lets Save pass the selected row back as a mode index.
  for (int i = 0; i < count; ++i) {
    char text[260] = "";
    Renderer->GetDisplayModeText(i, text);
    // Guarantees a terminated string before it is turned into a String260.
    text[259] = 0;
    modes->AddItem(0, String260(text), -1);
  }
  if (count > 0) Renderer->GetDisplayModes(list.data());
  // Stays -1 when no listed mode equals the stored one; Save then leaves the stored mode as it is.
  modes->selectedRow = -1;
  for (int i = 0; i < count; ++i) {
    const DisplayMode& m = list[static_cast<size_t>(i)];
    // All four fields must agree, because the same resolution can be listed with several refresh
    // rates or formats.
    if (m.Width == settings.Width && m.Height == settings.Height && m.RefreshRate == settings.RefreshRate &&
        m.Format == settings.Format) {
      modes->selectedRow = i;
      break;
    }
  }
  // Gives Enter a target from the start: pressed before any Tab, it applies.
  apply->selected = 1;
  return true;
}

void OptionsMenu::Save() {
  Settings settings;
  // Starts from the stored record rather than an empty one, so values that have no control on this
  // screen survive the save.
  settings.LoadOrCreate();
  if (modes && modes->selectedRow >= 0 && Renderer) {
    DisplayMode mode = settings.Mode();
    // A negative result means the mode was not selected, and the stored mode is then kept while
    // the other options are still saved.
    if (Renderer->SelectDisplayMode(modes->selectedRow, &mode) >= 0) settings.SetMode(mode);
  }
  for (int i = 0; i < 6; ++i)
    if (options[i]) settings.BonusCheck[i] = options[i]->checked ? 1 : 0;
  if (gameSound) settings.GameSound = gameSound->checked ? 1 : 0;
  if (otherSound) settings.OtherSound = otherSound->checked ? 1 : 0;
  if (gameSlider) settings.GameSoundVolume = StoredOf(gameSlider->value);
  if (otherSlider) settings.OtherSoundVolume = StoredOf(otherSlider->value);
  if (lightSlider) settings.Illumination = StoredOf(lightSlider->value);
  // The two on/off globals change here, not when a box is ticked, whereas the volumes have already
  // been following the sliders.
  GameSoundOn = settings.GameSound;
  OtherSoundOn = settings.OtherSound;
  GameSoundVolume = settings.GameSoundVolume;
  OtherSoundVolume = settings.OtherSoundVolume;
  Illumination = settings.Illumination;
  settings.Save();
}

void OptionsMenu::OnApply(Control*, float, float) {
  // While the request is 2 the press is dropped whole: no sound, no save and no new request.
  if (DeviceResetRequest == 2 || !MOptions) return;
  PlayClickSound();
  MOptions->Save();
  // Set after Save, so the chosen mode is already stored when the request is raised.
  DeviceResetRequest = 1;
}

// Saves like Apply but leaves DeviceResetRequest alone, so a newly chosen mode is stored without a
// rebuild being asked for here.
void OptionsMenu::OnOk(Control*, float, float) {
  PlayClickSound();
  NextScreen = ScreenMainMenu;
  if (MOptions) MOptions->Save();
}

void OptionsMenu::OnHover(Control* control, float x, float y) {
  if (!MOptions) return;
  // Static, so the last position survives between calls and HoverFocus can compare the cursor with
  // it; it also outlives the screen object.
  static float lastX = 0, lastY = 0;
  Button* group[2] = {MOptions->ok, MOptions->apply};
  HoverFocus(control, group, 2, x, y, &lastX, &lastY);
}

// The check boxes are handled before the label colours and the sliders, so a tick made in this
// call recolours its label and enables its slider at once.
int OptionsMenu::ProcessMouse(const FrameInput& input, Hint* hint) {
  for (Control* c : {static_cast<Control*>(ok), static_cast<Control*>(apply)})
    if (c) c->ProcessMouse(input, hint);
  for (CheckBox* b : options)
    if (b) b->ProcessMouse(input, hint);
  if (gameSound) gameSound->ProcessMouse(input, hint);
  if (otherSound) otherSound->ProcessMouse(input, hint);
  for (int i = 0; i < 6; ++i)
    if (options[i]) Colour(optionLabels[i], options[i]->checked ? optionEnable_ : optionDisable_);
  if (gameSound) Colour(gameLabel, gameSound->checked ? gameEnable_ : gameDisable_);
  if (otherSound) Colour(otherLabel, otherSound->checked ? otherEnable_ : otherDisable_);
  // A sound slider takes input just while its box is ticked. ProcessKeys and Draw use the same
  // condition, so a hidden slider cannot be moved.
  if (otherSlider && otherSound && otherSound->checked) otherSlider->ProcessMouse(input, hint);
  if (gameSlider && gameSound && gameSound->checked) gameSlider->ProcessMouse(input, hint);
  if (lightSlider) lightSlider->ProcessMouse(input, hint);
  if (modes) modes->ProcessMouse(input, hint);
  // The sounds follow the sliders at once, before anything is stored.
  if (gameSlider) GameSoundVolume = StoredOf(gameSlider->value);
  // The fraction is cut before the shift back: a slider at 7499.9 gives 7499 - 5000 = 2499.
  if (otherSlider) OtherSoundVolume = StoredOf(otherSlider->value);
  if (lightSlider) Illumination = StoredOf(lightSlider->value);
  haloShown = false;
  float x = static_cast<float>(input.CursorX), y = static_cast<float>(input.CursorY);
  CheckBox* boxes[8] = {options[0], options[1], options[2], options[3], options[4], options[5], gameSound, otherSound};
  Label* labelsOf[8] = {optionLabels[0], optionLabels[1], optionLabels[2], optionLabels[3],
                        optionLabels[4], optionLabels[5], gameLabel,       otherLabel};
  // Pairs each box with its label by index, so both arrays must keep the same order. The search
  // stops at the first hit, since there is one halo.
  for (int i = 0; i < 8 && !haloShown; ++i) {
    if (!boxes[i] || !labelsOf[i] || !halo) continue;
    if (InsideHalfOpen(boxes[i]->rect, x, y)) {
      // The cursor is tested against the box, but the halo is laid over the label beside it.
      halo->SetRect(labelsOf[i]->rect);
      haloShown = true;
    }
  }
  return 0;
}

void OptionsMenu::ProcessKeys(const FrameInput& input) {
  if (input.Pressed(DIK_TAB) && ok && apply) {
    PlayDialogSound();
    // Tab swaps the two buttons: if OK is selected, Apply gets the selection, otherwise OK does.
    // That also settles a state in which neither or both were selected.
    bool toApply = ok->selected != 0;
    ok->selected = toApply ? 0 : 1;
    apply->selected = toApply ? 1 : 0;
  }
  if (input.Pressed(DIK_RETURN) || input.Pressed(DIK_NUMPADENTER)) {
    if (apply && apply->selected) OnApply(apply, 0, 0);
    else if (ok && ok->selected) OnOk(ok, 0, 0);
  } else if (input.Pressed(DIK_ESCAPE)) {
    // Esc runs the OK handler, so it saves and leaves instead of discarding the changes.
    OnOk(ok, 0, 0);
  }
  for (CheckBox* b : options)
    if (b) b->ProcessKeys(input);
  if (otherSlider && otherSound && otherSound->checked) otherSlider->ProcessKeys(input);
  if (gameSlider && gameSound && gameSound->checked) gameSlider->ProcessKeys(input);
  if (lightSlider) lightSlider->ProcessKeys(input);
  if (modes) modes->ProcessKeys(input);
}

void OptionsMenu::Draw(int flag) {
  if (!background) return;
  background->Draw(flag);
  // Drawn straight after the background so that the label text lands on top of the halo.
  if (halo && haloShown) halo->Draw(flag);
  if (namePanel) namePanel->Draw(flag);
  for (Label* l : headings)
    if (l) l->Draw(flag);
  for (Label* l : {gameLabel, otherLabel, lightLabel})
    if (l) l->Draw(flag);
  if (gameSound) gameSound->Draw(flag);
  if (otherSound) otherSound->Draw(flag);
  if (otherSlider && otherSound && otherSound->checked) otherSlider->Draw(flag);
  if (gameSlider && gameSound && gameSound->checked) gameSlider->Draw(flag);
  if (modes) modes->Draw(flag);
  if (lightSlider) lightSlider->Draw(flag);
  if (ok) ok->Draw(flag);
  if (apply) apply->Draw(flag);
  for (Label* l : optionLabels)
    if (l) l->Draw(flag);
  for (CheckBox* b : options)
    if (b) b->Draw(flag);
}

void OptionsMenu::Release() {
  Drop(background);
  Drop(halo);
  Drop(namePanel);
  // The loop variable is a reference to the array element; a plain copy would leave the deleted
  // pointer in the array.
  for (Label*& l : headings) Drop(l);
  for (Label*& l : optionLabels) Drop(l);
  Drop(gameLabel);
  Drop(otherLabel);
  Drop(lightLabel);
  for (CheckBox*& b : options) Drop(b);
  Drop(gameSound);
  Drop(otherSound);
  Drop(gameSlider);
  Drop(otherSlider);
  Drop(lightSlider);
  Drop(modes);
  Drop(ok);
  Drop(apply);
}
