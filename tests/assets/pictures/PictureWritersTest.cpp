// The image writers of the data generator read back through independent decoders (libjpeg,
// libpng, the TGA reader), the game texture wrapper, and the picture generator's determinism.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "assets/common/GameTextureFile.h"
#include "assets/common/ImageFile.h"
#include "assets/common/ImageRead.h"
#include "assets/pictures/PictureList.h"
#include "assets/pictures/Pictures.h"

namespace {

// A fresh folder, removed with everything in it at the end of the test.
class TempFolder {
public:
    // On failure path_ stays empty, which the destructor checks before it removes anything.
    TempFolder()
    {
        // mkdtemp replaces the six X's in place, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/pictures_test_XXXXXX";
        if (mkdtemp(tmpl))
            path_ = tmpl;
    }
    ~TempFolder()
    {
        if (!path_.empty())
            std::filesystem::remove_all(path_);
    }
    operator std::string() const { return path_; }
    // The tail brings its own slash, as in dir + "/p.png".
    std::string operator+(const char* tail) const { return path_ + tail; }

private:
    std::string path_;
};

// Pixels with every alpha class: clear, half, opaque, and distinct colours.
std::vector<uint32_t> Pattern(int w, int h)
{
    // The cast widens before the multiplication, so the count is not computed in int.
    std::vector<uint32_t> px(size_t(w) * h);
    const uint32_t alphas[3] = {0x00, 0x80, 0xFF};
    // The factors 37 and 91 are odd, so red and green run through 256 values before repeating,
    // while blue counts down. Pixel 1 is 0x80255BFE. Pixel 0 is 0x000000FF, a clear pixel that
    // still has a colour, so a writer that drops colour under zero alpha is noticed.
    for (int i = 0; i < w * h; ++i)
        px[i] = alphas[i % 3] << 24 | uint32_t(i * 37 % 256) << 16 | uint32_t(i * 91 % 256) << 8
            | uint32_t(255 - i % 256);
    return px;
}

struct Case {
    int w, h;
    bool alpha;
};

TEST(PictureWriters, TgaAndGameTextureRoundTripKeepPixelsAndAlpha)
{
    const TempFolder dir;
    // Unequal sides show up swapped dimensions, and a width of 256 does not fit in the low byte of
    // the TGA header's 16-bit width.
    const Case cases[] = {{1, 1, true}, {3, 2, true}, {2, 5, false}, {17, 3, true}, {256, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.alpha ? " alpha" : " opaque"));
        const std::vector<uint32_t> px = Pattern(c.w, c.h);
        // The folders a and b do not exist at the first case, so the writer has to create them
        // itself.
        const std::string tga = dir + "/a/b/t.tga";
        ASSERT_TRUE(WriteTgaFile(tga, px.data(), c.w, c.h, c.alpha));
        DecodedImage img;
        ASSERT_TRUE(ReadImageFile(tga, img));
        // The sizes must be asserted before the loop below, which indexes the decoded pixels by
        // the count of the source.
        ASSERT_EQ(img.width, c.w);
        ASSERT_EQ(img.height, c.h);
        // Without alpha the reader must return opaque pixels with the colour unchanged: 0x80255BFE
        // comes back as 0xFF255BFE.
        for (size_t i = 0; i < px.size(); ++i)
            ASSERT_EQ(img.argb[i], c.alpha ? px[i] : (px[i] | 0xFF000000u)) << "pixel " << i;
        // The wrapped format is compared below with a TGA that has alpha, so the opaque cases end
        // here.
        if (!c.alpha)
            continue;
        const std::string tbn = dir + "/g/t.tga";
        ASSERT_TRUE(WriteGameTextureFile(tbn, px.data(), c.w, c.h));
        std::vector<uint8_t> bytes, inner;
        ASSERT_TRUE(ReadWholeFile(tbn, bytes));
        // Fatal on purpose: the next check reads seven bytes from the start.
        ASSERT_GE(bytes.size(), 7u);
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 7),
            (std::vector<uint8_t>{0xEE, 0x0A, 0x00, 0x00, 'T', 'B', 'N'}));
        ASSERT_TRUE(DecodeGameTexture(bytes, inner));
        // The payload must equal the encoder's TGA byte for byte, not just decode to the same
        // picture.
        EXPECT_EQ(inner, EncodeTga(px.data(), c.w, c.h, true));
        // ReadImageFile gets the wrapped file itself here, so it has to recognise the header and
        // unwrap without help.
        ASSERT_TRUE(ReadImageFile(tbn, img));
        EXPECT_EQ(img.argb, px);
    }
}

TEST(PictureWriters, GameTextureDecoderRefusesShortOrForeignFiles)
{
    std::vector<uint8_t> out;
    // Six bytes, one short of the seven-byte header.
    EXPECT_FALSE(DecodeGameTexture({0xEE, 0x0A, 0x00, 0x00, 'T', 'B'}, out));
    // Long enough, but the last letter of the tag is wrong.
    EXPECT_FALSE(DecodeGameTexture({0xEE, 0x0A, 0x00, 0x00, 'T', 'B', 'X', 1}, out));
    // The tag is right, but the first byte differs.
    EXPECT_FALSE(DecodeGameTexture({0xEF, 0x0A, 0x00, 0x00, 'T', 'B', 'N', 1}, out));
    ASSERT_TRUE(DecodeGameTexture({0xEE, 0x0A, 0x00, 0x00, 'T', 'B', 'N'}, out)); // empty payload
    EXPECT_TRUE(out.empty());
    DecodedImage img;
    EXPECT_FALSE(DecodeImage(EncodeGameTexture({1, 2, 3}), img)); // wrapped garbage does not decode
}

TEST(PictureWriters, PngIsExactAndJpegIsClose)
{
    const TempFolder dir;
    // The pattern includes clear pixels, so the exact comparison also covers colour stored under
    // zero alpha.
    const std::vector<uint32_t> px = Pattern(9, 4);
    ASSERT_TRUE(WritePngFile(dir + "/p.png", px.data(), 9, 4));
    DecodedImage img;
    ASSERT_TRUE(ReadImageFile(dir + "/p.png", img));
    EXPECT_EQ(img.argb, px);

    // One flat colour has no edges for JPEG to blur, which is why a tight tolerance can hold for
    // every pixel.
    std::vector<uint32_t> flat(32 * 16, 0xFF3A7FC0u);
    ASSERT_TRUE(WriteJpegFile(dir + "/j.jpg", flat.data(), 32, 16, 90));
    ASSERT_TRUE(ReadImageFile(dir + "/j.jpg", img));
    ASSERT_EQ(img.width, 32);
    ASSERT_EQ(img.height, 16);
    // The shifts pick blue, green and red; alpha is left out because JPEG stores none. Green is
    // 127, so 123 to 131 passes.
    for (uint32_t p : img.argb)
        for (int s : {0, 8, 16})
            ASSERT_NEAR(int((p >> s) & 0xFF), int((0x3A7FC0u >> s) & 0xFF), 4);
}

TEST(PictureWriters, WriteFailsCleanlyWhenTheFolderCannotExist)
{
    const TempFolder dir;
    const std::vector<uint32_t> px = Pattern(2, 2);
    ASSERT_TRUE(WriteTgaFile(dir + "/file", px.data(), 2, 2));
    // "file" is a file, so nothing can be created below it.
    EXPECT_FALSE(WriteTgaFile(dir + "/file/sub/x.tga", px.data(), 2, 2));
    EXPECT_FALSE(WriteJpegFile(dir + "/file/x.jpg", px.data(), 2, 2));
    // The folder is writable here, so the refusal has to come from the zero width.
    EXPECT_FALSE(WriteTgaFile(dir + "/bad.tga", px.data(), 0, 2));
}

TEST(PictureGenerator, SameBytesOnEveryRunAndEveryPictureWritten)
{
    // Two separate folders, so the second run cannot reuse or overwrite files of the first.
    const TempFolder tmpA, tmpB;
    const std::string a = tmpA, b = tmpB;
    ASSERT_TRUE(GeneratePictures(a));
    ASSERT_TRUE(GeneratePictures(b));
    const PictureList list = AllPictures();
    for (const PictureJob& job : list) {
        std::vector<uint8_t> x, y;
        ASSERT_TRUE(ReadWholeFile(a + "/" + job.path, x)) << job.path;
        ASSERT_TRUE(ReadWholeFile(b + "/" + job.path, y)) << job.path;
        // Whole files are compared, so a change in headers or compression counts as a difference
        // even when the pixels match.
        ASSERT_EQ(x, y) << job.path << " differs between two runs";
        DecodedImage img;
        ASSERT_TRUE(DecodeImage(x, img)) << job.path;
        // The size is checked against the job, since two equally wrong runs would still match each
        // other.
        EXPECT_EQ(img.width, job.width) << job.path;
        EXPECT_EQ(img.height, job.height) << job.path;
    }
    ASSERT_TRUE(WritePictureContactSheet(a, a + "/sheet.png"));
    DecodedImage sheet;
    EXPECT_TRUE(ReadImageFile(a + "/sheet.png", sheet));
    EXPECT_GT(sheet.width, 1000);
}

} // namespace
