// The language of the keyboard layout in use, as a Windows language identifier: 1033 US,
// 1031 German, 1049 Russian ... It decides the edit box's key table and the code page of
// the glyph textures.
#pragma once

unsigned short CurrentKeyboardLanguage();
// Forces a language (tests, a setting); 0 follows the desktop again.
void SetKeyboardLanguageOverride(unsigned short language);
