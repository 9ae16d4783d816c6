/*
 * Draws and stores textures as packed 32-bit pixels, with alpha in the top byte and red, green and
 * blue below it. Fbm layers ValueNoise octaves, and each octave blends four Hash01 corner values,
 * so equal arguments give equal pixels. The Save functions pass an image to the shared writers and
 * turn a false result into an exception.
 */
#include "assets/models/TextureMaker.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "assets/common/ImageFile.h"

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Scale(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }
Rgb Hex(uint32_t c) { return {((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f, (c & 255) / 255.0f}; }

static uint32_t Byte(float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void Image::Set(int x, int y, Rgb c, float a) {
    px_[size_t(y) * w_ + x] = (Byte(a) << 24) | (Byte(c.r) << 16) | (Byte(c.g) << 8) | Byte(c.b);
}
Rgb Image::Get(int x, int y) const {
    uint32_t p = px_[size_t(y) * w_ + x];
    return {((p >> 16) & 255) / 255.0f, ((p >> 8) & 255) / 255.0f, (p & 255) / 255.0f};
}
float Image::Alpha(int x, int y) const { return (px_[size_t(y) * w_ + x] >> 24) / 255.0f; }

float Hash01(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // A float holds 24 bits exactly, so the result never rounds up to 1.
    return (h & 0xFFFFFF) / 16777216.0f;
}

float ValueNoise(float x, float y, int period, int seed) {
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - x0, fy = y - y0;
    // The second modulo folds negatives back into range: with period 8, -1 becomes 7.
    auto wrap = [period](int v) { return period > 0 ? ((v % period) + period) % period : v; };
    auto h = [&](int i, int j) { return Hash01(wrap(i), wrap(j), seed); };
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float a = h(x0, y0), b = h(x0 + 1, y0), c = h(x0, y0 + 1), d = h(x0 + 1, y0 + 1);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Doubling cells scales the coordinates and the period together, so every octave still wraps at
// the tile edge. Needs at least one octave, because norm is the divisor.
float Fbm(float x, float y, int cells, int octaves, int seed, float gain) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * ValueNoise(x * cells, y * cells, cells, seed + o * 101);
        norm += amp;
        amp *= gain;
        cells *= 2;
    }
    return sum / norm;
}

void SaveJpeg(const std::string& root, const std::string& rel, const Image& img, int q) {
    if (!WriteJpegFile(root + "/" + rel, img.Data(), img.W(), img.H(), q)) throw std::runtime_error("cannot write " + rel);
}
void SaveTga(const std::string& root, const std::string& rel, const Image& img) {
    if (!WriteTgaFile(root + "/" + rel, img.Data(), img.W(), img.H(), true)) throw std::runtime_error("cannot write " + rel);
}
