// Image decoding for the generator's own checks (contact sheet, tests): JPEG, PNG, the
// uncompressed TGA the writers make, and game texture files wrapping any of them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb; // 0xAARRGGBB, rows top to bottom
};

// Decodes by content, not by extension. False (image left empty) on any damage.
bool DecodeImage(const std::vector<uint8_t>& bytes, DecodedImage& out);
bool ReadImageFile(const std::string& path, DecodedImage& out);
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);
