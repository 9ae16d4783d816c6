// Controls styled the way the menu screens style them from data\menu.xml.
#pragma once
#include "gui/ControlCallbacks.h"

class Button;
class Label;
class Picture;
class FloatRect;

// A full-screen background picture of InterfaceFolder + file; null on failure.
Picture* MakeBackground(const char* file);
// A bold caption label from `section` (Caption, FontName, FontSize x ScaleX, Color); null on failure.
Label* MakeNamePanel(const char* section, const FloatRect& designRect);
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
class Control;
// The hover rule of every screen: when the pointer moved since the last call (lastX, lastY),
// the move sound when `hovered` was not focused yet, then it alone of `group` is focused;
// when it did not move, `hovered` loses its hovered-this-frame state so that only the
// keyboard focus shows. The pointer is stored either way.
void HoverFocus(Control* hovered, Button* const* group, int count, float x, float y, float* lastX, float* lastY);
