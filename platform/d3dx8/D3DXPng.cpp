// PNG through libpng's simplified reader (it checks the data and reports errors itself).
#include <png.h>

#include <cstring>

#include "platform/d3dx8/D3DXImageDecoder.h"

bool D3DX_DecodePng(const BYTE* data, size_t size, D3DXDecodedImage* out) {
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  // Deflate packs at most about 1032 bytes into one: a file too small for its claimed size
  // is refused before the pixels are allocated.
  if (!D3DX_ImageSizeOk(image.width, image.height) || uint64_t(image.width) * image.height * 4 > uint64_t(size) * 1032) {
    png_image_free(&image);
    return false;
  }
  const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_BGRA;  // in memory B, G, R, A: little-endian 0xAARRGGBB
  std::vector<DWORD> pixels(size_t(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  out->width = image.width;
  out->height = image.height;
  out->hasAlpha = alpha;
  out->format = D3DXIFF_PNG;
  out->argb.swap(pixels);
  return true;
}
