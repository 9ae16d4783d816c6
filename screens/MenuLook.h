// Controls styled the way the menu screens style them from data\menu.xml, and the focus rules
// the screens share.
#pragma once
#include "gui/ControlCallbacks.h"

class Button;
class Control;
class Label;
class Picture;
class TextWriter;
class FloatRect;

// A full-screen background picture of InterfaceFolder + file; null on failure.
Picture* MakeBackground(const char* file);
// A picture of InterfaceFolder + file over a design-space rectangle (scaled); `alpha` blends
// by the texture's alpha. Null on failure.
Picture* MakePicture(const char* file, const FloatRect& designRect, bool alpha);
// A bold caption label from `section` (Caption, FontName, FontSize x ScaleX, Color); null on failure.
Label* MakeNamePanel(const char* section, const FloatRect& designRect);
// A plain label from `section` (Caption when present, FontName, FontSize x ScaleX, Color for
// all three colours); `faceKey` names the font attribute. Null on failure.
Label* MakeLabel(const char* section, const FloatRect& designRect, const char* faceKey = "FontName");
// A text writer with FontName and FontSize x ScaleX of `section`; null on failure.
TextWriter* MakeWriter(const char* section, bool bold);
// A bold button: look from `propertySection` (FontName, FontSize x ScaleX, ColorEnable,
// ColorDisable), Caption and HintText from `buttonSection`, the pressed and hover halos. An
// unavailable button shows ColorUnActive (or ColorDisable) in every state and has no halos.
Button* MakeMenuButton(const char* propertySection, const char* buttonSection, const FloatRect& designRect,
                       MouseCallback onClick, bool available);
// One of the two big corner buttons: faces but_m00n / but_u00n / but_g00n.tga (n = 1 the
// left one, 2 the right one), look from `propertySection`, Caption and HintText from
// `buttonSection`; null on failure.
Button* MakeCornerButton(const char* propertySection, const char* buttonSection, const FloatRect& designRect,
                         MouseCallback onClick, int side);
class ScrollBar;
// A horizontal slider 0..maximum with the thumb picture slay001.tga; the track and thumb
// rectangles are relative to the slider's own, all in design units; null on failure.
ScrollBar* MakeSlider(const FloatRect& designRect, const FloatRect& trackRect, const FloatRect& thumbRect,
                      float maximum);
// A button with its own faces (InterfaceFolder + file; null or "" for none, blended by their
// alpha), look from `propertySection` as above (none: no caption font), Caption and HintText
// from `buttonSection` (may be null).
Button* MakeFacedButton(const char* propertySection, const char* buttonSection, const FloatRect& designRect,
                        const char* normal, const char* pressed, const char* hover);
// The OK (right, "but_?002.tga") and Back (left, "but_?001.tga") buttons of the screens.
Button* MakeOkButton(const char* propertySection, const char* buttonSection);
Button* MakeBackButton(const char* propertySection, const char* buttonSection);

// The hover rule of every screen: when the pointer moved since the last call (lastX, lastY),
// the move sound when `hovered` was not focused yet, then it alone of `group` is focused;
// when it did not move, `hovered` loses its hovered-this-frame state so that only the
// keyboard focus shows. The pointer is stored either way.
void HoverFocus(Control* hovered, Button* const* group, int count, float x, float y, float* lastX, float* lastY);
// The index of the first focused button of `group`, -1 when none is.
int FocusedIndex(Button* const* group, int count);
// Focuses group[index] alone (no button for an index outside the group).
void FocusOnly(Button* const* group, int count, int index);
// True when Enter or keypad Enter went down this frame.
struct FrameInput;
bool EnterPressed(const FrameInput& input);

// The global dialogs take all of a frame's input while open: each passes this frame's mouse
// (mouse true) or keys to its dialog when open. The input box and the yes/no question say
// whether they are still open (Enter in the input box confirms what was typed); the message
// box says whether it took this frame's input (it was open).
class Hint;
bool FeedInputBox(const FrameInput& input, Hint* hint, bool mouse);
bool FeedMsgBox(const FrameInput& input, Hint* hint, bool mouse);
bool FeedYesNo(const FrameInput& input, Hint* hint, bool mouse);
// The text typed into the input box.
const char* InputBoxText();

// The set-up screens with OK, Back and a points button (game selection, doubles selection):
// while the points-and-sets dialog is open it alone takes the frame's mouse (mouse true) or
// keys, else while the message box is open it alone; true when one of them took them.
bool FeedSetupDialogs(const FrameInput& input, Hint* hint, bool mouse);
// Their keys: Tab moves the focus OK -> Back -> points -> OK (from no focus to the points
// button) with the move sound; Enter or keypad Enter clicks the focused button; Esc clicks
// Back.
void SetupScreenKeys(const FrameInput& input, Button* ok, Button* back, Button* points);
