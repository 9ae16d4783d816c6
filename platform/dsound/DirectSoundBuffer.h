// A static secondary buffer: PCM data with volume, frequency and (for 3D buffers) a 3D
// position. Duplicates share the data. With an output it plays through an OpenAL source;
// without, its play status and cursor follow the clock.
#pragma once
#include "platform/com/ComObject.h"
#include "platform/dsound/dsound.h"
#include <chrono>
#include <memory>
#include <vector>

class DirectSoundDevice;

struct Buffer3DParams {
  D3DVECTOR position{0, 0, 0};
  D3DVECTOR velocity{0, 0, 0};
  float minDistance = DS3D_DEFAULTMINDISTANCE;
  float maxDistance = DS3D_DEFAULTMAXDISTANCE;
  DWORD mode = DS3DMODE_NORMAL;
};

class DirectSoundBuffer final : public ComObject<IDirectSoundBuffer, IDirectSound3DBuffer> {
 public:
  // The PCM data shared by a buffer and its duplicates.
  struct Data {
    std::vector<uint8_t> bytes;
    WAVEFORMATEX format{};
    unsigned alBuffer = 0;  // as placed in 3D (mono) or, for other buffers, as played
    unsigned alFlat = 0;    // 3D buffers: the two-channel copy played while 3D is off
    ~Data();
  };

  // Validates the description; null with *hr set when it cannot be made.
  static DirectSoundBuffer* Create(DirectSoundDevice* device, const DSBUFFERDESC& desc, HRESULT* hr);
  DirectSoundBuffer* Duplicate(HRESULT* hr);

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

  HRESULT GetMode(DWORD* mode) override;
  HRESULT GetPosition(D3DVECTOR* position) override;
  HRESULT GetVelocity(D3DVECTOR* velocity) override;
  HRESULT SetMaxDistance(D3DVALUE distance, DWORD apply) override;
  HRESULT SetMinDistance(D3DVALUE distance, DWORD apply) override;
  HRESULT SetMode(DWORD mode, DWORD apply) override;
  HRESULT SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override;
  HRESULT SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override;

  // Device side: commit deferred 3D values; re-apply after a listener change.
  void CommitDeferred();
  void Apply3D();

 private:
  DirectSoundBuffer(DirectSoundDevice* device, DWORD flags, std::shared_ptr<Data> data);
  ~DirectSoundBuffer();
  bool AlPlaying() const;
  DWORD CurrentPosition();  // updates the end of a finished play
  void ApplyGain();
  void Set3D(DWORD apply);  // applies now, or marks the pending values for the commit
  void Attach(unsigned alBuffer);  // the OpenAL buffer the source plays

  DirectSoundDevice* device_;
  DWORD flags_;
  std::shared_ptr<Data> data_;
  unsigned source_ = 0;
  unsigned attached_ = 0;  // the OpenAL buffer on source_
  LONG volume_ = 0;
  DWORD frequency_ = 0;
  bool playing_ = false;  // started by Play and not yet seen ending or stopped
  bool looping_ = false;
  DWORD position_ = 0;    // the cursor while not playing
  std::chrono::steady_clock::time_point started_;  // silent play: when the clock started
  DWORD startPosition_ = 0;
  Buffer3DParams pending3D_;
  Buffer3DParams current3D_;
  bool dirty3D_ = false;
  float muteFactor_ = 1.0f;
};
