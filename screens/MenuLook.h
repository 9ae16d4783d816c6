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
