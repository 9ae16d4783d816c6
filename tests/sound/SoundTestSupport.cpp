/*
 * Builds WAV images in memory and steers OpenAL Soft through a configuration file named in the
 * environment. With the file driver chosen, the mixer's output grows in a file of the temporary
 * folder; the capture functions poll that file's length, read a range of frames back, and the
 * level functions work on those samples. One of the two configuration calls has to run before
 * OpenAL Soft reads its settings. The temporary folder and the output path are the shared state,
 * both created on first use.
 */
#include "tests/sound/SoundTestSupport.h"
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace soundtest {

namespace {

// Function-local: set from other units' static initialisers.
std::string& OutputPath() {
  static std::string path;
  return path;
}

// Appends the low bytes of x, least significant first: 0x1234 in 2 bytes becomes 34 12.
void PutLe(std::vector<uint8_t>& v, uint64_t x, int bytes) {
  for (int i = 0; i < bytes; ++i) v.push_back(uint8_t(x >> (8 * i)));
}

void WriteConfig(const std::string& body) {
  std::string conf = TempDir() + "/alsoft.conf";
  FILE* f = std::fopen(conf.c_str(), "w");
  if (!f) throw std::runtime_error("cannot write " + conf);
  std::fputs(body.c_str(), f);
  std::fclose(f);
  ::setenv("ALSOFT_CONF", conf.c_str(), 1);
}

// Offset of the sample data in the file the driver writes (its header is its own).
long DataOffset(FILE* f) {
  uint8_t head[256];
  std::fseek(f, 0, SEEK_SET);
  size_t n = std::fread(head, 1, sizeof head, f);
  // The chunks start after the 12 bytes of RIFF, size and WAVE; a chunk header needs 8 more bytes,
  // so the scan stops when fewer are left in what was read.
  for (size_t i = 12; i + 8 <= n;) {
    uint32_t size = head[i + 4] | head[i + 5] << 8 | head[i + 6] << 16 | uint32_t(head[i + 7]) << 24;
    if (std::memcmp(head + i, "data", 4) == 0) return long(i + 8);
    i += 8 + size;
  }
  return -1;
}

}  // namespace

const std::string& TempDir() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/sound-test-XXXXXX";
    if (!::mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
    // Removed when the test ends (kept when SOUND_TEST_KEEP is set, to listen to out.wav).
    // (A plain copy of the name: the handler runs after the strings are destroyed.)
    static char name[sizeof tmpl];
    // The exit handler has no captures and can only reach the static copy, which needs no
    // destructor.
    std::memcpy(name, tmpl, sizeof tmpl);
    if (!std::getenv("SOUND_TEST_KEEP")) {
      std::atexit([] {
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing, which would end the
        // program from inside an exit handler.
        std::filesystem::remove_all(name, ec);
      });
    }
    return std::string(tmpl);
  }();
  return dir;
}

void UseWaveOutput() {
  // The path must be set first, because the configuration text below contains it.
  OutputPath() = TempDir() + "/out.wav";
  WriteConfig("[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\nfrequency=44100\nhrtf=false\n"
              "output-limiter=false\ndither=false\n[wave]\nfile=" + OutputPath() + "\n");
}

void UseNoAudioDevice() { WriteConfig("[general]\ndrivers=wave\n[wave]\nfile=\n"); }

std::vector<uint8_t> FmtBody(int tag, int channels, int rate, int bits) {
  std::vector<uint8_t> b;
  // Bytes per frame: 2 channels of 16 bits give 4.
  int align = channels * bits / 8;
  PutLe(b, tag, 2);
  PutLe(b, channels, 2);
  PutLe(b, rate, 4);
  // Bytes per second, for example 44100 * 4 = 176400.
  PutLe(b, uint64_t(rate) * align, 4);
  PutLe(b, align, 2);
  PutLe(b, bits, 2);
  return b;
}

std::vector<uint8_t> RiffImage(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks,
                               int64_t riffSizeDelta) {
  std::vector<uint8_t> body{'W', 'A', 'V', 'E'};
  for (const auto& c : chunks) {
    // Takes exactly four characters, so an id must have at least that many.
    body.insert(body.end(), c.first.begin(), c.first.begin() + 4);
    PutLe(body, c.second.size(), 4);
    body.insert(body.end(), c.second.begin(), c.second.end());
    // RIFF chunks start at even offsets. The pad byte is left out of the chunk's own size but
    // counts in the RIFF size below.
    if (c.second.size() & 1) body.push_back(0);
  }
  std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
  // The RIFF size covers the WAVE tag and all chunks, not the 8 bytes before them. A delta of 8
  // therefore claims 8 bytes more than the image holds.
  PutLe(out, uint64_t(int64_t(body.size()) + riffSizeDelta), 4);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::vector<uint8_t> SineWav(int channels, int rate, double seconds, double hz, double amplitude) {
  std::vector<uint8_t> pcm;
  // The fraction is cut off: 0.0005 s at 22050 Hz gives 11 frames.
  long frames = long(seconds * rate);
  for (long i = 0; i < frames; ++i) {
    auto s = int16_t(std::lround(amplitude * 32767.0 * std::sin(2 * M_PI * hz * double(i) / rate)));
    for (int c = 0; c < channels; ++c) PutLe(pcm, uint16_t(s), 2);
  }
  return RiffImage({{"fmt ", FmtBody(1, channels, rate, 16)}, {"data", pcm}});
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

size_t OutputFrames() {
  FILE* f = std::fopen(OutputPath().c_str(), "rb");
  if (!f) return 0;
  long offset = DataOffset(f);
  std::fseek(f, 0, SEEK_END);
  long size = std::ftell(f);
  std::fclose(f);
  // Counts from the file's length, not from the size field in its header. A frame is 4 bytes (two
  // 16-bit samples), and a frame written in part is not counted.
  return offset < 0 || size < offset ? 0 : size_t(size - offset) / 4;
}

std::vector<int16_t> ReadOutput(size_t fromFrame, size_t toFrame) {
  std::vector<int16_t> out;
  FILE* f = std::fopen(OutputPath().c_str(), "rb");
  if (!f || toFrame <= fromFrame) {
    if (f) std::fclose(f);
    return out;
  }
  long offset = DataOffset(f);
  out.resize((toFrame - fromFrame) * 2);
  std::fseek(f, offset + long(fromFrame * 4), SEEK_SET);
  size_t got = std::fread(out.data(), 4, toFrame - fromFrame, f);
  // Shrinks to the whole frames really read, so the result can be shorter than the range asked
  // for.
  out.resize(got * 2);
  std::fclose(f);
  return out;
}

std::vector<int16_t> CaptureFor(double seconds, size_t* startFrame) {
  size_t start = OutputFrames();
  if (startFrame) *startFrame = start;
  size_t want = start + size_t(seconds * kOutputRate);
  // A generous limit: the mixer thread may get no processor for seconds on a busy machine.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds + 60.0);
  while (OutputFrames() < want && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // If the deadline passed first, this returns only what has been written by then.
  return ReadOutput(start, want);
}

Levels Measure(const std::vector<int16_t>& s) {
  double sum[2] = {0, 0};
  double peak = 0;
  size_t frames = s.size() / 2;
  for (size_t i = 0; i < frames * 2; ++i) {
    double v = s[i] / 32768.0;
    // Samples are interleaved, so even indices are the left channel and odd ones the right.
    sum[i & 1] += v * v;
    peak = std::max(peak, std::fabs(v));
  }
  // The mean square in decibels: a sine of amplitude 0.5 has 0.125, which gives -9.03 dB. Empty or
  // silent input takes the -200 branch and so avoids the logarithm of zero.
  auto db = [&](double acc) { return frames && acc > 0 ? 10 * std::log10(acc / double(frames)) : -200.0; };
  return {db(sum[0]), db(sum[1]), peak};
}

long FirstLoudFrame(const std::vector<int16_t>& s, double threshold) {
  for (size_t i = 0; i < s.size(); ++i) {
    // Either channel can trigger; halving the sample index gives the frame.
    if (std::fabs(s[i] / 32768.0) > threshold) return long(i / 2);
  }
  return -1;
}

}  // namespace soundtest
