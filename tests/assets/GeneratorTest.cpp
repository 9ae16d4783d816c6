// The data generator: geometry rules the renderer and the shadows rely on, the light baker,
// the synthesised sounds, and the same bytes on every run.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "assets/common/ImageRead.h"
#include "assets/models/GameModels.h"
#include "assets/models/LightmapBaker.h"
#include "assets/models/ModelTextures.h"
#include "assets/sounds/GameSounds.h"

namespace {

// Outward normal of a stored triangle: front faces are counter-clockwise on screen for the
// game's clockwise culling, i.e. cross(v2 - v0, v1 - v0) points out.
Vec3 StoredNormal(const Vertex* v) { return Cross(v[2].p - v[0].p, v[1].p - v[0].p); }

const Mesh BuildProp(const std::string& file) {
    for (const ModelEntry& e : PropModels())
        if (e.file == file) return e.build();
    ADD_FAILURE() << "no model " << file;
    return Mesh();
}

std::string TempDir() {
    char t[] = "/tmp/assets_test_XXXXXX";
    return mkdtemp(t);
}

void ListFiles(const std::string& dir, const std::string& rel, std::vector<std::string>& out) {
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        struct stat st;
        std::string p = dir + "/" + n;
        stat(p.c_str(), &st);
        if (S_ISDIR(st.st_mode)) ListFiles(p, rel + n + "/", out);
        else out.push_back(rel + n);
    }
    closedir(d);
    std::sort(out.begin(), out.end());
}

std::vector<int16_t> ReadPcm(const std::string& path) {
    std::vector<uint8_t> b;
    EXPECT_TRUE(ReadWholeFile(path, b));
    std::vector<int16_t> s;
    if (b.size() < 44) return s;
    s.resize((b.size() - 44) / 2);
    std::memcpy(s.data(), b.data() + 44, s.size() * 2);
    return s;
}

}  // namespace

TEST(Generator, EveryPropFacesOutwardAndFitsSixteenBitIndices) {
    for (const ModelEntry& e : PropModels()) {
        SCOPED_TRACE(e.file);
        Mesh m = e.build();
        EXPECT_LE(m.VertexCount(), 65535u);
        int bad = 0, total = 0;
        for (auto& t : m.tris) {
            ASSERT_EQ(t.size() % 3, 0u);
            for (size_t i = 0; i < t.size(); i += 3) {
                Vec3 n = StoredNormal(&t[i]);
                if (Length(n) < 1e-3f) continue;
                ++total;
                Vec3 vn = t[i].n + t[i + 1].n + t[i + 2].n;
                if (Dot(n, vn) <= 0) ++bad;
            }
        }
        EXPECT_GT(total, 0);
        EXPECT_EQ(bad, 0) << "triangles whose winding disagrees with their normals";
    }
}

TEST(Generator, ShadowCastersAreClosedWithIdenticalCorners) {
    for (const char* file : {"ball001.eff", "raket001.eff"}) {
        SCOPED_TRACE(file);
        Mesh m = BuildProp(file);
        // Each directed edge must meet its reverse exactly once (bit-identical corners).
        // The racket is two closed pieces (blade and handle), so count per material group:
        // blade = face + edge materials, handle = the rest.
        std::map<std::tuple<float, float, float, float, float, float>, int> edges;
        for (size_t mi = 0; mi < m.tris.size(); ++mi) {
            const auto& t = m.tris[mi];
            for (size_t i = 0; i < t.size(); i += 3)
                for (int k = 0; k < 3; ++k) {
                    Vec3 a = t[i + k].p, b = t[i + (k + 1) % 3].p;
                    edges[{a.x, a.y, a.z, b.x, b.y, b.z}] += 1;
                }
        }
        int open = 0;
        for (auto& [e, c] : edges) {
            auto rev = std::make_tuple(std::get<3>(e), std::get<4>(e), std::get<5>(e), std::get<0>(e), std::get<1>(e),
                                       std::get<2>(e));
            auto it = edges.find(rev);
            if (c != 1 || it == edges.end() || it->second != 1) ++open;
        }
        EXPECT_EQ(open, 0);
    }
}

TEST(Generator, BallAndRacketHaveTheGameSizes) {
    Mesh ball = BuildProp("ball001.eff");
    for (auto& t : ball.tris)
        for (auto& v : t) ASSERT_NEAR(Length(v.p), 19.0f, 1e-3f);
    Mesh racket = BuildProp("raket001.eff");
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (auto& t : racket.tris)
        for (auto& v : t) {
            float p[3] = {v.p.x, v.p.y, v.p.z};
            for (int k = 0; k < 3; ++k) { lo[k] = std::min(lo[k], p[k]); hi[k] = std::max(hi[k], p[k]); }
        }
    EXPECT_NEAR(hi[0], 83.25f, 0.01f);
    EXPECT_NEAR(lo[0], -83.25f, 0.01f);
    EXPECT_NEAR(hi[1], 92.0f, 0.5f);
    EXPECT_NEAR(lo[1], -187.0f, 0.01f);
    // The first material is the face, where the game puts the racket skins.
    ASSERT_FALSE(racket.materials.empty());
    EXPECT_EQ(racket.materials[0].name, "racket face");
}

// A table over a lit floor: the floor under it is darker in the lightmap than open floor.
TEST(Generator, BakedLightShadowsTheFloorUnderATable) {
    Mesh room;
    room.Use(Mat("floor", "x.jpg"));
    room.Plane(Vec3(-2000, 0, -2000), Vec3(0, 0, 4000), Vec3(4000, 0, 0), 1, 1, 0, 0);
    Mesh table;
    table.Use(Mat("table", "x.jpg"));
    table.Box(Vec3(-500, 700, -500), Vec3(500, 760, 500));
    MeshMaterial glow = GlowMat("lamp", "x.jpg");
    table.Use(glow);
    table.Box(Vec3(-50, 2900, -50), Vec3(50, 2950, 50));
    Lamp lamp;
    lamp.pos = Vec3(0, 2500, 0);
    lamp.intensity = 1;
    lamp.range = 4000;
    BakeSettings s;
    s.texel = 50;
    auto maps = BakeLightmaps(room, {&room, &table}, {lamp}, s);
    ASSERT_EQ(maps.size(), 1u);
    const LightmapImage& lm = maps[0];
    ASSERT_GT(lm.width, 0);
    // Texel at a floor point from the lightmap coordinates of the quad's corners (an affine map).
    const auto& t = room.tris[0];
    auto texel = [&](float x, float z) {
        const Vertex& a = t[0];
        const Vertex& b = t[1];
        const Vertex& c = t[2];
        float det = (b.p.x - a.p.x) * (c.p.z - a.p.z) - (c.p.x - a.p.x) * (b.p.z - a.p.z);
        float l1 = ((x - a.p.x) * (c.p.z - a.p.z) - (c.p.x - a.p.x) * (z - a.p.z)) / det;
        float l2 = ((b.p.x - a.p.x) * (z - a.p.z) - (x - a.p.x) * (b.p.z - a.p.z)) / det;
        float u = a.lu + l1 * (b.lu - a.lu) + l2 * (c.lu - a.lu), v = a.lv + l1 * (b.lv - a.lv) + l2 * (c.lv - a.lv);
        int px = std::clamp(int(u * lm.width), 0, lm.width - 1), py = std::clamp(int(v * lm.height), 0, lm.height - 1);
        return lm.argb[size_t(py) * lm.width + px];
    };
    uint32_t under = texel(0, 0), open = texel(1800, 1800), bright = texel(700, 0);
    // Darkening texels are black with alpha = how much darker.
    EXPECT_EQ(under & 0xFFFFFF, 0u);
    EXPECT_GT(under >> 24, (open >> 24) + 40);
    // Beside the table, near the lamp, the floor is lit: less darkening than in the shadow.
    EXPECT_LT(bright >> 24, under >> 24);
    // The glowing material is not in the target mesh; the floor's coordinates lie inside the map.
    for (auto& v : t) {
        EXPECT_GE(v.lu, 0.0f); EXPECT_LE(v.lu, 1.0f);
        EXPECT_GE(v.lv, 0.0f); EXPECT_LE(v.lv, 1.0f);
    }
}

// Under a strong lamp a surface gets at most its material's veil of lamp colour, and one
// without a veil is left exactly as the plain model shows it (nothing laid over it).
TEST(Generator, BakedLampLightIsCappedByTheMaterialsVeil) {
    Mesh room;
    MeshMaterial veiled = Mat("veiled", "x.jpg"), bare = Mat("bare", "x.jpg");
    bare.veil = 0;
    room.Use(veiled);
    room.Plane(Vec3(-1000, 0, -1000), Vec3(0, 0, 2000), Vec3(1000, 0, 0), 1, 1, 0, 0);
    room.Use(bare);
    room.Plane(Vec3(0, 0, -1000), Vec3(0, 0, 2000), Vec3(1000, 0, 0), 1, 1, 0, 0);
    Lamp lamp;
    lamp.pos = Vec3(0, 1500, 0);
    lamp.intensity = 4;
    lamp.range = 8000;
    BakeSettings s;
    s.texel = 100;
    s.aoRays = 0;
    auto maps = BakeLightmaps(room, {&room}, {lamp}, s);
    ASSERT_EQ(maps.size(), 2u);
    uint32_t veilMax = 0;
    for (uint32_t px : maps[0].argb)
        if (px & 0xFFFFFFu) veilMax = std::max(veilMax, px >> 24);
    EXPECT_GT(veilMax, 0u);
    EXPECT_LE(veilMax, uint32_t(veiled.veil * 255 + 1));
    size_t texels = 0;
    for (uint32_t px : maps[1].argb) texels += px == 0 ? 1 : 0;
    EXPECT_EQ(texels, maps[1].argb.size());
}

// A glowing screen mapped once over its texture carries that picture as its lightmap (so it
// shows at full brightness); a glow tiled over several repeats keeps the uniform lift.
TEST(Generator, GlowingScreenShowsItsOwnPictureInTheLightmap) {
    Mesh room;
    room.Use(GlowMat("screen", "pic.jpg"));
    room.Plane(Vec3(0, 0, 0), Vec3(1000, 0, 0), Vec3(0, 1000, 0), 1, 1, 0, 0);
    room.Use(GlowMat("tiled", "pic.jpg"));
    room.Plane(Vec3(0, 0, 100), Vec3(1000, 0, 0), Vec3(0, 1000, 0), 1, 1, 300, 300);
    BakeSettings s;
    s.glowTexture = [](const std::string& name, Image& out) {
        if (name != "pic.jpg") return false;
        out = Image(4, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) out.Set(x, y, Rgb(x / 3.0f, y, 0.5f));
        return true;
    };
    auto maps = BakeLightmaps(room, {&room}, {}, s);
    ASSERT_EQ(maps.size(), 2u);
    ASSERT_EQ(maps[0].width, 4);
    ASSERT_EQ(maps[0].height, 2);
    EXPECT_EQ(maps[0].argb[0], 0xD8000080u);
    EXPECT_EQ(maps[0].argb[7], 0xD8FFFF80u);
    for (const Vertex& v : room.tris[0]) {
        EXPECT_EQ(v.lu, v.u);
        EXPECT_EQ(v.lv, v.v);
    }
    EXPECT_EQ(maps[1].width, 2);
    for (uint32_t px : maps[1].argb) EXPECT_EQ(px, maps[1].argb[0]);
}

// Scenery meant to be seen during play stands inside the view of the settled match camera
// (eye 1000 above the table and 2870 behind its centre, looking at the centre; 60 by 46
// degrees), wherever the hall's placement puts the room.
TEST(Generator, HallScreenAndFiresAreInTheMatchView) {
    const Vec3 eye(0, 1000, -2870), fwd = Normalize(Vec3(0, 0, 0) - eye);
    const Vec3 right = Normalize(Cross(Vec3(0, 1, 0), fwd)), up = Cross(fwd, right);
    auto inView = [&](Vec3 p) {
        Vec3 d = p - eye;
        float z = Dot(d, fwd);
        return z > 0 && std::fabs(Dot(d, right) / z) <= std::tan(1.0471976f / 2) &&
               std::fabs(Dot(d, up) / z) <= std::tan(0.8028515f / 2);
    };
    struct Case { const char* file; const char* material; std::vector<Vec3> roomAt; };
    const Case cases[] = {
        // The arena's screen with the room shifted either way across; the courtyard's fires
        // while the match is played at the table in front of the castle wall.
        {"ekran001.eff", "hall screen", {Vec3(-2000, -760, 0), Vec3(2000, -760, 0)}},
        {"fire001.eff", "brazier flames", {Vec3(0, -760, -5000)}},
    };
    for (const Case& c : cases)
        for (Vec3 at : c.roomAt) {
            SCOPED_TRACE(std::string(c.file) + " at x " + std::to_string(at.x));
            Mesh m = BuildProp(c.file);
            size_t seen = 0, all = 0;
            for (size_t i = 0; i < m.materials.size(); ++i) {
                if (m.materials[i].name != c.material) continue;
                for (const Vertex& v : m.tris[i]) {
                    ++all;
                    seen += inView(v.p + at) ? 1 : 0;
                }
            }
            ASSERT_GT(all, 0u);
            // The flames may lick out of the top of the view; the screen is seen whole.
            if (std::string(c.file) == "ekran001.eff") EXPECT_EQ(seen, all);
            else EXPECT_GE(seen * 2, all);
        }
}

TEST(Generator, SoundsHaveTheirLengthsLoopCleanlyAndDoNotClip) {
    std::string dir = TempDir();
    GenerateSounds(dir);
    struct Len { const char* file; int samples; };
    const Len lens[] = {{"rain.wav", 194790}, {"cullerl.wav", 12877}, {"cullerr.wav", 12877}};
    for (const Len& l : lens) EXPECT_EQ(ReadPcm(dir + "/data/sound/" + l.file).size(), size_t(l.samples)) << l.file;
    // Loops: the jump from the last sample to the first is no bigger than the sound's usual steps.
    for (const char* f : {"rain.wav", "cullerl.wav", "cullerr.wav"}) {
        auto s = ReadPcm(dir + "/data/sound/" + f);
        ASSERT_FALSE(s.empty());
        double mean = 0;
        int maxStep = 0;
        for (size_t i = 1; i < s.size(); ++i) {
            int d = std::abs(s[i] - s[i - 1]);
            mean += d;
            maxStep = std::max(maxStep, d);
        }
        mean /= s.size() - 1;
        int seam = std::abs(s.front() - s.back());
        EXPECT_LE(seam, std::max(4 * mean, double(maxStep) * 0.5)) << f;
    }
    for (const std::string& name : GameSoundNames()) {
        std::string file = name;
        for (char& c : file) c = char(std::tolower(static_cast<unsigned char>(c)));
        auto s = ReadPcm(dir + "/data/sound/" + file);
        ASSERT_FALSE(s.empty()) << file;
        int peak = 0;
        for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
        EXPECT_LT(peak, 32000) << file << " clips";
        EXPECT_GT(peak, 3000) << file << " is nearly silent";
    }
}

TEST(Generator, WritesTheSameBytesOnEveryRun) {
    std::string a = TempDir(), b = TempDir();
    GenerateModels(a);
    GenerateSounds(a);
    GenerateModels(b);
    GenerateSounds(b);
    std::vector<std::string> fa, fb;
    ListFiles(a, "", fa);
    ListFiles(b, "", fb);
    ASSERT_EQ(fa, fb);
    ASSERT_GT(fa.size(), 100u);
    for (const std::string& f : fa) {
        std::vector<uint8_t> x, y;
        ReadWholeFile(a + "/" + f, x);
        ReadWholeFile(b + "/" + f, y);
        EXPECT_TRUE(x == y) << f;
    }
}

// Every texture a model names is generated, and the manifest lists every generated one.
TEST(Generator, ModelTexturesAreGeneratedAndListed) {
    std::set<std::string> made;
    for (const std::string& n : ModelTextureNames()) made.insert(n);
    std::set<std::string> listed;
    std::ifstream in(std::string(std::getenv("TEST_SRC_DIR")) + "/assets/manifest/textures.txt");
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) listed.insert(l.substr(l.rfind('\\') + 1));
    EXPECT_EQ(made, listed);
    // Names the pictures half draws (skins, flame frames, puzzle pictures, flags).
    const std::set<std::string> fromPictures = {"pic001.jpg", "svech001.tga", "flag001.jpg"};
    for (const ModelEntry& e : PropModels()) {
        Mesh m = e.build();
        for (const MeshMaterial& mt : m.materials) {
            std::string t = mt.texture;
            for (char& c : t) c = char(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_TRUE(made.count(t) || fromPictures.count(t)) << e.file << ": " << mt.texture;
        }
    }
}
