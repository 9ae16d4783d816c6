/*
 * Plays one WAV file through a DirectMusic performance of its own. Init makes the loader and the
 * performance, Load turns a file into a segment downloaded to that performance, and the playing
 * methods work on the two. Init must therefore come before Load, and Load before Play can start
 * anything. ReleaseAll undoes all of it for the destructor, a repeated Init and a failed one.
 */
#include "sound/tonbrel/TonbrelSound.h"
#include <cstring>

namespace {

// The game's text is single-byte (Windows-1252 here); bytes 0x80..0x9F differ from Latin-1.
const char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// ANSI text to UTF-16 in `out` (room for max + 1); false when it is longer than max.
bool AnsiToUtf16(const char* text, char16_t* out, size_t max) {
  size_t n = std::strlen(text);
  if (n > max) return false;
  for (size_t i = 0; i < n; ++i) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and miss
    // the range test below.
    unsigned char c = static_cast<unsigned char>(text[i]);
    // Byte 0x85 takes entry 5 of the table, while 0xE9 lies above the range and keeps its value.
    out[i] = (c >= 0x80 && c < 0xA0) ? kCp1252High[c - 0x80] : char16_t(c);
  }
  out[n] = 0;
  return true;
}

}  // namespace

TonbrelSound::~TonbrelSound() { ReleaseAll(); }

void TonbrelSound::ReleaseAll() {
  if (loader_) { loader_->Release(); loader_ = nullptr; }
  if (segment_) {
    // Unload needs the performance, so the segment has to go before the performance is closed and
    // released.
    if (performance_) segment_->Unload(performance_);
    segment_->Release();
    segment_ = nullptr;
  }
  if (performance_) {
    performance_->CloseDown();
    performance_->Release();
    performance_ = nullptr;
  }
}

HRESULT TonbrelSound::QueryInterface(REFIID riid, void** ppv) {
  ITonbrelSound* self = this;
  return QueryFrom(riid, ppv, {{IID_IUnknown, self}, {IID_ITonbrelSound, self}});
}

HRESULT TonbrelSound::Init(HWND window) {
  ReleaseAll();  // a second Init starts over
  HRESULT hr = CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER,
                                IID_IDirectMusicLoader8, reinterpret_cast<void**>(&loader_));
  if (SUCCEEDED(hr)) {
    hr = CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER,
                          IID_IDirectMusicPerformance8, reinterpret_cast<void**>(&performance_));
  }
  if (SUCCEEDED(hr)) {
    hr = performance_->InitAudio(nullptr, nullptr, window, DMUS_APATH_DYNAMIC_STEREO, 64, DMUS_AUDIOF_ALL, nullptr);
  }
  if (FAILED(hr)) {
    // A half-made object must not look initialised: Load refuses until Init succeeds.
    ReleaseAll();
    return hr;
  }
  return S_OK;
}

HRESULT TonbrelSound::Load(const char* path) {
  if (!path || !loader_ || !performance_) return E_FAIL;
  char16_t wide[kMaxPath + 1];
  if (!AnsiToUtf16(path, wide, kMaxPath)) return E_FAIL;
  // The old segment goes before the new file is tried, so a load that fails from here on leaves
  // the object with no sound. A null or too long path is refused earlier and keeps the old one.
  if (segment_) {
    segment_->Unload(performance_);
    segment_->Release();
    segment_ = nullptr;
  }
  IDirectMusicSegment8* segment = nullptr;
  if (FAILED(loader_->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8, wide,
                                         reinterpret_cast<void**>(&segment)))) {
    return E_FAIL;
  }
  if (FAILED(segment->Download(performance_))) {
    segment->Release();
    return E_FAIL;
  }
  // Stored only after the download succeeded, so a non-null segment_ is always ready to play.
  segment_ = segment;
  return S_OK;
}

HRESULT TonbrelSound::SetMute(BOOL mute) {
  // Only later calls of Play look at this; a sound already running goes on.
  muted_ = mute;
  return S_OK;
}

HRESULT TonbrelSound::Play() {
  // Tested first, so a muted object reports success even with nothing loaded.
  if (muted_) return S_OK;
  if (!segment_ || !performance_) return E_FAIL;
  HRESULT hr = performance_->PlaySegmentEx(segment_, nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr);
  return FAILED(hr) ? hr : S_OK;
}

HRESULT TonbrelSound::SetVolume(long volume) {
  if (!performance_) return E_FAIL;
  // Volume 0 gives (0 - 5000) / 5 = -1000, which is 10 dB down. The value is set on the
  // performance, so Init is needed first but a loaded segment is not.
  LONG master = LONG(TonbrelVolumeToMasterVolume(volume));
  return performance_->SetGlobalParam(GUID_PerfMasterVolume, &master, sizeof master);
}

HRESULT TonbrelSound::IsPlaying() {
  if (!segment_ || !performance_) return S_FALSE;
  return performance_->IsPlaying(segment_, nullptr);
}

HRESULT TonbrelSound::Stop() {
  if (!performance_) return S_OK;
  // A null segment stops everything in this performance, not just segment_.
  return performance_->Stop(nullptr, nullptr, 0, 0);
}
