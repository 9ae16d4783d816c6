// Full-screen backgrounds of the menu screens and the opaque panels (splash, logo, result
// table, points dialog, training menu). Every plate, well, slot and arrow sits where the
// screen lays out the control drawn over it (1024 x 768 design space).
#include <cmath>
#include <cstdio>

#include "assets/pictures/PictureList.h"

namespace {

// Paints the menu pictures with cairo and registers them by file name. A full-screen painter calls
// Screen first, which sets the 1024 x 768 space and lays the backdrop, then stacks plates, wells,
// slots and text over it in call order, so later shapes cover earlier ones. A panel painter
// instead sets a space of its own size, usually fills it with PanelBody and shifts the origin so
// the rest can use screen coordinates. AddMenuBackgrounds at the end pairs the painters with names
// and pixel sizes. Painters share no state beyond the canvas they are given.
std::string If(const std::string& name)
{
    return std::string(kInterfaceDir) + name;
}

// Has to run before any other drawing on a full screen: it sets the coordinate units the later
// numbers are written in, and the backdrop would cover whatever was painted earlier. The callers
// pass seeds 1 to 21, a different one for each picture; give a new screen an unused number.
cairo_t* Screen(PictureCanvas& c, unsigned seed)
{
    c.UseDesignSpace(1024, 768);
    MenuBackdrop(c.cr, seed);
    return c.cr;
}

// Soft pads behind the two big corner buttons (and the middle one of the lobby).
void CornerPads(cairo_t* cr, bool middle = false)
{
    // The optional middle pad stands last, so a loop count of 2 simply leaves it out. Keep that
    // order if a centre is added.
    const double xs[3] = {150, 874, 488};
    for (int i = 0; i < (middle ? 3 : 2); ++i) {
        // The gradient ends at radius 120 with alpha 0, the same radius as the circle filled
        // below, so the pad has no visible rim. Its lower part, down to y 810, falls off the
        // 768-high screen.
        cairo_pattern_t* p = cairo_pattern_create_radial(xs[i], 690, 10, xs[i], 690, 120);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.27, 0.76, 0.88, 0.18);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.27, 0.76, 0.88, 0.0);
        cairo_set_source(cr, p);
        CirclePath(cr, xs[i], 690, 120);
        cairo_fill(cr);
        // cairo_set_source took its own reference to the pattern; this drops the one from the
        // create call, which would otherwise leak on each pass.
        cairo_pattern_destroy(p);
    }
}

// Everything scales with s around (cx, cy), so one number resizes the whole group. With s = 120
// the glow reaches 144 units out and the rackets stand 45.6 to either side, tilted by equal and
// opposite angles.
void Emblem(cairo_t* cr, double cx, double cy, double s)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 5, cx, cy, s * 1.2);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.7, 0.3, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.7, 0.3, 0.0);
    cairo_set_source(cr, p);
    CirclePath(cr, cx, cy, s * 1.2);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Racket(cr, cx - s * 0.38, cy + s * 0.05, s * 0.9, -0.55, 0xC8201E);
    Racket(cr, cx + s * 0.38, cy + s * 0.05, s * 0.9, 0.55, 0x1A1A1A);
    // Ball with a motion arc.
    cairo_set_line_width(cr, s * 0.05);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 3; ++i) {
        // Cairo angles grow clockwise on screen because y points down, so 1.2 pi to 1.5 pi runs
        // from the upper left to the top. The arcs end 0.42, 0.48 and 0.54 s above cy, all within
        // the ball (centre 0.45 s up, radius 0.16 s) that is painted over them afterwards. Alpha
        // drops 0.5, 0.35, 0.2 outwards.
        cairo_arc(cr, cx, cy + s * 0.3, s * (0.72 + i * 0.06), M_PI * 1.2, M_PI * 1.5);
        SetColor(cr, Pal::Amber, 0.5 - i * 0.15);
        cairo_stroke(cr);
    }
    Ball(cr, cx, cy - s * 0.45, s * 0.16);
}

// A round socket for a menu item (main, single-game and training menus).
void Socket(cairo_t* cr, double cx, double cy, double r)
{
    // The shadow is 4 larger and 5 lower than the disc, so it shows 9 units below it, while at the
    // top it ends 1 unit inside the disc and stays hidden.
    CirclePath(cr, cx, cy + 5, r + 4);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
    cairo_fill(cr);
    CirclePath(cr, cx, cy, r);
    VerticalGradient(cr, {cx - r, cy - r, cx + r, cy + r}, 0x22578A, 0x0A1F3C);
    cairo_fill(cr);
    // cairo_fill has consumed the path, so the circle must be built again before its outline can
    // be stroked.
    CirclePath(cr, cx, cy, r);
    cairo_set_line_width(cr, 3);
    SetColor(cr, Pal::Edge, 0.8);
    cairo_stroke(cr);
    CirclePath(cr, cx, cy, r - 7);
    cairo_set_line_width(cr, 1.2);
    SetColor(cr, Pal::White, 0.2);
    cairo_stroke(cr);
    // Gloss: white fading from alpha 0.16 at the top to 0 at the centre line. The rectangle stops
    // at cy, so the lower half of the disc is left as it is, and the clip radius r - 2 keeps the
    // gloss off most of the rim.
    ClippedGradient(
        cr, [&] { CirclePath(cr, cx, cy, r - 2); }, Rect {cx - r, cy - r, cx + r, cy}, Pal::White, Pal::White, 0.16,
        0.0);
}

// Icons of menu items, drawn inside a socket of radius r.
enum Icon { Gear, Globe, Paddle, Person, Star, Doubles, Ladder, Target, Trophy, Grid };

// A head circle above a domed body, both in col. The body's curve starts and ends at y + 0.45 s
// and peaks at y + 0.075 s, while the head ends at y - 0.08 s, which leaves a gap of about 0.155 s
// at the neck. The colour set for the head is still the source when the body is filled.
void PersonIcon(cairo_t* cr, double x, double y, double s, uint32_t col)
{
    CirclePath(cr, x, y - s * 0.3, s * 0.22);
    SetColor(cr, col);
    cairo_fill(cr);
    cairo_move_to(cr, x - s * 0.42, y + s * 0.45);
    cairo_curve_to(cr, x - s * 0.42, y - s * 0.05, x + s * 0.42, y - s * 0.05, x + s * 0.42, y + s * 0.45);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Draws one icon centred on (cx, cy), sized by s, which is 0.9 of the given radius. The save and
// restore around the switch keep line width, caps, joins and colour from leaking into the caller's
// next strokes. Paths are not part of cairo's saved state, so each case must fill or stroke what
// it builds.
void DrawIcon(cairo_t* cr, Icon icon, double cx, double cy, double r)
{
    const double s = r * 0.9;
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (icon) {
    case Gear:
        for (int i = 0; i < 8; ++i) {
            // Each tooth is added to the path under a rotation of i * 45 degrees. The restore
            // undoes the rotation but not the path, so eight teeth gather there and are filled
            // together with the disc below. A tooth spans 0.32 s to 0.62 s from the centre, so it
            // overlaps the 0.45 s disc and juts out by 0.17 s.
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, i * M_PI / 4);
            cairo_rectangle(cr, -s * 0.12, -s * 0.62, s * 0.24, s * 0.3);
            cairo_restore(cr);
        }
        CirclePath(cr, cx, cy, s * 0.45);
        SetColor(cr, Pal::Ice);
        cairo_fill(cr);
        // The hole is a dark disc painted on top, not a cut-out, so its colour does not follow the
        // socket's gradient.
        CirclePath(cr, cx, cy, s * 0.18);
        SetColor(cr, 0x0F2B4D);
        cairo_fill(cr);
        break;
    case Globe:
        cairo_set_line_width(cr, s * 0.07);
        SetColor(cr, Pal::Ice);
        CirclePath(cr, cx, cy, s * 0.55);
        cairo_stroke(cr);
        // The squeeze to 0.45 applies only while the arc is added. Restoring before the stroke
        // keeps the pen round; stroked under the scale, the meridian's sides would come out less
        // than half as thick.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 0.45, 1);
        cairo_arc(cr, 0, 0, s * 0.55, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - s * 0.55, cy);
        cairo_line_to(cr, cx + s * 0.55, cy);
        // At 0.28 s above or below the centre the 0.55 s circle is about 0.47 s wide on each side,
        // so lines of half-width 0.46 s meet the outline without sticking out noticeably.
        // Recompute both if either value changes.
        cairo_move_to(cr, cx - s * 0.46, cy - s * 0.28);
        cairo_line_to(cr, cx + s * 0.46, cy - s * 0.28);
        cairo_move_to(cr, cx - s * 0.46, cy + s * 0.28);
        cairo_line_to(cr, cx + s * 0.46, cy + s * 0.28);
        cairo_stroke(cr);
        CirclePath(cr, cx + s * 0.45, cy - s * 0.45, s * 0.14);
        CirclePath(cr, cx - s * 0.5, cy + s * 0.42, s * 0.14);
        SetColor(cr, Pal::Amber);
        cairo_fill(cr);
        break;
    case Paddle:
        Racket(cr, cx - s * 0.08, cy - s * 0.05, s * 0.85, -0.5, 0xC8201E);
        Ball(cr, cx + s * 0.42, cy - s * 0.38, s * 0.14);
        break;
    case Person:
        PersonIcon(cr, cx, cy, s * 1.1, Pal::Ice);
        break;
    case Star:
        StarPath(cr, cx, cy, s * 0.6);
        VerticalGradient(cr, {cx - s, cy - s, cx + s, cy + s}, Pal::Amber, Pal::Orange);
        // The preserving fill keeps the star's path so that the white outline below can reuse it.
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2);
        SetColor(cr, Pal::White, 0.8);
        cairo_stroke(cr);
        break;
    case Doubles:
        // The figures are 0.5 s apart but about 0.71 s wide, so they overlap. The amber one is
        // drawn second and slightly lower, which puts it in front.
        PersonIcon(cr, cx - s * 0.25, cy + s * 0.02, s * 0.85, Pal::Ice);
        PersonIcon(cr, cx + s * 0.25, cy + s * 0.06, s * 0.85, Pal::Amber);
        break;
    case Ladder:
        for (int i = 0; i < 4; ++i) {
            // Four bars share the bottom cy + 0.5 s and rise in steps of 0.25 s, from 0.25 s to
            // 1.0 s high. They sit 0.3 s apart; the 3 taken off the right edge is a gap in plain
            // units that does not scale with the icon.
            Rect b {cx - s * 0.6 + i * s * 0.3, cy + s * 0.5 - (i + 1) * s * 0.25, cx - s * 0.6 + (i + 1) * s * 0.3 - 3,
                cy + s * 0.5};
            cairo_rectangle(cr, b.l, b.t, b.w(), b.h());
            // The divisor must stay 3.0: integer division would give 0, 0, 0, 1 and lose the two
            // blended colours in between.
            SetColor(cr, Mix(Pal::Ice, Pal::Amber, i / 3.0));
            cairo_fill(cr);
        }
        StarPath(cr, cx + s * 0.45, cy - s * 0.55, s * 0.18);
        SetColor(cr, Pal::Amber);
        cairo_fill(cr);
        break;
    case Target:
        // Counts down so the largest disc goes first and the smaller ones land on top, with radii
        // 0.6, 0.45, 0.3 and 0.15 s. Even i is Ice and odd is Orange, which makes the centre
        // orange and the outer ring pale.
        for (int i = 4; i >= 1; --i) {
            CirclePath(cr, cx, cy, s * 0.15 * i);
            SetColor(cr, i % 2 ? Pal::Orange : Pal::Ice);
            cairo_fill(cr);
        }
        break;
    case Trophy:
        cairo_move_to(cr, cx - s * 0.38, cy - s * 0.5);
        cairo_line_to(cr, cx + s * 0.38, cy - s * 0.5);
        cairo_curve_to(cr, cx + s * 0.38, cy, cx + s * 0.15, cy + s * 0.1, cx + s * 0.08, cy + s * 0.15);
        cairo_line_to(cr, cx + s * 0.08, cy + s * 0.35);
        cairo_line_to(cr, cx + s * 0.28, cy + s * 0.5);
        cairo_line_to(cr, cx - s * 0.28, cy + s * 0.5);
        cairo_line_to(cr, cx - s * 0.08, cy + s * 0.35);
        cairo_line_to(cr, cx - s * 0.08, cy + s * 0.15);
        cairo_curve_to(cr, cx - s * 0.15, cy + s * 0.1, cx - s * 0.38, cy, cx - s * 0.38, cy - s * 0.5);
        cairo_close_path(cr);
        VerticalGradient(cr, {cx - s, cy - s, cx + s, cy + s}, 0xFFE37A, 0xC8901A);
        cairo_fill(cr);
        cairo_set_line_width(cr, s * 0.07);
        SetColor(cr, 0xE8B030);
        cairo_arc(cr, cx - s * 0.38, cy - s * 0.28, s * 0.17, M_PI * 0.5, M_PI * 1.5);
        // Stroking the left handle on its own clears the path. Without it, cairo_arc would join
        // the end of this arc to the start of the right one with a straight line across the cup.
        cairo_stroke(cr);
        cairo_arc(cr, cx + s * 0.38, cy - s * 0.28, s * 0.17, -M_PI * 0.5, M_PI * 0.5);
        cairo_stroke(cr);
        break;
    case Grid:
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // Tiles are 0.32 s wide at a pitch of 0.38 s, so the block runs from -0.55 s to
                // 0.53 s around the centre. The parity of i + j alternates the colours, with Ice
                // on the corners and in the middle.
                RoundRectPath(cr,
                    {cx - s * 0.55 + i * s * 0.38, cy - s * 0.55 + j * s * 0.38,
                        cx - s * 0.55 + i * s * 0.38 + s * 0.32, cy - s * 0.55 + j * s * 0.38 + s * 0.32},
                    3);
                SetColor(cr, (i + j) % 2 ? Pal::Amber : Pal::Ice);
                cairo_fill(cr);
            }
        break;
    }
    cairo_restore(cr);
}

// A connector from a socket to the label plate of its item.
void Connector(cairo_t* cr, double x0, double y0, double x1, double y1)
{
    // Both control points share the middle x, so the curve leaves and arrives horizontally
    // whatever the height difference; at equal heights it is a straight line. The dot marks (x1,
    // y1), so the label end has to be passed second.
    cairo_move_to(cr, x0, y0);
    double mx = (x0 + x1) / 2;
    cairo_curve_to(cr, mx, y0, mx, y1, x1, y1);
    cairo_set_line_width(cr, 2);
    SetColor(cr, Pal::Edge, 0.35);
    cairo_stroke(cr);
    CirclePath(cr, x1, y1, 4);
    SetColor(cr, Pal::Edge, 0.7);
    cairo_fill(cr);
}

// The dial of the main and single-game menus: five sockets around the selector's pivot.
void MenuDial(cairo_t* cr, const Icon icons[5], const Rect labels[5])
{
    const double px = 512, py = 457;
    const Rect spots[5] = {
        {305, 520, 444, 659}, {268, 311, 407, 450}, {446, 194, 584, 333}, {629, 311, 768, 450}, {583, 520, 721, 659}};
    // Ring.
    CirclePath(cr, px, py, 230);
    // The shade is clear up to radius 120, strongest at about 210 (0.8 of the way from 120 to 232)
    // and clear again at 232, so it darkens a band behind the sockets and leaves the hub area
    // alone.
    cairo_pattern_t* p = cairo_pattern_create_radial(px, py, 120, px, py, 232);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.04, 0.12, 0.24, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.8, 0.04, 0.12, 0.24, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.04, 0.12, 0.24, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 2);
    SetColor(cr, Pal::Edge, 0.35);
    // The five spot centres lie roughly 190 to 202 units from the pivot, so this circle appears to
    // thread the sockets. Moving a spot off it breaks that link.
    CirclePath(cr, px, py, 192);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 6);
    SetColor(cr, Pal::Orange, 0.5);
    // From 27 to 153 degrees, clockwise with y down, which makes this the lower arc. At radius 120
    // and width 6 it stays outside the hub plate of radius 104 painted next.
    cairo_arc(cr, px, py, 120, M_PI * 0.15, M_PI * 0.85);
    cairo_stroke(cr);
    // Hub plate under the selector arrow.
    CirclePath(cr, px, py, 104);
    VerticalGradient(cr, {px - 104, py - 104, px + 104, py + 104}, 0x163A63, 0x07122A, 0.9, 0.9);
    cairo_fill(cr);
    CirclePath(cr, px, py, 104);
    cairo_set_line_width(cr, 2);
    SetColor(cr, Pal::Edge, 0.5);
    cairo_stroke(cr);
    // Twenty-four ticks, one per 15 degrees, gathered into one path and stroked once. They run
    // from 92 to 100, just inside the hub's edge at 104.
    for (int i = 0; i < 24; ++i) {
        double a = i * M_PI / 12;
        cairo_move_to(cr, px + cos(a) * 92, py + sin(a) * 92);
        cairo_line_to(cr, px + cos(a) * 100, py + sin(a) * 100);
    }
    cairo_set_line_width(cr, 2);
    SetColor(cr, Pal::Ice, 0.35);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) {
        const Rect& s = spots[i];
        const Rect& l = labels[i];
        // The label's side of the screen decides which edge of the socket the connector leaves
        // from and which edge of the label it reaches. In the main menu the first label has its
        // centre at x 104.5, so the line runs left from (309, 589.5) to (201, 474).
        bool left = l.cx() < 512;
        LabelStrip(cr, l);
        Connector(cr, left ? s.l + 4 : s.r - 4, s.cy(), left ? l.r - 6 : l.l + 6, l.cy());
    }
    // A second loop, so that sockets and icons lie above any strip or connector drawn for another
    // item. The socket stays 8 inside its spot, and the icon gets a radius 14 smaller than the
    // socket's.
    for (int i = 0; i < 5; ++i) {
        const Rect& s = spots[i];
        Socket(cr, s.cx(), s.cy(), s.w() / 2 - 8);
        DrawIcon(cr, icons[i], s.cx(), s.cy(), s.w() / 2 - 22);
    }
}

// The emblem's glow reaches down to y 349, past the plate's top at 292, so the plate is drawn
// after it and cuts the glow off. The four slots follow at a step of 90.
void StartScreen(PictureCanvas& c)
{
    cairo_t* cr = Screen(c, 1);
    TitlePlate(cr, {322, 42, 708, 110});
    Emblem(cr, 512, 205, 120);
    Plate(cr, {345, 292, 683, 668}, 24);
    const Rect b[4] = {{379, 318, 649, 374}, {379, 408, 649, 463}, {379, 498, 649, 552}, {379, 588, 649, 641}};
    for (const Rect& r : b)
        ButtonSlot(cr, r);
}

// The portrait column is on the left; on the right a list well ends at x 888 and its slider groove
// starts at 890, both on one plate that reaches 942. The pads come last, so their faint glow also
// tints the lower edge of the plates, from y 570 down.
void LoadProfile(PictureCanvas& c)
{
    cairo_t* cr = Screen(c, 2);
    TitlePlate(cr, {301, 44, 726, 109});
    Plate(cr, {124, 160, 414, 600}, 22);
    PictureFrame(cr, {164, 192, 373, 398});
    LabelStrip(cr, {150, 448, 389, 487});
    LabelStrip(cr, {150, 525, 389, 563});
    Plate(cr, {600, 150, 942, 614}, 22);
    WellBox(cr, {622, 175, 888, 592}, 12);
    SliderGroove(cr, {890, 234, 921, 533});
    ButtonSlot(cr, {383, 663, 642, 718});
    CornerPads(cr);
}

// Serves two pictures from one layout: change selects another backdrop seed and adds the two
// button slots at the bottom, while the rest is identical. An edit to a shared coordinate
// therefore moves it in both pictures.
void ProfileEditor(PictureCanvas& c, bool change)
{
    cairo_t* cr = Screen(c, change ? 4 : 3);
    TitlePlate(cr, {301, 44, 726, 109});
    // The middle column's password rows reach past its header on both sides, so the three
    // columns share one plate with thin dividers rather than three plates with gaps.
    Plate(cr, {94, 135, 931, 612}, 22);
    Divider(cr, 361, 150, 597);
    Divider(cr, 663, 150, 597);
    LabelStrip(cr, {104, 141, 358, 191});
    LabelStrip(cr, {384, 141, 640, 191});
    LabelStrip(cr, {666, 141, 921, 191});
    PictureFrame(cr, {124, 227, 336, 438});
    // In each pair the left arrow gets -1 and the right one 1 as its direction.
    ArrowShape(cr, {131, 474, 203, 548}, -1);
    ArrowShape(cr, {258, 474, 329, 548}, 1);
    PictureFrame(cr, {686, 227, 900, 438});
    ArrowShape(cr, {697, 474, 764, 548}, -1);
    ArrowShape(cr, {820, 474, 890, 548}, 1);
    LabelStrip(cr, {406, 211, 621, 249});
    WellBox(cr, {430, 272, 593, 303}, 6);
    LabelStrip(cr, {385, 358, 639, 397});
    CheckSquare(cr, {389, 421, 430, 461});
    WellBox(cr, {545, 490, 659, 520}, 6);
    WellBox(cr, {545, 553, 659, 585}, 6);
    // The two slots stack from y 631 to 750, below the shared plate's edge at 612 and between the
    // corner pads.
    if (change) {
        ButtonSlot(cr, {381, 631, 642, 687});
        ButtonSlot(cr, {381, 695, 642, 750});
    }
    CornerPads(cr);
}

void MainMenu(PictureCanvas& c)
{
    cairo_t* cr = Screen(c, 5);
    TitlePlate(cr, {322, 42, 708, 110});
    const Icon icons[5] = {Gear, Globe, Paddle, Person, Star};
    // Listed in the order of the dial's spots, not from top to bottom: the first two labels are on
    // the left, the other three on the right. Gear therefore sits in the lower-left socket with
    // the label at y 440.
    const Rect labels[5]
        = {{2, 440, 207, 508}, {2, 262, 207, 326}, {817, 185, 1022, 252}, {817, 350, 1022, 418}, {817, 517, 1022, 585}};
    MenuDial(cr, icons, labels);
    CornerPads(cr);
}

void SingleGameMenu(PictureCanvas& c)
{
    cairo_t* cr = Screen(c, 6);
    TitlePlate(cr, {322, 42, 708, 110});
    const Icon icons[5] = {Doubles, Ladder, Target, Trophy, Grid};
    // Here three labels are on the left, so the top socket, third in the list, sends its connector
    // to the left; in the main menu the same socket points right.
    const Rect labels[5]
        = {{2, 517, 207, 584}, {2, 349, 207, 418}, {2, 183, 207, 252}, {816, 260, 1022, 328}, {816, 439, 1022, 507}};
    MenuDial(cr, icons, labels);
    CornerPads(cr);
}

// Layers matter here: the track goes down first, then the hub, then strips and connectors, and
// finally the numbered sockets, which hide the track where it passes through their centres. spots
// and labels are matched by index, and the spots widen from 90 to 181 along the way.
void TrainingMenu(PictureCanvas& c)
{
    cairo_t* cr = Screen(c, 7);
    TitlePlate(cr, {322, 42, 708, 110});
    const Rect spots[6] = {{384, 172, 474, 262}, {573, 207, 687, 318}, {665, 372, 794, 500}, {537, 526, 692, 683},
        {319, 500, 488, 668}, {228, 295, 409, 473}};
    const Rect labels[6] = {{2, 210, 206, 303}, {810, 210, 1022, 303}, {810, 339, 1022, 431}, {810, 466, 1022, 559},
        {2, 466, 206, 559}, {2, 339, 206, 431}};
    // A spiral track joining the lessons in order.
    cairo_move_to(cr, spots[0].cx(), spots[0].cy());
    for (int i = 1; i < 6; ++i) {
        const Rect& a = spots[i - 1];
        const Rect& b = spots[i];
        // Both control points are pushed sideways by 0.3 of the step, at right angles to it, which
        // bows the track outwards as it goes clockwise. From (429, 217) to (630, 262.5) the step
        // is (201, 45.5), so the push is (13.65, -60.3) and the points are (442.65, 156.7) and
        // (643.65, 202.2). Reversing the order of the spots would bow it inwards.
        cairo_curve_to(cr, a.cx() + (b.cy() - a.cy()) * 0.3, a.cy() - (b.cx() - a.cx()) * 0.3,
            b.cx() + (b.cy() - a.cy()) * 0.3, b.cy() - (b.cx() - a.cx()) * 0.3, b.cx(), b.cy());
    }
    cairo_set_line_width(cr, 10);
    SetColor(cr, Pal::Edge, 0.12);
    cairo_stroke(cr);
    CirclePath(cr, 512, 457, 60);
    VerticalGradient(cr, {452, 397, 572, 517}, 0x163A63, 0x07122A, 0.9, 0.9);
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) {
        const Rect& s = spots[i];
        const Rect& l = labels[i];
        bool left = l.cx() < 512;
        // The strip is 8 smaller than the label's area on each side, so the connector ends 12 in
        // from that area's edge to land 4 units inside the strip.
        LabelStrip(cr, l.Inset(8));
        Connector(cr, left ? s.l + 2 : s.r - 2, s.cy(), left ? l.r - 12 : l.l + 12, l.cy());
    }
    for (int i = 0; i < 6; ++i) {
        const Rect& s = spots[i];
        Socket(cr, s.cx(), s.cy(), s.w() / 2 - 4);
        // The digits scale with the socket, from a size of about 40 in the first to about 81 in
        // the sixth.
        OutlinedText(cr, std::to_string(i + 1), s.cx(), s.cy(), s.w() * 0.45, Pal::White, Pal::Ember, 3);
    }
    CornerPads(cr);
}

void Credits(PictureCanvas& c)
{
    cairo_t* cr = Screen(c, 8);
    TitlePlate(cr, {322, 42, 708, 110});
    Plate(cr, {196, 124, 828, 650}, 26, 0.75);
    WellBox(cr, {212, 140, 812, 634}, 16);
    // Balls go in the side margins: even i lands at x 40 to 170, odd i at 860 to 990. With a
    // radius of at most 16 they stay clear of the plate, which spans 196 to 828.
    Lcg rng(9);
    for (int i = 0; i < 6; ++i)
        Ball(cr, rng.Range(40, 170) + (i % 2) * 820, rng.Range(180, 560), rng.Range(8, 16));
    CornerPads(cr);
}

void SelectGame(PictureCanvas& c)
{
    cairo_t* cr = Screen(c, 9);
    TitlePlate(cr, {322, 37, 702, 117});
    Plate(cr, {44, 140, 350, 620}, 22);
    Plate(cr, {396, 178, 948, 604}, 22);
    // Single-match socket and the opponent area.
    RoundRectPath(cr, {104, 159, 276, 331}, 26);
    SetColor(cr, Pal::Night, 0.7);
    cairo_fill(cr);
    PictureFrame(cr, {140, 377, 258, 495});
    ArrowShape(cr, {60, 397, 136, 470}, -1);
    ArrowShape(cr, {261, 397, 333, 470}, 1);
    WellBox(cr, {132, 512, 266, 550}, 8);
    LabelStrip(cr, {112, 563, 286, 601});
    // Twelve cells in reading order, with k % 4 as the column and k / 4 as the row: k = 6 gives
    // column 2, row 1, so its cell starts at (675, 330). The pad is 4 larger on each side, 128 in
    // all, which matches the spacing of the cells, so neighbouring pads meet.
    const double lefts[4] = {420, 548, 675, 803}, tops[3] = {202, 330, 458};
    for (int k = 0; k < 12; ++k) {
        Rect t {lefts[k % 4], tops[k / 4], lefts[k % 4] + 120, tops[k / 4] + 120};
        RoundRectPath(cr, t.Inset(-4), 18);
        SetColor(cr, Pal::Night, 0.75);
        cairo_fill(cr);
        RoundRectPath(cr, t.Inset(-4), 18);
        cairo_set_line_width(cr, 1.2);
        SetColor(cr, Pal::Edge, 0.3);
        cairo_stroke(cr);
    }
    ButtonSlot(cr, {383, 663, 642, 718});
    CornerPads(cr);
}

// The title plate and pads common to HelpMain and HelpPage. Call it after Screen and before the
// page's own plates: unlike on the other screens, the pads go down first, and the large plate of
// HelpPage then covers their upper part.
void HelpCommon(cairo_t* cr)
{
    TitlePlate(cr, {322, 42, 708, 110});
    CornerPads(cr);
}

void HelpMain(PictureCanvas& c)
{
    cairo_t* cr = Screen(c, 10);
    HelpCommon(cr);
    Plate(cr, {340, 246, 684, 646}, 26);
    // Three slots follow each other closely and the last stands apart, 72 units below the third.
    // The step is not constant, so the rectangles are listed rather than computed.
    const Rect b[4] = {{382, 280, 641, 335}, {382, 356, 641, 411}, {382, 433, 641, 488}, {382, 560, 641, 616}};
    for (const Rect& r : b)
        ButtonSlot(cr, r);
    CirclePath(cr, 512, 182, 44);
    VerticalGradient(cr, {468, 138, 556, 226}, Pal::Amber, Pal::Ember);
    cairo_fill(cr);
    CirclePath(cr, 512, 182, 44);
    cairo_set_line_width(cr, 3);
    SetColor(cr, Pal::White, 0.9);
    cairo_stroke(cr);
    Text(cr, "?", 512, 184, 58, 1, true, Pal::White);
}

// page 0 gives the four tabs, 1 the six tabs, and any other value falls through to the twelve icon
// sockets. The page is also added to the seed, so pages 0 to 2 use seeds 11 to 13; a further page
// would collide with the 14 of Splash.
void HelpPage(PictureCanvas& c, int page)
{
    cairo_t* cr = Screen(c, 11 + page);
    HelpCommon(cr);
    Plate(cr, {36, 132, 988, 616}, 24);
    if (page == 0) { // Rules: four tabs
        const Rect t[4] = {{63, 151, 271, 194}, {293, 151, 501, 194}, {523, 151, 721, 194}, {753, 151, 962, 194}};
        for (const Rect& r : t)
            ButtonSlot(cr, r);
        WellBox(cr, {56, 210, 968, 598}, 14);
    } else if (page == 1) { // About: six tabs
        const Rect t[6] = {{51, 152, 203, 193}, {206, 152, 357, 193}, {358, 152, 511, 193}, {512, 152, 664, 193},
            {666, 152, 819, 193}, {820, 152, 972, 193}};
        for (const Rect& r : t)
            ButtonSlot(cr, r);
        WellBox(cr, {56, 210, 968, 598}, 14);
    } else { // Bonus games: twelve icon sockets
        for (int i = 0; i < 12; ++i) {
            // The first socket starts at x 63 and the last at 63 + 11 * 76.82 = 908.02, ending at
            // 961.02. With the pad of 5 around it that is 966.02, still inside the well's right
            // edge at 968.
            Rect s {59 + 4 + i * 76.82, 143, 59 + 4 + i * 76.82 + 53, 196};
            RoundRectPath(cr, s.Inset(-5), 10);
            SetColor(cr, Pal::Night, 0.8);
            cairo_fill(cr);
            RoundRectPath(cr, s.Inset(-5), 10);
            cairo_set_line_width(cr, 1.2);
            SetColor(cr, Pal::Edge, 0.4);
            cairo_stroke(cr);
        }
        WellBox(cr, {56, 232, 968, 598}, 14);
    }
}

// The band behind the caption is 298 high and fades in and out over its outer quarters, so the
// full shade lies between y 333.5 and 482.5. It is drawn after the emblem and darkens whatever it
// overlaps.
void Splash(PictureCanvas& c)
{
    cairo_t* cr = Screen(c, 14);
    Emblem(cr, 512, 150, 110);
    // A calm band for the loading caption.
    Rect band {0, 259, 1024, 557};
    cairo_pattern_t* p = cairo_pattern_create_linear(0, band.t, 0, band.b);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.02, 0.06, 0.14, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.25, 0.02, 0.06, 0.14, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 0.75, 0.02, 0.06, 0.14, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.02, 0.06, 0.14, 0.0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, band.l, band.t, band.w(), band.h());
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // s only chooses the upper or the lower line. Each pass creates its own gradient and destroys
    // it, reusing the variable p, whose earlier pattern is already released. The gradient spans
    // the same 800 units as the line, so both ends fade to nothing.
    for (int s = -1; s <= 1; s += 2) {
        p = cairo_pattern_create_linear(512 - 400, 0, 512 + 400, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.54, 0.12, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.54, 0.12, 0.8);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.54, 0.12, 0);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, 112, s < 0 ? 300 : 516, 800, 2);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // Loading dots.
    for (int i = 0; i < 9; ++i) {
        // A painted, fixed row: the first six dots are amber with alpha rising from 0.5 to 0.9 and
        // the other three are dim. The centres run from x 392 to 632, which keeps the row centred
        // on 512.
        CirclePath(cr, 512 - 120 + i * 30, 640, 7);
        SetColor(cr, i < 6 ? Pal::Amber : Pal::Edge, i < 6 ? 0.5 + i * 0.08 : 0.3);
        cairo_fill(cr);
    }
}

// Two team plates with two portrait frames each. The left team has a single pair of arrows, by its
// second frame, while the right team has a pair by both of its frames, so the halves are not exact
// mirrors.
void DoublesScreen(PictureCanvas& c)
{
    cairo_t* cr = Screen(c, 15);
    TitlePlate(cr, {316, 42, 707, 107});
    Plate(cr, {40, 122, 462, 622}, 24);
    Plate(cr, {562, 122, 984, 622}, 24);
    LabelStrip(cr, {130, 134, 384, 173});
    LabelStrip(cr, {648, 134, 895, 173});
    const Rect frames[4] = {{62, 208, 219, 367}, {62, 412, 219, 571}, {804, 208, 960, 367}, {804, 412, 960, 571}};
    for (const Rect& f : frames)
        PictureFrame(cr, f);
    const Rect wells[8] = {{254, 205, 437, 243}, {254, 269, 437, 307}, {254, 409, 437, 448}, {254, 473, 437, 512},
        {587, 205, 771, 243}, {587, 269, 771, 307}, {587, 409, 771, 448}, {587, 473, 771, 512}};
    // The array alternates between kinds: even entries become wells and odd ones label strips. Add
    // or remove entries in pairs, or the later boxes swap their looks.
    for (int i = 0; i < 8; ++i) {
        if (i % 2 == 0)
            WellBox(cr, wells[i], 8);
        else
            LabelStrip(cr, wells[i]);
    }
    ArrowShape(cr, {248, 526, 318, 600}, -1);
    ArrowShape(cr, {371, 526, 446, 600}, 1);
    ArrowShape(cr, {582, 321, 652, 395}, -1);
    ArrowShape(cr, {705, 321, 780, 395}, 1);
    ArrowShape(cr, {582, 526, 652, 600}, -1);
    ArrowShape(cr, {705, 526, 780, 600}, 1);
    // The "versus" badge between the teams.
    CirclePath(cr, 512, 390, 40);
    VerticalGradient(cr, {472, 350, 552, 430}, Pal::Amber, Pal::Ember);
    cairo_fill(cr);
    CirclePath(cr, 512, 390, 40);
    cairo_set_line_width(cr, 3);
    SetColor(cr, Pal::White, 0.9);
    cairo_stroke(cr);
    Text(cr, "VS", 512, 391, 30, 1, true, Pal::White);
    ButtonSlot(cr, {383, 663, 642, 718});
    CornerPads(cr);
}

// The one screen that asks for the middle pad as well, at x 488. On the right a list well ends at
// x 886 with its slider groove from 889; on the left, two label strips are each paired with a
// small well.
void NetLobby(PictureCanvas& c)
{
    cairo_t* cr = Screen(c, 16);
    TitlePlate(cr, {317, 42, 708, 112});
    Plate(cr, {108, 146, 540, 612}, 24);
    Plate(cr, {606, 146, 946, 612}, 24);
    LabelStrip(cr, {202, 159, 437, 198});
    LabelStrip(cr, {649, 159, 886, 198});
    PictureFrame(cr, {128, 215, 283, 375});
    PictureFrame(cr, {356, 215, 514, 374});
    WellBox(cr, {144, 395, 266, 437}, 8);
    ArrowShape(cr, {369, 382, 433, 451}, -1);
    ArrowShape(cr, {435, 382, 499, 451}, 1);
    LabelStrip(cr, {155, 468, 383, 518});
    LabelStrip(cr, {155, 543, 383, 594});
    WellBox(cr, {437, 475, 482, 511}, 6);
    WellBox(cr, {437, 551, 482, 590}, 6);
    WellBox(cr, {625, 228, 886, 589}, 12);
    SliderGroove(cr, {889, 246, 926, 577});
    CornerPads(cr, true);
}

void Options(PictureCanvas& c)
{
    cairo_t* cr = Screen(c, 17);
    Plate(cr, {110, 120, 440, 624}, 24);
    Plate(cr, {588, 120, 922, 624}, 24);
    LabelStrip(cr, {142, 134, 397, 173});
    LabelStrip(cr, {142, 358, 397, 396});
    LabelStrip(cr, {627, 134, 883, 173});
    for (int i = 0; i < 6; ++i) {
        // Six rows at a step of 51, the last check box ending at y 486. Box and strip share the
        // centre 210.5 + 51 * i, so shift them together. The factor is 51.0 because an int result
        // computed at run time would be a narrowing conversion inside the braces.
        CheckSquare(cr, {606, 190 + 51.0 * i, 647, 231 + 51.0 * i});
        LabelStrip(cr, {654, 194 + 51.0 * i, 904, 227 + 51.0 * i});
    }
    CheckSquare(cr, {134, 226, 173, 259});
    CheckSquare(cr, {134, 303, 173, 336});
    SliderGroove(cr, {183, 193, 362, 215});
    SliderGroove(cr, {183, 270, 362, 293});
    LabelStrip(cr, {670, 518, 852, 558});
    SliderGroove(cr, {681, 570, 847, 593});
    // This groove is upright, 24 wide and 90 high, near the right edge of the left plate; the
    // others on this screen lie flat.
    SliderGroove(cr, {401, 460, 425, 550});
    CornerPads(cr);
}

// Five plates: four carry the key rows, four on the left, five on the right and two on each of the
// lower plates. The centre plate holds three heading strips and two slider grooves instead, and
// its last strip overhangs the plate's lower edge by 4.
void KeyBindings(PictureCanvas& c)
{
    cairo_t* cr = Screen(c, 18);
    TitlePlate(cr, {322, 42, 708, 110});
    Plate(cr, {40, 148, 366, 424}, 22);
    Plate(cr, {656, 148, 982, 476}, 22);
    Plate(cr, {74, 486, 454, 606}, 22);
    Plate(cr, {562, 486, 942, 606}, 22);
    Plate(cr, {372, 172, 652, 476}, 22, 0.8);
    const Rect heads[5]
        = {{78, 160, 332, 198}, {687, 160, 942, 198}, {384, 185, 639, 224}, {384, 300, 639, 339}, {384, 441, 639, 480}};
    for (const Rect& h : heads)
        LabelStrip(cr, h);
    // The key fields are wide enough for every key name in a legible size.
    const Rect rows[13][2] = {
        {{58, 216, 250, 256}, {262, 216, 356, 256}}, {{58, 268, 250, 307}, {262, 268, 356, 307}},
        {{58, 319, 250, 358}, {262, 319, 356, 358}}, {{58, 371, 250, 409}, {262, 371, 356, 409}},
        {{671, 217, 864, 255}, {876, 217, 972, 255}}, {{671, 268, 864, 306}, {876, 268, 972, 306}},
        {{671, 319, 864, 358}, {876, 319, 972, 358}}, {{671, 370, 864, 409}, {876, 370, 972, 409}},
        {{671, 421, 864, 460}, {876, 421, 972, 460}}, {{96, 498, 339, 538}, {350, 498, 446, 538}},
        {{96, 549, 339, 589}, {350, 549, 446, 589}}, {{582, 498, 825, 538}, {837, 498, 932, 538}},
        {{582, 549, 825, 589}, {837, 549, 932, 589}}};
    // Each row is a pair: entry 0 is the strip and entry 1 the well to its right, 11 or 12 units
    // apart. A new row needs both rectangles and a larger first dimension of the array.
    for (const auto& r : rows) {
        LabelStrip(cr, r[0]);
        WellBox(cr, r[1], 8);
    }
    SliderGroove(cr, {428, 249, 596, 267});
    SliderGroove(cr, {428, 368, 596, 386});
    ButtonSlot(cr, {382, 664, 642, 718});
    CornerPads(cr);
}

void ChampionshipTable(PictureCanvas& c)
{
    cairo_t* cr = Screen(c, 19);
    const double cell = 76.89, x0 = 19, y0 = 38;
    Plate(cr, {7, 26, 827, 742}, 18);
    // Gives the left and right edge of column k. Columns 0 to 8 are 76.89 wide; 9 and 10 are 52
    // wide and start where column 8 ends, at 19 + 9 * 76.89 = 711.01. The last ends at 815.01,
    // inside the plate's 827.
    auto col = [&](int k, double& l, double& r) {
        if (k <= 8) {
            l = x0 + cell * k;
            r = l + cell;
        } else {
            l = x0 + 9 * cell + (k - 9) * 52;
            r = l + 52;
        }
    };
    // Row 0 and column 0 hold the headings, which leaves eight rows by eight columns and the two
    // narrow columns at the right. Cells are cut by 3 on each side, so 6 units separate
    // neighbours.
    for (int row = 0; row <= 8; ++row)
        for (int k = 0; k <= 10; ++k) {
            double l, r;
            col(k, l, r);
            Rect cellRect {l + 3, y0 + cell * row + 3, r - 3, y0 + cell * (row + 1) - 3};
            if (row == 0 && k == 0)
                continue;
            if (row == 0 || k == 0) {
                // Since row or k is 0 on this branch, k >= 9 can occur only in the top row, where
                // the narrow columns get their "W" and "#" captions.
                if (k >= 9) {
                    LabelStrip(cr, cellRect);
                    Text(cr, k == 9 ? "W" : "#", cellRect.cx(), cellRect.cy(), 22, 1, true, Pal::Amber);
                } else {
                    RoundRectPath(cr, cellRect, 8);
                    VerticalGradient(cr, cellRect, 0x22578A, 0x0F2B4D);
                    cairo_fill(cr);
                    RoundRectPath(cr, cellRect, 8);
                    cairo_set_line_width(cr, 1.2);
                    SetColor(cr, Pal::Edge, 0.6);
                    cairo_stroke(cr);
                }
            } else if (row == k) {
                // Crosses out the cell whose row and column have the same number. Rows stop at 8,
                // so the narrow columns never match and get ordinary wells.
                RoundRectPath(cr, cellRect, 6);
                SetColor(cr, 0x000000, 0.45);
                cairo_fill(cr);
                cairo_move_to(cr, cellRect.l + 10, cellRect.b - 10);
                cairo_line_to(cr, cellRect.r - 10, cellRect.t + 10);
                cairo_set_line_width(cr, 2);
                SetColor(cr, Pal::Edge, 0.25);
                cairo_stroke(cr);
            } else {
                WellBox(cr, cellRect, 6);
            }
        }
    // Corner mark: a ball in the empty top-left cell.
    Ball(cr, x0 + cell / 2, y0 + cell / 2, 18);
    // The side column.
    Plate(cr, {822, 6, 1018, 760}, 20);
    // The side plate starts at x 822, 5 units before the table plate ends, so it has to follow the
    // table to lie on top. These boxes then have to follow the side plate.
    WellBox(cr, {836, 10, 999, 131}, 10);
    WellBox(cr, {836, 137, 999, 260}, 10);
    LabelStrip(cr, {811, 300, 1015, 330});
    LabelStrip(cr, {811, 330, 1015, 360});
    Text(cr, "CHAMPIONSHIP", 917, 410, 18, 1, true, Pal::Amber, 0.9);
    const Rect b[4] = {{841, 458, 993, 514}, {841, 535, 993, 590}, {841, 612, 993, 667}, {841, 690, 993, 744}};
    for (const Rect& r : b)
        ButtonSlot(cr, r);
}

void Company(PictureCanvas& c)
{
    cairo_t* cr = Screen(c, 20);
    TitlePlate(cr, {322, 42, 708, 110});
    const uint32_t tiers[4] = {Pal::Bronze, Pal::Silver, Pal::Gold, 0x7FE3F5};
    const Rect ranks[4] = {{162, 154, 325, 192}, {341, 154, 505, 192}, {520, 154, 683, 192}, {698, 154, 862, 192}};
    for (int t = 0; t < 4; ++t) {
        Rect col {ranks[t].l + 2, 140, ranks[t].r - 2, 630};
        Plate(cr, col, 20, 0.85);
        // The tier's coloured line lies at y 198 to 201, between the rank strip, which ends at
        // 192, and the first slot's frame, which starts at 204.
        cairo_rectangle(cr, col.l + 16, col.t + 58, col.w() - 32, 3);
        SetColor(cr, tiers[t], 0.9);
        cairo_fill(cr);
        LabelStrip(cr, ranks[t]);
    }
    for (int s = 0; s < 12; ++s) {
        // s / 3 is the column and s % 3 the row counted from the top, so the slots are walked
        // column by column, always downwards. That is the drawing order, not the order of the
        // ladder, which is worked out below.
        double l = 197 + 179 * (s / 3), t = 210 + 154 * (s % 3);
        Rect slot {l, t, l + 93, t + 93};
        RoundRectPath(cr, slot.Inset(-6), 12);
        // The larger rounded box is filled with a light-to-dark gradient of the tier's colour; the
        // dark slot painted over it leaves a 6-unit coloured frame.
        VerticalGradient(cr, slot, Mix(tiers[s / 3], 0xFFFFFF, 0.2), Mix(tiers[s / 3], 0x000000, 0.4), 0.9, 0.9);
        cairo_fill(cr);
        RoundRectPath(cr, slot, 6);
        SetColor(cr, Pal::Night);
        cairo_fill(cr);
        // The ladder snakes: down the first and third columns, up the second and fourth.
        const bool up = (s / 3) % 2 == 1;
        // Step marker between slots, pointing the way the ladder goes.
        if (s % 3 != 2) {
            // The triangle fills t + 110 to t + 124, in the gap between one slot's frame at t + 99
            // and the next at t + 148. Swapping tip and base flips it. The bottom slot of a column
            // has nothing below it and gets none.
            const double tip = up ? t + 110 : t + 124, base = up ? t + 124 : t + 110;
            cairo_move_to(cr, l + 38, base);
            cairo_line_to(cr, l + 55, base);
            cairo_line_to(cr, l + 46.5, tip);
            cairo_close_path(cr);
            SetColor(cr, Pal::Edge, 0.6);
            cairo_fill(cr);
        }
        // Ladder step number beside the slot (the portrait covers the slot itself).
        const int step = (s / 3) * 3 + (up ? 2 - s % 3 : s % 3) + 1;
        CirclePath(cr, l + 110, t + 16, 12);
        VerticalGradient(cr, {l + 98, t + 4, l + 122, t + 28}, Pal::Amber, Pal::Ember);
        cairo_fill(cr);
        Text(cr, std::to_string(step), l + 110, t + 16, 13, 1, true, Pal::White);
    }
    ButtonSlot(cr, {383, 663, 642, 718});
    CornerPads(cr);
}

void Statistics(PictureCanvas& c)
{
    cairo_t* cr = Screen(c, 21);
    TitlePlate(cr, {322, 42, 708, 110});
    Plate(cr, {26, 150, 474, 660}, 22);
    Plate(cr, {480, 192, 1000, 640}, 22);
    ArrowShape(cr, {29, 482, 101, 556}, -1);
    ArrowShape(cr, {156, 482, 227, 556}, 1);
    LabelStrip(cr, {52, 172, 205, 210});
    WellBox(cr, {250, 172, 455, 210}, 8);
    PictureFrame(cr, {50, 242, 206, 397});
    WellBox(cr, {52, 428, 205, 467}, 8);
    const Rect heads[5] = {
        {244, 232, 460, 271}, {244, 400, 460, 436}, {493, 206, 984, 245}, {492, 284, 710, 322}, {492, 450, 710, 489}};
    for (const Rect& h : heads)
        LabelStrip(cr, h);
    // Top and bottom of ten rows: the first six belong to the left plate, the last four to the
    // right. The loop picks the column with i < 6, so the position in this list matters.
    const double ys[10][2] = {{282, 320}, {332, 370}, {448, 486}, {500, 537}, {550, 588}, {601, 640}, {332, 371},
        {384, 422}, {500, 537}, {550, 588}};
    for (int i = 0; i < 10; ++i) {
        double cl = i < 6 ? 243 : 493, vl = i < 6 ? 410 : 659;
        LabelStrip(cr, {cl, ys[i][0], cl + 154, ys[i][1]});
        // The value well is 2 shorter than its label strip at top and bottom, and starts 12 or 13
        // units after the strip ends.
        WellBox(cr, {vl, ys[i][0] + 2, vl + 51, ys[i][1] - 2}, 6);
    }
    for (int cell = 0; cell < 12; ++cell) {
        // Three columns by four rows at a step of 89.5. The last cell ends at (988.5, 616), inside
        // the plate's (1000, 640). Pads are 3 larger on each side, so 1.5 units remain between
        // them.
        double l = 727.5 + 89.5 * (cell % 3), t = 265.5 + 89.5 * (cell / 3);
        Rect r {l, t, l + 82, t + 82};
        RoundRectPath(cr, r.Inset(-3), 10);
        SetColor(cr, Pal::Night, 0.85);
        cairo_fill(cr);
        RoundRectPath(cr, r.Inset(-3), 10);
        cairo_set_line_width(cr, 1.2);
        SetColor(cr, Pal::Edge, 0.45);
        cairo_stroke(cr);
    }
    CornerPads(cr);
}

// ---- Opaque panels ----

void PanelBody(cairo_t* cr, double w, double h)
{
    VerticalGradient(cr, {0, 0, w, h}, 0x1A4774, 0x0A1F3C);
    cairo_paint(cr);
    // The glow's centre is above the panel, at -0.2 h, and its radius is 1.1 h, so it dies out at
    // 0.9 h down the middle. For a 400-unit panel that is y 360.
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, -h * 0.2, 10, w / 2, -h * 0.2, h * 1.1);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.25, 0.66, 0.84, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.25, 0.66, 0.84, 0.0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // A stroke is centred on its path, so an inset of 2 puts the 4-wide border exactly within the
    // panel's edges; at inset 0 half of it would be lost.
    cairo_rectangle(cr, 2, 2, w - 4, h - 4);
    cairo_set_line_width(cr, 4);
    SetColor(cr, Pal::Edge, 0.8);
    cairo_stroke(cr);
    RoundRectPath(cr, {9, 9, w - 9, h - 9}, 12);
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, Pal::Orange, 0.6);
    cairo_stroke(cr);
}

void ResultPanel(PictureCanvas& c)
{
    // The panel's place on the screen. Its size sets the drawing space, 713 by 521 units on a
    // picture registered as 712 x 520.
    const Rect d {155, 127, 868, 648};
    cairo_t* cr = c.cr;
    c.UseDesignSpace(d.w(), d.h());
    PanelBody(cr, d.w(), d.h());
    // From here on the numbers are screen coordinates: the title plate at (376, 148) lands at
    // (221, 21) of the panel. The shift must follow PanelBody, which draws from the panel's own
    // corner.
    cairo_translate(cr, -d.l, -d.t);
    TitlePlate(cr, {376, 148, 649, 209});
    LabelStrip(cr, {316, 222, 709, 275});
    WellBox(cr, {183, 300, 836, 516}, 12);
    SetColor(cr, Pal::Edge, 0.15);
    // A faint tint across the top 62 units of the well's interior, drawn after the well so that it
    // shows.
    cairo_rectangle(cr, 189, 306, 641, 62);
    cairo_fill(cr);
    ButtonSlot(cr, {425, 532, 598, 591});
    Ball(cr, 230, 178, 20);
    Ball(cr, 794, 178, 20);
}

// Same scheme as ResultPanel: space from d, body, then the shift to screen coordinates. The loop
// lays out six entries, a round marker and a well each, three per column.
void PointsDialog(PictureCanvas& c)
{
    const Rect d {263, 163, 759, 536};
    cairo_t* cr = c.cr;
    c.UseDesignSpace(d.w(), d.h());
    PanelBody(cr, d.w(), d.h());
    cairo_translate(cr, -d.l, -d.t);
    TitlePlate(cr, {295, 186, 728, 236});
    LabelStrip(cr, {294, 254, 487, 301});
    LabelStrip(cr, {535, 254, 728, 301});
    for (int i = 0; i < 6; ++i) {
        const double tops[3] = {326, 374, 422};
        // i % 3 is the row, and i < 3 picks the left column. For i = 4 the well covers x 581 to
        // 727 and y 374 to 410, and the marker's centre is (554, 392), at half the well's height.
        double l = i < 3 ? 343 : 585, r = i < 3 ? 486 : 727, t = tops[i % 3];
        double mx = i < 3 ? 311 : 554, my = t + 18;
        WellBox(cr, {l - 4, t, r, t + 36}, 8);
        CirclePath(cr, mx, my, 16);
        SetColor(cr, Pal::Night, 0.9);
        cairo_fill(cr);
        CirclePath(cr, mx, my, 16);
        cairo_set_line_width(cr, 2);
        SetColor(cr, Pal::Edge, 0.8);
        cairo_stroke(cr);
    }
    ButtonSlot(cr, {413, 479, 610, 522});
}

// Follows the same steps as the other dialogs: the shift by d comes after PanelBody, and the rest
// is in screen coordinates. Three button slots form the bottom row.
void TrainingPanel(PictureCanvas& c)
{
    const Rect d {129, 194, 897, 576};
    cairo_t* cr = c.cr;
    c.UseDesignSpace(d.w(), d.h());
    PanelBody(cr, d.w(), d.h());
    cairo_translate(cr, -d.l, -d.t);
    // The heading's strip, and the well of the lesson's closing lines from their first line
    // (top 251) down.
    LabelStrip(cr, {200, 213, 824, 247});
    // Starts 2 units below the heading strip and 2 above the first text line, so neither edge has
    // room to move by more than that.
    WellBox(cr, {149, 249, 877, 498}, 12);
    ButtonSlot(cr, {179, 511, 372, 551});
    ButtonSlot(cr, {415, 511, 613, 551});
    ButtonSlot(cr, {655, 511, 853, 551});
}

// Laid out in 400 x 400 units although the picture is registered as 512 x 512. No shift is needed,
// as the coordinates here are the panel's own. Both captions are painted into the picture.
void SplashPanel(PictureCanvas& c)
{
    cairo_t* cr = c.cr;
    c.UseDesignSpace(400, 400);
    PanelBody(cr, 400, 400);
    Emblem(cr, 200, 165, 120);
    OutlinedText(cr, "TABLE TENNIS", 200, 318, 40, Pal::White, 0x0A1F3C, 3);
    cairo_rectangle(cr, 100, 346, 200, 3);
    SetColor(cr, Pal::Orange);
    cairo_fill(cr);
    Text(cr, "LOADING", 200, 368, 14, 1, true, Pal::Ice, 0.8);
}

// Does without PanelBody: it paints the whole surface black and draws in its own 600 x 600 units.
void StudioLogo(PictureCanvas& c)
{
    cairo_t* cr = c.cr;
    c.UseDesignSpace(600, 600);
    SetColor(cr, 0x000000);
    cairo_paint(cr);
    // Three arcs of a ball's flight and the ball, in the palette, on black (it fades in).
    for (int i = 0; i < 3; ++i) {
        // The arcs sweep over the top, with radii 150, 178 and 206, widths 10, 7 and 4 and falling
        // alpha. The ball at (440, 200) is about 191 from their centre, so it sits across the two
        // outer ones; it is drawn later to cover them.
        cairo_arc(cr, 300, 330, 150 + i * 28, M_PI * 1.05, M_PI * 1.95);
        cairo_set_line_width(cr, 10 - i * 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColor(cr, i == 0 ? Pal::Orange : Pal::Edge, 0.9 - i * 0.25);
        cairo_stroke(cr);
    }
    Ball(cr, 440, 200, 34);
    Racket(cr, 250, 330, 150, -0.45, 0xC8201E);
    cairo_rectangle(cr, 150, 470, 300, 3);
    SetColor(cr, Pal::Orange, 0.9);
    cairo_fill(cr);
    Text(cr, "TABLE TENNIS", 300, 510, 34, 1, true, Pal::White);
}

} // namespace

// The only function here visible outside the file. The names get the directory prefix from If, and
// the painters are handed over as callables to go with each entry.
void AddMenuBackgrounds(PictureList& list)
{
    // For the 21 full-screen pictures, which share one size. fn is taken by value and then moved
    // on, which saves a copy of the std::function.
    auto bg = [&](const char* name, std::function<void(PictureCanvas&)> fn) {
        AddPicture(list, If(name), 1024, 768, std::move(fn));
    };
    bg("start_game001.jpg", StartScreen);
    bg("load_profil001.jpg", LoadProfile);
    // ProfileEditor and HelpPage need a second argument that the list's callable has no room for,
    // so small lambdas fix it here.
    bg("create_profil001.jpg", [](PictureCanvas& c) { ProfileEditor(c, false); });
    bg("change_profil001.jpg", [](PictureCanvas& c) { ProfileEditor(c, true); });
    bg("new_game001.jpg", MainMenu);
    bg("single_game001.jpg", SingleGameMenu);
    bg("training001.jpg", TrainingMenu);
    bg("credits001.jpg", Credits);
    bg("select_game001.jpg", SelectGame);
    bg("f1_main001.jpg", HelpMain);
    bg("f1_rules001.jpg", [](PictureCanvas& c) { HelpPage(c, 0); });
    bg("f1_about001.jpg", [](PictureCanvas& c) { HelpPage(c, 1); });
    bg("f1_bonus001.jpg", [](PictureCanvas& c) { HelpPage(c, 2); });
    bg("fon001.jpg", Splash);
    bg("2x2game001.jpg", DoublesScreen);
    bg("net_game001.jpg", NetLobby);
    bg("options001.jpg", Options);
    bg("player_control001.jpg", KeyBindings);
    bg("championship001.jpg", ChampionshipTable);
    bg("company001.jpg", Company);
    bg("stat001.jpg", Statistics);
    // The panels have their own pixel sizes and bypass bg. These sizes need not equal the units a
    // painter draws in, but a change of proportions here would no longer match the painter's
    // space.
    AddPicture(list, If("panel003.jpg"), 712, 520, ResultPanel);
    AddPicture(list, If("set_point001.jpg"), 496, 372, PointsDialog);
    AddPicture(list, If("tren_mess001.jpg"), 768, 384, TrainingPanel);
    AddPicture(list, If("panel001.jpg"), 512, 512, SplashPanel);
    AddPicture(list, If("mv_logo001.jpg"), 512, 512, StudioLogo);
}
