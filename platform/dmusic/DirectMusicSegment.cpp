#include "platform/dmusic/DirectMusicSegment.h"
#include "platform/dmusic/DirectMusicPerformance.h"

DirectMusicSegment::DirectMusicSegment(const WAVEFORMATEX& format, std::vector<uint8_t> pcm)
    : format_(format), pcm_(std::move(pcm)) {}

HRESULT DirectMusicSegment::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDirectMusicSegment8) {
    *ppv = static_cast<IDirectMusicSegment8*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG DirectMusicSegment::AddRef() { return ++refs_; }

ULONG DirectMusicSegment::Release() {
  ULONG n = --refs_;
  if (n == 0) delete this;
  return n;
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
  if (!milliseconds) return E_POINTER;
  *milliseconds = format_.nAvgBytesPerSec ? LONGLONG(pcm_.size()) * 1000 / format_.nAvgBytesPerSec : 0;
  return S_OK;
}
