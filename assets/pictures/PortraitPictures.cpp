// Portraits of the players, the opponents, the referee and the trainer; court previews;
// racket previews and the racket face skins.
#include <cmath>
#include <cstdio>

#include "assets/pictures/PictureList.h"

namespace {

std::string If(const std::string& name)
{
    return std::string(kInterfaceDir) + name;
}

// Sets the fill source and paints nothing itself; the caller follows with a fill or a paint. The
// inner colour is solid up to 5 percent of r, and beyond r the outer colour goes on. Colours are
// 0xRRGGBB.
void RadialFill(cairo_t* cr, double cx, double cy, double r, uint32_t inner, uint32_t outer)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r * 0.05, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(
        p, 0, ((inner >> 16) & 255) / 255.0, ((inner >> 8) & 255) / 255.0, (inner & 255) / 255.0);
    cairo_pattern_add_color_stop_rgb(
        p, 1, ((outer >> 16) & 255) / 255.0, ((outer >> 8) & 255) / 255.0, (outer & 255) / 255.0);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so this one can be released at once.
    cairo_pattern_destroy(p);
}

enum Hair { Short, Long, Bun, Spiky, Bald, Curly, Ponytail, Mohawk };
// Bit flags, each a power of two, so that one person can wear several: Beard | Earrings is 2 + 16
// = 18. Such a sum is no named value, which is why Person keeps it as an int. Hair styles, in
// contrast, exclude each other.
enum Extra {
    None = 0,
    Glasses = 1,
    Beard = 2,
    Headband = 4,
    Cap = 8,
    Earrings = 16,
    Moustache = 32,
    Whistle = 64,
    Blazer = 128
};

// What sets one face apart from another; the rest of the drawing is fixed in DrawPerson. The
// tables below fill it by position, so a change in the order of the fields must be made in their
// rows too. Depending on the extras, trim colours the collar, tie, headband or cap.
struct Person {
    uint32_t skin, hair, shirt, trim, back;
    Hair hairStyle;
    int extras;
    // Above 0.5 the mouth opens and shows teeth; below 0 the brows slant as well.
    double smile; // -1 stern .. 1 big grin
    // Changes the width alone: 1.04 gives a half width of 52 instead of 50, while top and chin
    // stay where they are.
    double headW; // head width factor
};

// Draws in fixed 256 x 256 coordinates with the face centred on x = 128, so a canvas of another
// size has to be scaled beforehand. The parts go from back to front and later ones cover earlier
// ones: back hair, shirt, neck and ears come before the head, and front hair, headgear and glasses
// after it. Moving a block changes what hides what.
void DrawPerson(cairo_t* cr, const Person& p)
{
    // Background: gradient disc, diagonal stripes.
    RadialFill(cr, 128, 90, 190, Mix(p.back, 0xFFFFFF, 0.35), Mix(p.back, 0x000000, 0.55));
    cairo_paint(cr);
    cairo_save(cr);
    // Slanted stripes, 22 wide and 48 apart, which shift by 256 between bottom and top. The one
    // for i = -4 starts at x = -192 and reaches 64 at the top, so the loop has to begin left of
    // the picture. They form one path and are filled together.
    for (int i = -4; i < 8; ++i) {
        cairo_move_to(cr, i * 48, 256);
        cairo_line_to(cr, i * 48 + 22, 256);
        cairo_line_to(cr, i * 48 + 22 + 256, 0);
        cairo_line_to(cr, i * 48 + 256, 0);
        cairo_close_path(cr);
    }
    SetColor(cr, Pal::White, 0.05);
    cairo_fill(cr);
    cairo_restore(cr);
    const uint32_t skinDark = Mix(p.skin, 0x3A1F10, 0.28);
    const double hw = 50 * p.headW;
    // Long hair behind.
    if (p.hairStyle == Long || p.hairStyle == Curly) {
        // Drawn before the head so that the face covers its middle and hair shows just at the
        // sides. The fringe or curls follow in the switch further down.
        cairo_move_to(cr, 128 - hw - 10, 110);
        cairo_curve_to(cr, 128 - hw - 22, 180, 128 - hw - 8, 210, 128 - hw + 10, 215);
        cairo_line_to(cr, 128 + hw - 10, 215);
        cairo_curve_to(cr, 128 + hw + 8, 210, 128 + hw + 22, 180, 128 + hw + 10, 110);
        cairo_close_path(cr);
        SetColor(cr, Mix(p.hair, 0x000000, 0.2));
        cairo_fill(cr);
    }
    if (p.hairStyle == Ponytail) {
        // Sits to one side: with a half width of 47 its centre is at x = 181 and the head, drawn
        // later, hides its inner part.
        EllipsePath(cr, 128 + hw + 6, 120, 16, 40);
        SetColor(cr, Mix(p.hair, 0x000000, 0.2));
        cairo_fill(cr);
    }
    // Shoulders: a sports shirt.
    cairo_move_to(cr, 20, 256);
    cairo_curve_to(cr, 22, 205, 60, 186, 128, 184);
    cairo_curve_to(cr, 196, 186, 234, 205, 236, 256);
    cairo_close_path(cr);
    VerticalGradient(cr, {0, 184, 256, 256}, Mix(p.shirt, 0xFFFFFF, 0.15), Mix(p.shirt, 0x000000, 0.3));
    cairo_fill(cr);
    if (p.extras & Blazer) {
        // A white shirt front first, then the tie on top of it in the trim colour.
        cairo_move_to(cr, 104, 188);
        cairo_line_to(cr, 152, 188);
        cairo_line_to(cr, 128, 240);
        cairo_close_path(cr);
        SetColor(cr, Pal::White);
        cairo_fill(cr);
        cairo_move_to(cr, 123, 196);
        cairo_line_to(cr, 133, 196);
        cairo_line_to(cr, 136, 232);
        cairo_line_to(cr, 128, 242);
        cairo_line_to(cr, 120, 232);
        cairo_close_path(cr);
        SetColor(cr, p.trim);
        cairo_fill(cr);
    } else {
        // Side stripes and a collar.
        cairo_set_line_width(cr, 7);
        SetColor(cr, p.trim, 0.95);
        cairo_move_to(cr, 52, 256);
        cairo_curve_to(cr, 56, 225, 70, 204, 92, 194);
        cairo_move_to(cr, 204, 256);
        cairo_curve_to(cr, 200, 225, 186, 204, 164, 194);
        cairo_stroke(cr);
        cairo_move_to(cr, 104, 188);
        cairo_curve_to(cr, 112, 212, 144, 212, 152, 188);
        cairo_set_line_width(cr, 6);
        SetColor(cr, p.trim);
        cairo_stroke(cr);
    }
    // Neck.
    cairo_rectangle(cr, 110, 150, 36, 44);
    SetColor(cr, skinDark);
    cairo_fill(cr);
    EllipsePath(cr, 128, 192, 20, 9);
    SetColor(cr, skinDark);
    cairo_fill(cr);
    // Ears.
    EllipsePath(cr, 128 - hw + 2, 118, 9, 14);
    // The centres lie 2 units inside the half width, so the head drawn next covers the inner part
    // of the ears.
    EllipsePath(cr, 128 + hw - 2, 118, 9, 14);
    SetColor(cr, skinDark);
    cairo_fill(cr);
    if (p.extras & Earrings) {
        CirclePath(cr, 128 - hw + 1, 134, 4);
        CirclePath(cr, 128 + hw - 1, 134, 4);
        SetColor(cr, Pal::Gold);
        cairo_fill(cr);
    }
    // Head.
    cairo_move_to(cr, 128, 52);
    // The curves run from the crown at y = 52 to the chin at y = 172 and back. Sideways they scale
    // with hw, and the left half mirrors the right, so both sides need the same factors.
    cairo_curve_to(cr, 128 + hw * 1.05, 52, 128 + hw, 110, 128 + hw * 0.92, 132);
    cairo_curve_to(cr, 128 + hw * 0.8, 160, 150, 172, 128, 172);
    cairo_curve_to(cr, 106, 172, 128 - hw * 0.8, 160, 128 - hw * 0.92, 132);
    cairo_curve_to(cr, 128 - hw, 110, 128 - hw * 1.05, 52, 128, 52);
    cairo_close_path(cr);
    // The bright centre lies left of and above the middle of the face, which makes the light seem
    // to come from there.
    RadialFill(cr, 112, 96, 90, Mix(p.skin, 0xFFFFFF, 0.2), Mix(p.skin, 0x3A1F10, 0.15));
    cairo_fill(cr);
    // Cheeks.
    EllipsePath(cr, 128 - hw * 0.55, 135, 10, 6);
    EllipsePath(cr, 128 + hw * 0.55, 135, 10, 6);
    SetColor(cr, 0xE0605A, 0.18);
    cairo_fill(cr);
    // Eyes.
    for (int s = -1; s <= 1; s += 2) {
        // s is -1 for the left eye and 1 for the right. With hw = 50 they sit at x = 108 and 148;
        // the glasses use the same factor of 0.4, so the two must change together.
        double ex = 128 + s * hw * 0.4, ey = 116;
        EllipsePath(cr, ex, ey, 9, 6.5);
        SetColor(cr, Pal::White);
        cairo_fill(cr);
        CirclePath(cr, ex + 1, ey, 4.8);
        SetColor(cr, 0x3B5A7A);
        cairo_fill(cr);
        CirclePath(cr, ex + 1, ey, 2.4);
        SetColor(cr, 0x0A0A0A);
        cairo_fill(cr);
        CirclePath(cr, ex + 2.4, ey - 1.8, 1.3);
        SetColor(cr, Pal::White);
        cairo_fill(cr);
        // Brow.
        cairo_move_to(cr, ex - 11, ey - 12 - (p.smile < 0 ? -2 * s : 0));
        // A stern face lowers the inner ends of the brows, and the sign of s mirrors that. For the
        // left eye the brow runs from y = 102 outside to 105 inside, for the right from 106 inside
        // to 101 outside. Otherwise both run from 104 to 103.
        cairo_curve_to(cr, ex - 4, ey - 17, ex + 4, ey - 17, ex + 11, ey - 13 + (p.smile < 0 ? -2 * s : 0));
        cairo_set_line_width(cr, 4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColor(cr, Mix(p.hair, 0x000000, 0.3));
        cairo_stroke(cr);
    }
    // Nose.
    cairo_move_to(cr, 128, 120);
    cairo_curve_to(cr, 126, 132, 122, 138, 127, 140);
    cairo_set_line_width(cr, 2.5);
    SetColor(cr, skinDark, 0.9);
    cairo_stroke(cr);
    // Beard.
    if (p.extras & Beard) {
        // Comes after the head and before the mouth, so the lips stay visible. It reaches y = 180,
        // 8 units below the chin.
        cairo_move_to(cr, 128 - hw * 0.9, 128);
        cairo_curve_to(cr, 128 - hw * 0.85, 170, 110, 180, 128, 180);
        cairo_curve_to(cr, 146, 180, 128 + hw * 0.85, 170, 128 + hw * 0.9, 128);
        cairo_curve_to(cr, 128 + hw * 0.6, 148, 140, 146, 128, 146);
        cairo_curve_to(cr, 116, 146, 128 - hw * 0.6, 148, 128 - hw * 0.9, 128);
        cairo_close_path(cr);
        SetColor(cr, p.hair);
        cairo_fill(cr);
    }
    // Mouth.
    const double sm = p.smile;
    // A value of exactly 0.5 still takes the closed mouth. There the curve's control points move
    // by 8 * sm, and y grows downward: 0.4 puts them at 155.2, a smile, and -0.6 at 147.2, which
    // leaves the corners lower than the middle.
    if (sm > 0.5) {
        cairo_move_to(cr, 112, 150);
        cairo_curve_to(cr, 118, 164, 138, 164, 144, 150);
        cairo_close_path(cr);
        SetColor(cr, 0x7A1E1E);
        // Keeps the path so that it can also serve as the clip. The teeth rectangle is wider than
        // the mouth and is cut to its shape; the restore then lifts the clip, or the rest of the
        // face would be cut too.
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip(cr);
        cairo_rectangle(cr, 110, 148, 36, 5);
        SetColor(cr, Pal::White);
        cairo_fill(cr);
        cairo_restore(cr);
    } else {
        cairo_move_to(cr, 114, 152);
        cairo_curve_to(cr, 122, 152 + 8 * sm, 134, 152 + 8 * sm, 142, 152);
        cairo_set_line_width(cr, 3.2);
        SetColor(cr, 0x7A2E2E);
        cairo_stroke(cr);
    }
    if (p.extras & Moustache) {
        cairo_move_to(cr, 110, 148);
        cairo_curve_to(cr, 118, 138, 126, 142, 128, 144);
        cairo_curve_to(cr, 130, 142, 138, 138, 146, 148);
        cairo_curve_to(cr, 138, 146, 132, 148, 128, 148);
        cairo_curve_to(cr, 124, 148, 118, 146, 110, 148);
        SetColor(cr, p.hair);
        cairo_fill(cr);
    }
    // Hair in front.
    SetColor(cr, p.hair);
    // Short, Long and Ponytail share one fringe, since what tells them apart was drawn behind the
    // head. The cases fill with the hair colour set just above; Bald replaces it with a faint
    // white shine.
    switch (p.hairStyle) {
    case Short:
    case Long:
    case Ponytail:
        cairo_move_to(cr, 128 - hw - 4, 112);
        cairo_curve_to(cr, 128 - hw - 10, 22, 128 + hw + 10, 14, 128 + hw + 4, 112);
        cairo_curve_to(cr, 128 + hw - 4, 84, 150, 74, 136, 72);
        cairo_curve_to(cr, 120, 86, 100, 82, 128 - hw + 2, 100);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case Bun:
        CirclePath(cr, 128, 40, 20);
        cairo_fill(cr);
        cairo_move_to(cr, 128 - hw - 2, 108);
        cairo_curve_to(cr, 128 - hw - 8, 24, 128 + hw + 8, 24, 128 + hw + 2, 108);
        cairo_curve_to(cr, 128 + hw - 10, 78, 128 - hw + 10, 78, 128 - hw - 2, 108);
        cairo_fill(cr);
        break;
    case Spiky:
        cairo_move_to(cr, 128 - hw - 4, 104);
        // Nine spikes fan out from the left (angle pi) over the top to the right (2 pi); y grows
        // downward, so sines in between point up. A root point 0.12 radians before the tip pulls
        // the outline back towards the head. With hw = 49, i = 4 puts its tip at y = 100 - 75 *
        // 0.9 = 32.5.
        for (int i = 0; i <= 8; ++i) {
            double a = M_PI + i * M_PI / 8;
            double r1 = hw + 26, r0 = hw + 2;
            cairo_line_to(cr, 128 + cos(a - 0.12) * r0, 100 + sin(a - 0.12) * r0 * 0.95);
            cairo_line_to(cr, 128 + cos(a) * r1, 100 + sin(a) * r1 * 0.9);
        }
        cairo_line_to(cr, 128 + hw + 4, 104);
        cairo_curve_to(cr, 128 + hw - 10, 80, 128 - hw + 10, 80, 128 - hw - 4, 104);
        cairo_fill(cr);
        break;
    case Curly:
        // Eleven overlapping circles follow an ellipse from 0.95 pi to 2.05 pi, so both ends reach
        // a little below its centre and cover the temples.
        for (int i = 0; i < 11; ++i) {
            double a = M_PI * 0.95 + i * M_PI * 1.1 / 10;
            CirclePath(cr, 128 + cos(a) * (hw + 2), 98 + sin(a) * (hw - 4), 15);
        }
        cairo_fill(cr);
        break;
    case Mohawk:
        cairo_move_to(cr, 116, 90);
        cairo_curve_to(cr, 110, 40, 146, 24, 140, 90);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case Bald:
        EllipsePath(cr, 112, 72, 16, 8);
        SetColor(cr, Pal::White, 0.25);
        cairo_fill(cr);
        break;
    }
    if (p.extras & Headband) {
        // A strip between two arcs 10 to 12 units apart, drawn over the hair it holds.
        cairo_move_to(cr, 128 - hw - 2, 96);
        cairo_curve_to(cr, 128 - hw, 78, 128 + hw, 78, 128 + hw + 2, 96);
        cairo_line_to(cr, 128 + hw + 1, 86);
        cairo_curve_to(cr, 128 + hw, 66, 128 - hw, 66, 128 - hw - 1, 86);
        cairo_close_path(cr);
        SetColor(cr, p.trim);
        cairo_fill(cr);
    }
    if (p.extras & Cap) {
        cairo_move_to(cr, 128 - hw - 6, 92);
        cairo_curve_to(cr, 128 - hw - 6, 28, 128 + hw + 6, 28, 128 + hw + 6, 92);
        cairo_close_path(cr);
        VerticalGradient(cr, {0, 40, 256, 92}, Mix(p.trim, 0xFFFFFF, 0.2), Mix(p.trim, 0x000000, 0.2));
        cairo_fill(cr);
        // The peak sticks out to the right alone, 34 units past the head's half width, as on a cap
        // turned sideways.
        cairo_move_to(cr, 128 - hw - 6, 90);
        cairo_curve_to(cr, 110, 84, 200, 80, 128 + hw + 34, 96);
        cairo_curve_to(cr, 170, 100, 120, 98, 128 - hw - 6, 96);
        cairo_close_path(cr);
        SetColor(cr, Mix(p.trim, 0x000000, 0.35));
        cairo_fill(cr);
    }
    if (p.extras & Glasses) {
        cairo_set_line_width(cr, 3);
        SetColor(cr, 0x151515);
        for (int s = -1; s <= 1; s += 2) {
            RoundRectPath(cr, {128 + s * hw * 0.4 - 14, 106, 128 + s * hw * 0.4 + 14, 126}, 6);
            cairo_stroke(cr);
        }
        // The bridge joins the inner edges of the frames: with hw = 50 it runs from x = 122 to
        // 134.
        cairo_move_to(cr, 128 - hw * 0.4 + 14, 114);
        cairo_line_to(cr, 128 + hw * 0.4 - 14, 114);
        cairo_stroke(cr);
    }
    if (p.extras & Whistle) {
        cairo_set_line_width(cr, 2);
        SetColor(cr, Pal::Amber);
        cairo_move_to(cr, 108, 190);
        // The lowest point of the cord is at y = (2 * 190 + 6 * 226) / 8 = 217, so the whistle,
        // whose top is at 216, hangs right from it.
        cairo_curve_to(cr, 110, 226, 146, 226, 148, 190);
        cairo_stroke(cr);
        RoundRectPath(cr, {121, 216, 137, 228}, 4);
        SetColor(cr, Pal::Silver);
        cairo_fill(cr);
    }
    // Rim light around the picture.
    cairo_pattern_t* v = cairo_pattern_create_radial(128, 120, 110, 128, 128, 190);
    // Clear black inside, 45 percent black at radius 190: the corners darken and the face keeps
    // its colours. It goes on last so that it shades the hair and clothes as well.
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.45);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
}

// Ordered from light to dark. The tables pick by index, so reordering these changes the faces that
// use them.
const uint32_t kSkins[6] = {0xF6D2B4, 0xE9B48E, 0xD39A6E, 0xB07A50, 0x8A5A3A, 0x6B4028};

// The seven player faces.
Person PlayerPerson(int i)
{
    // The rows are in the order of the file numbers, row 0 being we001.jpg, and i must be 0 to 6.
    // The caller gets a copy, so the shared table stays as it is.
    static const Person people[7] = {
        {kSkins[1], 0x3B2A1E, 0x1E7FA8, Pal::Orange, 0x1E5E8E, Short, None, 0.6, 1.0},
        {kSkins[0], 0xE0B050, 0xE8432A, Pal::White, 0x8F2E2E, Ponytail, Earrings, 0.8, 0.94},
        {kSkins[4], 0x141414, 0x2E9E5B, Pal::Amber, 0x1F5E3E, Curly, None, 0.3, 1.02},
        {kSkins[2], 0x20140C, 0xF5C542, 0x1B2A4A, 0x7A5A10, Spiky, Headband, 0.9, 0.98},
        {kSkins[3], 0x2B1A10, 0x6A3D8F, Pal::Edge, 0x402060, Long, Glasses, 0.4, 0.95},
        {kSkins[0], 0x9A4A1E, 0x141E30, Pal::Orange, 0x2A3550, Short, Cap, 0.5, 1.0},
        {kSkins[5], 0x0E0E0E, 0xFF8A1F, Pal::White, 0x8F4A1E, Bald, Beard, 0.7, 1.04},
    };
    return people[i];
}

// The twelve opponents, from the easiest to the strongest.
Person OpponentPerson(int i)
{
    // i must be 0 to 11; row 0 becomes opp001.jpg. The 7th, 10th, 11th and 12th rows have a
    // negative smile and so get the stern brows.
    static const Person people[12] = {
        {kSkins[0], 0xC8902E, 0x46C2E0, Pal::White, 0x2A7FB0, Short, None, 0.9, 0.96},
        {kSkins[2], 0x241610, 0xF07BA0, Pal::White, 0x9A3A62, Bun, Earrings, 0.7, 0.92},
        {kSkins[1], 0x5A3A22, 0x3FBF6A, 0x0B2145, 0x2A6A3E, Curly, Glasses, 0.5, 1.0},
        {kSkins[4], 0x101010, 0xF5C542, 0xD9480F, 0x8F6A10, Mohawk, None, 0.2, 1.02},
        {kSkins[0], 0xB8B8B8, 0x2A3550, Pal::Silver, 0x3A4A66, Short, Moustache | Glasses, 0.3, 1.04},
        {kSkins[3], 0x1A1008, 0xE8432A, Pal::Amber, 0x8A2020, Long, Headband, 0.6, 0.94},
        {kSkins[1], 0x7A3A1A, 0x8E44AD, Pal::White, 0x52306E, Spiky, None, -0.2, 1.0},
        {kSkins[5], 0x0A0A0A, 0x17A589, Pal::White, 0x0E5E50, Bald, Beard | Earrings, 0.1, 1.06},
        {kSkins[2], 0xD8D0C0, 0x34495E, Pal::Orange, 0x24303E, Ponytail, Glasses, 0.4, 0.93},
        {kSkins[0], 0x2A1A10, 0xC0392B, 0x141414, 0x5A1A14, Short, Cap, -0.4, 1.0},
        {kSkins[3], 0x161616, 0x101820, Pal::Gold, 0x1A2230, Short, Beard | Moustache, -0.6, 1.05},
        {kSkins[1], 0xF0E6D0, 0xF5F5F5, Pal::Gold, 0x7A6A20, Long, Headband | Earrings, -0.1, 0.95},
    };
    return people[i];
}

// Dims a finished picture: no colour, darker, cooler.
void Dim(cairo_t* cr)
{
    cairo_save(cr);
    cairo_identity_matrix(cr);
    // This operator takes the saturation from the source and keeps hue and brightness of the
    // picture. Grey has none, so the colour goes and the light and dark parts remain.
    cairo_set_operator(cr, CAIRO_OPERATOR_HSL_SATURATION);
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
    cairo_paint(cr);
    // Back to normal blending for the half-opaque dark blue. A grey of 0.8 becomes 0.41 in red and
    // 0.47 in blue, hence darker and cooler.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(cr, 0.02, 0.06, 0.14, 0.5);
    cairo_paint(cr);
    cairo_restore(cr);
}

// ---- Court previews ----

void Hall(cairo_t* cr, int world, int bonus)
{
    const uint32_t wc = WorldColor(world);
    // Back wall and floor.
    VerticalGradient(cr, {0, 0, 256, 150}, Mix(wc, 0x000000, 0.55), Mix(wc, 0xFFFFFF, 0.1));
    cairo_rectangle(cr, 0, 0, 256, 150);
    cairo_fill(cr);
    uint32_t floorTop = world == 2 ? 0x5A5248 : world == 3 ? 0x2A2440 : world == 4 ? 0x4A4038 : 0x8A6A48;
    VerticalGradient(cr, {0, 150, 256, 256}, floorTop, Mix(floorTop, 0x000000, 0.5));
    cairo_rectangle(cr, 0, 150, 256, 106);
    cairo_fill(cr);
    switch (world) {
    case 1: // training hall: light panels and wooden floor boards
        for (int i = 0; i < 5; ++i) {
            RoundRectPath(cr, {14 + i * 50.0, 18, 50 + i * 50.0, 28}, 3);
            SetColor(cr, 0xE6F6FF, 0.9);
            cairo_fill(cr);
        }
        SetColor(cr, 0x000000, 0.15);
        for (int i = 0; i < 12; ++i) {
            // The joints lie 12 apart at the wall and 60 apart at the lower edge, all spreading
            // from the middle. That makes the floor seem to recede; i = 6 is the upright one.
            cairo_move_to(cr, 128 + (i - 6) * 12, 150);
            cairo_line_to(cr, 128 + (i - 6) * 60, 256);
        }
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        break;
    case 2: // old hall: stone wall, waterfalls, candles, storm sky
        VerticalGradient(cr, {0, 0, 256, 60}, 0x1A2436, 0x3A4A60);
        cairo_rectangle(cr, 0, 0, 256, 56);
        cairo_fill(cr);
        cairo_move_to(cr, 170, 0);
        cairo_line_to(cr, 160, 22);
        cairo_line_to(cr, 172, 22);
        cairo_line_to(cr, 158, 50);
        SetColor(cr, 0xEAF6FF);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        SetColor(cr, 0x000000, 0.25);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 9; ++c) {
                // Odd rows shift by half the step of 30, as in laid stone. Starting at -10 lets
                // the even rows run off the left edge.
                cairo_rectangle(cr, c * 30 + (r % 2) * 15 - 10, 58 + r * 18, 28, 16);
            }
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        for (int s = 0; s < 2; ++s) {
            // 206 mirrors 22: the falls are 28 wide and 256 - 22 - 28 = 206.
            double x = s ? 206 : 22;
            cairo_rectangle(cr, x, 56, 28, 96);
            VerticalGradient(cr, {x, 56, x + 28, 152}, 0x9FDCF5, 0x2A7FB0, 0.9, 0.9);
            cairo_fill(cr);
            SetColor(cr, Pal::White, 0.6);
            for (int k = 0; k < 4; ++k) {
                cairo_rectangle(cr, x + 3 + k * 7, 56, 1.5, 96);
            }
            cairo_fill(cr);
        }
        for (int i = 0; i < 4; ++i) {
            double x = 70 + i * 38;
            cairo_rectangle(cr, x - 2, 120, 4, 14);
            SetColor(cr, 0xF0E6D0);
            cairo_fill(cr);
            EllipsePath(cr, x, 114, 3.5, 7);
            SetColor(cr, Pal::Amber);
            cairo_fill(cr);
        }
        break;
    case 3: // arena: spotlights, stands
        for (int i = 0; i < 3; ++i) {
            double x = 50 + i * 78;
            cairo_move_to(cr, x - 6, 0);
            cairo_line_to(cr, x + 6, 0);
            cairo_line_to(cr, x + 40, 200);
            cairo_line_to(cr, x - 40, 200);
            cairo_close_path(cr);
            SetColor(cr, 0xFFFFFF, 0.07);
            cairo_fill(cr);
        }
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 26; ++c) {
                CirclePath(cr, 5 + c * 10 + (r % 2) * 5, 70 + r * 14, 3.5);
                // The remainder picks one of four shades without a random source, so the crowd
                // looks mixed yet comes out the same on each run. For r = 1, c = 2 it is 13 % 4 =
                // 1, a darkening of 0.35.
                SetColor(cr, Mix(0x9A7AC8, 0x000000, 0.2 + 0.15 * ((r * 7 + c * 3) % 4)), 0.9);
                cairo_fill(cr);
            }
        break;
    case 4: // industrial hall: girders, hall screen, steam
        SetColor(cr, 0x000000, 0.35);
        for (int i = 0; i < 6; ++i) {
            cairo_move_to(cr, i * 52, 0);
            cairo_line_to(cr, i * 52 + 26, 40);
            cairo_line_to(cr, i * 52 + 52, 0);
        }
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        RoundRectPath(cr, {78, 50, 178, 106}, 4);
        SetColor(cr, 0x101418);
        cairo_fill(cr);
        RoundRectPath(cr, {82, 54, 174, 102}, 2);
        VerticalGradient(cr, {82, 54, 174, 102}, 0x46C2E0, 0x1B5E9E);
        cairo_fill(cr);
        Text(cr, "11 : 9", 128, 78, 20, 1, true, Pal::White);
        for (int s = 0; s < 2; ++s)
            for (int k = 0; k < 4; ++k) {
                // The puffs rise, drift right and grow: on the left from radius 10 at (24, 140) to
                // radius 19 at (36, 92). They are filled one by one, so the faint white adds up
                // where they overlap.
                CirclePath(cr, (s ? 226 : 30) + k * 4 - 6, 140 - k * 16, 10 + k * 3);
                SetColor(cr, Pal::White, 0.16);
                cairo_fill(cr);
            }
        break;
    }
    // The table with its net, in perspective.
    cairo_move_to(cr, 78, 160);
    cairo_line_to(cr, 178, 160);
    cairo_line_to(cr, 214, 226);
    cairo_line_to(cr, 42, 226);
    cairo_close_path(cr);
    SetColor(cr, 0x000000, 0.35);
    cairo_fill(cr);
    // The far edge is 96 wide and the near one 164, which gives the depth. The darker shape before
    // it lies a few units lower and stays visible as the shadow. The path is kept after the fill
    // to draw the white border along it.
    cairo_move_to(cr, 80, 154);
    cairo_line_to(cr, 176, 154);
    cairo_line_to(cr, 210, 218);
    cairo_line_to(cr, 46, 218);
    cairo_close_path(cr);
    VerticalGradient(cr, {0, 154, 256, 218}, 0x1F6FB8, 0x124A80);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    SetColor(cr, Pal::White);
    cairo_stroke(cr);
    cairo_move_to(cr, 128, 154);
    cairo_line_to(cr, 128, 218);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The net overhangs the table on both sides: it spans 60 to 196, while the table at y = 176
    // runs from about 68 to 188.
    cairo_rectangle(cr, 60, 176, 136, 12);
    SetColor(cr, 0x0A1424, 0.55);
    cairo_fill(cr);
    cairo_rectangle(cr, 60, 175, 136, 2.5);
    SetColor(cr, Pal::White);
    cairo_fill(cr);
    cairo_rectangle(cr, 46, 218, 5, 22);
    cairo_rectangle(cr, 205, 218, 5, 22);
    SetColor(cr, 0x202020);
    cairo_fill(cr);
    if (bonus > 0) {
        CirclePath(cr, 222, 34, 26);
        VerticalGradient(cr, {196, 8, 248, 60}, 0x163A63, 0x0A1F3C, 0.92, 0.92);
        cairo_fill(cr);
        // The fill used up the circle's path, so the border needs a new one.
        CirclePath(cr, 222, 34, 26);
        cairo_set_line_width(cr, 2.5);
        SetColor(cr, Pal::Amber);
        cairo_stroke(cr);
        DrawBonusPictogram(cr, bonus, 222, 34, 34);
    }
    // Vignette.
    cairo_pattern_t* v = cairo_pattern_create_radial(128, 128, 100, 128, 128, 190);
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.5);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
}

// ---- Racket skins ----

struct Skin {
    // The base colour of the face, lightened towards the upper left and darkened towards the rim.
    uint32_t rubber;
    int pattern; // 0 plain, 1 rings, 2 rays, 3 diagonal bands, 4 stars
    // Colours the pattern and the emblem's ring, and in the preview also the band at the top of
    // the handle.
    uint32_t accent;
};

Skin PlayerSkin(int n) // n = 0..12 (0 is a profile never edited)
{
    static const Skin skins[13] = {{0xC8201E, 0, 0xFFFFFF}, {0xC8201E, 1, Pal::Amber}, {0x1A1A1A, 1, 0xE8432A},
        {0x1E6FC8, 2, Pal::White}, {0x1F8F4A, 3, Pal::Gold}, {0x7A2A9A, 4, Pal::Amber}, {0xE8701A, 2, 0x1A1A1A},
        {0x101820, 4, 0x46C2E0}, {0xB8161E, 3, Pal::White}, {0x1A1A1A, 2, Pal::Gold}, {0x2AA0B8, 1, Pal::White},
        {0xD4A017, 3, 0x1A1A1A}, {0x8A1A3A, 4, Pal::White}};
    // Numbers from 13 on start again at the first row, so 13 gives the skin of 0. n must not be
    // negative, because % would keep the sign.
    return skins[n % 13];
}

Skin OpponentSkin(int n) // n = 1..12
{
    static const Skin skins[12]
        = {{0x2AA0B8, 0, Pal::White}, {0xE85A8A, 1, Pal::White}, {0x1F8F4A, 2, Pal::Amber}, {0xD4A017, 3, 0x1A1A1A},
            {0x34495E, 1, Pal::Silver}, {0xC8201E, 2, Pal::Amber}, {0x6A3D8F, 3, Pal::White}, {0x17A589, 4, Pal::White},
            {0x2A3550, 2, Pal::Orange}, {0xA01810, 4, 0x1A1A1A}, {0x111111, 3, Pal::Gold}, {0xE0E0E0, 4, Pal::Gold}};
    // The rows count from 0 and opponents from 1, hence the subtraction; n = 13 gives the first
    // row again. n must be at least 1.
    return skins[(n - 1) % 12];
}

// The rubber face of a racket filling a 256 x 256 square (the face is mapped onto the whole square).
void DrawSkin(cairo_t* cr, const Skin& s)
{
    // The paint covers the whole square or, when called from the preview, the clipped oval. The
    // pimples, pattern and emblem are then laid over it, in 256 x 256 coordinates.
    RadialFill(cr, 100, 90, 220, Mix(s.rubber, 0xFFFFFF, 0.18), Mix(s.rubber, 0x000000, 0.3));
    cairo_paint(cr);
    // Pimple texture.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Dots 8 apart, with odd rows moved by 4 so that they stagger.
            CirclePath(cr, x * 8 + (y % 2) * 4, y * 8, 1.6);
        }
    SetColor(cr, 0x000000, 0.12);
    cairo_fill(cr);
    cairo_set_line_width(cr, 9);
    switch (s.pattern) {
    case 1:
        for (int i = 1; i <= 3; ++i) {
            CirclePath(cr, 128, 128, 34.0 * i);
            // The rings have radii 34, 68 and 102 and opacities 0.4, 0.3 and 0.2. A stroke has a
            // single opacity, so each ring needs its own.
            SetColor(cr, s.accent, 0.5 - 0.1 * i);
            cairo_stroke(cr);
        }
        break;
    case 2:
        for (int i = 0; i < 12; ++i) {
            double a = i * M_PI / 6;
            // Rays every 30 degrees; they begin at 40, outside the emblem's radius of 30.
            cairo_move_to(cr, 128 + cos(a) * 40, 128 + sin(a) * 40);
            cairo_line_to(cr, 128 + cos(a) * 130, 128 + sin(a) * 130);
        }
        cairo_set_line_width(cr, 6);
        SetColor(cr, s.accent, 0.3);
        cairo_stroke(cr);
        break;
    case 3:
        for (int i = -2; i <= 2; ++i) {
            // The ends lie 20 units above and below the square, so the cut ends of the wide lines
            // don't show.
            cairo_move_to(cr, -20 + i * 70, 276);
            cairo_line_to(cr, 276 + i * 70, -20);
        }
        cairo_set_line_width(cr, 20);
        SetColor(cr, s.accent, 0.28);
        cairo_stroke(cr);
        break;
    case 4:
        for (int i = 0; i < 5; ++i) {
            // Starts at the top and steps by 72 degrees, which spreads five stars evenly on a
            // circle of radius 80.
            double a = -M_PI / 2 + i * 2 * M_PI / 5;
            StarPath(cr, 128 + cos(a) * 80, 128 + sin(a) * 80, 16);
        }
        SetColor(cr, s.accent, 0.55);
        cairo_fill(cr);
        break;
    default:
        break;
    }
    // Maker's emblem in the middle of the blade's neck side (bottom of the face).
    CirclePath(cr, 128, 128, 30);
    // Disc, ring and ball share the centre of the square and come after the pattern, so they stay
    // on top of it.
    SetColor(cr, 0x000000, 0.25);
    cairo_fill(cr);
    CirclePath(cr, 128, 128, 26);
    cairo_set_line_width(cr, 4);
    SetColor(cr, s.accent, 0.9);
    cairo_stroke(cr);
    Ball(cr, 128, 128, 13);
}

// Backdrop, glow, shadow and the loose ball use the picture's coordinates; the racket is drawn
// between save and restore in a turned system with its origin at the middle of the blade.
void DrawRacketPreview(cairo_t* cr, const Skin& s)
{
    RadialFill(cr, 128, 100, 200, 0x2A6A96, 0x0A1F3C);
    cairo_paint(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(128, 110, 10, 128, 110, 110);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.7, 0.3, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.7, 0.3, 0.0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Floor shadow.
    EllipsePath(cr, 134, 226, 70, 10);
    SetColor(cr, 0x000000, 0.35);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, 128, 110);
    // About 20 degrees anticlockwise. The handle points down before the turn, so its end at (0,
    // 150) lands near (179, 251) and the blade leans left. The translation must come first to make
    // the blade's centre the pivot.
    cairo_rotate(cr, -0.35);
    // Handle.
    RoundRectPath(cr, {-17, 62, 17, 150}, 9);
    // Dark, light, dark across the width makes the flat handle look round. The gradient turns
    // along with the racket.
    cairo_pattern_t* p = cairo_pattern_create_linear(-17, 0, 17, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.45, 0.28, 0.12);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.88, 0.64, 0.38);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.38, 0.23, 0.1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_rectangle(cr, -17, 62, 34, 8);
    SetColor(cr, s.accent, 0.9);
    cairo_fill(cr);
    // Blade and rubber with the skin pattern.
    EllipsePath(cr, 0, 0, 74, 82);
    SetColor(cr, 0x2B1A0C);
    cairo_fill(cr);
    cairo_save(cr);
    // Maps the 256 x 256 skin onto the 140 x 156 box of the oval: (128, 128) ends at -70 + 128 *
    // 140 / 256 = 0, the blade's centre. The clip cuts off the corners. The inner save and restore
    // keep clip and scale away from the outline and sheen.
    EllipsePath(cr, 0, 0, 70, 78);
    cairo_clip(cr);
    cairo_translate(cr, -70, -78);
    cairo_scale(cr, 140.0 / 256, 156.0 / 256);
    DrawSkin(cr, s);
    cairo_restore(cr);
    EllipsePath(cr, 0, 0, 70, 78);
    cairo_set_line_width(cr, 2);
    SetColor(cr, Pal::White, 0.25);
    cairo_stroke(cr);
    // Sheen.
    EllipsePath(cr, -22, -34, 28, 16);
    SetColor(cr, Pal::White, 0.12);
    cairo_fill(cr);
    cairo_restore(cr);
    Ball(cr, 204, 58, 16);
}

} // namespace

// Registers the jobs; the drawing happens later, possibly on several threads. The lambdas
// therefore capture their data by value, since the locals here are gone by then. The names end in
// .jpg, so AddPicture makes each job a JPEG.
void AddPortraitPictures(PictureList& list)
{
    // Reused for one path after another; AddPicture receives a std::string made from it, so the
    // next snprintf can't alter an earlier path.
    char name[64];
    for (int i = 0; i < 7; ++i) {
        std::snprintf(name, sizeof name, "we/we%03d.jpg", i + 1);
        Person p = PlayerPerson(i);
        AddPicture(list, If(name), 256, 256, [p](PictureCanvas& c) { DrawPerson(c.cr, p); });
    }
    for (int i = 0; i < 12; ++i) {
        Person p = OpponentPerson(i);
        std::snprintf(name, sizeof name, "opp/opp%03d.jpg", i + 1);
        AddPicture(list, If(name), 256, 256, [p](PictureCanvas& c) { DrawPerson(c.cr, p); });
        std::snprintf(name, sizeof name, "opp/b_opp%03d.jpg", i + 1);
        AddPicture(list, If(name), 256, 256, [p](PictureCanvas& c) {
            DrawPerson(c.cr, p);
            // Works on the finished pixels, so it has to follow DrawPerson. The result is the
            // greyed twin of the same portrait.
            Dim(c.cr);
        });
    }
    const Person referee{kSkins[1], 0x3B2A1E, 0x24324A, Pal::Orange, 0x1A4774, Short, Blazer | Whistle, 0.4, 1.0};
    // The referee and the trainer stand alone on the match screen, so they carry their own frame.
    auto framed = [](PictureCanvas& c, const Person& p) {
        // These canvases are 128 x 128 while DrawPerson and the frame use 256 x 256 coordinates,
        // so the design space must be set before either draws.
        c.UseDesignSpace(256, 256);
        DrawPerson(c.cr, p);
        // The line is 8 wide and centred on the rectangle, so it fills exactly the outer 8 units,
        // from 0 to 8 on the left.
        cairo_rectangle(c.cr, 4, 4, 248, 248);
        cairo_set_line_width(c.cr, 8);
        SetColor(c.cr, Pal::Edge, 0.9);
        cairo_stroke(c.cr);
    };
    AddPicture(list, If("sudya001.jpg"), 128, 128, [referee, framed](PictureCanvas& c) { framed(c, referee); });
    const Person trainer{
        kSkins[2], 0x5A3A22, 0x1E7FA8, Pal::Orange, 0x1E5E8E, Short, Cap | Whistle | Moustache, 0.8, 1.02};
    AddPicture(list, If("trenr001.jpg"), 128, 128, [trainer, framed](PictureCanvas& c) { framed(c, trainer); });
    for (int k = 0; k < 13; ++k) {
        std::snprintf(name, sizeof name, "room/room%03d.jpg", k + 1);
        // room001 is the plain hall of world 1 without a badge; room002 to room013 show levels 1
        // to 12. LevelWorld and LevelBonus take 1 to 12, so k = 0 must not reach them.
        int world = k == 0 ? 1 : LevelWorld(k), bonus = k == 0 ? 0 : LevelBonus(k);
        AddPicture(list, If(name), 256, 256, [world, bonus](PictureCanvas& c) { Hall(c.cr, world, bonus); });
    }
    for (int n = 1; n <= 7; ++n) {
        std::snprintf(name, sizeof name, "raket/raket_prew%03d.jpg", n);
        Skin s = PlayerSkin(n);
        AddPicture(list, If(name), 256, 256, [s](PictureCanvas& c) { DrawRacketPreview(c.cr, s); });
    }
    for (int n = 0; n <= 12; ++n) {
        // Here the folder is part of the name, so If is not applied. The file number equals n and
        // starts at 0, unlike the portraits.
        std::snprintf(name, sizeof name, "%swe_rak%03d.jpg", kGameDir, n);
        Skin s = PlayerSkin(n);
        AddPicture(list, name, 256, 256, [s](PictureCanvas& c) { DrawSkin(c.cr, s); });
    }
    for (int n = 1; n <= 12; ++n) {
        std::snprintf(name, sizeof name, "%sop_rak%03d.jpg", kGameDir, n);
        Skin s = OpponentSkin(n);
        AddPicture(list, name, 256, 256, [s](PictureCanvas& c) { DrawSkin(c.cr, s); });
    }
}
