// Reads one RIFF/WAVE sound from a file or from a whole file image in memory (there are no
// program resources to fall back to on this platform).
#pragma once
#include "platform/dsound/RiffWave.h"
#include <vector>

class WaveReader {
 public:
  WaveReader() = default;
  ~WaveReader();
  WaveReader(const WaveReader&) = delete;
  WaveReader& operator=(const WaveReader&) = delete;

  // Reads and checks the file (`format` and `flags` are those of a reading open, unused).
  HRESULT Open(const char* path, const WAVEFORMATEX* format, DWORD flags);
  // Checks the image in place; it must stay valid while the reader reads.
  HRESULT OpenMemory(const void* data, DWORD size, const WAVEFORMATEX* format, DWORD flags);
  DWORD GetSize() const { return dataSize_; }
  const WAVEFORMATEX* GetFormat() const { return format_; }
  HRESULT Rewind();
  // Copies at most `size` of the bytes left in the data chunk.
  HRESULT Read(BYTE* buffer, DWORD size, DWORD* read);
  HRESULT Close();

 private:
  HRESULT Parse(const uint8_t* image, size_t size);
  void FreeFormat();

  WAVEFORMATEX* format_ = nullptr;  // owned
  bool open_ = false;
  DWORD dataSize_ = 0;
  bool fromMemory_ = false;
  const uint8_t* data_ = nullptr;   // the data chunk's bytes
  DWORD cursor_ = 0;
  std::vector<uint8_t> file_;       // the file's bytes (file source)
};
