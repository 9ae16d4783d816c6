// Feeds arbitrary bytes to the WAV reader as a file image in memory, reads the data chunk
// through it and does the length arithmetic a sound does with the format.
#include "sound/sonvira/WaveReader.h"
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WaveReader reader;
  if (FAILED(reader.OpenMemory(data, DWORD(size), nullptr, 0))) return 0;
  const WAVEFORMATEX* f = reader.GetFormat();
  std::vector<BYTE> block(4096);
  DWORD total = 0, got = 0;
  do {
    if (FAILED(reader.Read(block.data(), DWORD(block.size()), &got))) break;
    total += got;
  } while (got);
  if (total != reader.GetSize()) __builtin_trap();
  if (IsPlayablePcm(*f)) {
    volatile uint64_t ms = uint64_t(total) * 1000 / f->nAvgBytesPerSec;
    (void)ms;
  }
  reader.Rewind();
  return 0;
}
