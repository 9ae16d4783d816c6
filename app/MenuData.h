// The global menu data (data\menu.xml, read once at start-up) and its three accessors, used
// by every screen. Keys are dotted element paths below the root ("Interface.MainMenu.Buttons.But1").
#pragma once
#include <cstddef>

class XmlDocument;
extern XmlDocument* MenuXml;

// Copies the value into buffer (of bufferSize bytes, 260 by default) and returns true; when
// the key or attribute is missing (or MenuXml is null) returns false and leaves the buffer as
// it was, so callers can preset defaults such as "Arial".
bool GetMenuString(const char* key, const char* attribute, char* buffer, size_t bufferSize = 260);
// Writes the value as a decimal integer, 0 when missing (then the result is false).
bool GetMenuInt(const char* key, const char* attribute, int* value);
// "#RRGGBB" as 0xFFRRGGBB; false and the value untouched when missing.
bool GetMenuColor(const char* key, const char* attribute, unsigned* value);
