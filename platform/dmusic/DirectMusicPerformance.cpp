/*
 * Plays segments by keeping a DirectSound buffer for each downloaded one. InitAudio must come
 * first, since downloading needs the device; DownloadSegment then copies the samples into a
 * buffer, and PlaySegmentEx, Stop and IsPlaying act on that buffer. The list of downloaded
 * segments, the device and the master volume are the shared state, changed under the lock of the
 * whole sound layer. CloseDown releases everything and also runs from the destructor.
 */
#include "platform/dmusic/DirectMusicPerformance.h"
#include "platform/dmusic/DirectMusicSegment.h"
#include "platform/dsound/AlOutput.h"
#include <algorithm>
#include <cstring>

namespace {
using Guard = std::lock_guard<std::recursive_mutex>;
}

// The reference gained by the query is given back at once, so the result is borrowed and lives
// only as long as the caller's own pointer. The downcast relies on this class being the one that
// answers the identifier.
DirectMusicPerformance* DirectMusicPerformance::From(IUnknown* unknown) {
  if (!unknown) return nullptr;
  void* p = nullptr;
  if (FAILED(unknown->QueryInterface(IID_IDirectMusicPerformance8, &p))) return nullptr;
  auto* perf = static_cast<DirectMusicPerformance*>(static_cast<IDirectMusicPerformance8*>(p));
  perf->Release();
  return perf;
}

DirectMusicPerformance::~DirectMusicPerformance() { CloseDown(); }

HRESULT DirectMusicPerformance::QueryInterface(REFIID riid, void** ppv) {
  IDirectMusicPerformance8* self = this;
  return QueryFrom(riid, ppv, {{IID_IUnknown, self}, {IID_IDirectMusicPerformance8, self}});
}

HRESULT DirectMusicPerformance::InitAudio(void** music, IDirectSound** sound, HWND window, DWORD, DWORD channelCount,
                                          DWORD, void*) {
  if ((music && *music) || (sound && *sound)) return E_INVALIDARG;  // only our own device
  if (channelCount == 0) return E_INVALIDARG;
  Guard lock(SoundLayerLock());
  if (sound_) return E_FAIL;  // initialised already
  HRESULT hr = DirectSoundCreate(nullptr, &sound_, nullptr);
  if (FAILED(hr)) return hr;
  hr = sound_->SetCooperativeLevel(window, DSSCL_PRIORITY);
  // The device is dropped again so that sound_ stays null and a later InitAudio can retry.
  if (FAILED(hr)) {
    sound_->Release();
    sound_ = nullptr;
    return hr;
  }
  // The caller gets a reference of its own, which stays valid after CloseDown.
  if (sound) {
    *sound = sound_;
    sound_->AddRef();
  }
  return S_OK;
}

// The result points into the vector, so adding or erasing an entry invalidates it. Call with the
// lock held.
DirectMusicPerformance::Downloaded* DirectMusicPerformance::Find(IDirectMusicSegment8* segment) {
  for (Downloaded& d : segments_) {
    if (static_cast<IDirectMusicSegment8*>(d.segment) == segment) return &d;
  }
  return nullptr;
}

HRESULT DirectMusicPerformance::DownloadSegment(DirectMusicSegment* segment) {
  Guard lock(SoundLayerLock());
  if (!sound_) return E_FAIL;
  // A repeated download succeeds without another entry or reference, so one UnloadSegment undoes
  // any number of downloads.
  if (Find(segment)) return S_OK;
  WAVEFORMATEX format = segment->Format();
  const std::vector<uint8_t>& pcm = segment->Pcm();
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(desc);
  desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME;
  desc.dwBufferBytes = DWORD(pcm.size());
  desc.lpwfxFormat = &format;
  IDirectSoundBuffer* buffer = nullptr;
  HRESULT hr = sound_->CreateSoundBuffer(&desc, &buffer, nullptr);
  if (FAILED(hr)) return hr;
  void* p1 = nullptr;
  DWORD n1 = 0;
  hr = buffer->Lock(0, 0, &p1, &n1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
  if (FAILED(hr)) {
    buffer->Release();
    return hr;
  }
  std::memcpy(p1, pcm.data(), std::min<size_t>(n1, pcm.size()));
  buffer->Unlock(p1, n1, nullptr, 0);
  // A new buffer takes over the current master volume, which may have been set before this
  // download or even before InitAudio.
  buffer->SetVolume(masterVolume_);
  // The entry owns one reference to the segment and one to the buffer; UnloadSegment and CloseDown
  // give both back.
  segment->AddRef();
  segments_.push_back({segment, buffer});
  return S_OK;
}

HRESULT DirectMusicPerformance::UnloadSegment(DirectMusicSegment* segment) {
  Guard lock(SoundLayerLock());
  Downloaded* d = Find(segment);
  // Unloading something not downloaded still counts as success, because S_FALSE passes SUCCEEDED.
  if (!d) return S_FALSE;
  d->buffer->Stop();
  d->buffer->Release();
  d->segment->Release();
  // The pointer is turned into an index for erase. This comes last, since d no longer refers to
  // this entry afterwards.
  segments_.erase(segments_.begin() + (d - segments_.data()));
  return S_OK;
}

HRESULT DirectMusicPerformance::PlaySegmentEx(IUnknown* source, const char16_t*, IUnknown*, DWORD, MUSIC_TIME_OR_REFERENCE,
                                              IUnknown** segmentState, IUnknown*, IUnknown*) {
  if (segmentState) *segmentState = nullptr;
  if (!source) return E_POINTER;
  Guard lock(SoundLayerLock());
  void* seg = nullptr;
  if (FAILED(source->QueryInterface(IID_IDirectMusicSegment8, &seg))) return E_INVALIDARG;
  Downloaded* d = Find(static_cast<IDirectMusicSegment8*>(seg));
  // Only the address was needed for the lookup. A downloaded segment stays alive through the
  // reference in its entry.
  static_cast<IDirectMusicSegment8*>(seg)->Release();
  if (!d) return E_FAIL;  // not downloaded to this performance
  // The new primary segment replaces whatever the performance was playing.
  for (Downloaded& other : segments_) other.buffer->Stop();
  // Stopping a buffer keeps its position, so it is rewound to start from the beginning. Play gets
  // no looping flag, so the sound runs once.
  d->buffer->SetCurrentPosition(0);
  return d->buffer->Play(0, 0, 0);
}

HRESULT DirectMusicPerformance::Stop(IDirectMusicSegment8* segment, IUnknown*, MUSIC_TIME_OR_REFERENCE, DWORD) {
  Guard lock(SoundLayerLock());
  for (Downloaded& d : segments_) {
    if (!segment || static_cast<IDirectMusicSegment8*>(d.segment) == segment) {
      d.buffer->Stop();
      d.buffer->SetCurrentPosition(0);
    }
  }
  return S_OK;
}

HRESULT DirectMusicPerformance::IsPlaying(IDirectMusicSegment8* segment, IUnknown*) {
  if (!segment) return E_POINTER;
  Guard lock(SoundLayerLock());
  // A segment that was not downloaded leaves status at 0 and so reports S_FALSE, not an error.
  Downloaded* d = Find(segment);
  DWORD status = 0;
  if (d) d->buffer->GetStatus(&status);
  return (status & DSBSTATUS_PLAYING) ? S_OK : S_FALSE;
}

HRESULT DirectMusicPerformance::SetGlobalParam(REFGUID param, void* data, DWORD size) {
  if (!data) return E_POINTER;
  if (param != GUID_PerfMasterVolume) return E_NOTIMPL;
  if (size != sizeof(LONG)) return E_INVALIDARG;
  LONG volume;
  std::memcpy(&volume, data, sizeof volume);
  Guard lock(SoundLayerLock());
  // Out-of-range values are limited, not refused: 600 becomes 0 and -12000 becomes -10000. The
  // stored value also applies to later downloads.
  masterVolume_ = std::clamp<LONG>(volume, DMUS_VOLUME_MIN, DMUS_VOLUME_MAX);
  for (Downloaded& d : segments_) d.buffer->SetVolume(masterVolume_);
  return S_OK;
}

HRESULT DirectMusicPerformance::GetGlobalParam(REFGUID param, void* data, DWORD size) {
  if (!data) return E_POINTER;
  if (param != GUID_PerfMasterVolume) return E_NOTIMPL;
  if (size != sizeof(LONG)) return E_INVALIDARG;
  std::memcpy(data, &masterVolume_, sizeof masterVolume_);
  return S_OK;
}

// Buffers are released before the device that made them. Calling this twice is harmless, and
// InitAudio may follow, because the list is empty and sound_ is null.
HRESULT DirectMusicPerformance::CloseDown() {
  Guard lock(SoundLayerLock());
  for (Downloaded& d : segments_) {
    d.buffer->Stop();
    d.buffer->Release();
    d.segment->Release();
  }
  segments_.clear();
  if (sound_) {
    sound_->Release();
    sound_ = nullptr;
  }
  return S_OK;
}
