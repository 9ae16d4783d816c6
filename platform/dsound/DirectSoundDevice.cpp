/*
 * Creates the sound device, hands out its buffers and carries 3D listener changes to the output.
 * The device owns none of its buffers: they hold references to it, and it keeps plain pointers
 * that they withdraw when destroyed. Listener values collect in pendingListener_ and become
 * current in ApplyListener, which also makes the buffers recompute what depends on the listener.
 * The methods that create, duplicate or delete take the sound layer's lock, while the listener and
 * list methods expect their caller to hold it.
 */
#include "platform/dsound/DirectSoundDevice.h"
#include "platform/dsound/DirectSoundBuffer.h"
#include "platform/dsound/PrimaryBuffer.h"
#include <AL/al.h>
#include <algorithm>
#include <cmath>
#include <new>

const IID IID_IDirectSound = {0x279AFA83, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const IID IID_IDirectSoundBuffer = {0x279AFA85, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const IID IID_IDirectSound3DListener = {0x279AFA84, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const IID IID_IDirectSound3DBuffer = {0x279AFA86, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const GUID DS3DALG_DEFAULT = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

// Succeeds without an audio device too; DirectSoundHasOutput tells the difference.
HRESULT DirectSoundCreate(const GUID* device, IDirectSound** ds, IUnknown* outer) {
  if (!ds) return DSERR_INVALIDPARAM;
  *ds = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  if (device && *device != DS3DALG_DEFAULT) return DSERR_INVALIDPARAM;
  DirectSoundDevice* d = new (std::nothrow) DirectSoundDevice();
  if (!d) return DSERR_OUTOFMEMORY;
  *ds = d;
  return DS_OK;
}

bool DirectSoundHasOutput(IDirectSound* ds) {
  // The cast is unchecked, so ds must come from DirectSoundCreate.
  return ds && static_cast<DirectSoundDevice*>(ds)->HasOutput();
}

// Volume is in hundredths of a decibel, hence 10^(volume/2000): -2000 is -20 dB and gives 0.1. The
// lowest volume is made true silence instead of a very small gain.
float DirectSoundVolumeToGain(LONG volume) {
  if (volume <= DSBVOLUME_MIN) return 0.0f;
  if (volume >= DSBVOLUME_MAX) return 1.0f;
  return std::pow(10.0f, float(volume) / 2000.0f);
}

DirectSoundDevice::DirectSoundDevice() : output_(AlOutput::Acquire()) {}

// No buffer is left in the list by now, since each one holds a reference to the device until it
// has withdrawn.
DirectSoundDevice::~DirectSoundDevice() = default;

HRESULT DirectSoundDevice::QueryInterface(REFIID riid, void** ppv) {
  IDirectSound* self = this;
  return QueryFrom(riid, ppv, {{IID_IUnknown, self}, {IID_IDirectSound, self}});
}

// The device goes under the sound layer's lock: its buffers and output are shared with them.
ULONG DirectSoundDevice::Release() {
  ULONG n = DropReference();
  if (n == 0) {
    // A buffer's destructor releases the device with the lock already held, which works because
    // the mutex is recursive. The mutex is not a member, so it is still there to unlock after the
    // delete.
    std::lock_guard<std::recursive_mutex> lock(SoundLayerLock());
    delete this;
  }
  return n;
}

HRESULT DirectSoundDevice::CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, IUnknown* outer) {
  if (!desc || !buffer || desc->dwSize < sizeof(DSBUFFERDESC)) return DSERR_INVALIDPARAM;
  *buffer = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  std::lock_guard<std::recursive_mutex> lock(SoundLayerLock());
  if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
    // The primary buffer has no data of its own, so a size or format here is an error; its format
    // is set later through SetFormat.
    if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
    // A device has one primary buffer at a time, and further requests share it. primary_ holds no
    // reference and is cleared by PrimaryGone.
    if (primary_) {
      primary_->AddRef();
    } else {
      primary_ = new (std::nothrow) PrimaryBuffer(this);
      if (!primary_) return DSERR_OUTOFMEMORY;
    }
    *buffer = primary_;
    return DS_OK;
  }
  HRESULT hr = DS_OK;
  DirectSoundBuffer* b = DirectSoundBuffer::Create(this, *desc, &hr);
  if (!b) return hr;
  *buffer = b;
  return DS_OK;
}

HRESULT DirectSoundDevice::DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate) {
  if (!original || !duplicate) return DSERR_INVALIDPARAM;
  *duplicate = nullptr;
  std::lock_guard<std::recursive_mutex> lock(SoundLayerLock());
  // Only secondary buffers of this layer can be duplicated; the primary buffer cannot.
  IDirectSoundBuffer* probe = nullptr;
  if (FAILED(original->QueryInterface(IID_IDirectSoundBuffer, reinterpret_cast<void**>(&probe)))) return DSERR_INVALIDCALL;
  probe->Release();
  // Among the buffers of this layer only the primary one answers to the listener interface, so
  // success here gives it away before the cast below.
  void* listener = nullptr;
  if (SUCCEEDED(original->QueryInterface(IID_IDirectSound3DListener, &listener))) {
    static_cast<IDirectSound3DListener*>(listener)->Release();
    return DSERR_INVALIDCALL;
  }
  HRESULT hr = DS_OK;
  DirectSoundBuffer* d = static_cast<DirectSoundBuffer*>(original)->Duplicate(&hr);
  if (!d) return hr;
  *duplicate = d;
  return DS_OK;
}

// The window is not used, and an accepted level is only stored.
HRESULT DirectSoundDevice::SetCooperativeLevel(HWND, DWORD level) {
  if (level < DSSCL_NORMAL || level > 3) return DSERR_INVALIDPARAM;
  cooperativeLevel_ = level;
  return DS_OK;
}

void DirectSoundDevice::AddBuffer(DirectSoundBuffer* b) { buffers_.push_back(b); }

void DirectSoundDevice::RemoveBuffer(DirectSoundBuffer* b) {
  buffers_.erase(std::remove(buffers_.begin(), buffers_.end(), b), buffers_.end());
}

void DirectSoundDevice::ApplyListener() {
  // The whole pending set is taken, so an immediate change also brings in values deferred before
  // it.
  currentListener_ = pendingListener_;
  listenerDirty_ = false;
  if (HasOutput()) {
    // The game's coordinates are left-handed (z forward); OpenAL's are right-handed.
    const ListenerParams& l = currentListener_;
    alListener3f(AL_POSITION, l.position.x, l.position.y, -l.position.z);
    // OpenAL takes both vectors in one array, front first and then top.
    float orientation[6] = {l.front.x, l.front.y, -l.front.z, l.top.x, l.top.y, -l.top.z};
    alListenerfv(AL_ORIENTATION, orientation);
    alDopplerFactor(l.doppler);
    // The speed in metres per second divided by metres per unit gives units per second: a factor
    // of 0.5 yields 686.6. SetDistanceFactor accepts 0, and the lower limit prevents a division by
    // it.
    alSpeedOfSound(343.3f / std::max(l.distanceFactor, 1e-6f));
  }
  // Rolloff is set on each source, and the distance mute depends on the listener's position, so
  // both must be worked out again.
  for (DirectSoundBuffer* b : buffers_) b->Apply3D();
}

HRESULT DirectSoundDevice::CommitDeferredSettings() {
  // The listener goes first, so that buffers committing new positions measure them from its new
  // place.
  if (listenerDirty_) ApplyListener();
  for (DirectSoundBuffer* b : buffers_) b->CommitDeferred();
  return DS_OK;
}
