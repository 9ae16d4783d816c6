// The sound library's exports: WAV sounds through DirectSound (optionally placed in 3D, with
// a 3D listener and a global volume) and MP3 streams. A sound is handed out as an opaque
// handle; null handles are ignored. No threads, no locks: every call runs on the caller's.
#pragma once
#include "platform/dsound/dsound.h"

#define SONVIRA_API extern "C" __attribute__((visibility("default")))

struct SonviraSound;
struct AmbrelStream;

// Play modes of Sonvira_Play.
enum {
  SONVIRA_PLAY = 0,
  SONVIRA_RESUME = 1,
  SONVIRA_PLAY_AND_WAIT = 2,
  SONVIRA_STOP = 3,
  SONVIRA_PAUSE = 4,
  SONVIRA_REWIND = 6,
};

SONVIRA_API HRESULT Sonvira_Initialize(HWND window);
SONVIRA_API void Sonvira_Shutdown();
// A WAV file (16- or 8-bit PCM); null on any failure. (Resources of the calling program
// do not exist on this platform: a name that is no file fails.)
SONVIRA_API SonviraSound* Sonvira_LoadSoundFromFile(const char* path, BOOL is3D);
// A whole WAV file image held in memory (read during the call, not kept).
SONVIRA_API SonviraSound* Sonvira_LoadSoundFromMemory(const void* data, DWORD size, BOOL is3D);
SONVIRA_API void Sonvira_DeleteSound(SonviraSound* sound);
SONVIRA_API SonviraSound* Sonvira_CloneSound(SonviraSound* sound);
SONVIRA_API HRESULT Sonvira_SetLooped(SonviraSound* sound, BOOL looped);
SONVIRA_API HRESULT Sonvira_Play(SonviraSound* sound, int mode);
SONVIRA_API HRESULT Sonvira_SetFrequency(SonviraSound* sound, int percent);
SONVIRA_API HRESULT Sonvira_SetVolume(SonviraSound* sound, int percent);
SONVIRA_API HRESULT Sonvira_SetDistances(SonviraSound* sound, float minDistance, float maxDistance);
SONVIRA_API HRESULT Sonvira_SetPosition(SonviraSound* sound, const float* position);
SONVIRA_API HRESULT Sonvira_SetVelocity(SonviraSound* sound, const float* velocity);
SONVIRA_API HRESULT Sonvira_GetVelocity(SonviraSound* sound, float* velocity);
SONVIRA_API HRESULT Sonvira_GetPosition(SonviraSound* sound, float* position);
SONVIRA_API HRESULT Sonvira_Enable3D(SonviraSound* sound, BOOL enable);
SONVIRA_API BOOL Sonvira_Get3DEnabled(SonviraSound* sound);
SONVIRA_API BOOL Sonvira_IsPlaying(SonviraSound* sound);
SONVIRA_API int Sonvira_GetProgress(SonviraSound* sound);
SONVIRA_API HRESULT Sonvira_SetProgress(SonviraSound* sound, int percent);
SONVIRA_API HRESULT Sonvira_SetTime(SonviraSound* sound, DWORD milliseconds);
SONVIRA_API DWORD Sonvira_GetLength(SonviraSound* sound);
SONVIRA_API HRESULT Sonvira_SetEarsPosition(const float* position, const float* front, const float* top);
SONVIRA_API HRESULT Sonvira_RolloffFactor(float factor);
SONVIRA_API HRESULT Sonvira_DistanceFactor(float factor);
SONVIRA_API HRESULT Sonvira_DopplerFactor(float factor);
SONVIRA_API HRESULT Sonvira_SetGlobalVolume(int percent);
SONVIRA_API HRESULT Sonvira_GetGlobalVolume(int* percent);
SONVIRA_API IDirectSound* Sonvira_GetDirectSound();
SONVIRA_API HRESULT Sonvira_Commit();

SONVIRA_API HRESULT Sonvira_InitializeMP3();
SONVIRA_API void Sonvira_ShutdownMP3();
SONVIRA_API AmbrelStream* Sonvira_LoadMP3FromFile(const char* path);
SONVIRA_API AmbrelStream* Sonvira_LoadMP3FromMemory(const void* data, DWORD size);
SONVIRA_API int Sonvira_PlayMP3(AmbrelStream* stream);
SONVIRA_API int Sonvira_PauseMP3(AmbrelStream* stream);
SONVIRA_API int Sonvira_StopMP3(AmbrelStream* stream);
SONVIRA_API int Sonvira_RewindMP3(AmbrelStream* stream);
SONVIRA_API void Sonvira_DeleteMP3(AmbrelStream* stream);
SONVIRA_API BOOL Sonvira_IsPlayingMP3(AmbrelStream* stream);
SONVIRA_API int Sonvira_GetFrequencyMP3(AmbrelStream* stream);
SONVIRA_API int Sonvira_SetFrequencyMP3(AmbrelStream* stream, int hz);
SONVIRA_API int Sonvira_GetVolumeMP3(AmbrelStream* stream);
SONVIRA_API int Sonvira_SetVolumeMP3(AmbrelStream* stream, int volume);
