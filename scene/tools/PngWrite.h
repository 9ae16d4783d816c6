// Writes an A8R8G8B8 image (rows from the top) as an RGB PNG file.
#pragma once
#include <png.h>
#include <cstdint>
#include <cstdio>
#include <vector>

// Packs each row into one reused RGB buffer and hands it to libpng, so no second copy of the whole
// image is needed. After a libpng failure the partly written file stays on disk.
inline bool WritePng(const char* path, int width, int height, const uint32_t* argb) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // setjmp runs only once both structs exist. A later libpng error jumps back here and takes this
  // same exit.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row((size_t)width * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t p = argb[(size_t)y * width + x];
      // 0xFF102030 gives the bytes 0x10, 0x20, 0x30; alpha is dropped.
      row[x * 3] = (uint8_t)(p >> 16);
      row[x * 3 + 1] = (uint8_t)(p >> 8);
      row[x * 3 + 2] = (uint8_t)p;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return true;
}
