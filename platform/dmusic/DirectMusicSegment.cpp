/*
 * Holds the sound's format and samples and leaves playback to a performance. Download and Unload
 * find the performance behind the given pointer and pass this segment to it, returning
 * E_INVALIDARG for null or a foreign object.
 */
#include "platform/dmusic/DirectMusicSegment.h"
#include "platform/dmusic/DirectMusicPerformance.h"

DirectMusicSegment::DirectMusicSegment(const WAVEFORMATEX& format, std::vector<uint8_t> pcm)
    : format_(format), pcm_(std::move(pcm)) {}

HRESULT DirectMusicSegment::QueryInterface(REFIID riid, void** ppv) {
  IDirectMusicSegment8* self = this;
  return QueryFrom(riid, ppv, {{IID_IUnknown, self}, {IID_IDirectMusicSegment8, self}});
}

HRESULT DirectMusicSegment::Download(IUnknown* performance) {
  DirectMusicPerformance* p = DirectMusicPerformance::From(performance);
  return p ? p->DownloadSegment(this) : E_INVALIDARG;
}

HRESULT DirectMusicSegment::Unload(IUnknown* performance) {
  DirectMusicPerformance* p = DirectMusicPerformance::From(performance);
  return p ? p->UnloadSegment(this) : E_INVALIDARG;
}

HRESULT DirectMusicSegment::GetLength(LONGLONG* milliseconds) {
  // The size is widened before multiplying, so large sounds do not overflow: 88200 bytes at 176400
  // bytes per second give 500. A zero byte rate gives 0 instead of a division by zero.
  if (!milliseconds) return E_POINTER;
  *milliseconds = format_.nAvgBytesPerSec ? LONGLONG(pcm_.size()) * 1000 / format_.nAvgBytesPerSec : 0;
  return S_OK;
}
