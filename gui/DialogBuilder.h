// Building blocks of the modal dialogs: pictures from the interface folder, and labels and
// buttons styled from their menu.xml sections.
#pragma once
#include <initializer_list>

#include "gui/Button.h"
#include "gui/Label.h"
#include "gui/Picture.h"

// The device the dialogs draw with (the renderer's), or null before it exists.
IDirect3DDevice8* DialogDevice();

// A design-space rectangle (1024 x 768) on the screen.
FloatRect DesignRect(float left, float top, float right, float bottom);

// A visible picture of InterfaceFolder + file with the alpha-texture flag; null on failure.
Picture* MakeDialogPicture(IDirect3DDevice8* device, const char* file, const FloatRect& rect);

// A label styled from `section`: FontName, FontSize x fontScale and Color (all three colours).
Label* MakeDialogLabel(IDirect3DDevice8* device, const char* section, float fontScale, const FloatRect& rect,
                       unsigned alignment);

// A bold button styled from `section` (FontName, FontSize x fontScale, Caption, ColorEnable
// for enabled and selected, ColorDisable) with the pressed and hover halos.
Button* MakeDialogButton(IDirect3DDevice8* device, const char* section, float fontScale, const FloatRect& rect,
                         MouseCallback onClick, MouseCallback onMouseOver);

// True when one of the codes occurs in the key list (up to its zero or 255 bytes).
bool KeyListHas(const unsigned char* list, int length, std::initializer_list<int> codes);
