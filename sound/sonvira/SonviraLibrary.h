// The one state of the sound library.
#pragma once
#include "platform/dsound/dsound.h"

class Ambrel;

struct SonviraLibrary {
  IDirectSound* sound = nullptr;
  IDirectSoundBuffer* primary = nullptr;
  IDirectSound3DListener* listener = nullptr;
  Ambrel* mp3 = nullptr;
  HWND window = nullptr;
};

SonviraLibrary& Library();
