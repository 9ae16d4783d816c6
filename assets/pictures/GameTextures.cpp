// Textures of the 3D scene that the game names: effects (flames, net, rain, smoke, stars, trail,
// waterfalls, digits, the replay sign) and the flags and puzzle pictures of the bonus games.
// (Surfaces inside the generated models are drawn by the model half of the generator.)
#include <cmath>
#include <cstdio>

#include "assets/pictures/PictureList.h"

namespace {

// The directory and the name are joined without a separator, so kGameDir has to end with one.
std::string G(const std::string& name)
{
    return std::string(kGameDir) + name;
}

// Paints a disc in one colour whose opacity runs from a0 at the centre to a1 at radius r. A
// positive mid, given as a fraction of r, adds a stop with opacity amid; the default of -1 leaves
// a plain two-stop fade.
void RadialAlpha(
    cairo_t* cr, double cx, double cy, double r, uint32_t color, double a0, double a1, double mid = -1, double amid = 0)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    double R = ((color >> 16) & 255) / 255.0, Gc = ((color >> 8) & 255) / 255.0, B = (color & 255) / 255.0;
    cairo_pattern_add_color_stop_rgba(p, 0, R, Gc, B, a0);
    if (mid > 0)
        cairo_pattern_add_color_stop_rgba(p, mid, R, Gc, B, amid);
    cairo_pattern_add_color_stop_rgba(p, 1, R, Gc, B, a1);
    cairo_set_source(cr, p);
    CirclePath(cr, cx, cy, r);
    cairo_fill(cr);
    // The context holds its own reference to its source, so this releases only the local one;
    // without it each call would leak a pattern.
    cairo_pattern_destroy(p);
}

// Candle flame frame f (0..5): a teardrop that flickers.
void Flame(PictureCanvas& c, int f)
{
    cairo_t* cr = c.cr;
    c.UseDesignSpace(64, 128);
    // Both tables are indexed by f, which must stay within 0..5; AddGameTextures passes its file
    // number minus one.
    const double sway[6] = {0, 2.5, 4, 1.5, -2, -3.5};
    const double tall[6] = {1.0, 0.94, 1.05, 0.9, 0.97, 1.03};
    // In frame 2 the tip lies at x 32 + 4 * 1.6 = 38.4 and y 128 - 112 * 1.05 = 10.4. A greater
    // height factor means a smaller y, because y grows downwards.
    double tipX = 32 + sway[f] * 1.6, tipY = 128 - 112 * tall[f];
    // The glow goes first so that the flame layers cover it.
    RadialAlpha(cr, 32, 96, 34, Pal::Amber, 0.35, 0.0);
    for (int layer = 0; layer < 3; ++layer) {
        // Layers go from the wide outer flame to the narrow core, each over the last: half-width
        // parameter 22, 15.5, then 9, with the bottom rising from 122 to 110 and the tip dropping
        // 16 per layer.
        double w = 22 - layer * 6.5, bottom = 122 - layer * 6;
        cairo_move_to(cr, tipX + sway[f] * 0.3 * layer, tipY + layer * 16);
        cairo_curve_to(cr, 32 + w * 0.6, 60, 32 + w, bottom - 26, 32, bottom);
        cairo_curve_to(cr, 32 - w, bottom - 26, 32 - w * 0.6, 60, tipX + sway[f] * 0.3 * layer, tipY + layer * 16);
        cairo_close_path(cr);
        const uint32_t cols[3] = {0xE8501A, 0xFFB547, 0xFFF6D8};
        const double al[3] = {0.75, 0.9, 1.0};
        // The fade starts at the outer tip for every layer, not at the layer's own tip. In frame 0
        // the outer layer is clear at y 16 and reaches full strength 35 percent of the way to 122,
        // near y 53.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, tipY, 0, bottom);
        double R = ((cols[layer] >> 16) & 255) / 255.0, Gc = ((cols[layer] >> 8) & 255) / 255.0,
               B = (cols[layer] & 255) / 255.0;
        cairo_pattern_add_color_stop_rgba(p, 0, R, Gc, B, 0.0);
        cairo_pattern_add_color_stop_rgba(p, 0.35, R, Gc, B, al[layer]);
        cairo_pattern_add_color_stop_rgba(p, 1, R, Gc, B, al[layer]);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // The blue spot at the foot is painted last; under the nearly white core it would be lost.
    EllipsePath(cr, 32, 116, 4, 7);
    cairo_set_source_rgba(cr, 0.25, 0.35, 0.9, 0.6);
    cairo_fill(cr);
}

// Net cell: white tape along the top (v = 0), a dark mesh with see-through holes below.
void Net(PictureCanvas& c)
{
    cairo_t* cr = c.cr;
    c.UseDesignSpace(128, 128);
    cairo_set_line_width(cr, 1.6);
    SetColor(cr, 0x101820, 0.92);
    // Lines stand on both side edges, x 0 and x 128, where half of each is cut off. Copies placed
    // side by side therefore join into one full line.
    for (int i = 0; i <= 14; ++i) {
        double x = i * 128.0 / 14;
        cairo_move_to(cr, x, 14);
        cairo_line_to(cr, x, 128);
    }
    for (int j = 0; j < 13; ++j) {
        double y = 14 + j * 9.0;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, 128, y);
    }
    // One stroke for the whole mesh keeps the crossings at the same 0.92 opacity as the threads.
    cairo_stroke(cr);
    // The tape reaches down to 15 and so hides the first mesh row at 14 and the upper ends of the
    // vertical threads.
    cairo_rectangle(cr, 0, 0, 128, 15);
    VerticalGradient(cr, {0, 0, 128, 15}, Pal::White, 0xD8E2EA);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 125, 128, 3);
    SetColor(cr, 0x101820, 0.95);
    cairo_fill(cr);
}

// The drop is clear at the top and solid white at the bottom, so the lower end reads as its head.
// The ellipse spans y 2 to 254 and tapers the streak at both ends.
void RainStreak(PictureCanvas& c)
{
    cairo_t* cr = c.cr;
    c.UseDesignSpace(32, 256);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 256);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.85, 0.93, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.7, 0.85, 0.93, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 1.0);
    cairo_set_source(cr, p);
    EllipsePath(cr, 16, 128, 5, 126);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Smoke(PictureCanvas& c)
{
    cairo_t* cr = c.cr;
    c.UseDesignSpace(128, 128);
    // The constant seed makes the puffs repeatable. Adding or reordering draws from rng changes
    // every puff that follows.
    Lcg rng(7);
    // Symmetric top to bottom: puffs mirrored about the middle row.
    for (int i = 0; i < 9; ++i) {
        // The centre is kept in the upper half, and the mirrored copy at 128 - y supplies the
        // lower one. With x in 40..88 and a radius up to 34, no puff passes beyond 6..122, so
        // nothing is cut at the sides.
        double x = rng.Range(40, 88), y = rng.Range(40, 64), r = rng.Range(22, 34);
        RadialAlpha(cr, x, y, r, 0xE8EEF2, 0.28, 0.0);
        RadialAlpha(cr, x, 128 - y, r, 0xE8EEF2, 0.28, 0.0);
    }
    // A brighter core ties the puffs together: opacity 0.5 in the centre, 0.2 at radius 30 and
    // nothing at 60.
    RadialAlpha(cr, 64, 64, 60, 0xFFFFFF, 0.5, 0.0, 0.5, 0.2);
}

// The glow is laid down first so that the outlined number stays crisp on top.
void Digit(PictureCanvas& c, int n)
{
    cairo_t* cr = c.cr;
    c.UseDesignSpace(128, 128);
    RadialAlpha(cr, 64, 64, 62, Pal::Amber, 0.55, 0.0);
    OutlinedText(cr, std::to_string(n), 64, 66, 104, Pal::White, Pal::Ember, 5);
}

void StarSprite(PictureCanvas& c)
{
    cairo_t* cr = c.cr;
    c.UseDesignSpace(128, 128);
    RadialAlpha(cr, 64, 64, 64, Pal::Amber, 0.7, 0.0, 0.35, 0.25);
    cairo_move_to(cr, 64, 2);
    // Each pass adds a notch halfway between two points and then the next point, 45 degrees
    // further on. Odd passes give the long points (62) on the axes, even ones the short diagonals
    // (34). Pass 7 lands back on the starting point at 64, 2.
    for (int i = 0; i < 8; ++i) {
        double a = -M_PI / 2 + (i + 0.5) * M_PI / 4, r = (i % 2) ? 12 : 16;
        double b = -M_PI / 2 + (i + 1) * M_PI / 4, R = (i % 2) ? 62 : 34;
        cairo_line_to(cr, 64 + r * cos(a), 64 + r * sin(a));
        cairo_line_to(cr, 64 + R * cos(b), 64 + R * sin(b));
    }
    cairo_close_path(cr);
    // The fade reaches zero at radius 62, exactly the length of the long points, so they dissolve
    // instead of ending sharply.
    cairo_pattern_t* p = cairo_pattern_create_radial(64, 64, 0, 64, 64, 62);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 0.85, 0.45, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.55, 0.1, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    RadialAlpha(cr, 64, 64, 14, 0xFFFFFF, 1.0, 0.0);
}

// Racket trail ribbon: u along the ribbon (0 newest), v from the face top (0) to the handle end (1).
void Trail(PictureCanvas& c)
{
    cairo_t* cr = c.cr;
    c.UseDesignSpace(128, 64);
    // A linear gradient varies in one direction only, so the ribbon is painted in columns one unit
    // wide, each with its own vertical gradient scaled by fade.
    for (int x = 0; x < 128; ++x) {
        // Fade falls from 1 at the newest end to about 0.38 at x 64 and nearly 0 at x 127, which
        // brings the peak opacity from 0.9 to about 0.34 halfway along.
        double fade = std::pow(1.0 - x / 128.0, 1.4);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 64);
        // Brightest just below the face top, soft at both edges.
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.9, 0.7, 0.35 * fade);
        cairo_pattern_add_color_stop_rgba(p, 0.25, 1, 0.95, 0.85, 0.9 * fade);
        cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 0.62, 0.2, 0.5 * fade);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.45, 0.1, 0.0);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, x, 0, 1, 64);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

// Falling water, tiling in v: streaks of varying brightness, foam in variant b.
void Waterfall(PictureCanvas& c, int variant)
{
    c.UseDesignSpace(128, 256);
    cairo_t* cr = c.cr;
    const double alpha = variant % 2 ? 0.78 : 0.7;
    VerticalGradient(cr, {0, 0, 128, 256}, 0x7FC8E8, 0x3F8FC0, alpha, alpha);
    cairo_paint(cr);
    // A step of 17 gives variants 1 to 4 the seeds 28, 45, 62 and 79. The foam adds 5 to its seed
    // and still meets none of these.
    const unsigned seed = 11u + unsigned(variant) * 17u;
    c.Shade([&](int x, int y) {
        // The divisors and the cell counts belong together: 128 / 4 = 32 and 256 / 64 = 4, so the
        // noise wraps exactly at the borders. Cells 4 wide and 64 high stretch it into vertical
        // streaks.
        double streak = TileFbm(x / 4.0, y / 64.0, 32, 4, seed, 3);
        // The foam uses square cells of 16, again matching the size: 8 across and 16 down. Only
        // variants 3 and 4 add it below.
        double foam = TileFbm(x / 16.0, y / 16.0, 8, 16, seed + 5, 3);
        return 0.7 + streak * 0.9 + (variant >= 3 ? foam * 0.3 : 0.0);
    });
    // Side edges fade out.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    // With this operator only the alpha of the gradient counts: it removes that share of what is
    // already painted. The edges keep a tenth of their opacity, and the water between 12 and 88
    // percent of the width is untouched.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 128, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 0.12, 0, 0, 0, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.88, 0, 0, 0, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.9);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // The operator stays set on the context, so later drawing would erase as well if it were not
    // put back.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void ReplaySign(PictureCanvas& c)
{
    cairo_t* cr = c.cr;
    c.UseDesignSpace(128, 128);
    // The dark disc is 2 larger and 2 lower than the sign, so it shows around the rim as a soft
    // shadow, heaviest at the bottom.
    CirclePath(cr, 64, 66, 58);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    CirclePath(cr, 64, 64, 56);
    VerticalGradient(cr, {8, 8, 120, 120}, 0x163A63, 0x0A1F3C, 0.92, 0.92);
    cairo_fill(cr);
    cairo_set_line_width(cr, 6);
    // The ring leaves 0.9 radians open at the upper right, next to where the arrowhead goes. The
    // arrowhead is filled with the orange still set from this stroke.
    cairo_arc(cr, 64, 64, 48, -0.3, 2 * M_PI - 1.2);
    SetColor(cr, Pal::Orange);
    cairo_stroke(cr);
    cairo_move_to(cr, 104, 34);
    cairo_line_to(cr, 118, 16);
    cairo_line_to(cr, 122, 44);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_move_to(cr, 50, 42);
    cairo_line_to(cr, 84, 64);
    cairo_line_to(cr, 50, 86);
    cairo_close_path(cr);
    SetColor(cr, Pal::White);
    cairo_fill(cr);
    Text(cr, "REPLAY", 64, 102, 14, 1, true, Pal::Amber);
}

void Flag(PictureCanvas& c, int n)
{
    cairo_t* cr = c.cr;
    c.UseDesignSpace(256, 128);
    const uint32_t base[3] = {0xE8432A, 0x3FBF6A, 0x46C2E0};
    // n must be 1 to 3, as it indexes the colours directly.
    uint32_t col = base[n - 1];
    VerticalGradient(cr, {0, 0, 256, 128}, Mix(col, 0xFFFFFF, 0.15), Mix(col, 0x000000, 0.2));
    cairo_paint(cr);
    // Stripes and a ball emblem; the bigger flags score more, so they carry more stars.
    cairo_rectangle(cr, 0, 96, 256, 12);
    cairo_rectangle(cr, 0, 20, 256, 12);
    SetColor(cr, Pal::White, 0.9);
    cairo_fill(cr);
    // The white disc is 6 wider in radius than the ball drawn over it, which leaves a white ring.
    CirclePath(cr, 128, 64, 26);
    SetColor(cr, Pal::White);
    cairo_fill(cr);
    Ball(cr, 128, 64, 20);
    // Flag 1 gets three stars and flag 3 gets one. The two groups stand 82 to either side of the
    // middle at 128.
    OutlinedText(cr, std::string(size_t(4 - n), '*'), 210, 64, 40, Pal::White, Mix(col, 0x000000, 0.4), 2);
    OutlinedText(cr, std::string(size_t(4 - n), '*'), 46, 64, 40, Pal::White, Mix(col, 0x000000, 0.4), 2);
    // Cloth folds.
    c.Shade([](int x, int) { return 0.88 + 0.14 * std::sin(x / 256.0 * 2 * M_PI * 2.5); });
}

// ---- Puzzle pictures ----

void Sky(cairo_t* cr, uint32_t top, uint32_t bottom, double h)
{
    // Covers the full width but only down to h, so the caller has to paint the rest. In picture 2
    // the sky ends at 300 and the lake starts at 330; the mountains close that strip.
    VerticalGradient(cr, {0, 0, 512, h}, top, bottom);
    cairo_rectangle(cr, 0, 0, 512, h);
    cairo_fill(cr);
}

// Draws a ridge from left to right and fills everything under it down to 512, so whatever lies in
// front must be painted later. Peaks rise between half and all of height, valleys up to a fifth:
// base 300 and height 190 put peaks at y 110 to 205. The last one may run past the right edge,
// where it is cut off.
void Mountains(cairo_t* cr, double base, double height, uint32_t col, unsigned seed)
{
    Lcg rng(seed);
    cairo_move_to(cr, 0, 512);
    cairo_line_to(cr, 0, base);
    double x = 0;
    while (x < 512) {
        double w = rng.Range(50, 120);
        cairo_line_to(cr, x + w / 2, base - rng.Range(height * 0.5, height));
        cairo_line_to(cr, x + w, base - rng.Range(0, height * 0.2));
        x += w;
    }
    cairo_line_to(cr, 512, 512);
    cairo_close_path(cr);
    SetColor(cr, col);
    cairo_fill(cr);
}

// Every case has to cover the whole 512 square itself. Picture 6 uses the default, as does any
// number without a case.
void Puzzle(PictureCanvas& c, int n)
{
    cairo_t* cr = c.cr;
    c.UseDesignSpace(512, 512);
    switch (n) {
    case 1: // sunset over the sea with a sail
        Sky(cr, 0x2A1A5A, 0xFF8A4A, 320);
        // The sun is centred on the horizon at 300, and the sea painted afterwards hides its lower
        // half.
        CirclePath(cr, 256, 300, 70);
        SetColor(cr, 0xFFD27A);
        cairo_fill(cr);
        VerticalGradient(cr, {0, 300, 512, 512}, 0x2A4A8A, 0x0B1A40);
        cairo_rectangle(cr, 0, 300, 512, 212);
        cairo_fill(cr);
        for (int i = 0; i < 12; ++i) {
            // Reflections get narrower and fainter further down. The 3i shift makes up for half of
            // the 6i narrowing, so the centre is 256 - 0.4 * i * i and drifts about 48 to the left
            // by the last one.
            cairo_rectangle(cr, 256 - 80 + i * 3.0 - i * i * 0.4, 312 + i * 14, 160 - i * 6.0, 3);
            SetColor(cr, 0xFFD27A, 0.6 - i * 0.04);
            cairo_fill(cr);
        }
        cairo_move_to(cr, 120, 360);
        cairo_line_to(cr, 200, 360);
        cairo_line_to(cr, 190, 374);
        cairo_line_to(cr, 130, 374);
        cairo_close_path(cr);
        SetColor(cr, 0x101020);
        cairo_fill(cr);
        // The sail takes over the dark colour set for the hull.
        cairo_move_to(cr, 160, 356);
        cairo_line_to(cr, 160, 250);
        cairo_line_to(cr, 206, 352);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case 2: // mountains and a lake
        Sky(cr, 0x5FB4E8, 0xD8F0FA, 300);
        // The far, taller range comes first and the near, lower one covers its foot; different
        // seeds keep the two ridges from looking alike.
        Mountains(cr, 300, 190, 0x5A6A8A, 3);
        Mountains(cr, 320, 110, 0x3A5A4A, 9);
        VerticalGradient(cr, {0, 330, 512, 512}, 0x3A8FC0, 0x1A4A70);
        cairo_rectangle(cr, 0, 330, 512, 182);
        cairo_fill(cr);
        // The trees stand at 340, ten below the shoreline, so they have to follow the lake.
        for (int i = 0; i < 6; ++i) {
            double x = 40 + i * 85;
            cairo_move_to(cr, x, 340);
            cairo_line_to(cr, x + 16, 290);
            cairo_line_to(cr, x + 32, 340);
            cairo_close_path(cr);
            SetColor(cr, 0x1F4A2A);
            cairo_fill(cr);
        }
        CirclePath(cr, 400, 90, 34);
        SetColor(cr, 0xFFF4C0);
        cairo_fill(cr);
        break;
    case 3: // the game's poster: table, rackets and ball
        VerticalGradient(cr, {0, 0, 512, 512}, 0x0B2145, 0x0D4A63);
        cairo_paint(cr);
        cairo_move_to(cr, 120, 300);
        cairo_line_to(cr, 392, 300);
        cairo_line_to(cr, 480, 470);
        cairo_line_to(cr, 32, 470);
        cairo_close_path(cr);
        SetColor(cr, Pal::TableBlue);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 6);
        SetColor(cr, Pal::White);
        cairo_stroke(cr);
        // The centre line is stroked in the white left over from the table's border.
        cairo_move_to(cr, 256, 300);
        cairo_line_to(cr, 256, 470);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // The net is partly transparent so that the table shows through, and it needs the table
        // beneath it; the solid tape then covers its top edge.
        cairo_rectangle(cr, 70, 356, 372, 30);
        SetColor(cr, 0x0A1424, 0.6);
        cairo_fill(cr);
        cairo_rectangle(cr, 70, 354, 372, 5);
        SetColor(cr, Pal::White);
        cairo_fill(cr);
        Racket(cr, 150, 170, 170, -0.5, 0xC8201E);
        Racket(cr, 370, 170, 170, 0.5, 0x1A1A1A);
        Ball(cr, 256, 110, 26);
        break;
    case 4: // city at night
        Sky(cr, 0x060A24, 0x2A2A6A, 512);
        for (int i = 0; i < 60; ++i) {
            // Each star has its own generator seeded from its index, so raising the count leaves
            // the existing stars in place.
            Lcg r(unsigned(i) + 40u);
            CirclePath(cr, r.Range(0, 512), r.Range(0, 250), r.Range(0.8, 2));
            SetColor(cr, Pal::White, 0.8);
            cairo_fill(cr);
        }
        CirclePath(cr, 420, 80, 30);
        SetColor(cr, 0xF4F0D8);
        cairo_fill(cr);
        {
            // One generator serves widths, heights, shades and windows in turn, so changing a
            // single draw alters everything to its right.
            Lcg r(5);
            double x = 0;
            while (x < 512) {
                double w = r.Range(36, 70), h = r.Range(120, 320);
                // Drawing 4 less than the step leaves a strip of sky between neighbours.
                cairo_rectangle(cr, x, 512 - h, w - 4, h);
                SetColor(cr, Mix(0x141830, 0x2A3060, r.Next()));
                cairo_fill(cr);
                // Windows are 6 by 8 on a grid of 12 by 18. Stopping 12 before x + w ends the last
                // column by x + w - 6, inside the wall at x + w - 4, and the limit of 500 keeps
                // the lowest row above the picture's edge.
                for (double wy = 512 - h + 12; wy < 500; wy += 18)
                    for (double wx = x + 6; wx < x + w - 12; wx += 12)
                        if (r.Next() < 0.55) {
                            cairo_rectangle(cr, wx, wy, 6, 8);
                            SetColor(cr, 0xFFD27A, 0.9);
                            cairo_fill(cr);
                        }
                x += w;
            }
        }
        break;
    case 5: // balloons over fields
        Sky(cr, 0x7FC8F0, 0xE8F6FF, 380);
        VerticalGradient(cr, {0, 380, 512, 512}, 0x7AC05A, 0x3A7A2A);
        cairo_rectangle(cr, 0, 380, 512, 132);
        cairo_fill(cr);
        for (int i = 0; i < 3; ++i) {
            // All parts of a balloon are multiples of r, so one entry per table defines it. A
            // basket ends 1.6 r below the centre; for the smallest that is 280 + 64 = 344, still
            // above the fields at 380.
            const double xs[3] = {140, 330, 420}, ys[3] = {180, 120, 280}, rs[3] = {80, 60, 40};
            const uint32_t cs[3] = {0xE8432A, Pal::Amber, 0x6A3D8F};
            double x = xs[i], y = ys[i], r = rs[i];
            EllipsePath(cr, x, y, r, r * 1.1);
            SetColor(cr, cs[i]);
            cairo_fill(cr);
            for (int k = -1; k <= 1; ++k) {
                EllipsePath(cr, x + k * r * 0.5, y, r * 0.16, r * 1.08);
                SetColor(cr, Pal::White, 0.35);
                cairo_fill(cr);
            }
            cairo_rectangle(cr, x - r * 0.2, y + r * 1.3, r * 0.4, r * 0.3);
            SetColor(cr, 0x6A4420);
            cairo_fill(cr);
            // Each rope starts close to the balloon's outline, which at half a radius from the
            // middle lies about 0.95 r down, and ends at a top corner of the basket.
            cairo_move_to(cr, x - r * 0.5, y + r * 0.95);
            cairo_line_to(cr, x - r * 0.2, y + r * 1.3);
            cairo_move_to(cr, x + r * 0.5, y + r * 0.95);
            cairo_line_to(cr, x + r * 0.2, y + r * 1.3);
            cairo_set_line_width(cr, 2);
            SetColor(cr, 0x3A2A1A);
            cairo_stroke(cr);
        }
        break;
    default: // an island with a palm
        Sky(cr, 0x3FA9E8, 0xC8ECFA, 300);
        VerticalGradient(cr, {0, 300, 512, 512}, 0x1FB0C0, 0x0A5A8A);
        cairo_rectangle(cr, 0, 300, 512, 212);
        cairo_fill(cr);
        EllipsePath(cr, 260, 380, 170, 46);
        SetColor(cr, 0xF0D9A0);
        cairo_fill(cr);
        cairo_move_to(cr, 250, 370);
        cairo_curve_to(cr, 260, 300, 290, 240, 320, 200);
        cairo_set_line_width(cr, 16);
        SetColor(cr, 0x7A5230);
        cairo_stroke(cr);
        for (int i = 0; i < 6; ++i) {
            // The angles run from -180 to 0 degrees in steps of 36, which spreads six leaves over
            // the upper half. All start at the top of the trunk, 320, 200, and the added 40 makes
            // every tip hang below that point, the outer two at y 240.
            double a = -M_PI + i * M_PI / 5;
            cairo_move_to(cr, 320, 200);
            cairo_curve_to(cr, 320 + cos(a) * 60, 200 + sin(a) * 60 - 20, 320 + cos(a) * 110, 200 + sin(a) * 40 + 10,
                320 + cos(a) * 130, 200 + sin(a) * 30 + 40);
            cairo_set_line_width(cr, 14);
            SetColor(cr, 0x2E8A3A);
            cairo_stroke(cr);
        }
        CirclePath(cr, 90, 90, 44);
        SetColor(cr, 0xFFF4B0);
        cairo_fill(cr);
        break;
    }
    // A thin frame so the finished puzzle reads as a picture.
    cairo_rectangle(cr, 4, 4, 504, 504);
    // A pen 8 wide centred 4 from the border fills exactly the outer 8 units, with nothing cut
    // off.
    cairo_set_line_width(cr, 8);
    SetColor(cr, Pal::White, 0.8);
    cairo_stroke(cr);
}

} // namespace

// Registers each texture with its name, size and drawing function. The lambdas capture the loop
// number by value, so each keeps its own number after the loop has moved on. Files are numbered
// from 1.
void AddGameTextures(PictureList& list)
{
    char name[64];
    for (int f = 1; f <= 6; ++f) {
        std::snprintf(name, sizeof name, "svech%03d.tga", f);
        // File numbers start at 1 and flame frames at 0, so svech001.tga holds frame 0. G makes a
        // string of its own, which lets the name buffer be reused on the next pass.
        AddPicture(list, G(name), 64, 128, [f](PictureCanvas& c) { Flame(c, f - 1); });
    }
    AddPicture(list, G("setka001.tga"), 128, 128, Net);
    AddPicture(list, G("rain001.tga"), 32, 256, RainStreak);
    AddPicture(list, G("smok001.tga"), 128, 128, Smoke);
    for (int n = 1; n <= 5; ++n) {
        std::snprintf(name, sizeof name, "cyfra%d.tga", n);
        AddPicture(list, G(name), 128, 128, [n](PictureCanvas& c) { Digit(c, n); });
    }
    AddPicture(list, G("star001.tga"), 128, 128, StarSprite);
    AddPicture(list, G("trail001.tga"), 128, 64, Trail);
    for (int n = 1; n <= 4; ++n) {
        std::snprintf(name, sizeof name, "wf%03d.tga", n);
        AddPicture(list, G(name), 128, 256, [n](PictureCanvas& c) { Waterfall(c, n); });
    }
    // The replay sign is stored in the game's own texture format (the loader accepts it under
    // any name); it keeps that reader exercised by real data.
    AddPicture(list, G("replay.tga"), 128, 128, ReplaySign);
    // This changes the entry added last, so it must directly follow the call for the replay sign;
    // a picture added in between would get the format instead.
    list.back().format = PictureFormat::GameTexture;
    for (int n = 1; n <= 3; ++n) {
        std::snprintf(name, sizeof name, "flag%03d.jpg", n);
        AddPicture(list, G(name), 256, 128, [n](PictureCanvas& c) { Flag(c, n); });
    }
    for (int n = 1; n <= 6; ++n) {
        std::snprintf(name, sizeof name, "pictures/pic%03d.jpg", n);
        AddPicture(list, G(name), 512, 512, [n](PictureCanvas& c) { Puzzle(c, n); });
    }
}
