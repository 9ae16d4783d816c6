// Colours of controls: a fade sets the alpha byte of an ARGB colour.
#pragma once
#include "platform/win32/win32.h"

// The colour with its alpha byte set to trunc(alpha x 255).
inline DWORD WithAlpha(DWORD color, float alpha) {
  return (color & 0x00FFFFFF) | (static_cast<DWORD>(static_cast<int>(alpha * 255.0f)) << 24);
}
