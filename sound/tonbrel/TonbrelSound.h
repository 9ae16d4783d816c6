// The sound object: its own DirectMusic performance and loader, one loaded segment.
#pragma once
#include "platform/com/ComObject.h"
#include "platform/dmusic/dmusic.h"
#include "sound/tonbrel/ITonbrelSound.h"
#include <atomic>

class TonbrelSound final : public ComObject<ITonbrelSound> {
 public:
  TonbrelSound() : ComObject(0) {}  // the creator takes the first reference

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  HRESULT Init(HWND window) override;
  HRESULT Load(const char* path) override;
  HRESULT SetMute(BOOL mute) override;
  HRESULT Play() override;
  HRESULT SetVolume(long volume) override;
  HRESULT IsPlaying() override;
  HRESULT Stop() override;

  // Longest path Load accepts, in characters.
  static constexpr int kMaxPath = 134;

 private:
  ~TonbrelSound();
  void ReleaseAll();

  IDirectMusicLoader8* loader_ = nullptr;
  IDirectMusicPerformance8* performance_ = nullptr;
  IDirectMusicSegment8* segment_ = nullptr;
  std::atomic<BOOL> muted_{FALSE};  // set and read by whichever thread plays the sound
};
