/*
 * Checks a WAV image, read from a file or lent by the caller, and hands out its data chunk piece
 * by piece. Both opens drop the previous sound and meet in Parse, which copies the format but only
 * points into the image for the data. Read and Rewind share one cursor and refuse to work until an
 * open has succeeded.
 */
#include "sound/sonvira/WaveReader.h"
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <new>

WaveReader::~WaveReader() {
  Close();
  FreeFormat();
}

void WaveReader::FreeFormat() {
  // Parse allocates the block as bytes, so it must be deleted as bytes too.
  delete[] reinterpret_cast<uint8_t*>(format_);
  format_ = nullptr;
}

HRESULT WaveReader::Parse(const uint8_t* image, size_t size) {
  RiffWave wave;
  const char* why = nullptr;
  if (!ParseRiffWave(image, size, &wave, &why)) {
    std::fprintf(stderr, "sound: WAV not read: %s\n", why);
    return E_FAIL;
  }
  FreeFormat();
  uint8_t* block = new (std::nothrow) uint8_t[sizeof(WAVEFORMATEX) + wave.formatExtra.size()];
  if (!block) return E_OUTOFMEMORY;
  format_ = reinterpret_cast<WAVEFORMATEX*>(block);
  *format_ = wave.format;
  if (!wave.formatExtra.empty()) std::memcpy(block + sizeof(WAVEFORMATEX), wave.formatExtra.data(), wave.formatExtra.size());
  data_ = image + wave.dataOffset;
  dataSize_ = wave.dataSize;
  cursor_ = 0;
  open_ = true;
  return S_OK;
}

HRESULT WaveReader::Open(const char* path, const WAVEFORMATEX*, DWORD) {
  if (!path) return E_INVALIDARG;
  Close();
  FreeFormat();
  fromMemory_ = false;
  if (!ReadWholeFile(path, &file_)) return E_FAIL;
  HRESULT hr = Parse(file_.data(), file_.size());
  if (FAILED(hr)) Close();
  return hr;
}

HRESULT WaveReader::OpenMemory(const void* data, DWORD size, const WAVEFORMATEX*, DWORD) {
  if (!data || size == 0) return E_INVALIDARG;
  Close();
  FreeFormat();
  fromMemory_ = true;
  HRESULT hr = Parse(static_cast<const uint8_t*>(data), size);
  if (FAILED(hr)) Close();
  return hr;
}

HRESULT WaveReader::Rewind() {
  if (!open_) return CO_E_NOTINITIALIZED;
  cursor_ = 0;
  return S_OK;
}

HRESULT WaveReader::Read(BYTE* buffer, DWORD size, DWORD* read) {
  if (!buffer || !read) return E_INVALIDARG;
  *read = 0;
  if (!open_) return CO_E_NOTINITIALIZED;
  // The cursor never passes dataSize_, so the subtraction cannot wrap. With 100 bytes in the chunk
  // and the cursor at 80, a request for 50 copies 20; at the end the result is S_OK with *read 0.
  DWORD n = std::min(size, dataSize_ - cursor_);
  std::memcpy(buffer, data_ + cursor_, n);
  cursor_ += n;
  *read = n;
  return S_OK;
}

HRESULT WaveReader::Close() {
  // format_ is kept, so GetFormat still answers after a Close while GetSize gives 0.
  open_ = false;
  data_ = nullptr;
  dataSize_ = 0;
  cursor_ = 0;
  file_.clear();
  file_.shrink_to_fit();
  return S_OK;
}
