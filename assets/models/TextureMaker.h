// Pixel-code drawing for the textures of the generated models: tileable value noise, colour
// mixing and a few surface recipes. Deterministic (integer hashing, no global state).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    float r = 0, g = 0, b = 0;
    Rgb() = default;
    Rgb(float ar, float ag, float ab) : r(ar), g(ag), b(ab) {}
};
Rgb Mix(Rgb a, Rgb b, float t);
Rgb Scale(Rgb a, float s);
Rgb Hex(uint32_t rgb);  // 0xRRGGBB

class Image {
public:
    Image(int w, int h) : w_(w), h_(h), px_(size_t(w) * h, 0xFF000000u) {}
    int W() const { return w_; }
    int H() const { return h_; }
    void Set(int x, int y, Rgb c, float alpha = 1);
    Rgb Get(int x, int y) const;
    float Alpha(int x, int y) const;
    const uint32_t* Data() const { return px_.data(); }
    std::vector<uint32_t>& Pixels() { return px_; }
private:
    int w_, h_;
    std::vector<uint32_t> px_;
};

// Hash of integer coordinates to 0..1.
float Hash01(int x, int y, int seed);
// Tileable value noise: coordinates in cells, period in cells (wraps), smooth interpolation.
float ValueNoise(float x, float y, int period, int seed);
// Fractal sum of octaves; x, y in 0..1 over the tile; base cells per tile; result about 0..1.
float Fbm(float x, float y, int baseCells, int octaves, int seed, float gain = 0.5f);

// Writers through the shared image writers; the path is relative to the data tree root
// (e.g. "data/textures/game/floor.jpg"). Throw std::runtime_error on failure.
void SaveJpeg(const std::string& root, const std::string& rel, const Image& img, int quality = 90);
void SaveTga(const std::string& root, const std::string& rel, const Image& img);
