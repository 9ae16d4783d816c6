// Helpers of the sound tests: WAV images made in code, and the output of OpenAL Soft's
// file driver read back as samples.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace soundtest {

// Points OpenAL Soft at its file driver (stereo, 16 bit, 44100 Hz, no HRTF) writing to a
// file of a fresh temporary folder. Call before any device opens (a static initialiser).
void UseWaveOutput();
// Points OpenAL Soft at a driver that cannot open: the machine has no audio device.
void UseNoAudioDevice();

// A temporary folder (created once per process).
const std::string& TempDir();

// A 16-bit PCM WAV image: a sine of `hz` at `amplitude` (0..1 of full scale).
std::vector<uint8_t> SineWav(int channels, int rate, double seconds, double hz, double amplitude);
// A RIFF/WAVE image with the given chunks (id, body) in order; `riffSizeDelta` is added
// to the correct RIFF size.
std::vector<uint8_t> RiffImage(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks,
                               int64_t riffSizeDelta = 0);
// The 16 bytes of a fmt chunk.
std::vector<uint8_t> FmtBody(int tag, int channels, int rate, int bits);
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

// The output written so far, in stereo frames, and a stretch of it (interleaved L, R).
size_t OutputFrames();
std::vector<int16_t> ReadOutput(size_t fromFrame, size_t toFrame);
// Waits until the output has grown by `seconds` of sound from now and returns it.
std::vector<int16_t> CaptureFor(double seconds, size_t* startFrame = nullptr);

struct Levels {
  double left = 0, right = 0;  // RMS in dBFS (-200 for silence)
  double peak = 0;             // peak of both channels, 0..1
};
Levels Measure(const std::vector<int16_t>& stereo);
// Index of the first frame whose sample exceeds `threshold` (0..1), or -1.
long FirstLoudFrame(const std::vector<int16_t>& stereo, double threshold);

constexpr int kOutputRate = 44100;

}  // namespace soundtest
