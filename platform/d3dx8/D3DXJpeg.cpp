// JPEG through libjpeg, with its errors turned into a failed load instead of an exit.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "platform/d3dx8/D3DXImageDecoder.h"

namespace {
struct ErrorManager {
  jpeg_error_mgr base;
  jmp_buf jump;
};

void OnError(j_common_ptr info) {
  ErrorManager* e = reinterpret_cast<ErrorManager*>(info->err);
  longjmp(e->jump, 1);
}

void OnMessage(j_common_ptr, int) {}  // warnings about damaged data are not printed
}  // namespace

bool D3DX_DecodeJpeg(const BYTE* data, size_t size, D3DXDecodedImage* out) {
  jpeg_decompress_struct info;
  ErrorManager err;
  info.err = jpeg_std_error(&err.base);
  err.base.error_exit = OnError;
  err.base.emit_message = OnMessage;
  // Everything that must survive a jump lives outside the jumping frame's locals.
  std::vector<DWORD>* pixels = new std::vector<DWORD>();
  std::vector<JSAMPLE>* row = new std::vector<JSAMPLE>();
  volatile bool ok = false;
  if (setjmp(err.jump) == 0) {
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    // Even a flat picture needs a few bits per 8 x 8 block: a file far too small for its
    // claimed size is refused before the pixels are allocated.
    if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK && D3DX_ImageSizeOk(info.image_width, info.image_height) &&
        uint64_t(info.image_width) * info.image_height <= uint64_t(size) * 4096) {
      const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
      info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
      jpeg_start_decompress(&info);
      const UINT w = info.output_width, h = info.output_height, comps = UINT(info.output_components);
      if (D3DX_ImageSizeOk(w, h) && (comps == 3 || comps == 4)) {
        pixels->resize(size_t(w) * h);
        row->resize(size_t(w) * comps);
        while (info.output_scanline < h) {
          JSAMPROW rows[1] = {row->data()};
          UINT y = info.output_scanline;
          if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
          DWORD* dst = pixels->data() + size_t(y) * w;
          const JSAMPLE* s = row->data();
          for (UINT x = 0; x < w; ++x, s += comps) {
            DWORD r, g, b;
            if (comps == 4) {
              // Inverted CMYK, as the usual writers store it.
              DWORD k = s[3];
              r = DWORD(s[0]) * k / 255;
              g = DWORD(s[1]) * k / 255;
              b = DWORD(s[2]) * k / 255;
            } else {
              r = s[0];
              g = s[1];
              b = s[2];
            }
            dst[x] = 0xFF000000u | r << 16 | g << 8 | b;
          }
        }
        if (info.output_scanline == h) {
          jpeg_finish_decompress(&info);
          out->width = w;
          out->height = h;
          out->hasAlpha = false;
          out->format = D3DXIFF_JPG;
          out->argb.swap(*pixels);
          ok = true;
        }
      }
    }
  }
  jpeg_destroy_decompress(&info);
  delete pixels;
  delete row;
  return ok;
}
