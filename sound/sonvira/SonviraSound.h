// One sound of the library: a DirectSound buffer (with a 3D buffer when 3D-capable), its
// play modes, and the numbers the exports compute with.
#pragma once
#include "platform/dsound/dsound.h"

class WaveReader;

// Not polymorphic: nothing derives from it, and a program that reads its fields (the tests)
// must not need its type information, which the library keeps to itself.
struct SonviraSound final {
  // A new sound from an opened reader on `device`; null with *hr set on failure.
  static SonviraSound* Create(IDirectSound* device, WaveReader& reader, BOOL is3D, HRESULT* hr);
  SonviraSound* Clone(HRESULT* hr);
  ~SonviraSound();

  HRESULT Play();
  HRESULT Resume();
  HRESULT PlayAndWait();
  HRESULT Stop();
  HRESULT Pause();
  HRESULT Rewind();

  bool IsPlayingNow();
  HRESULT SetFrequencyPercent(int percent);
  HRESULT SetVolumePercent(int percent);
  int GetProgress();
  HRESULT SetProgress(int percent);
  HRESULT SetTime(DWORD milliseconds);
  HRESULT Enable3D(BOOL enable);

  IDirectSoundBuffer* buffer = nullptr;
  IDirectSound3DBuffer* buffer3D = nullptr;
  BOOL capable3D = FALSE;
  BOOL looped = FALSE;
  BOOL enabled3D = FALSE;
  IDirectSound* device = nullptr;  // reference held
  DWORD savedPosition = 0;         // bytes
  DWORD lengthMs = 0;
  DWORD size = 0;                  // bytes
  DWORD initialFrequency = 0;      // Hz
  LONG initialVolume = 0;          // hundredths of a decibel

 private:
  SonviraSound() = default;
  void Start3D();  // 3D processing on, for a 3D-capable sound about to play
  HRESULT SetPositionBytes(uint64_t position);
};
