/*
 * Paints the models' textures from noise and simple shapes. All builds a table that pairs each
 * file name with a painter closure and an alpha flag, and no pixel is computed until an entry's
 * make runs. Most painters go through Paint, which calls a function of (u, v) for each pixel, and
 * the shared patterns such as tiles, bricks and brushed metal are thin layers over it. The public
 * functions read the same table: one lists the names, one paints a single image in memory, and one
 * spreads the whole table over threads and saves the files.
 */
#include "assets/models/ModelTextures.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <thread>

#include "assets/models/TextureMaker.h"

namespace {

const float kPi = 3.14159265f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Eased step from 0 at e0 to 1 at e1, flat outside. Passing the larger edge first turns it into a
// falling ramp, which many painters here rely on: Smooth(0.3, 0.18, r) is 1 up to r = 0.18 and 0
// from r = 0.3. The edges must differ, since their difference is the divisor.
float Smooth(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Fills an image from a function of (u, v) in 0..1 returning colour and alpha.
template <class F>
Image Paint(int w, int h, F f) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Reset for each pixel, so a painter that ignores its third argument gives an opaque
            // image.
            float a = 1;
            // Samples at pixel centres, so u and v stay strictly between 0 and 1. The painters
            // depend on it: int(u * 4) can reach 3 but not 4. The call also fills in a, so it has
            // to come before Set.
            Rgb c = f((x + 0.5f) / w, (y + 0.5f) / h, a);
            img.Set(x, y, c, a);
        }
    return img;
}

// Blends a and b by fractal noise, with contrast stretching the noise about its middle. At
// contrast 1 a noise value of 0.25 already gives pure a; at 0.4 it gives 0.5 - 0.25 * 0.8 = 0.3, a
// much flatter mix.
Image Noisy(int size, Rgb a, Rgb b, int cells, int oct, int seed, float contrast = 1) {
    return Paint(size, size, [&](float u, float v, float&) {
        float n = Fbm(u, v, cells, oct, seed);
        return Mix(a, b, Clamp01(0.5f + (n - 0.5f) * 2 * contrast));
    });
}

// Rectangular tiles (n x m per texture) with grout and per-tile tone.
Image Tiles(int size, int nx, int ny, Rgb base, Rgb alt, Rgb grout, float groutW, int seed, bool checker,
            float bevel = 0.0f) {
    return Paint(size, size, [&](float u, float v, float&) {
        float fx = u * nx, fy = v * ny;
        int ix = int(fx), iy = int(fy);
        float lx = fx - ix, ly = fy - iy;
        // Hashed from the cell numbers, so all pixels of a tile share one tone and neighbours
        // differ.
        float tone = Hash01(ix, iy, seed);
        Rgb c = checker ? ((ix + iy) % 2 ? alt : base) : Mix(base, alt, tone);
        float n = Fbm(u, v, 8, 4, seed + 3);
        c = Scale(c, 0.9f + 0.2f * n);
        // Distance to the nearest tile edge in pixels, which lets groutW and bevel be given in
        // pixels too. With 4 tiles on a 512 image, lx = 0.25 is 0.25 * 512 / 4 = 32 pixels in.
        float e = std::min(std::min(lx, 1 - lx) * size / nx, std::min(ly, 1 - ly) * size / ny);
        if (bevel > 0) {
            float b = Clamp01(e / bevel);
            // The tile's diagonal splits it into a lit and a shaded half. The tint is strongest at
            // the edge and has faded out bevel pixels further in.
            float light = (lx < ly ? 1.06f : 0.94f);
            c = Scale(c, 1 + (light - 1) * (1 - b));
        }
        // Pure grout up to half of groutW and pure tile from groutW on; with 4 that means a soft
        // edge between 2 and 4 pixels.
        return Mix(grout, c, Smooth(groutW * 0.5f, groutW, e));
    });
}

Image Bricks(int size, int rows, int cols, Rgb a, Rgb b, Rgb mortar, int seed) {
    return Paint(size, size, [&](float u, float v, float&) {
        float fy = v * rows;
        int iy = int(fy);
        // Odd courses move by half a brick, so fx can run past cols and the last brick of such a
        // course is cut by the image edge.
        float fx = u * cols + (iy % 2 ? 0.5f : 0);
        int ix = int(std::floor(fx));
        float lx = fx - ix, ly = fy - iy;
        // Wraps the column so that the two halves of a cut brick share a tone when the texture
        // repeats: with 3 columns, the half brick at the right has ix = 3 and takes the tone of
        // column 0.
        float tone = Hash01(((ix % cols) + cols) % cols, iy, seed);
        Rgb c = Mix(a, b, tone);
        float n = Fbm(u, v, 16, 4, seed + 1);
        c = Scale(c, 0.82f + 0.3f * n);
        float e = std::min(std::min(lx, 1 - lx) * size / cols, std::min(ly, 1 - ly) * size / rows);
        // Chipped edges: the mortar line wobbles.
        float w = 1.6f + 1.5f * Fbm(u, v, 32, 2, seed + 2);
        return Mix(Scale(mortar, 0.9f + 0.2f * n), c, Smooth(w * 0.6f, w, e));
    });
}

// Dressed stone blocks in courses: two or three blocks a course, each course shifted by its
// own amount, blocks lit along their top edges and shaded along their feet.
Image Ashlar(int size, int rows, Rgb a, Rgb b, Rgb mortar, int seed) {
    return Paint(size, size, [&](float u, float v, float&) {
        float fy = v * rows;
        int iy = int(fy);
        float ly = fy - iy;
        // Depends on the course alone. If it varied with u, the blocks of one course would not
        // line up.
        int cols = Hash01(iy, 3, seed) > 0.5f ? 3 : 2;
        float fx = u * cols + Hash01(iy, 1, seed);
        int ix = int(std::floor(fx));
        float lx = fx - ix;
        // The shift in fx can push ix up to cols, and the remainder gives that block the tone of
        // the one at the left edge, which it continues when the image repeats.
        float tone = Hash01(ix % cols, iy, seed);
        float n = Fbm(u, v, 16, 4, seed + 1);
        Rgb c = Scale(Mix(a, b, tone), 0.8f + 0.35f * n);
        float px = float(size) / rows;
        // All three distances are in pixels. The side distance divides by this course's own block
        // count, so joints are equally thick in courses of two and of three blocks.
        float top = ly * px, foot = (1 - ly) * px, side = std::min(lx, 1 - lx) * size / cols;
        // Three separate edge effects add up: up to 20% brighter within 5 pixels of the top, 30%
        // darker within 6 of the foot and 15% darker within 4 of a side.
        c = Scale(c, 1 + 0.2f * (1 - Smooth(0, 5, top)) - 0.3f * (1 - Smooth(0, 6, foot)) - 0.15f * (1 - Smooth(0, 4, side)));
        float w = 1.4f + 1.4f * Fbm(u, v, 32, 2, seed + 2);
        return Mix(Scale(mortar, 0.9f + 0.2f * n), c, Smooth(w * 0.6f, w, std::min(std::min(top, foot), side)));
    });
}

Image Planks(int w, int h, int count, Rgb light, Rgb dark, int seed) {
    return Paint(w, h, [&](float u, float v, float&) {
        float fx = u * count;
        int ix = int(fx);
        float lx = fx - ix;
        // Each plank reads the grain from its own starting point along v, so the pattern does not
        // run on across neighbouring planks.
        float off = Hash01(ix, 0, seed);
        float vv = v + off;
        float grain = std::sin((vv * 40 + Fbm(u * 0.2f + off, vv, 4, 3, seed) * 6) * kPi + lx * 3) * 0.5f + 0.5f;
        float fine = Fbm(u * 4, vv, 32, 3, seed + 7);
        Rgb c = Mix(dark, light, 0.35f + 0.4f * grain * 0.6f + 0.3f * fine);
        c = Scale(c, 0.88f + 0.24f * Hash01(ix, 1, seed));
        // Pixels to the nearest long edge; the gap between planks is a darkening over the last 1.5
        // pixels, down to 0.75 of the colour.
        float e = std::min(lx, 1 - lx) * w / count;
        c = Scale(c, 0.75f + 0.25f * Smooth(0, 1.5f, e));
        // Butt joints along the plank.
        float joint = std::fmod(vv * 2 + Hash01(ix, 2, seed), 1.0f);
        // The factor of 2 in joint gives a joint every half image height, shifted per plank by a
        // hash. The width of 0.006 is measured in that half height, so on a 256-pixel image it
        // covers about 0.8 pixel on each side.
        c = Scale(c, 0.8f + 0.2f * Smooth(0, 0.006f, std::min(joint, 1 - joint)));
        return c;
    });
}

Image Grain(int w, int h, Rgb light, Rgb dark, int seed) {
    return Paint(w, h, [&](float u, float v, float&) {
        float warp = Fbm(u, v, 4, 3, seed) * 3;
        // Nine light and dark periods across the width, bent by the low-frequency warp. Squaring
        // ring below narrows the light bands and widens the dark ones.
        float ring = std::sin((u * 18 + warp) * kPi) * 0.5f + 0.5f;
        float fine = Fbm(u, v, 64, 2, seed + 5);
        return Mix(dark, light, 0.3f + 0.5f * ring * ring + 0.2f * fine);
    });
}

Image Brushed(int size, Rgb base, int seed, float amount = 0.12f) {
    return Paint(size, size, [&](float u, float v, float&) {
        // The noise is sampled far more densely along v than along u (256 against 2, 128 against
        // 8), which stretches it into long streaks along u.
        float streak = ValueNoise(u * 2, v * 256, 0, seed) * 0.6f + ValueNoise(u * 8, v * 128, 0, seed + 1) * 0.4f;
        float blot = Fbm(u, v, 4, 3, seed + 2);
        // The inner weights sum to 1, so for noise from 0 to 1 the brightness stays within amount
        // of the base: 0.88 to 1.12 at the default of 0.12.
        return Scale(base, 1 - amount + 2 * amount * (0.6f * streak + 0.4f * blot));
    });
}

Image Marble(int size, Rgb base, Rgb vein, int seed, float veins = 6) {
    return Paint(size, size, [&](float u, float v, float&) {
        float t = Fbm(u, v, 4, 5, seed) * 5;
        // Zero wherever the warped diagonal coordinate reaches a whole number; those curves become
        // the veins, and t is what bends them away from straight lines.
        float s = std::fabs(std::sin((u + v) * veins * kPi + t * kPi));
        // The high power keeps only a thin line around each zero: s = 0.1 still gives about 0.35,
        // while s = 0.5 gives about 0.001. As s lies between 0 and 1, the base cannot go negative.
        float line = std::pow(1 - s, 10.0f);
        float cloud = Fbm(u, v, 8, 4, seed + 9);
        return Mix(Scale(base, 0.92f + 0.12f * cloud), vein, line * 0.8f);
    });
}

// Table top: the whole playing surface on one image; white border lines and the centre line.
Image TableTop(Rgb colour, int seed) {
    // Square although the table is long: seen from the match camera the length is foreshortened,
    // and a shorter image keeps the lines in the mip level the far half is drawn with.
    const float W = 1525, L = 2740;
    return Paint(512, 512, [&](float u, float v, float&) {
        // From here on distances are in millimetres of table. The square image makes a pixel about
        // 3.0 mm wide but 5.4 mm long, so a width in pixels would come out differently in the two
        // directions.
        float x = u * W, z = v * L;
        float n = Fbm(u, v * 2, 16, 4, seed);
        Rgb c = Scale(colour, 0.95f + 0.08f * n);
        float edge = std::min(std::min(x, W - x), std::min(z, L - z));
        // The centre line falls between two pixel columns. Their centres lie about 1.5 mm away and
        // become fully white, while the next pair at about 4.5 mm gets only a tenth of the white.
        float centre = std::fabs(x - W / 2);
        Rgb white = Hex(0xF2F2EE);
        // White is solid up to 18 mm from the edge and fades over the last 2 mm: at 19 mm the
        // weight is 0.5.
        if (edge < 20) c = Mix(c, white, Smooth(0, 2, 20 - edge));
        // The centre line is drawn a little wider than on a real table so that it still reads
        // as a clean line at the far end of the table, in the smaller mip levels.
        if (centre < 3.2f) c = Mix(c, white, 1);
        else if (centre < 4.6f) c = Mix(c, white, 1 - (centre - 3.2f) / 1.4f);
        return c;
    });
}

// Concentric bands of equal width, listed from the centre outwards. The list must not be empty,
// because the band index is clamped to its last entry.
Image Rings(int size, const std::vector<Rgb>& bands, float alpha, bool hole) {
    return Paint(size, size, [&](float u, float v, float& a) {
        float r = std::hypot(u - 0.5f, v - 0.5f) * 2;  // 0 centre .. 1 rim
        // In the image corners r reaches about 1.41, past the last band, so the index is held
        // there; alpha is zero in that region.
        int k = std::min(int(bands.size()) - 1, int(r * bands.size()));
        Rgb c = bands[size_t(k)];
        float f = r * bands.size() - k;
        c = Scale(c, 0.92f + 0.16f * std::sin(f * kPi));
        // Edges in falling order: full alpha up to 0.955 of the radius and none from 0.98, which
        // softens the rim.
        float rim = Smooth(0.98f, 0.955f, r);
        a = alpha * rim * (hole && r < 0.02f ? 0 : 1);
        if (r > 1) a = 0;
        return c;
    });
}

// A single colour shaped by alpha alone: centreAlpha out to inner, nothing from outer on. For the
// soft shadow, with 0.55, 0.2 and 1.0, the alpha at r = 0.6 is half of the peak, 0.275.
Image SoftDisc(int size, Rgb c, float centreAlpha, float inner, float outer) {
    return Paint(size, size, [&](float u, float v, float& a) {
        float r = std::hypot(u - 0.5f, v - 0.5f) * 2;
        a = centreAlpha * Smooth(outer, inner, r);
        return c;
    });
}

struct Tex {
    std::string name;  // lower case, under data/textures/game
    // Runs long after All has returned, so a painter must hold its captures by value or use static
    // data.
    std::function<Image()> make;
    // Chooses the file format when saving, TGA if set and JPEG if not.
    bool alpha = false;
};

// Builds a fresh table on each call, which is cheap because only closures are stored. Lookup takes
// the first matching name, so a repeated name would hide the later entry.
std::vector<Tex> All() {
    std::vector<Tex> t;
    // The flag, not the extension, selects the encoder, so .jpg names go through J and .tga names
    // through A.
    auto J = [&](const char* n, std::function<Image()> f) { t.push_back({n, std::move(f), false}); };
    auto A = [&](const char* n, std::function<Image()> f) { t.push_back({n, std::move(f), true}); };

    // Shared by every world.
    J("ball_skin.jpg", [] {
        return Paint(128, 64, [](float u, float v, float&) {
            // On 64 rows the two middle ones lie 0.0078 from v = 0.5 and the next 0.023, so the
            // seam is exactly two pixels high.
            float seam = std::fabs(v - 0.5f);
            Rgb c = Mix(Hex(0xFFFDF6), Hex(0xF2EEE4), Fbm(u, v, 4, 2, 5));
            return seam < 0.01f ? Scale(c, 0.93f) : c;
        });
    });
    J("tbl_blue.jpg", [] { return TableTop(Hex(0x1A4E9E), 11); });
    J("tbl_green.jpg", [] { return TableTop(Hex(0x14603A), 12); });
    J("tbl_slate.jpg", [] { return TableTop(Hex(0x15428A), 13); });
    J("tbl_frame.jpg", [] { return Brushed(128, Hex(0x3A3F46), 14, 0.08f); });
    J("steel.jpg", [] { return Brushed(256, Hex(0xA8AEB4), 15); });
    J("steel_dark.jpg", [] { return Brushed(256, Hex(0x4A4F55), 16); });
    J("wood_light.jpg", [] { return Grain(128, 256, Hex(0xD9B483), Hex(0xA5753F), 17); });
    J("wood_dark.jpg", [] { return Grain(256, 256, Hex(0x7A4A26), Hex(0x3E2210), 18); });
    J("rubber_red.jpg", [] { return Noisy(64, Hex(0xA01818), Hex(0xC42626), 16, 2, 19, 0.4f); });
    J("edge_black.jpg", [] { return Noisy(64, Hex(0x151515), Hex(0x2A2A2A), 8, 2, 20); });
    J("lamp_white.jpg", [] {
        return Paint(64, 64, [](float u, float v, float&) {
            float e = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
            return Mix(Hex(0xBFC4C8), Hex(0xFFFFF8), Smooth(0.02f, 0.12f, e));
        });
    });
    J("net_post.jpg", [] { return Brushed(64, Hex(0x2B2F33), 21, 0.1f); });
    A("metka.tga", [] {
        return Paint(128, 128, [](float u, float v, float& a) {
            float r = std::hypot(u - 0.5f, v - 0.5f) * 2;
            // A soft ring centred on r = 0.78 that fades to nothing 0.16 to either side, so it
            // spans 0.62 to 0.94 and stays clear of the dot, which ends at 0.3.
            float ring = Smooth(0.16f, 0.0f, std::fabs(r - 0.78f)) * 0.95f;
            float dot = Smooth(0.3f, 0.18f, r) * 0.7f;
            a = std::max(ring, dot);
            return Mix(Hex(0xFFD24A), Hex(0xFFF6C8), dot);
        });
    });
    A("shadow_soft.tga", [] { return SoftDisc(128, Rgb(0, 0, 0), 0.55f, 0.2f, 1.0f); });

    // World 1: the training and match hall.
    J("w1_floor.jpg", [] {
        return Paint(512, 512, [](float u, float v, float&) {
            float n = Fbm(u, v, 8, 5, 101), fine = Fbm(u, v, 128, 2, 102);
            return Scale(Mix(Hex(0x8E3B2E), Hex(0xA5493A), n), 0.9f + 0.15f * fine);
        });
    });
    J("w1_line.jpg", [] { return Noisy(32, Hex(0xE8E8E0), Hex(0xFFFFFF), 4, 2, 103); });
    J("w1_wall.jpg", [] {
        // Acoustic panels, four across and two up, each a slightly different tone.
        return Paint(256, 256, [](float u, float v, float&) {
            int ix = int(u * 4), iy = int(v * 2);
            float lx = u * 4 - ix, ly = v * 2 - iy;
            float tone = Hash01(ix, iy, 111);
            Rgb c = Mix(Hex(0x9FAEBE), Hex(0xAFBCC9), tone);
            float n = Fbm(u, v, 16, 3, 104);
            c = Scale(c, 0.95f + 0.07f * n);
            // The image has 256 pixels for 64 repeats, so a cell is 4 pixels wide and just one
            // pixel in each 4 x 4 block passes both tests.
            float perf = std::fmod(u * 64, 1.0f) < 0.25f && std::fmod(v * 64, 1.0f) < 0.25f ? 0.93f : 1.0f;
            c = Scale(c, perf);
            // Pixels to the panel edge; a panel is 64 wide and 128 high, hence the two factors.
            float e = std::min(std::min(lx, 1 - lx) * 64, std::min(ly, 1 - ly) * 128);
            return Scale(c, 0.72f + 0.28f * Smooth(0.5f, 2.0f, e));
        });
    });
    J("w1_banner.jpg", [] {
        // A club banner: stripes and a racket emblem.
        return Paint(128, 256, [](float u, float v, float&) {
            Rgb c = Mix(Hex(0x1B3F7A), Hex(0x24508F), Fbm(u, v, 8, 3, 112));
            // From here each shape simply paints over what came before, so the order of these
            // tests decides what lies in front.
            if (std::fabs(u - 0.5f) > 0.38f) c = Hex(0xE8B830);
            if (v > 0.86f && v < 0.9f) c = Hex(0xF2F2F2);
            // The image is twice as high as wide, and doubling v makes the blade round in pixels:
            // 0.22 across and 0.11 down are both about 28 pixels.
            float d = std::hypot((u - 0.5f) * 1.0f, (v - 0.38f) * 2.0f);
            if (d < 0.22f) c = Mix(Hex(0xC82828), Hex(0xE04040), 1 - d / 0.22f);
            // The handle begins at v = 0.49, just where the blade ends (0.38 + 0.22 / 2).
            if (std::fabs(u - 0.5f) < 0.045f && v > 0.49f && v < 0.68f) c = Hex(0xD9B483);
            float ball = std::hypot(u - 0.74f, (v - 0.27f) * 2);
            if (ball < 0.07f) c = Hex(0xFFFFFF);
            return c;
        });
    });
    J("w1_wainscot.jpg", [] { return Planks(256, 256, 6, Hex(0x3C6FB4), Hex(0x2A5592), 105); });
    J("w1_ceiling.jpg", [] { return Tiles(256, 4, 4, Hex(0xE4E6E8), Hex(0xD6D8DA), Hex(0x9A9EA2), 3, 106, false); });
    J("w1_window.jpg", [] {
        return Paint(256, 256, [](float u, float v, float&) {
            float fx = std::fmod(u * 4, 1.0f), fy = std::fmod(v * 2, 1.0f);
            // Each pane carries 5% of frame on every side, so the bars between two panes are twice
            // as thick as the outer border.
            bool frame = fx < 0.05f || fx > 0.95f || fy < 0.05f || fy > 0.95f;
            Rgb sky = Mix(Hex(0xBFD8F0), Hex(0x7FA9D8), v);
            sky = Mix(sky, Hex(0xFFFFFF), 0.3f * Fbm(u, v, 4, 4, 107));
            return frame ? Hex(0x5A6068) : sky;
        });
    });
    J("w1_barrier.jpg", [] {
        return Paint(256, 128, [](float u, float v, float&) {
            Rgb c = Mix(Hex(0x17305C), Hex(0x1E3C70), Fbm(u, v, 8, 3, 108));
            if (v > 0.12f && v < 0.2f) c = Hex(0xE8B830);
            if (v < 0.04f || v > 0.96f) c = Hex(0x0C1A34);
            return c;
        });
    });
    J("w1_bench.jpg", [] { return Planks(128, 128, 4, Hex(0xC89A62), Hex(0x96683A), 109); });

    // World 2: the storm courtyard.
    J("w2_flags.jpg", [] { return Tiles(512, 4, 4, Hex(0x6E6A62), Hex(0x57534D), Hex(0x26241F), 4, 201, false, 6); });
    J("w2_stone.jpg", [] { return Bricks(256, 6, 3, Hex(0x9A948A), Hex(0x7C766D), Hex(0x4C4842), 202); });
    J("w2_castle.jpg", [] {
        // Rough ashlar darkened by the rain: streaks run down from the courses.
        Image img = Ashlar(256, 5, Hex(0x6A655D), Hex(0x2C2A27), Hex(0x121110), 203);
        // A second pass over the finished stone. Each pixel is read and written back on its own,
        // so the order of the loops does not affect the result.
        for (int y = 0; y < img.H(); ++y)
            for (int x = 0; x < img.W(); ++x) {
                float u = (x + 0.5f) / img.W(), v = (y + 0.5f) / img.H();
                // Sixteen times denser across than down, which draws the noise out into vertical
                // streaks.
                float streak = ValueNoise(u * 24, v * 1.5f, 0, 216);
                // Moss appears only where the noise exceeds 0.62 and is full from 0.8; even there
                // it covers the stone by half.
                float moss = Smooth(0.62f, 0.8f, Fbm(u, v, 6, 4, 217));
                Rgb c = Scale(img.Get(x, y), 0.8f + 0.35f * streak);
                img.Set(x, y, Mix(c, Hex(0x3A4428), moss * 0.5f));
            }
        return img;
    });
    J("w2_rock.jpg", [] {
        // Weathered rock: cracks along the ridges of the noise, darker in the hollows.
        return Paint(256, 256, [](float u, float v, float&) {
            float n = Fbm(u, v, 6, 6, 204), r = Fbm(u, v, 10, 4, 219);
            // The stretch of 2.4 saturates outside roughly 0.29 to 0.71, so the clamp is needed to
            // keep the mix between the two colours.
            Rgb c = Mix(Hex(0x3A3632), Hex(0x8A8278), Clamp01(0.5f + (n - 0.5f) * 2.4f));
            // The pixels where r is close to 0.5 form a contour line of the noise, which gives
            // long thin cracks instead of blobs.
            float crack = Smooth(0.035f, 0.0f, std::fabs(r - 0.5f));
            c = Scale(c, 1 - 0.55f * crack);
            return Mix(c, Hex(0x3E4A2C), 0.35f * Smooth(0.6f, 0.75f, Fbm(u, v, 5, 3, 220)));
        });
    });
    J("w2_moss.jpg", [] { return Noisy(128, Hex(0x3E4A2C), Hex(0x6A7448), 8, 5, 205, 1.2f); });
    J("w2_water.jpg", [] {
        return Paint(256, 256, [](float u, float v, float&) {
            float n = Fbm(u, v, 6, 5, 206);
            return Mix(Hex(0x1F3F52), Hex(0x6F9FB2), Smooth(0.45f, 0.75f, n));
        });
    });
    J("w2_sky.jpg", [] {
        return Paint(1024, 512, [](float u, float v, float&) {
            // v = 0 at the zenith, 1 at the horizon band.
            float n = Fbm(u, v * 0.5f, 6, 6, 207), m = Fbm(u + 0.3f, v, 12, 4, 208);
            // Dark storm clouds, their thin parts lit from behind; the horizon a little lighter.
            Rgb high = Hex(0x0E1018), low = Hex(0x3C4250);
            Rgb c = Mix(high, low, Smooth(0.2f, 1.0f, v));
            float cloud = Smooth(0.40f, 0.70f, n * 0.7f + m * 0.3f);
            // Peaks at 0.42 in the same noise blend that cloud uses, just above the 0.40 where
            // clouds begin, so the light sits on their thin borders.
            float rim = Smooth(0.05f, 0.0f, std::fabs(n * 0.7f + m * 0.3f - 0.42f));
            c = Mix(c, Mix(Hex(0x1A1C26), Hex(0x3A3E4C), v * 0.7f + 0.3f * m), cloud * 0.85f);
            // Goes on after the clouds so that they do not cover it, and weakens to half strength
            // at the horizon.
            c = Mix(c, Hex(0x6A7488), rim * 0.35f * (1 - v * 0.5f));
            return c;
        });
    });
    J("w2_banner.jpg", [] {
        // A long red banner with a gold border and a sun emblem, ragged at the foot.
        return Paint(128, 256, [](float u, float v, float& ) {
            Rgb c = Mix(Hex(0x7A1018), Hex(0x9A1C22), Fbm(u, v, 8, 3, 212));
            float e = std::min(u, 1 - u);
            if (e < 0.07f) c = Mix(Hex(0xB88A30), Hex(0xD8B050), Fbm(u, v, 16, 2, 213));
            float d = std::hypot(u - 0.5f, (v - 0.36f) * 0.5f) * 2;
            float a = std::atan2(v - 0.36f, u - 0.5f);
            // The cosine makes twelve rays, with the outline swinging between 0.23 and 0.33. The
            // two smaller discs that follow leave a red ring around a gold centre.
            if (d < 0.28f + 0.05f * std::cos(a * 12)) c = Hex(0xE0B848);
            if (d < 0.18f) c = Hex(0x7A1018);
            if (d < 0.12f) c = Hex(0xE0B848);
            // The picture is saved without alpha, so the ragged foot is made by darkening every
            // other strip, not by cutting it away.
            if (v > 0.93f && std::fmod(u * 4, 1.0f) > 0.5f) c = Scale(c, 0.35f);
            return c;
        });
    });
    J("w2_portcullis.jpg", [] {
        return Paint(256, 256, [](float u, float v, float&) {
            float gx = std::fmod(u * 8, 1.0f), gy = std::fmod(v * 8, 1.0f);
            // A cell is 32 pixels, which makes the upright bars 6 pixels wide and the cross bars 4
            // pixels high.
            bool bar = gx < 0.18f || gy < 0.14f;
            Rgb dark = Mix(Hex(0x0C0B0A), Hex(0x1C1A18), Fbm(u, v, 4, 3, 214));
            return bar ? Mix(Hex(0x3A3530), Hex(0x5A524A), Fbm(u, v, 32, 2, 215)) : dark;
        });
    });
    J("iron.jpg", [] { return Noisy(64, Hex(0x1E1C1A), Hex(0x3A3530), 8, 3, 209); });
    J("wax.jpg", [] { return Noisy(64, Hex(0xEDE2C4), Hex(0xF8F0DA), 4, 2, 210, 0.6f); });
    A("flame.tga", [] {
        return Paint(128, 256, [](float u, float v, float& a) {
            // v = 0 at the tip, 1 at the base; licking tongues of flame, hot at the core, with
            // soft ragged edges that fade out towards the top.
            float y = 1 - v;
            // The factor y keeps the base still and lets the flame sway more towards the tip.
            float sway = (Fbm(u * 0.5f, v, 3, 3, 211) - 0.5f) * 0.5f * y;
            float x = (u - 0.5f) * 2 + sway;
            // Half width of the flame, 0.8 at the base and shrinking to nothing at the tip. The
            // max keeps the base of pow from going negative, and the floor of 0.01 in the next
            // division covers the vanishing width.
            float width = 0.8f * std::pow(std::max(0.0f, 1 - y), 0.55f);
            float d = std::fabs(x) / std::max(0.01f, width);
            float tongues = Fbm(u * 1.5f, v * 0.7f, 6, 4, 218);
            // Zero outside the outline. At the base the second factor is 1 whatever the noise,
            // giving a solid core; towards the tip the 0.45 term gives way to tongues, which break
            // the flame up.
            float body = Clamp01(1 - d) * (0.55f + 0.9f * tongues * y + 0.45f * (1 - y));
            // The middle factor has its edges in falling order, so it fades the upper 40% of the
            // flame; the last one brings alpha to zero at the very top of the image.
            a = Smooth(0.08f, 0.55f, body) * Smooth(1.0f, 0.6f, y) * Smooth(0.0f, 0.06f, v);
            // The same body counts as cooler higher up: the factor drops from 1.25 at the base to
            // 0.45 at the tip.
            float heat = Clamp01(body * (1.25f - 0.8f * y));
            Rgb c = Mix(Hex(0xB02806), Hex(0xF07818), Smooth(0.1f, 0.5f, heat));
            return Mix(c, Hex(0xFFF0B8), Smooth(0.55f, 0.95f, heat));
        });
    });
    A("bolt.tga", [] {
        return Paint(64, 256, [](float u, float, float& a) {
            float d = std::fabs(u - 0.5f) * 2;
            // Depends on u alone, so the strip can be stretched or repeated along v. Alpha reaches
            // out to the sides while the white stops halfway, leaving a bluish glow around the
            // core.
            a = Smooth(1.0f, 0.15f, d);
            return Mix(Hex(0x9CB8FF), Hex(0xFFFFFF), Smooth(0.5f, 0.05f, d));
        });
    });

    // World 3: the palace hall.
    J("w3_marble.jpg", [] {
        // Both marbles are painted at full size and the loop picks one of them per 256-pixel
        // square, so the veins run on between diagonal squares of the same colour.
        Image a = Marble(512, Hex(0xEDE8DE), Hex(0x9A9080), 301);
        Image b = Marble(512, Hex(0x3A3A40), Hex(0xB0A890), 302);
        Image out(512, 512);
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x) {
                bool dark = ((x / 256) + (y / 256)) % 2;
                int lx = x % 256, ly = y % 256;
                // Measured against 255, not 256, so that the outermost pixel on each side counts
                // as 0. The joint is then symmetric, with brightness 0.85, 0.925 and 1 over the
                // first three pixels.
                float e = float(std::min(std::min(lx, 255 - lx), std::min(ly, 255 - ly)));
                Rgb c = dark ? b.Get(x, y) : a.Get(x, y);
                out.Set(x, y, Scale(c, 0.85f + 0.15f * Smooth(0, 2, e)));
            }
        return out;
    });
    J("w3_wall.jpg", [] {
        return Paint(256, 256, [](float u, float v, float&) {
            Rgb c = Mix(Hex(0xE9DCC0), Hex(0xDCCBA8), Fbm(u, v, 6, 3, 303));
            float fx = std::fabs(u - 0.5f), fy = std::fabs(v - 0.5f);
            // Taking the larger of the two distances gives square outlines, so a range of frame is
            // a square band around the centre.
            float frame = std::max(fx, fy);
            if (frame > 0.40f && frame < 0.43f) c = Hex(0xC8A24A);
            if (frame > 0.47f) c = Scale(c, 0.85f);
            return c;
        });
    });
    J("w3_column.jpg", [] {
        return Paint(256, 256, [](float u, float v, float&) {
            // The absolute sine gives 16 rounded flutes with sharp dark creases. The whole number
            // makes the pattern meet itself where the texture closes around a column.
            float flute = 0.85f + 0.15f * std::fabs(std::sin(u * 16 * kPi));
            return Scale(Mix(Hex(0xF2EEE6), Hex(0xD8D0C2), Fbm(u, v, 4, 4, 305)), flute);
        });
    });
    J("w3_carpet.jpg", [] {
        return Paint(256, 512, [](float u, float v, float&) {
            // The image is twice as high as wide, and halving the u distance puts both in the same
            // unit: the 0.06 border is about 31 pixels on all four sides.
            float e = std::min(std::min(u, 1 - u) * 0.5f, std::min(v, 1 - v));
            Rgb c = Mix(Hex(0x7A1420), Hex(0x94202C), Fbm(u, v, 16, 3, 306));
            if (e < 0.06f) c = Mix(Hex(0xC8A048), Hex(0xE0C070), Fbm(u, v, 32, 2, 307));
            if (e > 0.08f && e < 0.09f) c = Hex(0xC8A048);
            return c;
        });
    });
    J("w3_ceiling.jpg", [] { return Tiles(256, 2, 2, Hex(0xF0E6D0), Hex(0xE8DCC2), Hex(0xB89858), 8, 308, false, 18); });
    J("w3_window.jpg", [] {
        return Paint(128, 256, [](float u, float v, float&) {
            float fx = std::fmod(u * 3, 1.0f), fy = std::fmod(v * 6, 1.0f);
            bool lead = fx < 0.06f || fx > 0.94f || fy < 0.04f || fy > 0.96f;
            Rgb glass = Mix(Hex(0xFFF2D0), Hex(0xBFD8F0), v);
            return lead ? Hex(0x4A4034) : glass;
        });
    });
    J("w3_painting.jpg", [] {
        // An evening landscape: sky, far hills, a lake, dark trees in front.
        return Paint(512, 512, [](float u, float v, float&) {
            // The scene is built from back to front, and each nearer layer overwrites the pixels
            // below its own line.
            Rgb sky = Mix(Hex(0x6C8CC0), Hex(0xF0C890), Smooth(0.0f, 0.45f, v));
            float cloud = Smooth(0.55f, 0.8f, Fbm(u, v * 2, 4, 5, 316));
            Rgb c = Mix(sky, Hex(0xF8E8D8), cloud * (1 - v) * 0.8f);
            // The noise is read at a fixed second coordinate, so it varies with u alone and serves
            // as a skyline height; the trees use the same method.
            float hills = 0.42f + 0.08f * Fbm(u, 0.3f, 3, 4, 317);
            if (v > hills) c = Mix(Hex(0x5A6A7A), Hex(0x3A4A3A), Smooth(hills, hills + 0.15f, v));
            // The ripples follow v, about 22 to the full image height, and the noise in the phase
            // keeps them from being ruler-straight.
            if (v > 0.6f) c = Mix(Hex(0x4A6A8C), Hex(0x8AA8C8), 0.5f + 0.5f * std::sin(v * 140 + Fbm(u, v, 8, 2, 318) * 6));
            float trees = 0.72f + 0.12f * Fbm(u * 2, 0.1f, 6, 4, 319);
            if (v > trees) c = Mix(Hex(0x1C2A18), Hex(0x2E4024), Fbm(u, v, 32, 3, 320));
            // Craquelure and varnish.
            c = Scale(Mix(c, Hex(0xC8A060), 0.12f), 0.92f + 0.08f * Fbm(u, v, 64, 2, 321));
            return c;
        });
    });
    J("gold.jpg", [] { return Brushed(64, Hex(0xC9A040), 309, 0.15f); });
    J("w3_curtain.jpg", [] {
        return Paint(256, 256, [](float u, float v, float&) {
            // Ten whole folds, so the curtain repeats without a jump; brightness swings between
            // 0.3 and 1.
            float fold = 0.65f + 0.35f * std::sin(u * 10 * 2 * kPi);
            return Scale(Mix(Hex(0x6E0E1A), Hex(0x8C1A26), Fbm(u, v, 8, 2, 310)), fold);
        });
    });

    // World 4: the industrial arena.
    J("w4_floor.jpg", [] { return Tiles(512, 2, 2, Hex(0x4A4D52), Hex(0x3E4146), Hex(0x22252A), 2, 401, false, 3); });
    J("w4_wall.jpg", [] {
        return Paint(256, 256, [](float u, float v, float&) {
            float rib = 0.8f + 0.2f * std::sin(u * 12 * 2 * kPi);
            float rust = Smooth(0.6f, 0.8f, Fbm(u, v, 6, 5, 402));
            return Scale(Mix(Hex(0x5E6A74), Hex(0x7A5A40), rust * 0.5f), rib);
        });
    });
    J("w4_pipe.jpg", [] { return Brushed(128, Hex(0x5C7480), 403, 0.14f); });
    J("hazard.jpg", [] {
        return Paint(128, 32, [](float u, float v, float&) {
            // One stripe period is 32 pixels along u, and the full height of 32 pixels shifts the
            // pattern by one period. The stripes therefore lean at 45 degrees and continue when
            // the strip repeats either way.
            bool y = std::fmod(u * 4 + v, 1.0f) < 0.5f;
            return Scale(y ? Hex(0xE8B820) : Hex(0x1A1A1A), 0.9f + 0.1f * Fbm(u, v, 8, 2, 404));
        });
    });
    J("w4_seats.jpg", [] {
        return Paint(256, 256, [](float u, float v, float&) {
            float fx = std::fmod(u * 8, 1.0f), fy = std::fmod(v * 4, 1.0f);
            bool seat = fx > 0.1f && fx < 0.9f && fy > 0.15f && fy < 0.85f;
            Rgb c = seat ? Mix(Hex(0xB02828), Hex(0xC83A32), Fbm(u, v, 16, 2, 405)) : Hex(0x303338);
            return c;
        });
    });
    // The height of 256 matters to the scan lines at the end: the sine is sampled at (y + 0.5) *
    // pi, which is 1 and -1 on alternate rows, so the brightness switches between 1 and 0.8.
    J("ekran001.jpg", [] {
        // The hall screen: a court seen from above with a glowing frame.
        return Paint(512, 256, [](float u, float v, float&) {
            Rgb c = Mix(Hex(0x0A1830), Hex(0x12305A), v);
            float x = (u - 0.5f) * 2 * 1.9f, y = (v - 0.5f) * 2;
            // Equals 1 exactly on the table's outline, below 1 inside and above 1 outside, so one
            // number serves both the fill and the border line.
            float inTable = std::max(std::fabs(x) / 1.2f, std::fabs(y) / 0.62f);
            if (inTable < 1) c = Hex(0x1F5AA0);
            if (std::fabs(inTable - 1) < 0.02f) c = Hex(0xF0F0F0);
            if (std::fabs(x) < 0.012f && std::fabs(y) < 0.72f) c = Hex(0xF0F0F0);
            float ball = std::hypot(x - 0.55f, y + 0.2f);
            if (ball < 0.06f) c = Hex(0xFFB040);
            float e = std::min(std::min(u, 1 - u) * 2, std::min(v, 1 - v));
            // Blends with the colour painted so far: pure glow at the very edge, the picture
            // itself from 0.03 inwards.
            if (e < 0.03f) c = Mix(Hex(0x60C8FF), c, e / 0.03f);
            // Scan lines.
            return Scale(c, 0.9f + 0.1f * std::sin(v * 256 * kPi));
        });
    });

    // Training and bonus objects.
    A("target_rings.tga", [] {
        return Rings(256, {Hex(0xFFD030), Hex(0xE03020), Hex(0xF4F4F4), Hex(0x2070D0), Hex(0xF4F4F4)}, 0.92f, false);
    });
    A("zone_frame.tga", [] {
        return Paint(128, 256, [](float u, float v, float& a) {
            float e = std::min(std::min(u, 1 - u) * 0.5f, std::min(v, 1 - v) * 1.0f);
            // A pixel adds 1/128 to the sum in either direction, since the image is twice as high
            // as wide, so the stripes run at 45 degrees.
            float stripe = std::fmod((u + v * 2) * 6, 1.0f) < 0.5f ? 1.0f : 0.75f;
            a = e < 0.06f ? 0.95f : 0.28f;
            return Scale(e < 0.06f ? Hex(0xFFE040) : Hex(0x40E080), stripe);
        });
    });
    J("machine.jpg", [] { return Noisy(128, Hex(0xE86A1A), Hex(0xF08A3A), 8, 3, 501, 0.5f); });
    J("lid.jpg", [] {
        return Paint(256, 256, [](float u, float v, float&) {
            float e = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
            Rgb base = Mix(Hex(0x5A3A22), Hex(0x74502E), Fbm(u, v, 8, 4, 502));
            if (e < 0.04f) base = Hex(0xB89048);
            // Distance to the nearest of the four corner rivets, so one comparison draws all of
            // them.
            float rivet = std::min(std::min(std::hypot(u - 0.1f, v - 0.1f), std::hypot(u - 0.9f, v - 0.1f)),
                                   std::min(std::hypot(u - 0.1f, v - 0.9f), std::hypot(u - 0.9f, v - 0.9f)));
            if (rivet < 0.025f) base = Hex(0xD8C080);
            return base;
        });
    });
    J("cover_w2.jpg", [] { return TableTop(Hex(0x2E4A32), 503); });
    J("cover_w3.jpg", [] { return TableTop(Hex(0x234D78), 504); });
    J("cover_spots.jpg", [] {
        // Same colour and seed as cover_w3.jpg, so the two covers share one ground and differ only
        // by the spots.
        Image img = TableTop(Hex(0x234D78), 504);
        const float W = 1525, L = 2740;
        const float xs[2] = {-392.5f, 392.5f}, zs[4] = {-1092.5f, -307.5f, 307.5f, 1092.5f};
        for (int y = 0; y < img.H(); ++y)
            for (int x = 0; x < img.W(); ++x) {
                // Converts the pixel centre to millimetres from the middle of the table, the frame
                // in which the spot centres are given.
                float px = (x + 0.5f) / img.W() * W - W / 2, pz = (y + 0.5f) / img.H() * L - L / 2;
                for (float sx : xs)
                    for (float sz : zs) {
                        // Measured on the table, so spots come out round there although the image
                        // is squeezed: the 72 mm radius is about 24 pixels across and 13 along.
                        float d = std::hypot(px - sx, pz - sz);
                        if (d < 72) {
                            float k = Smooth(72, 66, d);
                            // Black up to 40 mm and red from 60 mm. The weight k then blends the
                            // red rim into the cover between 66 and 72 mm.
                            Rgb spot = Mix(Hex(0x101010), Hex(0xE02828), Smooth(40, 60, d));
                            img.Set(x, y, Mix(img.Get(x, y), spot, k));
                        }
                    }
            }
        return img;
    });
    for (int k = 1; k <= 6; ++k) {
        static const uint32_t cols[6] = {0x38B0E8, 0xE84040, 0x40C060, 0xE8C030, 0xB050E0, 0xF08030};
        // k is captured by value because the loop is over by the time the painter runs, and cols
        // is static for the same reason. The inner lambda may refer to base, as Paint finishes
        // before base goes out of scope.
        t.push_back({"token" + std::to_string(k) + ".jpg", [k] {
                         Rgb base = Hex(cols[k - 1]);
                         return Paint(128, 128, [&, k](float u, float v, float&) {
                             float r = std::hypot(u - 0.5f, v - 0.5f) * 2;
                             Rgb c = Scale(base, 0.8f + 0.3f * (1 - r));
                             if (r > 0.82f) c = Scale(base, 0.6f);
                             // Pips as on a die: the token's kind.
                             static const float px[6][6][2] = {
                                 {{0.5f, 0.5f}},
                                 {{0.35f, 0.35f}, {0.65f, 0.65f}},
                                 {{0.32f, 0.32f}, {0.5f, 0.5f}, {0.68f, 0.68f}},
                                 {{0.35f, 0.35f}, {0.65f, 0.35f}, {0.35f, 0.65f}, {0.65f, 0.65f}},
                                 {{0.32f, 0.32f}, {0.68f, 0.32f}, {0.5f, 0.5f}, {0.32f, 0.68f}, {0.68f, 0.68f}},
                                 {{0.35f, 0.3f}, {0.65f, 0.3f}, {0.35f, 0.5f}, {0.65f, 0.5f}, {0.35f, 0.7f}, {0.65f, 0.7f}}};
                             // Rows with fewer than six pips are filled up with zeros; stopping at
                             // k keeps those entries from drawing a pip in the image corner.
                             for (int i = 0; i < k; ++i)
                                 if (std::hypot(u - px[k - 1][i][0], v - px[k - 1][i][1]) < 0.075f) c = Hex(0xFFFFFF);
                             return c;
                         });
                     },
                     false});
    }
    J("coin_gold.jpg", [] {
        return Paint(128, 128, [](float u, float v, float&) {
            float r = std::hypot(u - 0.5f, v - 0.5f) * 2;
            float a = std::atan2(v - 0.5f, u - 0.5f);
            // A sheen that is brightest towards an angle of 0.8 radians and darkest opposite,
            // fading to an even middle tone at the rim through the factor 1 - r.
            Rgb c = Mix(Hex(0xB8860B), Hex(0xFFD85A), 0.5f + 0.5f * std::cos(a - 0.8f) * (1 - r));
            if (r > 0.8f && r < 0.86f) c = Scale(c, 0.7f);
            // The outline radius swings between 0.23 and 0.47 five times around, which gives a
            // star with rounded points.
            float star = 0.35f + 0.12f * std::cos(5 * a);
            if (r < star) c = Mix(c, Hex(0xFFF0B0), 0.6f);
            return c;
        });
    });
    J("whirl_base.jpg", [] { return Rings(128, {Hex(0x50E0FF), Hex(0x2A7CA8), Hex(0x1A3A58), Hex(0x50E0FF)}, 1, false); });
    A("whirl.tga", [] {
        return Paint(256, 128, [](float u, float v, float& a) {
            // Three whole periods along u let the sine close on itself when the texture is wrapped
            // around, while the v term slants the bands.
            float s = std::sin((u * 3 + v * 1.5f) * 2 * kPi + Fbm(u, v, 4, 3, 505) * 4);
            // Alpha runs from 0.25 between the bands to 0.7 on them, and both ends of v fade to
            // nothing so the shape has no hard rim.
            a = (0.25f + 0.45f * Smooth(0.2f, 1.0f, s)) * Smooth(0.0f, 0.15f, v) * Smooth(1.0f, 0.8f, v);
            return Mix(Hex(0xB8E8FF), Hex(0xFFFFFF), Smooth(0.5f, 1, s));
        });
    });
    J("fan_body.jpg", [] { return Brushed(128, Hex(0x3A78C0), 506, 0.1f); });
    J("barrier_glow.jpg", [] {
        return Paint(256, 64, [](float u, float v, float&) {
            // The eight periods along u repeat without a break, and v shifts the stripes by one
            // full period from top to bottom, which slants them.
            bool stripe = std::fmod(u * 8 + v, 1.0f) < 0.5f;
            Rgb c = stripe ? Hex(0xE83030) : Hex(0xF4F4F4);
            float e = std::min(v, 1 - v);
            return e < 0.08f ? Hex(0x202020) : c;
        });
    });
    J("puzzle_back.jpg", [] {
        return Paint(128, 128, [](float u, float v, float&) {
            Rgb c = Mix(Hex(0x2A5AA8), Hex(0x3A6CC0), Fbm(u, v, 8, 3, 507));
            float d = std::fmod((u + v) * 8, 1.0f);
            return d < 0.08f ? Scale(c, 1.12f) : c;
        });
    });
    J("tile_glaze.jpg", [] {
        return Paint(128, 128, [](float u, float v, float&) {
            float e = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
            Rgb c = Mix(Hex(0x2C9C8C), Hex(0x3CC0A8), Fbm(u, v, 4, 3, 508));
            // The last term tilts the light from 0.1 brighter at u = v = 0 to 0.1 darker at the
            // opposite corner, on top of the darkened edges.
            c = Scale(c, 0.8f + 0.3f * Smooth(0, 0.12f, e) + 0.1f * (1 - u - v));
            return c;
        });
    });
    return t;
}

}  // namespace

std::vector<std::string> ModelTextureNames() {
    std::vector<std::string> r;
    for (auto& t : All()) r.push_back(t.name);
    return r;
}

// Exact, case-sensitive match. For an unknown name it returns false and leaves out untouched.
bool MakeModelTexture(const std::string& name, Image& out) {
    for (auto& t : All())
        if (t.name == name) {
            out = t.make();
            return true;
        }
    return false;
}

// Paints and saves the whole table on eight threads. A failing texture does not stop the others;
// the first error in table order is thrown after all threads have ended, and files already written
// stay on disk.
void GenerateModelTextures(const std::string& root) {
    auto all = All();
    // Hands out the work: each increment gives an index to exactly one thread, and a thread stops
    // when its index is past the end.
    std::atomic<size_t> next{0};
    // One slot per texture, sized before the threads start, so no two threads write the same
    // string and no lock is needed.
    std::vector<std::string> errors(all.size());
    auto work = [&] {
        for (size_t i; (i = next++) < all.size();) {
            // An exception that left a thread's function would end the whole program, so it is
            // caught here and kept as text.
            try {
                Image img = all[i].make();
                const std::string rel = "data/textures/game/" + all[i].name;
                if (all[i].alpha) SaveTga(root, rel, img);
                else SaveJpeg(root, rel, img, 90);
            } catch (const std::exception& e) {
                errors[i] = e.what();
            }
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < 8; ++i) pool.emplace_back(work);
    // All threads must be joined before errors is read, and also before the locals that work
    // refers to go out of scope.
    for (auto& th : pool) th.join();
    for (auto& e : errors)
        if (!e.empty()) throw std::runtime_error(e);
}
