// The primary buffer of a device: its output format, the master volume and the 3D listener.
#pragma once
#include "platform/com/ComObject.h"
#include "platform/dsound/dsound.h"

class DirectSoundDevice;

// One object serves both the buffer and the 3D listener interface, so the listener a caller gets
// through QueryInterface shares this buffer's state and lifetime.
class PrimaryBuffer final : public ComObject<IDirectSoundBuffer, IDirectSound3DListener> {
 public:
  explicit PrimaryBuffer(DirectSoundDevice* device);

  HRESULT QueryInterface(REFIID riid, void** ppv) override;

  HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) override;
  HRESULT GetFormat(WAVEFORMATEX* format, DWORD sizeAllocated, DWORD* sizeWritten) override;
  HRESULT GetFrequency(DWORD* frequency) override;
  HRESULT GetStatus(DWORD* status) override;
  HRESULT GetVolume(LONG* volume) override;
  HRESULT Lock(DWORD offset, DWORD bytes, void** ptr1, DWORD* bytes1, void** ptr2, DWORD* bytes2,
               DWORD flags) override;
  HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
  HRESULT SetCurrentPosition(DWORD position) override;
  HRESULT SetFormat(const WAVEFORMATEX* format) override;
  HRESULT SetFrequency(DWORD frequency) override;
  HRESULT SetVolume(LONG volume) override;
  HRESULT Stop() override;
  HRESULT Unlock(void* ptr1, DWORD bytes1, void* ptr2, DWORD bytes2) override;

  // In DirectSound, listener settings made with DS3D_DEFERRED wait for this call, while those made
  // with DS3D_IMMEDIATE take effect at once.
  HRESULT CommitDeferredSettings() override;
  HRESULT SetDistanceFactor(D3DVALUE factor, DWORD apply) override;
  HRESULT SetDopplerFactor(D3DVALUE factor, DWORD apply) override;
  HRESULT SetOrientation(D3DVALUE frontX, D3DVALUE frontY, D3DVALUE frontZ, D3DVALUE topX, D3DVALUE topY,
                         D3DVALUE topZ, DWORD apply) override;
  HRESULT SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override;
  HRESULT SetRolloffFactor(D3DVALUE factor, DWORD apply) override;

 private:
  // Private, so outside code cannot delete the object or place it on the stack; it ends through
  // its COM reference count.
  ~PrimaryBuffer();
  HRESULT Changed(DWORD apply);
  DirectSoundDevice* device_;
  WAVEFORMATEX format_{};
  // Hundredths of a decibel, from DSBVOLUME_MIN (-10000) up to DSBVOLUME_MAX (0), so the initial 0
  // is full volume and not silence.
  LONG volume_ = 0;
};
