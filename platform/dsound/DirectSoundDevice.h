// The DirectSound device: creates buffers and duplicates, and keeps the 3D listener state
// that its primary buffer exposes (applied to the output when committed).
#pragma once
#include "platform/dsound/AlOutput.h"
#include "platform/com/ComObject.h"
#include "platform/dsound/dsound.h"
#include <memory>
#include <vector>

class DirectSoundBuffer;
class PrimaryBuffer;

struct ListenerParams {
  D3DVECTOR position{0, 0, 0};
  D3DVECTOR front{0, 0, 1};
  D3DVECTOR top{0, 1, 0};
  float rolloff = 1.0f;
  float doppler = 1.0f;
  float distanceFactor = 1.0f;
};

class DirectSoundDevice final : public ComObject<IDirectSound> {
 public:
  DirectSoundDevice();

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG Release() override;
  HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, IUnknown* outer) override;
  HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate) override;
  HRESULT SetCooperativeLevel(HWND window, DWORD level) override;

  bool HasOutput() const { return output_->HasOutput(); }

  // Buffers register themselves for listener changes and commits.
  void AddBuffer(DirectSoundBuffer* b);
  void RemoveBuffer(DirectSoundBuffer* b);
  void PrimaryGone() { primary_ = nullptr; }

  // Listener: `pending` holds the newest values, `current` what was applied.
  ListenerParams& PendingListener() { return pendingListener_; }
  const ListenerParams& CurrentListener() const { return currentListener_; }
  void MarkListenerDirty() { listenerDirty_ = true; }
  void ApplyListener();  // pending -> current and to the output; every 3D buffer follows
  HRESULT CommitDeferredSettings();

 private:
  ~DirectSoundDevice();
  std::shared_ptr<AlOutput> output_;
  std::vector<DirectSoundBuffer*> buffers_;
  PrimaryBuffer* primary_ = nullptr;
  DWORD cooperativeLevel_ = 0;
  ListenerParams pendingListener_;
  ListenerParams currentListener_;
  bool listenerDirty_ = false;
};
