// Pictograms of the twelve bonus games and the level table they belong to.
#include <cmath>

#include "assets/pictures/PictureList.h"

// Entry 0 only pads the table so that a level can index it directly; level 4 gives bonus 10.
// Entries 1 to 12 hold each bonus number exactly once, so a change should swap two entries. Other
// levels give 0, which DrawBonusPictogram shows as the plain ball.
int LevelBonus(int level)
{
    static const int bonus[13] = {0, 3, 12, 8, 10, 2, 6, 9, 4, 11, 5, 1, 7};
    return (level >= 1 && level <= 12) ? bonus[level] : 0;
}

// Levels 1 to 12 map only to worlds 2, 3 and 4; world 1 is the answer for a level outside the
// table.
int LevelWorld(int level)
{
    static const int world[13] = {1, 2, 3, 4, 3, 2, 4, 4, 3, 2, 3, 2, 4};
    return (level >= 1 && level <= 12) ? world[level] : 1;
}

// World 1 has no case of its own and shares the default, so the fallback of LevelWorld and an
// unknown world both come out blue.
uint32_t WorldColor(int world)
{
    switch (world) {
    case 2:
        return 0x2E6B4F; // the old hall with waterfalls: mossy green
    case 3:
        return 0x6A3D8F; // the modern arena: violet
    case 4:
        return 0x8F4A1E; // the industrial hall: rust
    default:
        return 0x1E5E8E; // the training hall: blue
    }
}

namespace {

// A small table in perspective, unit coordinates -1..1 across the box.
void MiniTable(cairo_t* cr)
{
    cairo_move_to(cr, -0.62, -0.15);
    cairo_line_to(cr, 0.62, -0.15);
    cairo_line_to(cr, 0.9, 0.62);
    cairo_line_to(cr, -0.9, 0.62);
    cairo_close_path(cr);
    SetColor(cr, Pal::TableBlue);
    // Filling with preserve keeps the trapezoid as the current path, so the stroke below outlines
    // the same shape.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.04);
    SetColor(cr, Pal::White, 0.95);
    cairo_stroke(cr);
    // The cross line ends on the slanted sides: at y 0.22 the half-width is 0.62 + 0.28 * 0.37 /
    // 0.77, about 0.755. Moving the line or reshaping the table means working out 0.76 again.
    cairo_move_to(cr, -0.76, 0.22);
    cairo_line_to(cr, 0.76, 0.22);
    cairo_set_line_width(cr, 0.06);
    SetColor(cr, Pal::White, 0.8);
    cairo_stroke(cr);
}

// The vertical squash turns circles into ellipses. The dark disc lies lower and is painted first,
// so the bright face leaves only a crescent of it visible as the coin's edge.
void Coin(cairo_t* cr, double x, double y, double r)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1, 0.55);
    CirclePath(cr, 0, 0.18 * r / 0.55 * 0.55, r);
    SetColor(cr, 0x9A6B10);
    cairo_fill(cr);
    CirclePath(cr, 0, 0, r);
    VerticalGradient(cr, {-r, -r, r, r}, 0xFFE37A, 0xD99A1A);
    cairo_fill(cr);
    CirclePath(cr, 0, 0, r * 0.7);
    cairo_set_line_width(cr, r * 0.1);
    SetColor(cr, 0xFFF3B0, 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
}

} // namespace

// The centre is cx, cy and size is the full width of the box. Scaling by half of it lets each case
// draw in -1..1, line widths included: at size 64 a width of 0.05 is 1.6 units. Size must not be
// zero, since cairo rejects a scale that cannot be inverted.
void DrawBonusPictogram(cairo_t* cr, int bonus, double cx, double cy, double size)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size / 2, size / 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (bonus) {
    case 1: // lids sliding over the table quarters
        MiniTable(cr);
        for (int i = 0; i < 2; ++i) {
            // The second lid sits 0.75 further right and 0.12 lower than the first, and is drawn
            // over it.
            double x = i ? 0.05 : -0.7;
            cairo_move_to(cr, x + 0.08, -0.55 + i * 0.12);
            cairo_line_to(cr, x + 0.62, -0.55 + i * 0.12);
            cairo_line_to(cr, x + 0.7, -0.2 + i * 0.12);
            cairo_line_to(cr, x, -0.2 + i * 0.12);
            cairo_close_path(cr);
            VerticalGradient(cr, {-1, -0.6, 1, -0.1}, Pal::Silver, 0x6F7E8C);
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 0.03);
            SetColor(cr, Pal::White, 0.9);
            cairo_stroke(cr);
        }
        break;
    case 2: // tokens and a star
        MiniTable(cr);
        for (int i = 0; i < 3; ++i) {
            const uint32_t c[3] = {0xE8432A, 0x3FBF6A, 0x46C2E0};
            cairo_save(cr);
            cairo_translate(cr, -0.45 + i * 0.45, 0.25);
            // Halving the height makes the token look as if it lies on the table. The outline is
            // stroked under the same scale, so it flattens too.
            cairo_scale(cr, 1, 0.5);
            CirclePath(cr, 0, 0, 0.17);
            SetColor(cr, c[i]);
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 0.05);
            SetColor(cr, Pal::White, 0.9);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        // The star comes after the restore of the last token, so it stands upright and
        // undistorted.
        StarPath(cr, 0, -0.5, 0.36);
        SetColor(cr, Pal::Gold);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.04);
        SetColor(cr, Pal::White);
        cairo_stroke(cr);
        break;
    case 3: // coins of three sizes
        // A face is 0.55 of its radius in half-height, so the largest coin spans about -0.56 to
        // -0.04 and its face clears the two below. The sign has to follow that coin to show on it.
        Coin(cr, -0.42, 0.3, 0.3);
        Coin(cr, 0.38, 0.22, 0.38);
        Coin(cr, -0.02, -0.3, 0.48);
        Text(cr, "$", -0.02, -0.32, 0.5, 1, true, 0x9A6B10);
        break;
    case 4: // ring target
        // The discs go from radius 0.85 down to 0.17, because each smaller one covers the middle
        // of the one before. Odd numbers are orange, which makes both the outer ring and the
        // centre orange.
        for (int i = 5; i >= 1; --i) {
            CirclePath(cr, 0, 0, 0.17 * i);
            SetColor(cr, i % 2 ? Pal::Orange : Pal::White);
            cairo_fill(cr);
        }
        CirclePath(cr, 0, 0, 0.85);
        cairo_set_line_width(cr, 0.05);
        SetColor(cr, Pal::Ember);
        cairo_stroke(cr);
        cairo_move_to(cr, 0.95, -0.95);
        cairo_line_to(cr, 0.05, -0.05);
        cairo_set_line_width(cr, 0.08);
        SetColor(cr, Pal::White);
        cairo_stroke(cr);
        break;
    case 5: // eight spots on the table
        MiniTable(cr);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 2; ++j) {
                double t = (j == 0) ? -0.02 : 0.42;
                // Widens the row with the table as it comes nearer: the far row (t = -0.02) gets a
                // factor of about 0.67 and the near row (t = 0.42) about 0.82, so the first spot
                // moves from x -0.50 to -0.61.
                double spread = 0.62 + (t + 0.15) * 0.35;
                double x = (-0.75 + i * 0.5) * spread;
                cairo_save(cr);
                cairo_translate(cr, x, t);
                cairo_scale(cr, 1, 0.5);
                CirclePath(cr, 0, 0, 0.1);
                SetColor(cr, Pal::Amber);
                cairo_fill(cr);
                cairo_restore(cr);
            }
        break;
    case 6: // whirlwind
        for (int i = 0; i < 6; ++i) {
            // The rings shrink on the way down to form a funnel: the first has radius 0.75 at y
            // -0.7, the last 0.2 at y 0.6. The sine below shifts each a little sideways.
            double y = -0.7 + i * 0.26, r = 0.75 - i * 0.11;
            cairo_save(cr);
            cairo_translate(cr, 0.06 * sin(i * 1.3), y);
            cairo_scale(cr, 1, 0.28);
            cairo_arc(cr, 0, 0, r, 0.2, 2 * M_PI - 0.4);
            // Restoring before the stroke matters: the path keeps its flattened shape, while the
            // pen returns to an even width of 0.1. Stroked under the squash, the line would thin
            // to 0.028 where it runs flat.
            cairo_restore(cr);
            cairo_set_line_width(cr, 0.1);
            SetColor(cr, Mix(Pal::Ice, Pal::Edge, i / 6.0), 0.95);
            cairo_stroke(cr);
        }
        break;
    case 7: // fan
        CirclePath(cr, 0, 0, 0.85);
        cairo_set_line_width(cr, 0.07);
        SetColor(cr, Pal::Silver);
        cairo_stroke(cr);
        for (int i = 0; i < 3; ++i) {
            cairo_save(cr);
            // The three blades are one shape turned by 120 degrees, each starting and ending at
            // the hub; the disc drawn afterwards covers the point where they meet.
            cairo_rotate(cr, i * 2 * M_PI / 3);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, 0.2, -0.35, 0.55, -0.55, 0.72, -0.25);
            cairo_curve_to(cr, 0.6, 0.0, 0.3, 0.05, 0, 0);
            SetColor(cr, Pal::Ice);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        CirclePath(cr, 0, 0, 0.14);
        SetColor(cr, Pal::Orange);
        cairo_fill(cr);
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, s * 0.9, 0.7);
            cairo_curve_to(cr, s * 0.7, 0.8, s * 0.5, 0.6, s * 0.3, 0.75);
            cairo_set_line_width(cr, 0.05);
            SetColor(cr, Pal::White, 0.8);
            cairo_stroke(cr);
        }
        break;
    case 8: // moving net
        cairo_rectangle(cr, -0.8, -0.35, 1.6, 0.6);
        SetColor(cr, 0x0B1A30, 0.6);
        cairo_fill(cr);
        cairo_set_line_width(cr, 0.025);
        SetColor(cr, Pal::Ice, 0.8);
        // All mesh lines go into one path with a single stroke, so the crossings are not darkened
        // twice by the 0.8 alpha. Twelve steps across and four steps of 0.15 down match the 1.6 by
        // 0.6 backing exactly.
        for (int i = 0; i <= 12; ++i) {
            cairo_move_to(cr, -0.8 + i * 1.6 / 12, -0.35);
            cairo_line_to(cr, -0.8 + i * 1.6 / 12, 0.25);
        }
        for (int j = 0; j <= 4; ++j) {
            cairo_move_to(cr, -0.8, -0.35 + j * 0.15);
            cairo_line_to(cr, 0.8, -0.35 + j * 0.15);
        }
        cairo_stroke(cr);
        cairo_rectangle(cr, -0.82, -0.42, 1.64, 0.1);
        SetColor(cr, Pal::White);
        cairo_fill(cr);
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, s * 0.25, 0.6);
            cairo_line_to(cr, s * 0.85, 0.6);
            // A second move starts a separate subpath, so shaft and head share one stroke; s
            // mirrors the arrow to the other side.
            cairo_move_to(cr, s * 0.7, 0.45);
            cairo_line_to(cr, s * 0.87, 0.6);
            cairo_line_to(cr, s * 0.7, 0.75);
            cairo_set_line_width(cr, 0.1);
            SetColor(cr, Pal::Amber);
            cairo_stroke(cr);
        }
        break;
    case 9: // barrier over the net
        MiniTable(cr);
        cairo_rectangle(cr, -0.45, -0.75, 0.9, 0.85);
        VerticalGradient(cr, {-0.45, -0.75, 0.45, 0.1}, Pal::Amber, Pal::Ember);
        cairo_fill(cr);
        cairo_save(cr);
        // Fill, clip and stroke each use up the path, which is why the rectangle is built three
        // times. The clip can only be widened again by the restore, and the border must come after
        // that or its outer half would be cut off.
        cairo_rectangle(cr, -0.45, -0.75, 0.9, 0.85);
        cairo_clip(cr);
        // Each stripe climbs 0.85 while moving 0.85 right, hence 45 degrees. Starting at -1 places
        // one foot left of the panel, so the upper left corner is striped as well.
        for (int i = -1; i < 4; ++i) {
            cairo_move_to(cr, -0.45 + i * 0.3, 0.1);
            cairo_line_to(cr, -0.45 + i * 0.3 + 0.85, -0.75);
        }
        cairo_set_line_width(cr, 0.1);
        SetColor(cr, 0x1A1A1A, 0.85);
        cairo_stroke(cr);
        cairo_restore(cr);
        cairo_rectangle(cr, -0.45, -0.75, 0.9, 0.85);
        cairo_set_line_width(cr, 0.04);
        SetColor(cr, Pal::White, 0.9);
        cairo_stroke(cr);
        break;
    case 10: { // puzzle piece
        auto piece = [&](double x, double y, double s, uint32_t col) {
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, s, s);
            cairo_move_to(cr, -0.5, -0.5);
            cairo_line_to(cr, -0.12, -0.5);
            // Three quarters of a circle, running over the top from lower left to lower right,
            // leave a narrow neck and so form the knob. The arc below does the same on the right
            // side; the other two sides stay straight.
            cairo_arc(cr, 0, -0.58, 0.16, M_PI * 0.75, M_PI * 2.25);
            cairo_line_to(cr, 0.5, -0.5);
            cairo_line_to(cr, 0.5, -0.12);
            cairo_arc(cr, 0.58, 0, 0.16, -M_PI * 0.75, M_PI * 0.75);
            cairo_line_to(cr, 0.5, 0.5);
            cairo_line_to(cr, -0.5, 0.5);
            cairo_close_path(cr);
            VerticalGradient(cr, {-0.5, -0.7, 0.7, 0.5}, Mix(col, 0xFFFFFF, 0.3), col);
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 0.05);
            SetColor(cr, Pal::White, 0.9);
            cairo_stroke(cr);
            cairo_restore(cr);
        };
        piece(-0.3, 0.25, 0.9, Pal::Edge);
        piece(0.35, -0.3, 0.8, Pal::Orange);
        break;
    }
    case 11: // tiles
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                // For this 4 by 4 grid the test is true just where i equals j: 0, 10, 20 and 30
                // are the multiples of 5. The diagonal stays empty and twelve tiles remain.
                if ((i * 7 + j * 3) % 5 == 0)
                    continue;
                double x = -0.8 + i * 0.4, y = -0.8 + j * 0.4;
                cairo_rectangle(cr, x + 0.03, y + 0.03, 0.34, 0.34);
                SetColor(cr, (i + j) % 2 ? Pal::Edge : Pal::Ice, 0.95);
                cairo_fill(cr);
            }
        // The orange tile hangs just under the gap at i = 1, j = 1 and overlaps the tile below it,
        // so it has to be drawn last.
        cairo_rectangle(cr, -0.4 + 0.06, -0.02, 0.28, 0.28);
        SetColor(cr, Pal::Orange);
        cairo_fill(cr);
        break;
    case 12: // flags on a bar
        cairo_move_to(cr, -0.9, -0.6);
        cairo_line_to(cr, 0.9, -0.6);
        cairo_set_line_width(cr, 0.08);
        SetColor(cr, Pal::Silver);
        cairo_stroke(cr);
        for (int i = 0; i < 5; ++i) {
            const double s[5] = {0.7, 0.85, 1, 0.85, 0.7};
            const uint32_t col[5] = {0x46C2E0, 0x3FBF6A, 0xE8432A, 0x3FBF6A, 0x46C2E0};
            // Flags grow towards the middle. At most 0.3 wide on a step of 0.36, they never touch.
            // The middle one hangs to y 0.3 with its notch at 0.12, since the notch lies at 0.8 of
            // the height.
            double x = -0.72 + i * 0.36, w = 0.3 * s[i], h = 0.9 * s[i];
            cairo_move_to(cr, x - w / 2, -0.6);
            cairo_line_to(cr, x + w / 2, -0.6);
            cairo_line_to(cr, x + w / 2, -0.6 + h);
            cairo_line_to(cr, x, -0.6 + h * 0.8);
            cairo_line_to(cr, x - w / 2, -0.6 + h);
            cairo_close_path(cr);
            SetColor(cr, col[i]);
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 0.03);
            SetColor(cr, Pal::White, 0.9);
            cairo_stroke(cr);
        }
        break;
    default: {
        Ball(cr, 0, 0, 0.6);
        break;
    }
    }
    cairo_restore(cr);
}
