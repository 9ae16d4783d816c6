/*
 * Stands for the final mix: it holds the master volume and a format to read back, and is the way
 * to the device's 3D listener. It has no sound data, so calls that would touch data or a cursor
 * are refused or answered with fixed values. Listener setters check their input, write to the
 * device's pending values under the lock and finish in Changed, which applies them at once or
 * leaves them for CommitDeferredSettings.
 */
#include "platform/dsound/PrimaryBuffer.h"
#include "platform/dsound/DirectSoundDevice.h"
#include "platform/dsound/RiffWave.h"
#include <AL/al.h>
#include <cmath>

namespace {
using Guard = std::lock_guard<std::recursive_mutex>;
// Needed beside the range checks, which NaN would pass because its comparisons are false.
bool Finite(float v) { return std::isfinite(v); }
}  // namespace

// The reference keeps the device alive as long as its primary buffer; the device's pointer back is
// not counted.
PrimaryBuffer::PrimaryBuffer(DirectSoundDevice* device) : device_(device) {
  device_->AddRef();
  // The format reported until SetFormat: 16-bit stereo at 22050 Hz, so 4 bytes a frame and 22050 *
  // 4 = 88200 bytes a second.
  format_ = {WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};
}

PrimaryBuffer::~PrimaryBuffer() {
  Guard lock(SoundLayerLock());
  // Must come before Release, which may delete the device. Once cleared, the next request for a
  // primary buffer makes a new one.
  device_->PrimaryGone();
  device_->Release();
}

HRESULT PrimaryBuffer::QueryInterface(REFIID riid, void** ppv) {
  IDirectSoundBuffer* buffer = this;
  // DuplicateSoundBuffer relies on this interface to recognise a primary buffer, so secondary
  // buffers must not offer it.
  IDirectSound3DListener* listener = this;
  return QueryFrom(riid, ppv, {{IID_IUnknown, buffer},
                               {IID_IDirectSoundBuffer, buffer},
                               {IID_IDirectSound3DListener, listener}});
}

// The primary buffer is the mix itself: its data cannot be reached.
HRESULT PrimaryBuffer::GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) {
  if (playCursor) *playCursor = 0;
  if (writeCursor) *writeCursor = 0;
  return DS_OK;
}

HRESULT PrimaryBuffer::GetFormat(WAVEFORMATEX* format, DWORD sizeAllocated, DWORD* sizeWritten) {
  if (sizeWritten) *sizeWritten = sizeof(WAVEFORMATEX);
  // With a null format the call only reports the needed size, and fails if that has nowhere to go
  // either.
  if (!format) return sizeWritten ? DS_OK : DSERR_INVALIDPARAM;
  if (sizeAllocated < sizeof(WAVEFORMATEX)) return DSERR_INVALIDPARAM;
  *format = format_;
  return DS_OK;
}

HRESULT PrimaryBuffer::GetFrequency(DWORD*) { return DSERR_CONTROLUNAVAIL; }

// The mix counts as running in an endless loop, whatever Play and Stop were told.
HRESULT PrimaryBuffer::GetStatus(DWORD* status) {
  if (!status) return DSERR_INVALIDPARAM;
  *status = DSBSTATUS_PLAYING | DSBSTATUS_LOOPING;
  return DS_OK;
}

HRESULT PrimaryBuffer::GetVolume(LONG* volume) {
  if (!volume) return DSERR_INVALIDPARAM;
  *volume = volume_;
  return DS_OK;
}

HRESULT PrimaryBuffer::Lock(DWORD, DWORD, void**, DWORD*, void**, DWORD*, DWORD) { return DSERR_INVALIDCALL; }
HRESULT PrimaryBuffer::Unlock(void*, DWORD, void*, DWORD) { return DSERR_INVALIDCALL; }
// Play and Stop succeed without effect, so callers that start or stop the mix carry on normally.
HRESULT PrimaryBuffer::Play(DWORD, DWORD, DWORD) { return DS_OK; }
HRESULT PrimaryBuffer::Stop() { return DS_OK; }
HRESULT PrimaryBuffer::SetCurrentPosition(DWORD) { return DSERR_INVALIDCALL; }
HRESULT PrimaryBuffer::SetFrequency(DWORD) { return DSERR_CONTROLUNAVAIL; }

HRESULT PrimaryBuffer::SetFormat(const WAVEFORMATEX* format) {
  if (!format || !IsPlayablePcm(*format)) return DSERR_BADFORMAT;
  // The output mixes at its own rate; the format is kept for what callers read back.
  format_ = *format;
  // Extra bytes after the caller's structure are not kept, so none are announced.
  format_.cbSize = 0;
  return DS_OK;
}

HRESULT PrimaryBuffer::SetVolume(LONG volume) {
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  Guard lock(SoundLayerLock());
  volume_ = volume;
  // The gain is set on the OpenAL listener and multiplies that of every source. As the output is
  // shared, sounds of other devices follow it too. Without an output the volume is only stored.
  if (device_->HasOutput()) alListenerf(AL_GAIN, DirectSoundVolumeToGain(volume));
  return DS_OK;
}

// The caller holds the lock and has already written its value. Applying at once sends the whole
// pending set, so it also settles values deferred earlier, and ApplyListener clears the mark
// again.
HRESULT PrimaryBuffer::Changed(DWORD apply) {
  device_->MarkListenerDirty();
  if (apply != DS3D_DEFERRED) device_->ApplyListener();
  return DS_OK;
}

// Commits for the whole device: the listener and the deferred 3D values of its buffers.
HRESULT PrimaryBuffer::CommitDeferredSettings() {
  Guard lock(SoundLayerLock());
  return device_->CommitDeferredSettings();
}

HRESULT PrimaryBuffer::SetDistanceFactor(D3DVALUE factor, DWORD apply) {
  // Zero is let through here; ApplyListener limits it before dividing.
  if (!Finite(factor) || factor < 0) return DSERR_INVALIDPARAM;
  Guard lock(SoundLayerLock());
  device_->PendingListener().distanceFactor = factor;
  return Changed(apply);
}

HRESULT PrimaryBuffer::SetDopplerFactor(D3DVALUE factor, DWORD apply) {
  if (!Finite(factor) || factor < 0 || factor > 10) return DSERR_INVALIDPARAM;
  Guard lock(SoundLayerLock());
  device_->PendingListener().doppler = factor;
  return Changed(apply);
}

HRESULT PrimaryBuffer::SetOrientation(D3DVALUE fx, D3DVALUE fy, D3DVALUE fz, D3DVALUE tx, D3DVALUE ty, D3DVALUE tz,
                                      DWORD apply) {
  for (float v : {fx, fy, fz, tx, ty, tz}) if (!Finite(v)) return DSERR_INVALIDPARAM;
  // A vector of length zero has no direction, so neither front nor top may be one.
  if ((fx == 0 && fy == 0 && fz == 0) || (tx == 0 && ty == 0 && tz == 0)) return DSERR_INVALIDPARAM;
  Guard lock(SoundLayerLock());
  device_->PendingListener().front = {fx, fy, fz};
  device_->PendingListener().top = {tx, ty, tz};
  return Changed(apply);
}

HRESULT PrimaryBuffer::SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) {
  if (!Finite(x) || !Finite(y) || !Finite(z)) return DSERR_INVALIDPARAM;
  Guard lock(SoundLayerLock());
  device_->PendingListener().position = {x, y, z};
  return Changed(apply);
}

HRESULT PrimaryBuffer::SetRolloffFactor(D3DVALUE factor, DWORD apply) {
  if (!Finite(factor) || factor < 0 || factor > 10) return DSERR_INVALIDPARAM;
  Guard lock(SoundLayerLock());
  // OpenAL keeps rolloff per source, so this value takes effect through each buffer's Apply3D and
  // not through a listener call.
  device_->PendingListener().rolloff = factor;
  return Changed(apply);
}
