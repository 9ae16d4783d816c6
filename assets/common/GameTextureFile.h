// The game's own texture file: int32 0xAEE, the letters "TBN", then an ordinary image file
// whose every byte is stored complemented (255 - b).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kGameTextureKind = 0xAEE;

// Wraps an image file's bytes (JPEG, PNG, TGA ...) in the game texture format.
std::vector<uint8_t> EncodeGameTexture(const std::vector<uint8_t>& imageFile);
// Unwraps a game texture file; false when the header is not there.
bool DecodeGameTexture(const std::vector<uint8_t>& file, std::vector<uint8_t>& imageFile);
// Writes the pixels as a 32-bit TGA inside a game texture file.
bool WriteGameTextureFile(const std::string& path, const uint32_t* argb, int width, int height);
