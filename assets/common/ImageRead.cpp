/*
 * Loads a file and decodes it to ARGB pixels, top row first, choosing the format by the leading
 * bytes and not by the file name. DecodeImage removes a game texture wrapper if there is one, then
 * tries the JPEG and PNG signatures and gives the rest to the TGA decoder. A decoder may fail with
 * its output partly filled; DecodeImage then resets it, so callers get either a full result or a
 * default DecodedImage.
 */
#include "assets/common/ImageRead.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include "assets/common/GameTextureFile.h"

// An empty file succeeds with no bytes. After a read error the result is false, but bytes keeps
// what was read before it.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

namespace {

// Limits the memory a JPEG or PNG header can ask for: 16384 x 16384 pixels of 4 bytes is 1 GiB.
// TGA sides are held to the file's length instead.
constexpr int kMaxSide = 16384;

struct JpegError {
    // Must stay first, because OnJpegError casts the address of mgr to the whole struct.
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

void OnJpegError(j_common_ptr info)
{
    longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Warnings and trace messages are dropped, so a JPEG with recoverable damage still decodes without
// printing.
void SilentJpeg(j_common_ptr, int) { }

bool DecodeJpeg(const std::vector<uint8_t>& bytes, DecodedImage& out)
{
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnJpegError;
    err.mgr.emit_message = SilentJpeg;
    std::vector<uint8_t> row;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), (unsigned long)bytes.size());
    jpeg_read_header(&info, TRUE);
    // Set between reading the header, which picks a default colour space, and starting the
    // decoder, which fixes it. Grey files come out as three components too.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_width == 0 || info.output_width > kMaxSide || info.output_height > kMaxSide
        || info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    out.width = int(info.output_width);
    out.height = int(info.output_height);
    out.argb.assign(size_t(out.width) * out.height, 0);
    row.resize(size_t(out.width) * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW line = row.data();
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        int y = int(info.output_scanline);
        jpeg_read_scanlines(&info, &line, 1);
        uint32_t* dst = out.argb.data() + size_t(y) * out.width;
        for (int x = 0; x < out.width; ++x)
            dst[x] = 0xFF000000u | uint32_t(row[x * 3]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3 + 2];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

struct PngSource {
    const std::vector<uint8_t>* bytes;
    size_t pos;
};

void PngRead(png_structp png, png_bytep data, png_size_t length)
{
    // libpng expects exactly length bytes, so a shortage must end in png_error, which does not
    // return but jumps to DecodePng's setjmp.
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (src->pos + length > src->bytes->size())
        png_error(png, "truncated");
    std::memcpy(data, src->bytes->data() + src->pos, length);
    src->pos += length;
}

void PngSilent(png_structp, png_const_charp) { }

bool DecodePng(const std::vector<uint8_t>& bytes, DecodedImage& out)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, PngSilent);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    std::vector<uint8_t> row;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    PngSource src{&bytes, 0};
    png_set_read_fn(png, &src, PngRead);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
        png_error(png, "size");
    // Together these bring every PNG kind to four 8-bit channels, as the buffer below assumes:
    // palettes and low-bit grey are expanded, 16-bit samples cut to 8, grey spread over RGB, and
    // alpha 0xFF added where the file has none. A white 1-bit grey pixel becomes FF FF FF FF.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    out.width = int(w);
    out.height = int(h);
    std::vector<uint8_t> pixels(size_t(w) * h * 4);
    // png_read_image takes pointers to all rows at once, since the passes of an interlaced file
    // visit rows repeatedly.
    std::vector<png_bytep> rows(h);
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = pixels.data() + size_t(y) * w * 4;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    out.argb.resize(size_t(w) * h);
    for (size_t i = 0; i < out.argb.size(); ++i) {
        const uint8_t* p = &pixels[i * 4];
        out.argb[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    return true;
}

bool DecodeTga(const std::vector<uint8_t>& b, DecodedImage& out)
{
    // Only uncompressed true colour without a colour map is accepted.
    if (b.size() < 18 || b[1] != 0 || b[2] != 2)
        return false;
    const int idLength = b[0];
    const int w = b[12] | b[13] << 8, h = b[14] | b[15] << 8, bits = b[16];
    if (w == 0 || h == 0 || (bits != 24 && bits != 32))
        return false;
    const int bpp = bits / 8;
    const size_t start = 18 + size_t(idLength);
    // Checked once for the whole image, so the loops need no bounds tests; extra bytes after the
    // pixels are ignored.
    if (b.size() < start + size_t(w) * h * bpp)
        return false;
    const bool topDown = (b[17] & 0x20) != 0;
    out.width = w;
    out.height = h;
    out.argb.resize(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = &b[start + size_t(y) * w * bpp];
        // Without the top-down bit the first stored row is the bottom one: with h = 4, row 0 goes
        // to 3 and row 3 to 0.
        uint32_t* dst = out.argb.data() + size_t(topDown ? y : h - 1 - y) * w;
        for (int x = 0; x < w; ++x, src += bpp) {
            uint32_t a = bpp == 4 ? src[3] : 0xFF;
            dst[x] = a << 24 | uint32_t(src[2]) << 16 | uint32_t(src[1]) << 8 | src[0];
        }
    }
    return true;
}

} // namespace

bool DecodeImage(const std::vector<uint8_t>& bytes, DecodedImage& out)
{
    out = DecodedImage();
    bool ok = false;
    std::vector<uint8_t> inner;
    // The inner bytes go through the same detection. Each unwrapping removes seven bytes, so the
    // recursion ends even for nested wrappers.
    if (DecodeGameTexture(bytes, inner))
        return DecodeImage(inner, out);
    // TGA has no leading signature, so it is tried last, when the other two are ruled out.
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        ok = DecodeJpeg(bytes, out);
    else if (bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0)
        ok = DecodePng(bytes, out);
    else
        ok = DecodeTga(bytes, out);
    if (!ok)
        out = DecodedImage();
    return ok;
}

bool ReadImageFile(const std::string& path, DecodedImage& out)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        out = DecodedImage();
        return false;
    }
    return DecodeImage(bytes, out);
}
