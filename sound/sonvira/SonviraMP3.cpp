// The MP3 exports: MP3 files and memory blocks handed to the MP3 player.
#include "platform/ambrel/Ambrel.h"
#include "sound/sonvira/Sonvira.h"
#include "sound/sonvira/SonviraLibrary.h"
#include <new>

namespace {

// Serves both load exports: kind says whether path or data is the source, and the other is null.
// Without a player, or on any result but 1, the answer is null.
AmbrelStream* Load(uintptr_t kind, const char* path, const void* data, DWORD size) {
  Ambrel* mp3 = Library().mp3;
  if (!mp3) return nullptr;
  const uintptr_t description[10] = {Ambrel::kSourceTag, reinterpret_cast<uintptr_t>(path),
                                     reinterpret_cast<uintptr_t>(data), size, 4, kind, 2, 0, 0, 0};
  AmbrelStream* stream = nullptr;
  return mp3->getSoundClass(Ambrel::kSoundClassStream, description, &stream) == 1 ? stream : nullptr;
}

}  // namespace

HRESULT Sonvira_InitializeMP3() {
  SonviraLibrary& l = Library();
  // A repeated call replaces the player; deleting null on the first call is harmless.
  delete l.mp3;
  l.mp3 = new (std::nothrow) Ambrel();
  if (!l.mp3) return E_FAIL;
  int ok;
  // With a WAV device present the player is given that device and its window. Sonvira_Initialize
  // therefore has to run first if the two are to share; otherwise the player is started from the
  // device type alone.
  if (l.sound) {
    Ambrel::DeviceInfo info{};
    info.field[Ambrel::kInfoSize] = sizeof info;
    info.field[Ambrel::kInfoType] = Ambrel::kDeviceDirectSound;
    info.field[Ambrel::kInfoWindow] = reinterpret_cast<uintptr_t>(l.window);
    info.field[Ambrel::kInfoDevice] = reinterpret_cast<uintptr_t>(l.sound);
    ok = l.mp3->init(&info, 44100, 0);
  } else {
    ok = l.mp3->init(int(Ambrel::kDeviceDirectSound), 44100, 0);
  }
  if (ok != 1) {
    // No player that cannot play: loads keep answering null.
    delete l.mp3;
    l.mp3 = nullptr;
    return E_FAIL;
  }
  return S_OK;
}

void Sonvira_ShutdownMP3() {
  delete Library().mp3;
  Library().mp3 = nullptr;
}

AmbrelStream* Sonvira_LoadMP3FromFile(const char* path) {
  if (!path || !*path) return nullptr;
  return Load(Ambrel::kSourceFile, path, nullptr, 0);
}

AmbrelStream* Sonvira_LoadMP3FromMemory(const void* data, DWORD size) {
  if (!data || size == 0) return nullptr;
  return Load(Ambrel::kSourceMemory, nullptr, data, size);
}

// For a null handle these calls return 0, otherwise the stream's own result.
int Sonvira_PlayMP3(AmbrelStream* s) { return s ? s->play() : 0; }
int Sonvira_PauseMP3(AmbrelStream* s) { return s ? s->pause() : 0; }
int Sonvira_StopMP3(AmbrelStream* s) { return s ? s->stop() : 0; }

// Starts the stream again after a stop, so it plays on return even if it was silent before; the
// result is that of play.
int Sonvira_RewindMP3(AmbrelStream* s) {
  if (!s) return 0;
  s->stop();
  return s->play();
}

void Sonvira_DeleteMP3(AmbrelStream* s) {
  if (s) s->release();
}

BOOL Sonvira_IsPlayingMP3(AmbrelStream* s) {
  int state = 0;
  // A failed state query counts as not playing.
  return s && s->getState(&state) == 1 && state == AmbrelStream::kPlaying ? 1 : 0;
}

int Sonvira_GetFrequencyMP3(AmbrelStream* s) {
  int hz = 0;
  if (s) s->getFrequency(&hz);
  return hz;
}

int Sonvira_SetFrequencyMP3(AmbrelStream* s, int hz) { return s ? s->setFrequency(hz) : 0; }

int Sonvira_GetVolumeMP3(AmbrelStream* s) {
  float v = 0;
  if (s) s->getVolume(&v);
  // The stream's volume is a fraction, the export's a whole number: 0.5 becomes 5000, and
  // Sonvira_SetVolumeMP3 turns 2500 into 0.25.
  return int(v * 10000);
}

int Sonvira_SetVolumeMP3(AmbrelStream* s, int volume) { return s ? s->setVolume(float(volume) / 10000.0f) : 0; }
