// Every picture file the game names exists in the generated start directory under the game's
// path rule and decodes through the game's own image decoder; textures of the 3D scene have power-of-two sizes; TGA
// pictures carry real alpha; at least one texture uses the game's own texture format.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "assets/common/GameTextureFile.h"
#include "assets/common/ImageRead.h"
#include "platform/d3dx8/D3DXImageDecoder.h"
#include "platform/win32/Path.h"

namespace {

// Reads one name per line and skips blank ones. An unset variable or a file that does not open
// gives an empty list, which the count check in SetUp turns into a failure.
std::vector<std::string> ManifestNames()
{
    const char* src = std::getenv("TEST_SRC_DIR");
    std::vector<std::string> names;
    if (!src)
        return names;
    std::ifstream in(std::string(src) + "/assets/manifest/pictures.txt");
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            names.push_back(line);
    return names;
}

std::string Lower(std::string s)
{
    // The cast is needed because tolower is undefined for negative char values other than EOF.
    for (char& c : s)
        c = char(std::tolower((unsigned char)c));
    return s;
}

bool EndsWith(const std::string& s, const std::string& tail)
{
    // The length is compared first: with a shorter s the subtraction would wrap around and compare
    // would throw.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool PowerOfTwo(int v)
{
    // A power of two shares no bit with the number below it: 64 & 63 is 0, but 96 & 95 is 64. Zero
    // would pass the bit test, hence v > 0.
    return v > 0 && (v & (v - 1)) == 0;
}

class PicturesData : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running. The working directory changes for the
    // whole process, so a relative TEST_SRC_DIR would be looked up from the game directory.
    void SetUp() override
    {
        const char* dir = std::getenv("GAME_DIR");
        ASSERT_NE(dir, nullptr) << "GAME_DIR not set";
        ASSERT_EQ(chdir(dir), 0) << dir;
        names = ManifestNames();
        // An empty list would let the loop over the names pass without checking a single picture.
        ASSERT_GT(names.size(), 200u) << "manifest missing or short";
    }
    std::vector<std::string> names;
};

TEST_F(PicturesData, EveryNamedPictureExistsAndDecodes)
{
    // Faults are collected and reported after the loop, so one run lists every bad picture instead
    // of stopping at the first.
    std::vector<std::string> faults;
    for (const std::string& name : names) {
        const std::string path = ResolvePath(name);
        std::vector<uint8_t> bytes, inner;
        if (!ReadWholeFile(path, bytes)) {
            faults.push_back(name + ": missing (" + path + ")");
            continue;
        }
        // The game's texture file unwraps its own format before handing the image on.
        if (DecodeGameTexture(bytes, inner))
            bytes.swap(inner);
        D3DXDecodedImage img;
        if (!D3DX_DecodeImage(bytes.data(), bytes.size(), &img)) {
            faults.push_back(name + ": the game's decoder refuses it");
            continue;
        }
        // Names mix upper and lower case, so the folder and extension tests below work on a
        // lowered copy; messages keep the name as written.
        const std::string low = Lower(name);
        if (low.find("data\\textures\\game\\") == 0 && (!PowerOfTwo(int(img.width)) || !PowerOfTwo(int(img.height))))
            faults.push_back(name + ": 3D texture not a power of two: " + std::to_string(img.width) + "x"
                + std::to_string(img.height));
        if (EndsWith(low, ".tga")) {
            // An alpha channel that is 255 throughout would satisfy hasAlpha alone, so at least
            // one texel must be below 255.
            bool seeThrough = false;
            for (DWORD p : img.argb)
                if ((p >> 24) < 255) {
                    seeThrough = true;
                    break;
                }
            if (!img.hasAlpha || !seeThrough)
                faults.push_back(name + ": TGA without a used alpha channel");
        }
    }
    for (const std::string& f : faults)
        ADD_FAILURE() << f;
}

TEST_F(PicturesData, FullScreenBackgroundsHaveScreenShape)
{
    const char* backgrounds[] = {"start_game001.jpg", "new_game001.jpg", "select_game001.JPG", "options001.JPG",
        "championship001.jpg", "fon001.jpg", "f1_main001.jpg", "stat001.jpg"};
    for (const char* b : backgrounds) {
        DecodedImage img;
        ASSERT_TRUE(ReadImageFile(ResolvePath(std::string("data\\textures\\interface\\") + b), img)) << b;
        // The 4:3 shape is tested by cross-multiplying, which avoids rounding: 1024 x 768 gives
        // 3072 on both sides.
        EXPECT_EQ(img.width * 3, img.height * 4) << b;
        EXPECT_GE(img.width, 1024) << b;
    }
}

// Filtering a scaled sprite mixes its clear border texels into the edge: they must carry the
// edge's colour, or every halo and icon gets a dark fringe on screen.
TEST_F(PicturesData, ClearTexelsAtSpriteEdgesKeepTheEdgeColour)
{
    const char* sprites[] = {"data\\textures\\interface\\but_halo001.tga", "data\\textures\\interface\\rang001.tga",
        "data\\textures\\interface\\mcursor.tga", "Data\\Textures\\Game\\svech003.tga"};
    for (const char* name : sprites) {
        DecodedImage img;
        ASSERT_TRUE(ReadImageFile(ResolvePath(name), img)) << name;
        int edges = 0, dark = 0;
        // The outermost rows and columns are left out so that the four neighbours lie inside the
        // image.
        for (int y = 1; y + 1 < img.height; ++y)
            for (int x = 1; x + 1 < img.width; ++x) {
                const uint32_t p = img.argb[size_t(y) * img.width + x];
                // Only fully clear texels are examined, as their colour is invisible until
                // filtering mixes it in.
                if ((p >> 24) != 0)
                    continue;
                const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
                for (int k = 0; k < 4; ++k) {
                    const uint32_t q = img.argb[size_t(ny[k]) * img.width + nx[k]];
                    // A nearly clear neighbour, or one whose colour value is below 0x101010,
                    // proves nothing: black beside it would make no visible fringe.
                    if ((q >> 24) < 8 || (q & 0xFFFFFF) < 0x101010)
                        continue;
                    ++edges;
                    if ((p & 0xFFFFFF) == 0)
                        ++dark;
                    // The first neighbour that qualifies settles the texel, so it is counted once
                    // however many visible texels surround it.
                    break;
                }
            }
        // Without this a sprite with no usable edge would pass the next check having tested
        // nothing.
        EXPECT_GT(edges, 0) << name;
        EXPECT_EQ(dark, 0) << name << ": clear texels next to visible ones are black";
    }
}

TEST_F(PicturesData, ReplaySignUsesTheGameTextureFormat)
{
    std::vector<uint8_t> bytes, inner;
    ASSERT_TRUE(ReadWholeFile(ResolvePath("Data\\Textures\\Game\\Replay.tga"), bytes));
    // The name ends in .tga, yet the content must carry the wrapper; a plain TGA fails here.
    ASSERT_TRUE(DecodeGameTexture(bytes, inner));
    DecodedImage img;
    EXPECT_TRUE(DecodeImage(inner, img));
    EXPECT_EQ(img.width, 128);
}

} // namespace
