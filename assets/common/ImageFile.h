// Image file writers shared by every part of the data generator. Pixels are 32-bit ARGB
// (0xAARRGGBB), rows top to bottom. All writers create parent folders as needed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

bool WriteJpegFile(const std::string& path, const uint32_t* argb, int width, int height, int quality = 90);
bool WritePngFile(const std::string& path, const uint32_t* argb, int width, int height);
// Uncompressed 32-bit TGA with alpha (or 24-bit when withAlpha is false), stored with the
// format's default bottom-left origin (argb is still given top row first).
bool WriteTgaFile(const std::string& path, const uint32_t* argb, int width, int height, bool withAlpha = true);
// Creates every missing folder of path's parent.
bool MakeParentDirs(const std::string& path);

// The bytes of an uncompressed TGA file (as WriteTgaFile writes it).
std::vector<uint8_t> EncodeTga(const uint32_t* argb, int width, int height, bool withAlpha = true);
// Writes bytes to path whole (parent folders created); false when any write fails.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);
