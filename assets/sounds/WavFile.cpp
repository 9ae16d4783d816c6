/*
 * Packs float samples into a WAV image in memory and writes it out in one go, turning a failed
 * write into an exception.
 */
#include "assets/sounds/WavFile.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "assets/common/ImageFile.h"

std::vector<uint8_t> EncodeWav(const std::vector<float>& s, int rate) {
    std::vector<uint8_t> b;
    // WAV numbers are little-endian, so bytes go out lowest first on any machine.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    uint32_t data = uint32_t(s.size() * 2);
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36.
    tag("RIFF"); u32(36 + data); tag("WAVE");
    tag("fmt "); u32(16); u16(1); u16(1); u32(uint32_t(rate)); u32(uint32_t(rate) * 2); u16(2); u16(16);
    tag("data"); u32(data);
    for (float f : s) {
        // Clamping comes first, since an overshoot would wrap to the opposite sign in 16 bits.
        long v = std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f);
        u16(uint16_t(int16_t(v)));
    }
    return b;
}

void WriteWavFile(const std::string& path, const std::vector<float>& s, int rate) {
    if (!WriteWholeFile(path, EncodeWav(s, rate))) throw std::runtime_error("cannot write " + path);
}
