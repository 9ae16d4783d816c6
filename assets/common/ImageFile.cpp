/*
 * Turns ARGB pixels into TGA, JPEG or PNG files. Each writer first builds the complete file in a
 * byte vector and then hands it to WriteWholeFile, which makes the folders and writes the bytes in
 * one go, so a failed encode leaves a file already at that path alone. The JPEG and PNG libraries
 * report errors by jumping back to a setjmp point in the writer, where their state is released and
 * false is returned.
 */
#include "assets/common/ImageFile.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include <jpeglib.h>
#include <png.h>

bool MakeParentDirs(const std::string& path)
{
    size_t pos = 0;
    // The search starts one past the last slash, so a leading '/' is never taken as a folder of
    // its own. "a/b/c.png" creates "a", then "a/b"; the part after the last slash is left to the
    // caller.
    while ((pos = path.find('/', pos + 1)) != std::string::npos) {
        std::string dir = path.substr(0, pos);
        if (dir.empty())
            continue;
        // A folder that is already there counts as success, which lets many files share one
        // parent.
        if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
            std::fprintf(stderr, "cannot create folder %s: %s\n", dir.c_str(), std::strerror(errno));
            return false;
        }
    }
    return true;
}

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    if (!MakeParentDirs(path))
        return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    // An empty vector may have a null data pointer, so fwrite is skipped; an empty file is a valid
    // result.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose writes out what is still buffered, so a full disk may show only here. It stands on
    // the left of && so that the file is closed even after a failed write.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok)
        std::fprintf(stderr, "write failed: %s\n", path.c_str());
    return ok;
}

std::vector<uint8_t> EncodeTga(const uint32_t* argb, int width, int height, bool withAlpha)
{
    std::vector<uint8_t> out;
    // The header holds each side in 16 bits. The empty vector is the failure signal, since a valid
    // file has at least the 18 header bytes.
    if (!argb || width <= 0 || height <= 0 || width > 65535 || height > 65535)
        return out;
    const int bpp = withAlpha ? 4 : 3;
    out.reserve(18 + size_t(width) * height * bpp);
    uint8_t header[18] = {};
    header[2] = 2; // uncompressed true colour
    // Sides are stored low byte first: a width of 640 (0x280) becomes 80 02.
    header[12] = uint8_t(width & 0xFF);
    header[13] = uint8_t(width >> 8);
    header[14] = uint8_t(height & 0xFF);
    header[15] = uint8_t(height >> 8);
    header[16] = uint8_t(bpp * 8);
    // The format's default origin (bottom-left), which every reader understands: rows are
    // stored bottom row first.
    header[17] = uint8_t(withAlpha ? 8 : 0); // alpha bits
    out.insert(out.end(), header, header + 18);
    for (int y = height - 1; y >= 0; --y) {
        const uint32_t* row = argb + size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            uint32_t p = row[x];
            // Byte order in the file is blue, green, red, alpha: 0xFF112233 is stored as 33 22 11
            // FF.
            out.push_back(uint8_t(p));
            out.push_back(uint8_t(p >> 8));
            out.push_back(uint8_t(p >> 16));
            if (withAlpha)
                out.push_back(uint8_t(p >> 24));
        }
    }
    return out;
}

bool WriteTgaFile(const std::string& path, const uint32_t* argb, int width, int height, bool withAlpha)
{
    std::vector<uint8_t> bytes = EncodeTga(argb, width, height, withAlpha);
    if (bytes.empty()) {
        std::fprintf(stderr, "bad TGA image for %s\n", path.c_str());
        return false;
    }
    return WriteWholeFile(path, bytes);
}

namespace {
struct JpegError {
    // Must stay the first member: OnJpegError casts the library's pointer to mgr back to the whole
    // JpegError.
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

// The library requires error_exit not to return, and its default ends the process; the jump goes
// back to the writer instead.
void OnJpegError(j_common_ptr info)
{
    longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}
} // namespace

bool WriteJpegFile(const std::string& path, const uint32_t* argb, int width, int height, int quality)
{
    if (!argb || width <= 0 || height <= 0)
        return false;
    // Encode into memory first so a failed encode never leaves a half-written file.
    std::vector<uint8_t> rgb(size_t(width) * 3);
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    jpeg_compress_struct info;
    JpegError err;
    // The error handler and the jump point are both set before jpeg_create_compress, because
    // creating the compressor can already fail.
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnJpegError;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        std::free(mem);
        std::fprintf(stderr, "JPEG encode failed: %s\n", path.c_str());
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &mem, &memSize);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set before; quality and optimize_coding
    // come after, or the defaults would overwrite them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = argb + size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            rgb[x * 3 + 0] = uint8_t(row[x] >> 16);
            rgb[x * 3 + 1] = uint8_t(row[x] >> 8);
            rgb[x * 3 + 2] = uint8_t(row[x]);
        }
        JSAMPROW line = rgb.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    // Finishing flushes the last data and settles mem and memSize, so the copy below has to wait
    // for it.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> bytes(mem, mem + memSize);
    // The buffer from jpeg_mem_dest belongs to the caller; destroying the compressor does not free
    // it.
    std::free(mem);
    return WriteWholeFile(path, bytes);
}

namespace {
void PngAppend(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// Nothing is buffered here, but a function must be given: with null, libpng falls back to its own
// flush, which takes the io pointer for a FILE.
void PngFlush(png_structp) { }
} // namespace

bool WritePngFile(const std::string& path, const uint32_t* argb, int width, int height)
{
    if (!argb || width <= 0 || height <= 0)
        return false;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> row(size_t(width) * 4);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Covers a failure of either create call, as info stays null when png is null.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fprintf(stderr, "PNG encode failed: %s\n", path.c_str());
        return false;
    }
    png_set_write_fn(png, &bytes, PngAppend, PngFlush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const uint32_t* src = argb + size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            // PNG wants red, green, blue, alpha in byte order: 0x80FF0000 becomes FF 00 00 80.
            row[x * 4 + 0] = uint8_t(src[x] >> 16);
            row[x * 4 + 1] = uint8_t(src[x] >> 8);
            row[x * 4 + 2] = uint8_t(src[x]);
            row[x * 4 + 3] = uint8_t(src[x] >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return WriteWholeFile(path, bytes);
}
