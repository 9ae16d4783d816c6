#include "gui/KeyboardLayout.h"

#include <SDL2/SDL.h>

namespace {
unsigned short gOverride = 0;
}

void SetKeyboardLanguageOverride(unsigned short language) { gOverride = language; }

unsigned short CurrentKeyboardLanguage() {
  if (gOverride) return gOverride;
  // The desktop's layout shows in the keys a few positions give: Z on the Y position is a
  // German-type layout, a Cyrillic letter on Q a Russian one.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return 1033;
  SDL_Keycode q = SDL_GetKeyFromScancode(SDL_SCANCODE_Q);
  if (q >= 0x400 && q <= 0x4FF) return 1049;
  if (SDL_GetKeyFromScancode(SDL_SCANCODE_Y) == SDLK_z) return 1031;
  return 1033;
}
