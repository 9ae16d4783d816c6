// A performance: its own DirectSound device, one buffer per downloaded segment, one primary
// segment playing at a time, and a master volume over all of them.
#pragma once
#include "platform/com/ComObject.h"
#include "platform/dmusic/dmusic.h"
#include <vector>

class DirectMusicSegment;

class DirectMusicPerformance final : public ComObject<IDirectMusicPerformance8> {
 public:
  DirectMusicPerformance() = default;
  // The performance behind an interface pointer of this layer (null for anything else).
  static DirectMusicPerformance* From(IUnknown* unknown);

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  HRESULT InitAudio(void** music, IDirectSound** sound, HWND window, DWORD defaultPathType, DWORD channelCount,
                    DWORD flags, void* params) override;
  HRESULT PlaySegmentEx(IUnknown* source, const char16_t* segmentName, IUnknown* transition, DWORD flags,
                        MUSIC_TIME_OR_REFERENCE startTime, IUnknown** segmentState, IUnknown* from,
                        IUnknown* audioPath) override;
  HRESULT Stop(IDirectMusicSegment8* segment, IUnknown* segmentState, MUSIC_TIME_OR_REFERENCE time,
               DWORD flags) override;
  HRESULT IsPlaying(IDirectMusicSegment8* segment, IUnknown* segmentState) override;
  HRESULT SetGlobalParam(REFGUID param, void* data, DWORD size) override;
  HRESULT GetGlobalParam(REFGUID param, void* data, DWORD size) override;
  HRESULT CloseDown() override;

  HRESULT DownloadSegment(DirectMusicSegment* segment);
  HRESULT UnloadSegment(DirectMusicSegment* segment);

 private:
  struct Downloaded {
    DirectMusicSegment* segment;  // reference held
    IDirectSoundBuffer* buffer;
  };
  ~DirectMusicPerformance();
  Downloaded* Find(IDirectMusicSegment8* segment);

  IDirectSound* sound_ = nullptr;
  std::vector<Downloaded> segments_;
  LONG masterVolume_ = DMUS_VOLUME_MAX;
};
