// Reader of RIFF/WAVE images held in memory, shared by the sound component and the sound
// library. Every chunk size is checked against the image: a truncated or inconsistent file
// is refused, never read past its end.
#pragma once
#include "platform/dsound/dsound.h"
#include <cstddef>
#include <cstdint>
#include <vector>

struct RiffWave {
  WAVEFORMATEX format{};           // the first 16 bytes of "fmt " (cbSize from the chunk or 0)
  std::vector<uint8_t> formatExtra;  // the cbSize extra bytes of a non-PCM format
  size_t dataOffset = 0;           // offset of the "data" payload in the image
  uint32_t dataSize = 0;           // its size in bytes
};

// Parses `size` bytes at `data`. On failure returns false and, when `error` is given, a
// short reason ("not a RIFF/WAVE file", "chunk runs past the end of the file" ...).
bool ParseRiffWave(const uint8_t* data, size_t size, RiffWave* out, const char** error = nullptr);

// Whether a format is PCM that the output can play as it is: 1 or 2 channels of 8 or
// 16 bits, a block alignment and byte rate that agree, and a rate of 100..200000 Hz.
bool IsPlayablePcm(const WAVEFORMATEX& format);

// Largest file ReadWholeFile reads.
constexpr uint64_t kMaxSoundFileBytes = uint64_t(512) << 20;

// Reads a whole regular file through the game's path helper (false when it cannot be
// read, is not a regular file or is larger than kMaxSoundFileBytes).
bool ReadWholeFile(const char* path, std::vector<uint8_t>* bytes);
