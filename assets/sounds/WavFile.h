// RIFF/WAVE writer: 16-bit PCM, mono.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int kSoundRate = 44100;

// Samples in -1..1 are scaled to 16 bits (values outside are clamped).
std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int rate = kSoundRate);
// Throws std::runtime_error when the file cannot be written.
void WriteWavFile(const std::string& path, const std::vector<float>& samples, int rate = kSoundRate);
