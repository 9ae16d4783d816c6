/*
 * Holds one WAV sound in a DirectSound buffer, with a second interface to that buffer when it is
 * 3D. Create copies the samples in from a reader, and Clone makes another sound from an existing
 * one. Positions are kept in bytes, and percentages and milliseconds are converted through size
 * and lengthMs. Stop leaves its position in savedPosition for Resume. 3D processing is off after
 * loading, and Stop and Pause turn it off again.
 */
#include "sound/sonvira/SonviraSound.h"
#include "sound/sonvira/WaveReader.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <vector>

// Returns a sound the caller must delete, or null with the reason in *hr. The reader's data is
// read and checked before any DirectSound object is made.
SonviraSound* SonviraSound::Create(IDirectSound* device, WaveReader& reader, BOOL is3D, HRESULT* hr) {
  *hr = E_FAIL;
  if (!device || !reader.GetFormat()) return nullptr;
  DWORD size = reader.GetSize();
  if (size == 0) return nullptr;
  std::vector<BYTE> block;
  try {
    block.resize(size);
  } catch (const std::bad_alloc&) {
    *hr = E_OUTOFMEMORY;
    return nullptr;
  }
  DWORD got = 0;
  if (FAILED(reader.Rewind()) || FAILED(reader.Read(block.data(), size, &got)) || got == 0) return nullptr;
  // The read may give less than the header promised; from here on only the bytes really read
  // count.
  size = got;
  WAVEFORMATEX format = *reader.GetFormat();
  if (format.wFormatTag != WAVE_FORMAT_PCM) {
    std::fprintf(stderr, "sound: WAV not loaded: not PCM (format %u)\n", unsigned(format.wFormatTag));
    return nullptr;
  }
  if (!IsPlayablePcm(format)) {
    std::fprintf(stderr, "sound: WAV not loaded: %u channels, %u bits, %u Hz cannot be played\n",
                 unsigned(format.nChannels), unsigned(format.wBitsPerSample), unsigned(format.nSamplesPerSec));
    return nullptr;
  }
  // The buffer holds whole sample frames: a data chunk that ends inside a frame (an odd
  // size of 16-bit data) loses the part frame.
  size -= size % format.nBlockAlign;
  // Three bytes of a 4-byte frame leave 3 - 3 = 0, and an empty buffer cannot be made.
  if (size == 0) return nullptr;

  DSBUFFERDESC desc{};
  desc.dwSize = sizeof desc;
  // SetFrequencyPercent and SetVolumePercent depend on the two CTRL flags; without them
  // DirectSound refuses the changes.
  desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLVOLUME;
  // Past its maximum distance the sound falls silent instead of staying at its lowest level.
  if (is3D) desc.dwFlags |= DSBCAPS_CTRL3D | DSBCAPS_MUTE3DATMAXDISTANCE;
  desc.dwBufferBytes = size;
  desc.lpwfxFormat = &format;
  desc.guid3DAlgorithm = DS3DALG_DEFAULT;
  // From here each early return runs the destructor, which releases whatever has been set so far.
  std::unique_ptr<SonviraSound> s(new (std::nothrow) SonviraSound());
  if (!s) {
    *hr = E_OUTOFMEMORY;
    return nullptr;
  }
  s->device = device;
  // The sound's own reference keeps the device alive even after the library has released its own.
  device->AddRef();
  *hr = device->CreateSoundBuffer(&desc, &s->buffer, nullptr);
  if (FAILED(*hr)) return nullptr;
  void* p = nullptr;
  DWORD n = 0;
  *hr = s->buffer->Lock(0, size, &p, &n, nullptr, nullptr, 0);
  if (FAILED(*hr)) return nullptr;
  std::memcpy(p, block.data(), std::min(n, size));
  s->buffer->Unlock(p, n, nullptr, 0);
  s->capable3D = is3D ? TRUE : FALSE;
  if (is3D) {
    *hr = s->buffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&s->buffer3D));
    if (FAILED(*hr)) return nullptr;
    s->buffer3D->SetMode(DS3DMODE_DISABLE, DS3D_IMMEDIATE);
  }
  s->size = size;
  // The format was checked by the buffer: the byte rate is not 0. 64 bits: no overflow.
  s->lengthMs = DWORD(uint64_t(size) * 1000 / std::max<DWORD>(format.nAvgBytesPerSec, 1));
  s->buffer->GetFrequency(&s->initialFrequency);
  s->buffer->GetVolume(&s->initialVolume);
  *hr = S_OK;
  return s.release();
}

// The duplicate shares the sample memory but has its own cursor and playing state, so both can
// sound at once. It needs its own 3D interface, and starts with 3D processing off like a new
// sound.
SonviraSound* SonviraSound::Clone(HRESULT* hr) {
  std::unique_ptr<SonviraSound> c(new (std::nothrow) SonviraSound());
  if (!c) {
    *hr = E_OUTOFMEMORY;
    return nullptr;
  }
  *hr = device->DuplicateSoundBuffer(buffer, &c->buffer);
  if (FAILED(*hr)) return nullptr;
  // Set only after the duplication succeeded, together with AddRef, so the destructor never
  // releases a reference that was not taken.
  c->device = device;
  device->AddRef();
  c->capable3D = capable3D;
  if (capable3D) {
    *hr = c->buffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&c->buffer3D));
    if (FAILED(*hr)) return nullptr;
    c->buffer3D->SetMode(DS3DMODE_DISABLE, DS3D_IMMEDIATE);
  }
  c->looped = looped;
  c->enabled3D = enabled3D;
  c->savedPosition = savedPosition;
  c->lengthMs = lengthMs;
  c->size = size;
  c->initialFrequency = initialFrequency;
  c->initialVolume = initialVolume;
  *hr = S_OK;
  return c.release();
}

// Copes with a partly built sound, as left by a failed Create or Clone. The device goes last,
// after the buffers made from it.
SonviraSound::~SonviraSound() {
  if (buffer) buffer->Stop();
  if (buffer3D) buffer3D->Release();
  if (buffer) buffer->Release();
  if (device) device->Release();
}

bool SonviraSound::IsPlayingNow() {
  DWORD status = 0;
  return SUCCEEDED(buffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING);
}

void SonviraSound::Start3D() {
  if (!buffer3D) return;
  buffer3D->SetMode(DS3DMODE_NORMAL, DS3D_IMMEDIATE);
  buffer3D->SetMode(DS3DMODE_NORMAL, DS3D_DEFERRED);
}

HRESULT SonviraSound::Play() {
  if (IsPlayingNow()) buffer->Stop();
  Start3D();
  return buffer->Play(0, 0, looped ? DSBPLAY_LOOPING : 0);
}

HRESULT SonviraSound::Resume() {
  if (IsPlayingNow()) return S_OK;
  Start3D();
  // Stop has put the cursor back to 0, so the saved place must be set before playing.
  SetPositionBytes(savedPosition);
  return buffer->Play(0, 0, looped ? DSBPLAY_LOOPING : 0);
}

HRESULT SonviraSound::PlayAndWait() {
  // The 3D mode stays as it is: only play and resume switch 3D processing on.
  if (IsPlayingNow()) buffer->Stop();
  // Played once even when looped is set, since a looping buffer would keep the wait below from
  // ever ending.
  HRESULT hr = buffer->Play(0, 0, 0);
  if (FAILED(hr)) return hr;
  while (IsPlayingNow()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return S_OK;
}

HRESULT SonviraSound::Stop() {
  DWORD position = 0;
  // Read before the cursor is reset below, or the place for Resume would be lost.
  buffer->GetCurrentPosition(&position, nullptr);
  savedPosition = position;
  HRESULT hr = buffer->Stop();
  if (buffer3D) buffer3D->SetMode(DS3DMODE_DISABLE, DS3D_IMMEDIATE);
  buffer->SetCurrentPosition(0);
  return hr;
}

HRESULT SonviraSound::Pause() {
  HRESULT hr = buffer->Stop();
  if (buffer3D) buffer3D->SetMode(DS3DMODE_DISABLE, DS3D_IMMEDIATE);
  return hr;
}

HRESULT SonviraSound::Rewind() { return buffer->SetCurrentPosition(0); }

HRESULT SonviraSound::SetFrequencyPercent(int percent) {
  // Relative to the loaded rate, not the current one, so calls do not add up: 50 of 22050 Hz is
  // 11025 Hz. Zero or less counts as 1, and 64 bits hold the product for a large percent.
  uint64_t hz = uint64_t(std::max(percent, 1)) * initialFrequency / 100;
  hz = std::clamp<uint64_t>(hz, DSBFREQUENCY_MIN, DSBFREQUENCY_MAX);
  return buffer->SetFrequency(DWORD(hz));
}

HRESULT SonviraSound::SetVolumePercent(int percent) {
  percent = std::clamp(percent, 0, 100);
  // Hundredths of a decibel: 100 gives 0, 50 gives -5000 and 0 gives -10000, DirectSound's
  // silence.
  return buffer->SetVolume(LONG(percent) * 100 - 10000);
}

int SonviraSound::GetProgress() {
  if (size == 0) return 0;
  DWORD position = 0;
  buffer->GetCurrentPosition(&position, nullptr);
  // Rounded down, so with the cursor on the last of 1000 bytes this is 99.
  return int(uint64_t(position) * 100 / size);
}

HRESULT SonviraSound::SetPositionBytes(uint64_t position) {
  // The last byte is the furthest a cursor can stand.
  if (size == 0) return E_FAIL;
  return buffer->SetCurrentPosition(DWORD(std::min<uint64_t>(position, size - 1)));
}

HRESULT SonviraSound::SetProgress(int percent) {
  percent = std::clamp(percent, 0, 100);
  // 100 percent gives size itself, one past the end, which SetPositionBytes pulls back to the last
  // byte.
  return SetPositionBytes(uint64_t(percent) * size / 100);
}

HRESULT SonviraSound::SetTime(DWORD milliseconds) {
  // A sound shorter than a millisecond has length 0, which must not reach the division below.
  if (lengthMs == 0) return SetPositionBytes(0);
  // For 44100 bytes lasting 500 ms, 250 ms gives byte 22050; a time past the end lands on the last
  // byte.
  return SetPositionBytes(uint64_t(milliseconds) * size / lengthMs);
}

HRESULT SonviraSound::Enable3D(BOOL enable) {
  enabled3D = enable ? TRUE : FALSE;
  // The mode is changed at once only while playing; otherwise just the flag is stored.
  if (buffer3D && IsPlayingNow()) return buffer3D->SetMode(enable ? DS3DMODE_NORMAL : DS3DMODE_DISABLE, DS3D_IMMEDIATE);
  return S_OK;
}
