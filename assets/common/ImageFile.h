// Image file writers shared by every part of the data generator. Pixels are 32-bit ARGB
// (0xAARRGGBB), rows top to bottom. All writers create parent folders as needed.
#pragma once
#include <cstdint>
#include <string>

bool WriteJpegFile(const std::string& path, const uint32_t* argb, int width, int height, int quality = 90);
bool WritePngFile(const std::string& path, const uint32_t* argb, int width, int height);
// Uncompressed 32-bit TGA with alpha (or 24-bit when withAlpha is false), origin top-left.
bool WriteTgaFile(const std::string& path, const uint32_t* argb, int width, int height, bool withAlpha = true);
// Creates every missing folder of path's parent.
bool MakeParentDirs(const std::string& path);
