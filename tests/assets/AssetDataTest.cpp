// Every model, room, sound and model texture the game names exists in the generated start
// directory under the path rule and reads back through a reader of its format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "assets/common/ImageRead.h"
#include "platform/win32/Path.h"
#include "sound/sonvira/WaveReader.h"
#include "tests/assets/ModelFileReader.h"

namespace {

// An unset variable gives an empty string, because building a std::string from a null pointer is
// undefined.
std::string Env(const char* n) {
    const char* v = std::getenv(n);
    return v ? v : "";
}

// A manifest that can't be opened comes back as an empty list, not as an error. Each test
// therefore asserts on the number of names first; otherwise its loop would run zero times and
// pass.
std::vector<std::string> Manifest(const std::string& file) {
    std::ifstream in(Env("TEST_SRC_DIR") + "/assets/manifest/" + file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) lines.push_back(l);
    return lines;
}

std::string GamePath(const std::string& name) { return ResolvePath(Env("GAME_DIR") + "/" + name); }

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// The read result is not checked here: an empty buffer makes ParseModelFile return "short header",
// which fails the calling assertion.
std::vector<uint8_t> Bytes(const std::string& path) {
    std::vector<uint8_t> b;
    ReadWholeFile(path, b);
    return b;
}

// The loader's search paths, in order.
const char* const kSearch[] = {"Data\\Models", "Data\\Textures\\game", "Data\\Textures\\Interface",
                               "Data\\Textures\\game\\Pictures"};

}  // namespace

// The size test before substr matters: for a name under four characters, size() - 4 would wrap
// round and substr would throw.
TEST(AssetData, EveryNamedModelLoadsWithItsTextures) {
    auto names = Manifest("models.txt");
    ASSERT_GT(names.size(), 60u);
    // Gathered over all models, so a texture shared by several of them is reported once, after the
    // loop.
    std::set<std::string> missingTextures;
    for (const std::string& n : names) {
        SCOPED_TRACE(n);
        std::string path = GamePath(n);
        ASSERT_TRUE(Exists(path)) << path;
        ReadModel m;
        ASSERT_EQ(ParseModelFile(Bytes(path), m), "");
        bool tbm = n.size() > 4 && (n.substr(n.size() - 4) == ".tbm");
        EXPECT_EQ(m.type, tbm ? 0xD7 : 0xEFF);
        // Materials cover the index buffer in order without gaps.
        int next = 0;
        // next is the index where the coming material must start. If the first has 2 triangles,
        // the second must have firstIndex 6.
        for (const ReadMaterial& mt : m.materials) {
            EXPECT_EQ(mt.firstIndex, next) << mt.name;
            EXPECT_GT(mt.triangles, 0) << mt.name;
            EXPECT_TRUE(mt.blend == 0 || mt.blend == 4) << mt.name;
            next += 3 * mt.triangles;
            if (!mt.texture.empty()) {
                bool found = false;
                // The || stops calling Exists once one search path has the file.
                for (const char* s : kSearch) found = found || Exists(GamePath(std::string(s) + "\\" + mt.texture));
                if (!found) missingTextures.insert(mt.texture);
            }
            if (tbm && mt.lightmap) {
                EXPECT_EQ(mt.lightmapPixels.size(), size_t(mt.lmW) * mt.lmH);
            }
        }
        // Vertices are stored unshared, three to a triangle, so the running index must end exactly
        // at the vertex count.
        EXPECT_EQ(size_t(next), m.vertices.size());
        if (tbm) {
            // Only .tbm vertices carry lightmap coordinates. ASSERT ends the test at the first bad
            // one instead of printing a failure for every vertex.
            for (const ReadVertex& v : m.vertices) {
                ASSERT_GE(v.lm[0], 0.0f);
                ASSERT_LE(v.lm[0], 1.0f);
                ASSERT_GE(v.lm[1], 0.0f);
                ASSERT_LE(v.lm[1], 1.0f);
            }
        }
    }
    for (const std::string& t : missingTextures) ADD_FAILURE() << "texture named in a model is missing: " << t;
}

TEST(AssetData, PlainAndLightmappedRoomsHaveTheSameGeometry) {
    for (int w = 1; w <= 4; ++w)
        for (int part = 1; part <= 2; ++part) {
            std::string id = std::to_string(w) + std::to_string(part);
            SCOPED_TRACE(id);
            ReadModel eff, tbm;
            ASSERT_EQ(ParseModelFile(Bytes(GamePath("Data\\Models\\room0" + id + ".eff")), eff), "");
            ASSERT_EQ(ParseModelFile(Bytes(GamePath("Data\\Models\\roomsh0" + id + ".tbm")), tbm), "");
            // Equal counts must hold before the loop, which indexes both arrays with the same i.
            ASSERT_EQ(eff.vertices.size(), tbm.vertices.size());
            // The 32 bytes from p run on through n and uv, eight floats in all, and stop before
            // lm, which the plain room leaves at zero. This relies on the field order of
            // ReadVertex.
            for (size_t i = 0; i < eff.vertices.size(); ++i)
                ASSERT_EQ(std::memcmp(eff.vertices[i].p, tbm.vertices[i].p, 32), 0) << i;
            size_t lit = 0;
            for (auto& mt : tbm.materials) lit += mt.lightmap ? 1 : 0;
            EXPECT_GT(lit, 0u);
        }
}

// The match table is built into the rooms where the hall's placement puts it.
TEST(AssetData, RoomTablesStandWhereThePlacementPutsTheMatchTable) {
    // Centres are x, z pairs in the room's own coordinates.
    struct Case { int world; std::vector<std::pair<float, float>> centres; };
    const Case cases[] = {
        {1, {{-2000, -3000}, {-2000, 3000}, {2000, -3000}, {2000, 3000}}},
        {2, {{0, -5000}, {0, 5000}}},
        {3, {{-1000, -1000}}},
        {4, {{-2000, 0}, {2000, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world);
        ReadModel m;
        ASSERT_EQ(ParseModelFile(Bytes(GamePath("Data\\Models\\room0" + std::to_string(c.world) + "2.eff")), m), "");
        std::vector<const ReadVertex*> top;
        int first = 0;
        // first must advance for every material, matching or not, since it finds a material's
        // vertices by counting those before it. rfind with position 0 looks only at the start of
        // the name, so it is a prefix test.
        for (auto& mt : m.materials) {
            if (mt.name.rfind("table top", 0) == 0)
                for (int i = first; i < first + 3 * mt.triangles; ++i) top.push_back(&m.vertices[size_t(i)]);
            first += 3 * mt.triangles;
        }
        // Each top is two triangles, so world 1 with four tables needs 24 vertices.
        EXPECT_EQ(top.size(), c.centres.size() * 6);
        // The four corners lie 762.5 in x and 1370 in z from the centre: for the centre -2000,
        // -3000 they are x -2762.5 or -1237.5 and z -4370 or -1630. Height is compared exactly,
        // the other two within 0.01.
        for (auto [cx, cz] : c.centres)
            for (float sx : {-1.0f, 1.0f})
                for (float sz : {-1.0f, 1.0f}) {
                    bool found = false;
                    for (auto* v : top)
                        found = found || (std::fabs(v->p[0] - (cx + sx * 762.5f)) < 0.01f && v->p[1] == 760.0f &&
                                          std::fabs(v->p[2] - (cz + sz * 1370)) < 0.01f);
                    EXPECT_TRUE(found) << "corner of the table at " << cx << ", " << cz;
                }
    }
}

// The lightmap of every table top lays no lamp veil over it (that would pale its colour) and
// darkens it only a little: the table is the brightest-lit spot of each hall.
TEST(AssetData, LightmappedTableTopsKeepTheirColour) {
    for (int w = 1; w <= 4; ++w) {
        SCOPED_TRACE(w);
        ReadModel m;
        ASSERT_EQ(ParseModelFile(Bytes(GamePath("Data\\Models\\roomsh0" + std::to_string(w) + "2.tbm")), m), "");
        int first = 0, tops = 0;
        for (auto& mt : m.materials) {
            if (mt.name.rfind("table top", 0) == 0) {
                ASSERT_TRUE(mt.lightmap);
                ASSERT_GT(mt.lmW, 0);
                // Two triangles make one table, so t steps by 2 and the second table starts 6
                // vertices after the first.
                for (int t = 0; t < mt.triangles; t += 2, ++tops) {
                    // One quad per table: its corners and its middle.
                    const ReadVertex* v = &m.vertices[size_t(first + 3 * t)];
                    // The bounds start reversed, lowest at 1 and highest at 0, so coordinates
                    // within 0 to 1 pull them to the quad's real rectangle.
                    float lo[2] = {1, 1}, hi[2] = {0, 0};
                    for (int k = 0; k < 6; ++k)
                        for (int a = 0; a < 2; ++a) {
                            lo[a] = std::min(lo[a], v[k].lm[a]);
                            hi[a] = std::max(hi[a], v[k].lm[a]);
                        }
                    // Nine samples: the corners, the middles of the edges and the centre.
                    for (float fu : {0.0f, 0.5f, 1.0f})
                        for (float fv : {0.0f, 0.5f, 1.0f}) {
                            // A coordinate of 1 lands one past the last texel: with lmW 64 it
                            // gives x = 64, which the min below brings back to 63.
                            int x = int((lo[0] + (hi[0] - lo[0]) * fu) * mt.lmW);
                            int y = int((lo[1] + (hi[1] - lo[1]) * fv) * mt.lmH);
                            uint32_t px = mt.lightmapPixels[size_t(std::min(y, mt.lmH - 1)) * mt.lmW + std::min(x, mt.lmW - 1)];
                            // The low 24 bits are colour and the top byte is alpha. Black texels
                            // can only darken, and alpha 64 of 255 limits that to about a quarter.
                            EXPECT_EQ(px & 0xFFFFFFu, 0u) << "lamp veil on the table at " << fu << ", " << fv;
                            EXPECT_LE(px >> 24, 64u) << "table darkened at " << fu << ", " << fv;
                        }
                }
            }
            first += 3 * mt.triangles;
        }
        // Without this, a room with no material named "table top" would pass unchecked.
        EXPECT_GT(tops, 0);
    }
}

TEST(AssetData, EveryNamedSoundReadsBackAsPcm) {
    auto names = Manifest("sounds.txt");
    // The count is exact, so adding or removing a sound in the manifest means changing it here
    // too.
    ASSERT_EQ(names.size(), 22u);
    for (const std::string& n : names) {
        SCOPED_TRACE(n);
        WaveReader r;
        ASSERT_EQ(r.Open(GamePath(n).c_str(), nullptr, 0), S_OK);
        const WAVEFORMATEX* f = r.GetFormat();
        ASSERT_NE(f, nullptr);
        // Format tag 1 is uncompressed PCM.
        EXPECT_EQ(f->wFormatTag, 1);
        EXPECT_EQ(f->wBitsPerSample, 16);
        EXPECT_GT(r.GetSize(), 1000u);
    }
}

TEST(AssetData, EveryModelTextureDecodes) {
    auto names = Manifest("textures.txt");
    ASSERT_GT(names.size(), 40u);
    for (const std::string& n : names) {
        SCOPED_TRACE(n);
        DecodedImage img;
        ASSERT_TRUE(ReadImageFile(GamePath(n), img));
        // Zero would pass the bit test below, as 0 & -1 is 0.
        EXPECT_GT(img.width, 0);
        // Power-of-two sizes keep texture loading free of rescaling.
        EXPECT_EQ(img.width & (img.width - 1), 0);
        // A power of two has a single bit set: 256 & 255 is 0, while 300 & 299 is 296.
        EXPECT_EQ(img.height & (img.height - 1), 0);
    }
}
