// Single-byte code pages the game's text can be in: 1252 (Western) and 1251 (Cyrillic).
#pragma once
#include <cstdint>

// The Unicode code point of a byte in the code page (0 for a byte the page leaves undefined
// and for the control codes 0-31). Code pages other than 1251 are treated as 1252.
uint32_t CodePageToUnicode(unsigned codePage, unsigned char byte);
