// The sound component's interface, as the game sees it. One object loads one WAV file and
// plays it; volumes are in the game's range -5000..+5000 (+5000 is the file's own level, each
// step below it 0.002 dB quieter, -5000 silent).
#pragma once
#include "platform/com/com.h"

// Class of the component's sound objects.
inline const CLSID CLSID_TonbrelSound = {0x0236F06A, 0x2324, 0x48AD, {0xAD, 0xE2, 0x53, 0xE3, 0x16, 0x7F, 0x89, 0xF2}};
inline const IID IID_ITonbrelSound = {0x270D9C8A, 0x01E1, 0x4D1E, {0xA9, 0xFC, 0x0F, 0xB6, 0xCF, 0xF2, 0xB6, 0x8B}};

struct ITonbrelSound : IUnknown {
  // Opens the object's own performance on the window. A machine without audio still gives
  // S_OK: the object then plays silently.
  virtual HRESULT Init(HWND window) = 0;
  // Loads one WAV file (at most 134 characters); E_FAIL when it is missing or damaged, or
  // when Init did not succeed.
  virtual HRESULT Load(const char* path) = 0;
  virtual HRESULT SetMute(BOOL mute) = 0;
  // Plays the sound from its start (restarting it when it plays); nothing when muted.
  virtual HRESULT Play() = 0;
  virtual HRESULT SetVolume(long volume) = 0;
  // S_OK while the sound plays, S_FALSE otherwise.
  virtual HRESULT IsPlaying() = 0;
  // Stops everything the object plays, at once.
  virtual HRESULT Stop() = 0;
 protected:
  ~ITonbrelSound() = default;
};

// The game's volume range and the master volume (hundredths of a decibel, 0 = full scale)
// it stands for. The top of the range is the file's own level; every step below it takes
// away the same 0.002 dB, so the middle of the sliders (0, the default) plays 10 dB down and
// the step above the bottom 20 dB down. The bottom of the range itself is silence.
constexpr long kTonbrelVolumeMin = -5000;
constexpr long kTonbrelVolumeMax = 5000;
constexpr long kTonbrelSilence = -10000;
inline long TonbrelVolumeToMasterVolume(long volume) {
  if (volume <= kTonbrelVolumeMin) return kTonbrelSilence;
  if (volume > kTonbrelVolumeMax) volume = kTonbrelVolumeMax;
  return (volume - kTonbrelVolumeMax) / 5;
}
