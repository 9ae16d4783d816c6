// Image decoding for textures: files of every format written here, their damaged forms
// rejected, and textures made from them.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "platform/d3dx8/D3DXImageDecoder.h"
#include "platform/d3d8/D3D8Texture.h"
#include "platform/d3dx8/D3DXLinux.h"
#include "platform/d3dx8/d3dx8.h"
#include "tests/platform/d3d8/GLFixture.h"

namespace {

// The builders below return whole files in memory, so tests can edit or shorten a copy without
// touching the disk.
typedef std::vector<BYTE> Bytes;

// 3 x 2 reference picture, with alpha.
const DWORD kPicture[6] = {0xFFFF0000, 0x8000FF00, 0x000000FF, 0xFFFFFFFF, 0xFF000000, 0x40808080};

// The DWORDs are 0xAARRGGBB, which a little-endian machine stores as B, G, R, A, the byte order
// PNG_FORMAT_BGRA names. With `alpha` false every pixel is made opaque first.
Bytes MakePng(bool alpha) {
  png_image img;
  std::memset(&img, 0, sizeof(img));
  img.version = PNG_IMAGE_VERSION;
  img.width = 3;
  img.height = 2;
  img.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGRA;
  std::vector<DWORD> px(kPicture, kPicture + 6);
  if (!alpha)
    for (auto& p : px) p |= 0xFF000000u;
  if (!alpha) img.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  // A null buffer makes libpng report only the size needed; the second call then writes into a
  // buffer of that size. A row stride of 0 means rows packed without gaps.
  png_image_write_to_memory(&img, nullptr, &size, 0, px.data(), 0, nullptr);
  Bytes out(size);
  EXPECT_TRUE(png_image_write_to_memory(&img, out.data(), &size, 0, px.data(), 0, nullptr));
  // The second call stores the number of bytes really written in `size`, so the vector is cut to
  // it and holds no padding after the file's end.
  out.resize(size);
  return out;
}

// Makes a picture of one colour, given as 0xRRGGBB. A flat colour at quality 100 survives the
// lossy compression to within a few units, so tests can compare it with a small tolerance.
Bytes MakeJpeg(UINT w, UINT h, DWORD color) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  // The error manager has to be set before jpeg_create_compress, which already reports its errors
  // through it.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  // With `mem` null the library allocates the output itself and may move it as it grows. `mem` and
  // `size` are final only after jpeg_finish_compress, and the caller must free the block.
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = w;
  c.image_height = h;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 100, TRUE);
  jpeg_start_compress(&c, TRUE);
  // All rows are equal, so one row is filled once and handed over h times.
  std::vector<JSAMPLE> row(size_t(w) * 3);
  for (UINT x = 0; x < w; ++x) {
    row[3 * x] = JSAMPLE((color >> 16) & 255);
    row[3 * x + 1] = JSAMPLE((color >> 8) & 255);
    row[3 * x + 2] = JSAMPLE(color & 255);
  }
  // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
  while (c.next_scanline < h) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  // The bytes are copied out before the library's block is freed.
  Bytes out(mem, mem + size);
  jpeg_destroy_compress(&c);
  std::free(mem);
  return out;
}

// TGA and BMP headers are little-endian, so 1000 (0x03E8) is stored as E8 03. Both bytes must
// already exist in `b`: nothing is appended.
void Put16(Bytes& b, size_t at, UINT v) {
  b[at] = BYTE(v);
  b[at + 1] = BYTE(v >> 8);
}
void Put32(Bytes& b, size_t at, UINT v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = BYTE(v >> (8 * i));
}

// A 32-bit TGA of the picture: plain or run-length encoded, bottom-up or top-down.
Bytes MakeTga(bool rle, bool topFirst) {
  Bytes b(18, 0);
  // In the TGA header, type 2 is plain true colour and type 10 its run-length encoded form.
  b[2] = rle ? 10 : 2;
  Put16(b, 12, 3);
  Put16(b, 14, 2);
  b[16] = 32;
  // The low four bits give 8 bits of alpha per pixel; bit 0x20 says the first row stored is the
  // top one.
  b[17] = BYTE(8 | (topFirst ? 0x20 : 0));
  for (int row = 0; row < 2; ++row) {
    // Maps the row in file order to a row of the picture: bottom-up, file row 0 takes picture row
    // 1. Both layouts must therefore decode to the same image.
    int y = topFirst ? row : 1 - row;
    if (rle) {
      // The first two pixels as a raw packet, the third as a run of one.
      b.push_back(0x01);
      // A packet byte holds its count less one, with the high bit clear for raw pixels, so 0x01
      // announces two pixels of four bytes each.
      for (int x = 0; x < 2; ++x)
        for (int k = 0; k < 4; ++k) b.push_back(BYTE(kPicture[y * 3 + x] >> (8 * k)));
      // The high bit marks a run and the count field of 0 means one pixel, so a single colour
      // follows.
      b.push_back(0x80);
      for (int k = 0; k < 4; ++k) b.push_back(BYTE(kPicture[y * 3 + 2] >> (8 * k)));
    } else {
      for (int x = 0; x < 3; ++x)
        for (int k = 0; k < 4; ++k) b.push_back(BYTE(kPicture[y * 3 + x] >> (8 * k)));
    }
  }
  return b;
}

// A 24-bit bottom-up BMP of the picture (no alpha).
Bytes MakeBmp() {
  const UINT stride = 12;  // 3 x 3 bytes padded to 4
  Bytes b(54 + stride * 2, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, UINT(b.size()));
  // Pixels start at 54, after the 14-byte file header and the 40-byte info header whose size is
  // written next.
  Put32(b, 10, 54);
  Put32(b, 14, 40);
  Put32(b, 18, 3);
  Put32(b, 22, 2);
  Put16(b, 26, 1);
  Put16(b, 28, 24);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      // A positive height means bottom-up rows, so file row 0 holds picture row 1. The alpha byte
      // of the source pixel is dropped: only blue, green and red are written.
      DWORD p = kPicture[(1 - y) * 3 + x];
      size_t at = 54 + size_t(y) * stride + size_t(x) * 3;
      b[at] = BYTE(p);
      b[at + 1] = BYTE(p >> 8);
      b[at + 2] = BYTE(p >> 16);
    }
  return b;
}

bool Decode(const Bytes& b, D3DXDecodedImage* img) { return D3DX_DecodeImage(b.data(), b.size(), img); }

}  // namespace

TEST(ImageDecode, EveryFormatGivesThePicture) {
  struct Case {
    // `alpha` is both the flag the decoder should report and the choice of expected pixels below.
    const char* name;
    Bytes file;
    bool alpha;
    D3DXIMAGE_FILEFORMAT format;
  } cases[] = {{"png", MakePng(true), true, D3DXIFF_PNG},
               {"tga", MakeTga(false, false), true, D3DXIFF_TGA},
               {"tga top-down", MakeTga(false, true), true, D3DXIFF_TGA},
               {"tga rle", MakeTga(true, false), true, D3DXIFF_TGA},
               {"tga rle top-down", MakeTga(true, true), true, D3DXIFF_TGA},
               {"bmp", MakeBmp(), false, D3DXIFF_BMP}};
  for (const Case& c : cases) {
    D3DXDecodedImage img;
    ASSERT_TRUE(Decode(c.file, &img)) << c.name;
    EXPECT_EQ(img.width, 3u) << c.name;
    EXPECT_EQ(img.height, 2u) << c.name;
    EXPECT_EQ(img.hasAlpha, c.alpha) << c.name;
    EXPECT_EQ(img.format, c.format) << c.name;
    for (int i = 0; i < 6; ++i) {
      // A format without alpha must come back opaque, so 0x8000FF00 is expected as 0xFF00FF00.
      DWORD want = c.alpha ? kPicture[i] : (kPicture[i] | 0xFF000000u);
      EXPECT_EQ(img.argb[size_t(i)], want) << c.name << " pixel " << i;
    }
  }
  D3DXDecodedImage jpg;
  // JPEG is lossy and so stays out of the exact table. In a picture 16 wide, index 20 is column 4
  // of row 1, and each channel may be off by 3.
  ASSERT_TRUE(Decode(MakeJpeg(16, 8, 0x3366CC), &jpg));
  EXPECT_EQ(jpg.width, 16u);
  EXPECT_EQ(jpg.height, 8u);
  EXPECT_FALSE(jpg.hasAlpha);
  EXPECT_TRUE(Near(jpg.argb[20], 0xFF3366CCu, 3)) << std::hex << jpg.argb[20];
}

// Every file shortened into its pixel data fails (a PNG may lose its 12-byte end marker; the
// JPEG decoder pads missing data, so it need only read nothing outside the buffer): each
// prefix is copied to its own allocation so a read past the end is a read past the allocation.
TEST(ImageDecode, TruncatedFilesAreRejected) {
  struct Case {
    const char* name;
    Bytes file;
    // False for formats where a shortened file may still decode; those cases run only to exercise
    // the reads.
    bool mustFail;
    size_t trailer;
  } cases[] = {{"png", MakePng(true), true, 12},
               {"tga", MakeTga(false, false), true, 0},
               {"tga rle", MakeTga(true, false), true, 0},
               {"bmp", MakeBmp(), true, 0},
               {"jpeg", MakeJpeg(16, 16, 0x808080), false, 0}};
  for (const Case& c : cases) {
    // Covers each length from the empty file to one byte short of whole.
    for (size_t n = 0; n < c.file.size(); ++n) {
      Bytes cut(c.file.begin(), c.file.begin() + long(n));
      cut.shrink_to_fit();
      D3DXDecodedImage img;
      bool ok = D3DX_DecodeImage(cut.data(), cut.size(), &img);
      // For the PNG the last 12 prefixes are not judged, as all pixel data is there by then. With
      // a trailer of 0, losing even one byte must fail.
      if (c.mustFail && n < c.file.size() - c.trailer) { EXPECT_FALSE(ok) << c.name << " cut to " << n << " bytes"; }
    }
  }
}

TEST(ImageDecode, HostileHeadersAreRejected) {
  // Each helper starts from a file that decodes and changes one field, so a rejection comes from
  // that field and not from some other damage.
  auto tga = [](auto edit) {
    Bytes b = MakeTga(false, false);
    edit(b);
    return b;
  };
  auto bmp = [](auto edit) {
    // The edited offsets are header fields: 10 is the pixel offset, 14 the header size, 18 the
    // width, 22 the height, 30 the compression. A width of 0xFFFFFFFD is -3 when read as signed,
    // and a height of 0x00100000 asks for 1,048,576 rows of 12 bytes where the file has two.
    Bytes b = MakeBmp();
    edit(b);
    return b;
  };
  struct Case {
    const char* name;
    Bytes file;
  } cases[] = {
      {"tga zero width", tga([](Bytes& b) { Put16(b, 12, 0); })},
      {"tga wider than its data", tga([](Bytes& b) { Put16(b, 12, 1000); })},
      {"tga wider than any image", tga([](Bytes& b) { Put16(b, 12, 60000); })},
      {"tga rle claiming more than its packets can hold", [] {
         // The file is 18 + 2 * 14 = 46 bytes yet claims 4096 * 4096 = 16,777,216 pixels. A packet
         // yields at most 128 pixels, so the claim can be refused from the sizes alone.
         Bytes b = MakeTga(true, false);
         Put16(b, 12, 4096);
         Put16(b, 14, 4096);
         return b;
       }()},
      {"tga unknown type", tga([](Bytes& b) { b[2] = 7; })},
      {"tga odd depth", tga([](Bytes& b) { b[16] = 12; })},
      {"tga id longer than the file", tga([](Bytes& b) { b[0] = 255; })},
      {"tga rle run past the image", [] {
         // With no id and no colour map, offset 18 is the first packet byte.
         Bytes b = MakeTga(true, false);
         b[18] = 0x7F;  // a raw packet of 128 pixels in a 6-pixel image
         return b;
       }()},
      {"tga palette index outside the map", [] {
         Bytes b(18, 0);
         // A 1 x 1 colour-mapped image: the header, then two 3-byte map entries, then one index
         // byte. Index 5 would read beyond the two entries.
         b[1] = 1;
         b[2] = 1;
         Put16(b, 5, 2);  // two entries
         b[7] = 24;
         Put16(b, 12, 1);
         Put16(b, 14, 1);
         b[16] = 8;
         for (int i = 0; i < 6; ++i) b.push_back(0x10);
         b.push_back(5);  // index 5
         return b;
       }()},
      {"bmp pixels beyond the end", bmp([](Bytes& b) { Put32(b, 10, 0x7FFFFFF0); })},
      {"bmp huge height", bmp([](Bytes& b) { Put32(b, 22, 0x00100000); })},
      {"bmp negative width", bmp([](Bytes& b) { Put32(b, 18, 0xFFFFFFFD); })},
      {"bmp header larger than the file", bmp([](Bytes& b) { Put32(b, 14, 0x10000); })},
      {"bmp compressed", bmp([](Bytes& b) { Put32(b, 30, 1); })},
      {"bmp palette larger than its depth", [] {
         // At 8 bits per pixel a palette can have at most 256 entries; the field at offset 46
         // claims 1000.
         Bytes b = MakeBmp();
         Put16(b, 28, 8);
         Put32(b, 46, 1000);
         return b;
       }()},
      {"garbage", Bytes(64, 0xAB)},
      {"empty", Bytes()},
  };
  // For the empty case data() may be a null pointer, so the decoder must check the size before it
  // reads.
  for (const Case& c : cases) {
    D3DXDecodedImage img;
    EXPECT_FALSE(D3DX_DecodeImage(c.file.data(), c.file.size(), &img)) << c.name;
  }
  // A damaged JPEG body fails or decodes, but never crashes.
  Bytes j = MakeJpeg(32, 32, 0x123456);
  // The first 20 bytes, the start marker and the JFIF segment, stay whole so the file is still
  // recognised as JPEG. XOR with a nonzero value changes each byte it touches, and the damage is
  // the same on each run.
  for (size_t i = 20; i < j.size(); i += 7) j[i] = BYTE(j[i] ^ 0x5A);
  D3DXDecodedImage img;
  // The result is ignored because either outcome is accepted.
  D3DX_DecodeImage(j.data(), j.size(), &img);
}

// Textures from files: powers of two, a full mip chain, the format from the file's alpha.
TEST_F(GLTest, TexturesFromFilesInMemory) {
  // The picture is 3 x 2, so the width is rounded up to 4 while the height is already a power of
  // two. The levels are then 4 x 2, 2 x 1 and 1 x 1, which gives the count of 3 below.
  Bytes tga = MakeTga(true, false);
  IDirect3DTexture8* tex = nullptr;
  ASSERT_EQ(D3DXCreateTextureFromFileInMemory(dev_, tga.data(), UINT(tga.size()), &tex), D3D_OK);
  D3DSURFACE_DESC desc;
  tex->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Width, 4u);
  EXPECT_EQ(desc.Height, 2u);
  EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
  EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
  EXPECT_EQ(tex->GetLevelCount(), 3u);
  D3DLOCKED_RECT lr;
  ASSERT_EQ(tex->LockRect(0, &lr, nullptr, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(static_cast<DWORD*>(lr.pBits)[0], kPicture[0]);  // the corner texel is kept
  tex->UnlockRect(0);
  tex->Release();

  Bytes jpg = MakeJpeg(8, 8, 0xFF8000);
  D3DXIMAGE_INFO info;
  // Asks for a single level and lets the format follow from the file: a JPEG has no alpha, so
  // X8R8G8B8 is expected. `info` describes the source file.
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(dev_, jpg.data(), UINT(jpg.size()), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                                D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, &info,
                                                nullptr, &tex),
            D3D_OK);
  EXPECT_EQ(info.ImageFileFormat, D3DXIFF_JPG);
  tex->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(tex->GetLevelCount(), 1u);
  // Drawn, the texture shows the file's colour.
  dev_->SetRenderState(D3DRS_ZENABLE, FALSE);
  dev_->SetTexture(0, tex);
  // Takes the stage's first colour argument, by default the texture, unchanged. The vertices carry
  // no colour, so nothing else tints the result.
  dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  // The layout must match the vertex format set below: x, y, z, rhw for D3DFVF_XYZRHW, then one
  // pair of texture coordinates for D3DFVF_TEX1.
  struct V {
    float x, y, z, rhw, u, v;
  } q[4] = {{0, 0, 0.5f, 1, 0, 0}, {64, 0, 0.5f, 1, 1, 0}, {0, 64, 0.5f, 1, 0, 1}, {64, 64, 0.5f, 1, 1, 1}};
  dev_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_TEX1);
  Clear(0xFF000000);
  ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q, sizeof(V)), D3D_OK);
  // The quad spans 0 to 64 on both axes, so this pixel lies in its middle. The tolerance allows
  // for JPEG loss.
  EXPECT_COLOR_NEAR(Pixel(32, 32), 0xFF8000u, 4);
  // Taken off the stage before the release, so the device does not keep using a texture the test
  // has given up.
  dev_->SetTexture(0, nullptr);
  tex->Release();

  // A damaged file fails with an error and creates nothing.
  Bytes bad = MakePng(true);
  bad.resize(bad.size() / 2);
  // A non-null start value proves that the failing call itself clears the pointer.
  tex = reinterpret_cast<IDirect3DTexture8*>(1);
  EXPECT_EQ(D3DXCreateTextureFromFileInMemory(dev_, bad.data(), UINT(bad.size()), &tex), D3DXERR_INVALIDDATA);
  EXPECT_EQ(tex, nullptr);
}

// A texture from a file its caller can read again holds no texels until they are needed; then
// the file is read once and every level is what the in-memory function makes. A file that
// cannot be read again leaves the texture zero.
TEST_F(GLTest, TextureFromARereadableFileIsMadeWhenFirstNeeded) {
  Bytes tga = MakeTga(true, false);
  IDirect3DTexture8* eager = nullptr;
  ASSERT_EQ(D3DXCreateTextureFromFileInMemory(dev_, tga.data(), UINT(tga.size()), &eager), D3D_OK);
  for (bool readable : {true, false}) {
    int reads = 0;
    // The callback holds references to `reads` and `readable`, which live for one pass of the
    // loop, so the texture that keeps it is released before the pass ends.
    auto reread = [&](std::vector<BYTE>* out) {
      ++reads;
      if (readable) *out = tga;
      return readable;
    };
    IDirect3DTexture8* tex = nullptr;
    ASSERT_EQ(D3DX_CreateTextureFromRereadableFile(dev_, tga.data(), UINT(tga.size()), reread, &tex), D3D_OK);
    // Neither creation nor the size query may trigger the read, so both are checked before the
    // first lock.
    EXPECT_EQ(static_cast<D3D8Texture*>(tex)->MemoryBytes(), 0u);
    EXPECT_EQ(reads, 0);
    ASSERT_EQ(tex->GetLevelCount(), eager->GetLevelCount());
    for (UINT l = 0; l < tex->GetLevelCount(); ++l) {
      D3DSURFACE_DESC desc;
      tex->GetLevelDesc(l, &desc);
      D3DLOCKED_RECT a, b;
      ASSERT_EQ(tex->LockRect(l, &a, nullptr, D3DLOCK_READONLY), D3D_OK);
      ASSERT_EQ(eager->LockRect(l, &b, nullptr, D3DLOCK_READONLY), D3D_OK);
      for (UINT y = 0; y < desc.Height; ++y)
        for (UINT x = 0; x < desc.Width; ++x) {
          // Pitch counts bytes, so the row is found through a BYTE pointer and only then indexed
          // as texels.
          DWORD got = reinterpret_cast<const DWORD*>(static_cast<BYTE*>(a.pBits) + y * a.Pitch)[x];
          DWORD want = reinterpret_cast<const DWORD*>(static_cast<BYTE*>(b.pBits) + y * b.Pitch)[x];
          EXPECT_EQ(got, readable ? want : 0u) << "level " << l << " texel " << x << "," << y;
        }
      tex->UnlockRect(l);
      eager->UnlockRect(l);
    }
    // Locking three levels costs one read. With `readable` false this also shows that a failed
    // read is not tried again for the later levels.
    EXPECT_EQ(reads, 1);
    tex->Release();
  }
  eager->Release();
}
