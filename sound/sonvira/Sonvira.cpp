// The library state and the WAV sound exports.
#include "sound/sonvira/Sonvira.h"
#include "sound/sonvira/SonviraLibrary.h"
#include "sound/sonvira/SonviraSound.h"
#include "sound/sonvira/WaveReader.h"
#include <cmath>

// The state is built on the first call and shared with the MP3 exports, so no static
// initialisation order matters.
SonviraLibrary& Library() {
  static SonviraLibrary state;
  return state;
}

namespace {

// Gives up the library's references, the device last because the listener and the primary buffer
// were made from it. Each pointer is nulled, so a repeated call does nothing. Loaded sounds hold
// their own reference to the device and are not deleted here.
void ReleaseDevice() {
  SonviraLibrary& l = Library();
  if (l.listener) { l.listener->Release(); l.listener = nullptr; }
  if (l.primary) { l.primary->Release(); l.primary = nullptr; }
  if (l.sound) { l.sound->Release(); l.sound = nullptr; }
}

// The exports answer only a handle or null, so the reason for a failure in hr is dropped here.
SonviraSound* LoadFrom(WaveReader& reader, BOOL is3D) {
  HRESULT hr = E_FAIL;
  return SonviraSound::Create(Library().sound, reader, is3D, &hr);
}

// Accepts three finite numbers: null, NaN and infinity all fail, so they never reach the 3D calls.
bool Valid3(const float* v) { return v && std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

}  // namespace

// Builds the device, the primary buffer and its 3D listener in that order, each made from the one
// before. After the device exists, hr carries the first failure past the remaining steps to the
// one clean-up at the end. The WAV loads answer null until this has succeeded.
HRESULT Sonvira_Initialize(HWND window) {
  SonviraLibrary& l = Library();
  ReleaseDevice();  // a second initialisation starts over
  l.window = window;
  if (FAILED(DirectSoundCreate(nullptr, &l.sound, nullptr))) {
    l.sound = nullptr;
    return E_FAIL;
  }
  HRESULT hr = l.sound->SetCooperativeLevel(window, DSSCL_PRIORITY);
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof desc;
  // CTRL3D is what lets the primary buffer hand out a listener, and CTRLVOLUME is what
  // Sonvira_SetGlobalVolume needs.
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME;
  if (SUCCEEDED(hr)) hr = l.sound->CreateSoundBuffer(&desc, &l.primary, nullptr);
  if (SUCCEEDED(hr)) {
    // 16-bit stereo at 22050 Hz: a frame is 2 channels x 2 bytes = 4 bytes, and 22050 x 4 gives
    // the 88200 bytes per second.
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};
    hr = l.primary->SetFormat(&format);
  }
  if (SUCCEEDED(hr) && FAILED(l.primary->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&l.listener)))) {
    l.listener = nullptr;
    hr = E_FAIL;
  }
  if (SUCCEEDED(hr)) {
    // The listener starts at the origin, facing along +z with +y up. The four settings are
    // deferred so that the single commit applies them together; without it they would stay
    // pending.
    l.listener->SetPosition(0, 0, 0, DS3D_DEFERRED);
    l.listener->SetOrientation(0, 0, 1, 0, 1, 0, DS3D_DEFERRED);
    l.listener->SetRolloffFactor(1.0f, DS3D_DEFERRED);
    l.listener->SetDopplerFactor(1.0f, DS3D_DEFERRED);
    hr = l.listener->CommitDeferredSettings();
  }
  if (FAILED(hr)) {
    // Never half-initialised: a failing step leaves no device behind.
    ReleaseDevice();
    return hr;
  }
  return S_OK;
}

void Sonvira_Shutdown() { ReleaseDevice(); }

// The file is opened only once a device exists. The reader lives just for this call, as the sound
// gets its samples copied into its own buffer.
SonviraSound* Sonvira_LoadSoundFromFile(const char* path, BOOL is3D) {
  if (!Library().sound || !path || !*path) return nullptr;
  WaveReader reader;
  if (FAILED(reader.Open(path, nullptr, 0))) return nullptr;
  return LoadFrom(reader, is3D);
}

SonviraSound* Sonvira_LoadSoundFromMemory(const void* data, DWORD size, BOOL is3D) {
  if (!Library().sound || !data || size == 0) return nullptr;
  WaveReader reader;
  if (FAILED(reader.OpenMemory(data, size, nullptr, 0))) return nullptr;
  return LoadFrom(reader, is3D);
}

// Deleting null does nothing; otherwise the destructor stops the sound before releasing it.
void Sonvira_DeleteSound(SonviraSound* sound) { delete sound; }

SonviraSound* Sonvira_CloneSound(SonviraSound* sound) {
  if (!sound) return nullptr;
  HRESULT hr = E_FAIL;
  return sound->Clone(&hr);
}

HRESULT Sonvira_SetLooped(SonviraSound* sound, BOOL looped) {
  if (!sound) return E_INVALIDARG;
  sound->looped = looped ? TRUE : FALSE;
  return S_OK;
}

// S_OK says only that the handle was not null: the results of the sound's own methods are not
// passed on, and an unlisted mode such as 5 does nothing. SONVIRA_PLAY_AND_WAIT blocks the caller
// until the sound ends.
HRESULT Sonvira_Play(SonviraSound* sound, int mode) {
  if (!sound) return E_INVALIDARG;
  switch (mode) {
    case SONVIRA_PLAY: sound->Play(); break;
    case SONVIRA_RESUME: sound->Resume(); break;
    case SONVIRA_PLAY_AND_WAIT: sound->PlayAndWait(); break;
    case SONVIRA_STOP: sound->Stop(); break;
    case SONVIRA_PAUSE: sound->Pause(); break;
    case SONVIRA_REWIND: sound->Rewind(); break;
    default: break;
  }
  return S_OK;
}

HRESULT Sonvira_SetFrequency(SonviraSound* sound, int percent) {
  return sound ? sound->SetFrequencyPercent(percent) : E_INVALIDARG;
}

HRESULT Sonvira_SetVolume(SonviraSound* sound, int percent) {
  return sound ? sound->SetVolumePercent(percent) : E_INVALIDARG;
}

// A sound without a 3D buffer accepts the call and ignores it. The commit at the end covers the
// whole library, so positions, velocities and listener changes still pending take effect here too.
HRESULT Sonvira_SetDistances(SonviraSound* sound, float minDistance, float maxDistance) {
  if (!sound) return E_INVALIDARG;
  if (!sound->buffer3D) return S_OK;
  HRESULT hr = sound->buffer3D->SetMinDistance(minDistance, DS3D_DEFERRED);
  if (SUCCEEDED(hr)) hr = sound->buffer3D->SetMaxDistance(maxDistance, DS3D_DEFERRED);
  if (Library().listener) Library().listener->CommitDeferredSettings();
  return hr;
}

// The new place is only noted: it is heard after the next commit, usually Sonvira_Commit, so that
// many sounds and the listener can move in one step. Sonvira_SetVelocity works the same way.
HRESULT Sonvira_SetPosition(SonviraSound* sound, const float* position) {
  if (!sound) return E_INVALIDARG;
  if (!position || !sound->buffer3D) return S_OK;  // ignored
  if (!Valid3(position)) return E_INVALIDARG;
  return sound->buffer3D->SetPosition(position[0], position[1], position[2], DS3D_DEFERRED);
}

HRESULT Sonvira_SetVelocity(SonviraSound* sound, const float* velocity) {
  if (!sound) return E_INVALIDARG;
  if (!velocity || !sound->buffer3D) return S_OK;
  if (!Valid3(velocity)) return E_INVALIDARG;
  return sound->buffer3D->SetVelocity(velocity[0], velocity[1], velocity[2], DS3D_DEFERRED);
}

// A sound without a 3D buffer reports 0, 0, 0 with S_OK, so the result does not tell whether the
// sound is 3D.
HRESULT Sonvira_GetVelocity(SonviraSound* sound, float* velocity) {
  if (!sound || !velocity) return E_INVALIDARG;
  D3DVECTOR v{0, 0, 0};
  if (sound->buffer3D) sound->buffer3D->GetVelocity(&v);
  velocity[0] = v.x;
  velocity[1] = v.y;
  velocity[2] = v.z;
  return S_OK;
}

HRESULT Sonvira_GetPosition(SonviraSound* sound, float* position) {
  if (!sound || !position) return E_INVALIDARG;
  D3DVECTOR v{0, 0, 0};
  if (sound->buffer3D) sound->buffer3D->GetPosition(&v);
  position[0] = v.x;
  position[1] = v.y;
  position[2] = v.z;
  return S_OK;
}

HRESULT Sonvira_Enable3D(SonviraSound* sound, BOOL enable) {
  return sound ? sound->Enable3D(enable) : E_INVALIDARG;
}

BOOL Sonvira_Get3DEnabled(SonviraSound* sound) { return sound ? sound->enabled3D : FALSE; }

BOOL Sonvira_IsPlaying(SonviraSound* sound) { return sound && sound->IsPlayingNow() ? 1 : 0; }

int Sonvira_GetProgress(SonviraSound* sound) { return sound ? sound->GetProgress() : 0; }

HRESULT Sonvira_SetProgress(SonviraSound* sound, int percent) {
  return sound ? sound->SetProgress(percent) : E_INVALIDARG;
}

HRESULT Sonvira_SetTime(SonviraSound* sound, DWORD milliseconds) {
  return sound ? sound->SetTime(milliseconds) : E_INVALIDARG;
}

DWORD Sonvira_GetLength(SonviraSound* sound) { return sound ? sound->lengthMs : 0; }

// All three vectors are checked before the first is used, so a bad one leaves the listener as it
// was. Like the sound positions, the change waits for a commit.
HRESULT Sonvira_SetEarsPosition(const float* position, const float* front, const float* top) {
  IDirectSound3DListener* l = Library().listener;
  if (!l) return E_FAIL;
  if (!Valid3(position) || !Valid3(front) || !Valid3(top)) return E_INVALIDARG;
  HRESULT hr = l->SetPosition(position[0], position[1], position[2], DS3D_DEFERRED);
  if (SUCCEEDED(hr)) hr = l->SetOrientation(front[0], front[1], front[2], top[0], top[1], top[2], DS3D_DEFERRED);
  return hr;
}

HRESULT Sonvira_RolloffFactor(float factor) {
  IDirectSound3DListener* l = Library().listener;
  // Written as a negated range so that NaN, which fails every comparison, is refused as well.
  if (!l || !(factor >= 0 && factor <= 10)) return E_FAIL;
  return l->SetRolloffFactor(factor, DS3D_IMMEDIATE);
}

HRESULT Sonvira_DistanceFactor(float factor) {
  IDirectSound3DListener* l = Library().listener;
  // There is no upper limit here, so infinity passes the first test and needs its own check.
  if (!l || !(factor >= 0) || !std::isfinite(factor)) return E_FAIL;
  return l->SetDistanceFactor(factor, DS3D_IMMEDIATE);
}

HRESULT Sonvira_DopplerFactor(float factor) {
  IDirectSound3DListener* l = Library().listener;
  if (!l || !(factor >= 0 && factor <= 10)) return E_FAIL;
  return l->SetDopplerFactor(factor, DS3D_IMMEDIATE);
}

HRESULT Sonvira_SetGlobalVolume(int percent) {
  IDirectSoundBuffer* primary = Library().primary;
  if (!primary) return E_FAIL;
  // percent / 100 x 5000 - 5000 is a whole number for a whole percent: computed as
  // percent x 50 - 5000 it is exact (a division by 100 first would truncate to 0 below 100,
  // and the same in floating point can land a hair above and truncate one too high).
  LONG p = percent < 0 ? 0 : percent > 100 ? 100 : LONG(percent);
  // In hundredths of a decibel: 100 gives 0 (full volume), 50 gives -2500 and 0 gives -5000, which
  // is -50 dB.
  return primary->SetVolume(p * 50 - 5000);
}

HRESULT Sonvira_GetGlobalVolume(int* percent) {
  IDirectSoundBuffer* primary = Library().primary;
  if (!percent) return E_INVALIDARG;
  if (!primary) return E_FAIL;
  LONG volume = 0;
  HRESULT hr = primary->GetVolume(&volume);
  // Undoes the sum in Sonvira_SetGlobalVolume: -2500 gives 2500 / 50 = 50. On failure *percent is
  // left untouched.
  if (SUCCEEDED(hr)) *percent = int((volume + 5000) / 50);
  return hr;
}

IDirectSound* Sonvira_GetDirectSound() { return Library().sound; }

// Applies what Sonvira_SetPosition, Sonvira_SetVelocity and Sonvira_SetEarsPosition have left
// pending; call it once after a round of such changes.
HRESULT Sonvira_Commit() {
  IDirectSound3DListener* l = Library().listener;
  return l ? l->CommitDeferredSettings() : E_FAIL;
}
