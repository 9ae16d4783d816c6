// Dialog panels, button faces, halos, markers, icons, the pointer and the match display plates.
#include <cmath>
#include <cstdio>

#include "assets/pictures/PictureList.h"

namespace {

// The folder and file name are joined with nothing between them, so kInterfaceDir has to end in
// its own separator.
std::string If(const std::string& name)
{
    return std::string(kInterfaceDir) + name;
}

// Maps the design rectangle d onto the whole canvas.
void MapDesign(PictureCanvas& c, const Rect& d)
{
    // Cairo applies the last transform to a point first, so the corner of d moves to the origin
    // before the scaling. With d from (263,263) to (759,503) on a 512 by 256 canvas, the far
    // corner becomes (496,240) and then (512,256). The two axes scale separately, so circles may
    // come out slightly oval, and d must not be empty because its size is the divisor.
    cairo_identity_matrix(c.cr);
    cairo_scale(c.cr, c.width / d.w(), c.height / d.h());
    cairo_translate(c.cr, -d.l, -d.t);
}

// Fills a disc of radius r1 whose colour holds at full alpha out to r0 and then fades to nothing
// at r1. The colour is packed as 0xRRGGBB, so 0xFF8000 gives stops of 1.0, 0.502 and 0.
void Glow(cairo_t* cr, double cx, double cy, double r0, double r1, uint32_t color, double alpha)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    cairo_pattern_add_color_stop_rgba(
        p, 0, ((color >> 16) & 255) / 255.0, ((color >> 8) & 255) / 255.0, (color & 255) / 255.0, alpha);
    // The outer stop repeats the colour with alpha 0, so the rim fades without drifting toward
    // black.
    cairo_pattern_add_color_stop_rgba(
        p, 1, ((color >> 16) & 255) / 255.0, ((color >> 8) & 255) / 255.0, (color & 255) / 255.0, 0);
    cairo_set_source(cr, p);
    CirclePath(cr, cx, cy, r1);
    cairo_fill(cr);
    // The context holds its own reference to the pattern once it is the source, so dropping this
    // one here just prevents a leak.
    cairo_pattern_destroy(p);
}

// A dialog body inside the design rect d (leaving room for the shadow).
void DialogBody(cairo_t* cr, const Rect& d)
{
    // The 8 units taken off each side are where the shadow falls. For a dialog whose d starts at
    // 263, the body starts at 271 and the 44-unit strip ends at 315, which is where the message
    // boxes begin their wells.
    Rect body = d.Inset(8);
    Plate(cr, body, 22, 0.96);
    // Warm header strip.
    cairo_save(cr);
    RoundRectPath(cr, body, 22);
    cairo_clip(cr);
    Rect strip{body.l, body.t, body.r, body.t + 44};
    VerticalGradient(cr, strip, Pal::Orange, Pal::Ember, 0.95, 0.95);
    cairo_rectangle(cr, strip.l, strip.t, strip.w(), strip.h());
    cairo_fill(cr);
    // A white sheen laid over the strip, fading from 0.22 at the top to nothing at its lower edge.
    VerticalGradient(cr, strip, Pal::White, Pal::White, 0.22, 0.0);
    cairo_rectangle(cr, strip.l, strip.t, strip.w(), strip.h());
    cairo_fill(cr);
    cairo_rectangle(cr, strip.l, strip.b - 2, strip.w(), 2);
    SetColor(cr, Pal::Amber, 0.8);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A round badge with a glyph; "*" draws a star.
void InfoBadge(cairo_t* cr, double cx, double cy, double r, const char* glyph)
{
    CirclePath(cr, cx, cy + 2, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    CirclePath(cr, cx, cy, r);
    VerticalGradient(cr, {cx - r, cy - r, cx + r, cy + r}, Pal::Amber, Pal::Ember);
    cairo_fill(cr);
    CirclePath(cr, cx, cy, r);
    cairo_set_line_width(cr, 2);
    SetColor(cr, Pal::White, 0.9);
    cairo_stroke(cr);
    // Building a string compares the characters; comparing the pointer with "*" would test
    // addresses instead.
    if (std::string(glyph) == "*") {
        StarPath(cr, cx, cy + r * 0.05, r * 0.62);
        SetColor(cr, Pal::White);
        cairo_fill(cr);
    } else {
        Text(cr, glyph, cx, cy, r * 1.3, 1, true, Pal::White);
    }
}

// The referee: a stylised figure in a blazer with a whistle and a raised card.
void Referee(cairo_t* cr, double cx, double top, double h)
{
    double s = h / 200.0;
    cairo_save(cr);
    cairo_translate(cr, cx, top);
    cairo_scale(cr, s, s);
    // Shoulders and blazer.
    cairo_move_to(cr, -62, 200);
    cairo_curve_to(cr, -62, 130, -40, 112, 0, 112);
    cairo_curve_to(cr, 40, 112, 62, 130, 62, 200);
    cairo_close_path(cr);
    VerticalGradient(cr, {-62, 112, 62, 200}, 0x24324A, 0x111A29);
    cairo_fill(cr);
    // Shirt and tie.
    cairo_move_to(cr, -16, 114);
    cairo_line_to(cr, 16, 114);
    cairo_line_to(cr, 0, 160);
    cairo_close_path(cr);
    SetColor(cr, Pal::White);
    cairo_fill(cr);
    cairo_move_to(cr, -5, 118);
    cairo_line_to(cr, 5, 118);
    cairo_line_to(cr, 7, 150);
    cairo_line_to(cr, 0, 158);
    cairo_line_to(cr, -7, 150);
    cairo_close_path(cr);
    SetColor(cr, Pal::Orange);
    cairo_fill(cr);
    // Neck and head.
    cairo_rectangle(cr, -10, 92, 20, 24);
    SetColor(cr, 0xD9A27A);
    cairo_fill(cr);
    // The circle is squeezed to 0.86 of its width to make an oval head about 27.5 units to each
    // side. Cairo keeps the finished path through the restore, so the gradient below is placed in
    // the unsqueezed figure space.
    cairo_save(cr);
    cairo_translate(cr, 0, 68);
    cairo_scale(cr, 0.86, 1.0);
    CirclePath(cr, 0, 0, 32);
    cairo_restore(cr);
    VerticalGradient(cr, {-28, 36, 28, 100}, 0xF0C29C, 0xCF946B);
    cairo_fill(cr);
    // Hair and cap.
    cairo_move_to(cr, -30, 62);
    cairo_curve_to(cr, -32, 30, 32, 30, 30, 62);
    cairo_curve_to(cr, 20, 48, -20, 48, -30, 62);
    SetColor(cr, 0x3B2A1E);
    cairo_fill(cr);
    // Eyes, brows, smile.
    SetColor(cr, 0x1B1B1B);
    CirclePath(cr, -10, 70, 3);
    CirclePath(cr, 10, 70, 3);
    cairo_fill(cr);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, -15, 61);
    cairo_line_to(cr, -5, 60);
    cairo_move_to(cr, 5, 60);
    cairo_line_to(cr, 15, 61);
    cairo_stroke(cr);
    cairo_move_to(cr, -9, 84);
    cairo_curve_to(cr, -4, 89, 4, 89, 9, 84);
    cairo_stroke(cr);
    // Whistle cord.
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, Pal::Amber);
    cairo_move_to(cr, -14, 114);
    cairo_curve_to(cr, -12, 140, 12, 140, 14, 114);
    cairo_stroke(cr);
    CirclePath(cr, 0, 141, 5);
    SetColor(cr, Pal::Silver);
    cairo_fill(cr);
    // Raised card.
    cairo_save(cr);
    cairo_translate(cr, 56, 96);
    cairo_rotate(cr, 0.25);
    RoundRectPath(cr, {-12, -36, 12, 0}, 3);
    SetColor(cr, Pal::Amber);
    cairo_fill(cr);
    cairo_restore(cr);
    // The sleeve is one thick stroke drawn after the card. The round cap set for the brows is
    // still in force and adds 7 units past (58,100), so the arm's end covers the card's lower edge
    // and seems to hold it.
    cairo_move_to(cr, 48, 150);
    cairo_line_to(cr, 58, 100);
    cairo_set_line_width(cr, 14);
    SetColor(cr, 0x1A2536);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Kind 1 is the referee layout with a wide text well; kind 2 shows a star badge and other values
// show "i". All kinds share the frame and the single button slot, so a change to the slot affects
// the three pictures together.
void DrawMessageBox(PictureCanvas& c, int kind)
{
    const Rect d{263, 263, 759, 503};
    MapDesign(c, d);
    cairo_t* cr = c.cr;
    DialogBody(cr, d);
    if (kind == 1) {
        // Referee panel on the left, text well on the right.
        Rect side{283, 315, 425, 487};
        cairo_save(cr);
        RoundRectPath(cr, side, 16);
        cairo_clip(cr);
        VerticalGradient(cr, side, 0x2A6A96, 0x0B2140);
        // Paint floods the whole clip, so the gradient takes the panel's rounded shape without
        // another path. The figure ends at 322 + 166 = 488, one unit below the panel, and the clip
        // trims it.
        cairo_paint(cr);
        Glow(cr, side.cx(), side.cy() - 20, 10, 110, Pal::Amber, 0.25);
        Referee(cr, side.cx(), 322, 166);
        cairo_restore(cr);
        // The outline is added after the clip is lifted, since inside it the outer half of the
        // 2-unit stroke would be cut off. The path is rebuilt because cairo_clip consumed it.
        RoundRectPath(cr, side, 16);
        cairo_set_line_width(cr, 2);
        SetColor(cr, Pal::Edge, 0.8);
        cairo_stroke(cr);
        WellBox(cr, {432, 315, 742, 412}, 10);
    } else {
        InfoBadge(cr, 511, 287, 17, kind == 2 ? "*" : "i");
        WellBox(cr, {346, 315, 693, 384}, 10);
    }
    ButtonSlot(cr, {436, 424, 586, 465});
}

// Same build as the message box, but with two button slots, one on each side of the middle at 511.
void DrawYesNo(PictureCanvas& c)
{
    const Rect d{271, 265, 751, 493};
    MapDesign(c, d);
    cairo_t* cr = c.cr;
    DialogBody(cr, d);
    InfoBadge(cr, 511, 289, 17, "?");
    WellBox(cr, {290, 320, 732, 380}, 10);
    ButtonSlot(cr, {344, 416, 480, 459});
    ButtonSlot(cr, {543, 416, 678, 459});
}

// The point (cx, cy) is the top middle of the lock's body, not the centre of the picture. With the
// stroke, the shackle rises about 0.43 s above it and the body hangs 0.5 s below, so at s = 58 and
// cy = 58 the lock spans roughly 33 to 87.
void Padlock(cairo_t* cr, double cx, double cy, double s, uint32_t body)
{
    cairo_set_line_width(cr, s * 0.13);
    SetColor(cr, Pal::Silver);
    // With y pointing down, the arc from pi to 2 pi runs over the top from left to right. The path
    // must be empty here, as cairo_arc would draw a line from any current point to its start. Both
    // legs end 0.05 s below cy, where the body drawn next hides them.
    cairo_arc(cr, cx, cy - s * 0.1, s * 0.26, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + s * 0.26, cy + s * 0.05);
    cairo_move_to(cr, cx - s * 0.26, cy + s * 0.05);
    cairo_line_to(cr, cx - s * 0.26, cy - s * 0.1);
    cairo_stroke(cr);
    Rect b{cx - s * 0.38, cy, cx + s * 0.38, cy + s * 0.5};
    RoundRectPath(cr, b, s * 0.08);
    VerticalGradient(cr, b, Mix(body, 0xFFFFFF, 0.3), Mix(body, 0x000000, 0.25));
    cairo_fill(cr);
    CirclePath(cr, cx, cy + s * 0.2, s * 0.07);
    cairo_rectangle(cr, cx - s * 0.03, cy + s * 0.2, s * 0.06, s * 0.16);
    SetColor(cr, 0x1A1A1A);
    cairo_fill(cr);
}

// The design rect is 356 by 356 and the texture is square too, so here both axes scale alike and
// the padlock keeps its proportions.
void DrawPasswordBox(PictureCanvas& c)
{
    const Rect d{333, 263, 689, 619};
    MapDesign(c, d);
    cairo_t* cr = c.cr;
    DialogBody(cr, d);
    Padlock(cr, 511, 283, 34, Pal::Amber);
    LabelStrip(cr, {395, 326, 628, 364});
    WellBox(cr, {427, 403, 595, 438}, 8);
    ButtonSlot(cr, {443, 495, 581, 536});
}

// Big corner buttons: side -1 back (left), +1 forward (right); state 0 normal, 1 hover, 2 pressed.
// The caption is drawn by the game in light or amber text, so the face stays dark where the
// caption sits and carries its colour in the rim and the chevron disc.
void DrawBigButton(PictureCanvas& c, int side, int state)
{
    c.UseDesignSpace(190, 120);
    cairo_t* cr = c.cr;
    Rect b{6, 28, 184, 92};
    // A pressed face is narrower and lower: the rect becomes (8,31) to (182,93). Everything below
    // is derived from b, so the rim, body and disc all move with it.
    if (state == 2)
        b = {b.l + 2, b.t + 3, b.r - 2, b.b + 1};
    const uint32_t accent = side > 0 ? Pal::Orange : 0x2A9AC8;
    const uint32_t light = side > 0 ? Pal::Amber : Pal::Edge;
    // Four capsules grown by 5, 8, 11 and 14 units overlap, so the glow is strongest at the rim,
    // where their alphas of 0.16, 0.125, 0.09 and 0.055 combine to about 0.37.
    if (state == 1)
        for (int i = 0; i < 4; ++i) {
            CapsulePath(cr, b.Inset(-5 - 3 * i));
            SetColor(cr, light, 0.16 - 0.035 * i);
            cairo_fill(cr);
        }
    // Pressing shrinks the shadow and brings it closer, which makes the button look pushed toward
    // the screen.
    SoftShadow(cr, b, b.h() / 2, state == 2 ? 4 : 9, 0.6, state == 2 ? 1 : 5);
    // Rim.
    CapsulePath(cr, b);
    VerticalGradient(cr, b, Mix(light, 0xFFFFFF, state == 1 ? 0.35 : 0.1), Mix(accent, 0x000000, 0.35));
    cairo_fill(cr);
    // Dark body.
    Rect body = b.Inset(4);
    CapsulePath(cr, body);
    // The pressed gradient runs from dark to light, the reverse of the other states, so the face
    // reads as hollow.
    if (state == 2)
        VerticalGradient(cr, body, 0x07152C, 0x163A63);
    else
        VerticalGradient(cr, body, state == 1 ? 0x275F92 : 0x1C4A78, state == 1 ? 0x0F2B4D : 0x0A1F3C);
    cairo_fill(cr);
    // A raised face gets a white gloss on its upper half; a pressed one gets a 14-unit shadow
    // along the top edge, as if the rim stood above it.
    if (state != 2)
        ClippedGradient(
            cr, [&] { CapsulePath(cr, body.Inset(1)); }, Rect{body.l, body.t, body.r, body.cy()}, Pal::White,
            Pal::White, state == 1 ? 0.24 : 0.16, 0.02);
    else
        ClippedGradient(
            cr, [&] { CapsulePath(cr, body); }, Rect{body.l, body.t, body.r, body.t + 14}, 0x000000, 0x000000, 0.45,
            0.0);
    // Chevron disc at the outer end, small enough to leave the middle to the caption.
    const double r = body.h() / 2 - 11;
    const double cx = side > 0 ? body.r - r - 4 : body.l + r + 4, cy = body.cy();
    CirclePath(cr, cx, cy, r);
    VerticalGradient(cr, {cx - r, cy - r, cx + r, cy + r}, Mix(light, 0xFFFFFF, state == 1 ? 0.3 : 0.0),
        Mix(accent, 0x000000, state == 2 ? 0.4 : 0.2));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A side of -1 mirrors the right-pointing chevron to the left. The value must be 1 or -1,
    // since 0 would flatten the matrix into one cairo rejects.
    cairo_scale(cr, side, 1);
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, -3, -7);
    cairo_line_to(cr, 4, 0);
    cairo_line_to(cr, -3, 7);
    SetColor(cr, Pal::White, 0.95);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Halo of a face-less button, drawn over its slot: 1 hover, 2 pressed. The caption (light, or
// amber while selected) sits on it, so the middle stays dark and the light is in the rim.
void DrawButtonHalo(PictureCanvas& c, int kind)
{
    c.UseDesignSpace(256, 64);
    cairo_t* cr = c.cr;
    Rect b{9, 9, 247, 55};
    // Seven capsules reaching 1 to 7 units beyond b build up a soft edge: just outside the rim all
    // seven overlap to about 0.30 for hover or 0.40 for pressed, and at the outside one faint
    // layer is left. The 9-unit margin of b leaves room for them.
    for (int i = 0; i < 7; ++i) {
        CapsulePath(cr, b.Inset(-1 - i));
        SetColor(cr, Pal::Amber, kind == 1 ? 0.05 : 0.07);
        cairo_fill(cr);
    }
    CapsulePath(cr, b);
    if (kind == 1)
        VerticalGradient(cr, b, 0x2A6A9E, 0x0F2B4D, 0.92, 0.92);
    else
        VerticalGradient(cr, b, 0x07152C, 0x1A4774, 0.95, 0.95);
    cairo_fill(cr);
    if (kind == 1)
        ClippedGradient(
            cr, [&] { CapsulePath(cr, b.Inset(2)); }, Rect{b.l, b.t, b.r, b.cy()}, Pal::White, Pal::White, 0.2, 0.0);
    else
        ClippedGradient(
            cr, [&] { CapsulePath(cr, b); }, Rect{b.l, b.t, b.r, b.t + 12}, 0x000000, 0x000000, 0.45, 0.0);
    CapsulePath(cr, b);
    cairo_set_line_width(cr, kind == 1 ? 2.5 : 3.5);
    SetColor(cr, kind == 1 ? Pal::Amber : Pal::Orange, 1.0);
    cairo_stroke(cr);
}

// The glow's radius of 64 just touches the edges of the 128-unit square, so it has faded to
// nothing before the picture ends. The dir value of -1 or 1 is handed straight to ArrowShape.
void DrawArrowHalo(PictureCanvas& c, int dir)
{
    c.UseDesignSpace(128, 128);
    cairo_t* cr = c.cr;
    Glow(cr, 64, 64, 20, 64, Pal::Amber, 0.55);
    ArrowShape(cr, {14, 14, 114, 114}, dir, Pal::White, 1.0);
    CirclePath(cr, 64, 64, 45);
    cairo_set_line_width(cr, 3);
    SetColor(cr, Pal::Amber, 0.95);
    cairo_stroke(cr);
}

void DrawSelectorArrow(PictureCanvas& c)
{
    // The space has the same 1 to 2 shape as the 128 by 256 texture it is registered with, so the
    // hub can stay round.
    c.UseDesignSpace(105, 210);
    cairo_t* cr = c.cr;
    const double px = 52, py = 161; // the pivot
    // Shaft and head pointing up.
    cairo_move_to(cr, px, 4);
    cairo_line_to(cr, px + 30, 52);
    cairo_line_to(cr, px + 11, 50);
    cairo_line_to(cr, px + 8, py);
    cairo_line_to(cr, px - 8, py);
    cairo_line_to(cr, px - 11, 50);
    cairo_line_to(cr, px - 30, 52);
    cairo_close_path(cr);
    // The gradient spans the full head, 30 units to each side of the pivot. The shaft is just 8
    // units to each side, so it falls in the bright middle while the barbs darken.
    cairo_pattern_t* p = cairo_pattern_create_linear(px - 30, 0, px + 30, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.85, 0.28, 0.06);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 1.0, 0.71, 0.28);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.85, 0.28, 0.06);
    cairo_set_source(cr, p);
    // Preserving the path lets the white outline below reuse it; a plain fill would clear it and
    // leave nothing to stroke.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, Pal::White, 0.8);
    cairo_stroke(cr);
    // Hub.
    CirclePath(cr, px, py, 30);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    CirclePath(cr, px, py, 26);
    VerticalGradient(cr, {px - 26, py - 26, px + 26, py + 26}, 0x2A6A96, 0x0B2140);
    cairo_fill(cr);
    CirclePath(cr, px, py, 26);
    cairo_set_line_width(cr, 3);
    SetColor(cr, Pal::Amber);
    cairo_stroke(cr);
    Ball(cr, px, py, 13);
}

void DrawSelectionHalo(PictureCanvas& c)
{
    c.UseDesignSpace(256, 256);
    cairo_t* cr = c.cr;
    Glow(cr, 128, 128, 86, 127, Pal::Amber, 0.5);
    // Clear the middle so the item shows through.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    Glow(cr, 128, 128, 60, 100, 0x000000, 1.0);
    // Without this reset the arcs below would cut holes in the halo instead of being drawn.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 3; ++i) {
        // Each third of the circle is about 2.09 radians. The amber arc takes 0 to 1.3 of it and
        // the white dash 1.6 to 1.9, so the dash sits in the gap before the next amber arc.
        double a = i * 2 * M_PI / 3;
        cairo_arc(cr, 128, 128, 108, a, a + 1.3);
        SetColor(cr, Pal::Amber, 0.95);
        cairo_stroke(cr);
        cairo_arc(cr, 128, 128, 118, a + 1.6, a + 1.9);
        SetColor(cr, Pal::White, 0.8);
        cairo_stroke(cr);
    }
}

void DrawCheckMark(PictureCanvas& c)
{
    c.UseDesignSpace(64, 64);
    cairo_t* cr = c.cr;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The same tick is stroked twice, 14 wide in dark and then 8 wide in amber, leaving a 3-unit
    // dark edge all round. The path is rebuilt on each pass because the stroke clears it.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, 14, 33);
        cairo_line_to(cr, 27, 47);
        cairo_line_to(cr, 52, 15);
        cairo_set_line_width(cr, pass == 0 ? 14 : 8);
        if (pass == 0)
            cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
        else
            SetColor(cr, Pal::Amber);
        cairo_stroke(cr);
    }
}

// The rank must be from 1 to 4: it indexes the colour and star tables as rank - 1 with no range
// check.
void DrawRankIcon(PictureCanvas& c, int rank)
{
    c.UseDesignSpace(64, 64);
    cairo_t* cr = c.cr;
    const uint32_t colors[4] = {Pal::Bronze, Pal::Silver, Pal::Gold, 0x7FE3F5};
    uint32_t col = colors[rank - 1];
    // Shield.
    cairo_move_to(cr, 32, 4);
    cairo_line_to(cr, 56, 12);
    cairo_curve_to(cr, 56, 40, 46, 52, 32, 60);
    cairo_curve_to(cr, 18, 52, 8, 40, 8, 12);
    cairo_close_path(cr);
    VerticalGradient(cr, {8, 4, 56, 60}, Mix(col, 0xFFFFFF, 0.35), Mix(col, 0x000000, 0.35));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    SetColor(cr, 0x0B1A30, 0.9);
    cairo_stroke(cr);
    // Stars: one per rank.
    const double xs[4][4] = {{32}, {23, 41}, {19, 32, 45}, {20, 44, 26, 38}};
    const double ys[4][4] = {{30}, {30, 30}, {34, 24, 34}, {24, 24, 40, 40}};
    for (int i = 0; i < rank; ++i)
        StarPath(cr, xs[rank - 1][i], ys[rank - 1][i], rank == 1 ? 13 : rank == 2 ? 10 : 8.5);
    SetColor(cr, 0x0B1A30, 0.9);
    cairo_fill(cr);
}

// The fill fades from half opaque at the left to 0.12 at the right, so what lies under the bar
// shows through.
void DrawListHighlight(PictureCanvas& c)
{
    c.UseDesignSpace(256, 64);
    cairo_t* cr = c.cr;
    Rect b{3, 8, 253, 56};
    RoundRectPath(cr, b, 12);
    cairo_pattern_t* p = cairo_pattern_create_linear(b.l, 0, b.r, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 1.0, 0.54, 0.12, 0.5);
    cairo_pattern_add_color_stop_rgba(p, 1, 1.0, 0.54, 0.12, 0.12);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    RoundRectPath(cr, b, 12);
    cairo_set_line_width(cr, 2);
    SetColor(cr, Pal::Amber, 0.9);
    cairo_stroke(cr);
}

// The tooltip panel: a dark plate with a thin amber edge, stretched over the text box, so the
// pale tooltip text reads on any screen behind it.
void DrawHintPanel(PictureCanvas& c)
{
    c.UseDesignSpace(256, 64);
    cairo_t* cr = c.cr;
    Rect b{2, 2, 254, 62};
    RoundRectPath(cr, b, 8);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, b.t, 0, b.b);
    cairo_pattern_add_color_stop_rgba(p, 0, 0x1A / 255.0, 0x47 / 255.0, 0x74 / 255.0, 0.96);
    cairo_pattern_add_color_stop_rgba(p, 1, 0x07 / 255.0, 0x12 / 255.0, 0x2A / 255.0, 0.96);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    RoundRectPath(cr, b, 8);
    cairo_set_line_width(cr, 2.5);
    SetColor(cr, Pal::Amber, 0.95);
    cairo_stroke(cr);
}

void DrawThumb(PictureCanvas& c)
{
    c.UseDesignSpace(64, 64);
    cairo_t* cr = c.cr;
    // The shadow is 1 unit larger than the face and 3 lower, reaching y = 62, so it peeks out
    // below and still fits the 64-unit square.
    CirclePath(cr, 32, 35, 27);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
    cairo_fill(cr);
    CirclePath(cr, 32, 32, 26);
    VerticalGradient(cr, {6, 6, 58, 58}, Pal::Amber, Pal::Ember);
    cairo_fill(cr);
    CirclePath(cr, 32, 32, 26);
    cairo_set_line_width(cr, 3);
    SetColor(cr, Pal::White, 0.9);
    cairo_stroke(cr);
    CirclePath(cr, 32, 32, 9);
    SetColor(cr, Pal::White, 0.85);
    cairo_fill(cr);
}

// The frame is a light rounded box with the screen drawn 4 units inside it. The slanted quad comes
// last because it is a translucent reflection on the glass.
void DrawMonitor(PictureCanvas& c)
{
    c.UseDesignSpace(64, 64);
    cairo_t* cr = c.cr;
    RoundRectPath(cr, {6, 8, 58, 44}, 5);
    SetColor(cr, Pal::Ice);
    cairo_fill(cr);
    RoundRectPath(cr, {10, 12, 54, 40}, 2);
    VerticalGradient(cr, {10, 12, 54, 40}, 0x2A8FC8, 0x0B2A55);
    cairo_fill(cr);
    cairo_move_to(cr, 26, 44);
    cairo_line_to(cr, 38, 44);
    cairo_line_to(cr, 42, 54);
    cairo_line_to(cr, 22, 54);
    cairo_close_path(cr);
    SetColor(cr, Pal::Ice);
    cairo_fill(cr);
    cairo_move_to(cr, 14, 36);
    cairo_line_to(cr, 30, 18);
    cairo_line_to(cr, 33, 21);
    cairo_line_to(cr, 20, 36);
    cairo_close_path(cr);
    SetColor(cr, Pal::White, 0.3);
    cairo_fill(cr);
}

void DrawListBack(PictureCanvas& c)
{
    c.UseDesignSpace(256, 194);
    cairo_t* cr = c.cr;
    WellBox(cr, {2, 2, 254, 192}, 12);
    SetColor(cr, Pal::Edge, 0.12);
    // The lines fall at y = 47, 81, 115, 149 and 183, one at the foot of each 34-unit row counted
    // from y = 13. All five join one path and are filled together.
    for (int i = 1; i < 6; ++i) {
        cairo_rectangle(cr, 10, 13 + 34.0 * i, 236, 1);
    }
    cairo_fill(cr);
}

void DrawSquareSelect(PictureCanvas& c)
{
    c.UseDesignSpace(128, 128);
    cairo_t* cr = c.cr;
    // The outlines step inward by 1.5 units but are 2 wide, so they overlap into a faint band with
    // no gaps. The middle is left unpainted, so the square beneath stays visible.
    for (int i = 0; i < 5; ++i) {
        RoundRectPath(cr, Rect{4, 4, 124, 124}.Inset(i * 1.5), 18);
        cairo_set_line_width(cr, 2);
        SetColor(cr, Pal::Amber, 0.12);
        cairo_stroke(cr);
    }
    RoundRectPath(cr, {10, 10, 118, 118}, 14);
    cairo_set_line_width(cr, 5);
    SetColor(cr, Pal::Orange);
    cairo_stroke(cr);
    RoundRectPath(cr, {10, 10, 118, 118}, 14);
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, Pal::White, 0.8);
    cairo_stroke(cr);
}

void DrawPointer(PictureCanvas& c)
{
    c.UseDesignSpace(32, 32);
    cairo_t* cr = c.cr;
    // Builds the arrow outline shifted by (dx, dy), so the shadow and the pointer share one shape.
    // The tip sits at 1.5 in both directions, which leaves room for half of the 1.6-wide outline
    // inside the picture.
    auto path = [&](double dx, double dy) {
        cairo_move_to(cr, 1.5 + dx, 1.5 + dy);
        cairo_line_to(cr, 1.5 + dx, 24 + dy);
        cairo_line_to(cr, 7.5 + dx, 18.5 + dy);
        cairo_line_to(cr, 12 + dx, 28 + dy);
        cairo_line_to(cr, 16 + dx, 26 + dy);
        cairo_line_to(cr, 11.5 + dx, 17 + dy);
        cairo_line_to(cr, 19.5 + dx, 17 + dy);
        cairo_close_path(cr);
    };
    path(1.5, 1.5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
    cairo_fill(cr);
    path(0, 0);
    VerticalGradient(cr, {0, 0, 20, 28}, Pal::White, Pal::Ice);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, Pal::Ember);
    cairo_stroke(cr);
}

// The glow ends at radius 31, just inside the 64-unit square, and the ball covers its inner 17
// units so that a ring of light remains.
void DrawBallMarker(PictureCanvas& c)
{
    c.UseDesignSpace(64, 64);
    Glow(c.cr, 32, 32, 14, 31, Pal::Amber, 0.6);
    Ball(c.cr, 32, 32, 17);
}

// The match display: corner frames behind the portraits and the name/score plates.
void DrawHudCorner(PictureCanvas& c, int side)
{
    c.UseDesignSpace(150, 150);
    cairo_t* cr = c.cr;
    // Moving by 150 and then flipping x sends each x to 150 - x, so both sides can use the same
    // coordinates: 20 to 120 lands on 30 to 130. This has to follow UseDesignSpace because it
    // builds on that transform.
    if (side == 2) {
        cairo_translate(cr, 150, 0);
        cairo_scale(cr, -1, 1);
    }
    // Portrait sits at (20,25)-(120,125) for side 1; mirrored for side 2 ((904..1004) - 874 = 30..130).
    Rect p = side == 1 ? Rect{20, 25, 120, 125} : Rect{20, 25, 120, 125};
    Rect f{p.l - 9, p.t - 9, p.r + 9, p.b + 9};
    SoftShadow(cr, f, 18, 10, 0.6, 4);
    RoundRectPath(cr, f, 18);
    VerticalGradient(cr, f, 0x1D4F7C, 0x0A1F3C, 0.95, 0.95);
    cairo_fill(cr);
    RoundRectPath(cr, f, 18);
    cairo_set_line_width(cr, 3);
    SetColor(cr, side == 1 ? Pal::Edge : Pal::Orange, 0.95);
    cairo_stroke(cr);
    RoundRectPath(cr, p, 8);
    SetColor(cr, Pal::Night);
    cairo_fill(cr);
}

void DrawHudPlate(PictureCanvas& c, int side)
{
    c.UseDesignSpace(370, 90);
    cairo_t* cr = c.cr;
    // Side 1 plate (130..500): name 200..380, score 420..505 (past the right end: 500).
    // Side 2 plate (524..894): score 517..605 at its left, name 648..828.
    Rect body{6, 14, 364, 78};
    SoftShadow(cr, body, 20, 8, 0.5, 4);
    RoundRectPath(cr, body, 20);
    VerticalGradient(cr, body, 0x1A4774, 0x0A1F3C, 0.93, 0.93);
    cairo_fill(cr);
    RoundRectPath(cr, body, 20);
    cairo_set_line_width(cr, 2);
    SetColor(cr, side == 1 ? Pal::Edge : Pal::Orange, 0.85);
    cairo_stroke(cr);
    Rect score = side == 1 ? Rect{284, 18, 362, 74} : Rect{8, 18, 86, 74};
    RoundRectPath(cr, score, 16);
    VerticalGradient(cr, score, Pal::Amber, Pal::Ember, 0.95, 0.95);
    cairo_fill(cr);
    // The box was just filled in amber; shrinking it by 3 and filling it dark leaves a 3-unit
    // amber rim. The corner radius drops from 16 to 13 as well, which keeps the rim even around
    // the corners.
    score = score.Inset(3);
    RoundRectPath(cr, score, 13);
    VerticalGradient(cr, score, 0x07152C, 0x163A63, 0.97, 0.97);
    cairo_fill(cr);
    ClippedGradient(
        cr, [&] { RoundRectPath(cr, score, 16); }, Rect{score.l, score.t, score.r, score.cy()}, Pal::White, Pal::White,
        0.3, 0.0);
    // The well extends 6 units past the name at both ends. Side 1 covers 130 + 64 = 194 to 386
    // around a name at 200 to 380, and side 2 covers 524 + 118 = 642 to 834 around 648 to 828.
    Rect name = side == 1 ? Rect{64, 24, 256, 68} : Rect{118, 24, 310, 68};
    WellBox(cr, name, 10);
}

// All five bars are drawn in every picture so the full scale stays visible; bars says how many,
// counted from the left, are lit. With bars = 3 the first three take their ramp colours and the
// last two are dark with faint outlines.
void DrawPowerMeter(PictureCanvas& c, int bars)
{
    c.UseDesignSpace(128, 128);
    cairo_t* cr = c.cr;
    RoundRectPath(cr, {6, 6, 122, 122}, 18);
    VerticalGradient(cr, {6, 6, 122, 122}, 0x163A63, 0x0A1F3C, 0.85, 0.85);
    cairo_fill(cr);
    RoundRectPath(cr, {6, 6, 122, 122}, 18);
    cairo_set_line_width(cr, 2);
    SetColor(cr, Pal::Edge, 0.7);
    cairo_stroke(cr);
    const uint32_t ramp[5] = {0x3FBF6A, 0x9CD33B, 0xF5C542, 0xFF8A1F, 0xE8432A};
    for (int i = 0; i < 5; ++i) {
        // Heights grow 18, 33, 48, 63, 78 from a common base at y = 108. Each bar is 15 wide in a
        // step of 20.5, so the last one runs from x = 98 to 113 and fits within the panel.
        double h = 18 + i * 15;
        Rect b{16 + i * 20.5, 108 - h, 16 + i * 20.5 + 15, 108};
        RoundRectPath(cr, b, 4);
        if (i < bars) {
            VerticalGradient(cr, b, Mix(ramp[i], 0xFFFFFF, 0.3), ramp[i]);
        } else {
            SetColor(cr, 0x000000, 0.4);
        }
        cairo_fill(cr);
        RoundRectPath(cr, b, 4);
        cairo_set_line_width(cr, 1);
        SetColor(cr, Pal::White, i < bars ? 0.7 : 0.15);
        cairo_stroke(cr);
    }
}

// Game-selection tiles: kind 0 normal, 1 hover, 2 lock overlay.
void DrawGameTile(PictureCanvas& c, int level, int kind)
{
    c.UseDesignSpace(128, 128);
    cairo_t* cr = c.cr;
    Rect t{6, 6, 122, 122};
    // The overlay returns before level is used, so it looks the same for all levels. Its dark fill
    // is 0.72 opaque, letting a tile beneath it show dimly.
    if (kind == 2) {
        RoundRectPath(cr, t, 16);
        SetColor(cr, 0x050A14, 0.72);
        cairo_fill(cr);
        Padlock(cr, 64, 58, 58, Pal::Silver);
        return;
    }
    const uint32_t wc = WorldColor(LevelWorld(level));
    // The grown layers go down before the tile, which then hides their overlapping middles and
    // leaves a glow up to 4 units wide. The corner radius grows with each layer to keep the
    // corners parallel.
    if (kind == 1)
        for (int i = 0; i < 5; ++i) {
            RoundRectPath(cr, t.Inset(-i), 16 + i);
            SetColor(cr, Pal::Amber, 0.12);
            cairo_fill(cr);
        }
    RoundRectPath(cr, t, 16);
    VerticalGradient(cr, t, Mix(wc, 0xFFFFFF, kind == 1 ? 0.3 : 0.12), Mix(wc, 0x000000, 0.55));
    cairo_fill(cr);
    // The glow's radius of 80 reaches past the tile, so it is clipped to the rounded shape along
    // with the pictogram. The border and badge follow after the clip is lifted, so they lie on top
    // and are not cut by it.
    cairo_save(cr);
    RoundRectPath(cr, t, 16);
    cairo_clip(cr);
    Glow(cr, 64, 40, 5, 80, Pal::White, kind == 1 ? 0.3 : 0.15);
    DrawBonusPictogram(cr, LevelBonus(level), 64, 62, 78);
    cairo_restore(cr);
    RoundRectPath(cr, t, 16);
    cairo_set_line_width(cr, kind == 1 ? 3.5 : 2);
    SetColor(cr, kind == 1 ? Pal::Amber : Pal::Edge, kind == 1 ? 1.0 : 0.7);
    cairo_stroke(cr);
    // Level number badge.
    CirclePath(cr, 104, 24, 15);
    VerticalGradient(cr, {89, 9, 119, 39}, Pal::Amber, Pal::Ember);
    cairo_fill(cr);
    CirclePath(cr, 104, 24, 15);
    cairo_set_line_width(cr, 2);
    SetColor(cr, Pal::White, 0.9);
    cairo_stroke(cr);
    Text(cr, std::to_string(level), 104, 24, 16, 1, true, Pal::White);
}

void DrawSingleTile(PictureCanvas& c, int hover)
{
    c.UseDesignSpace(256, 256);
    cairo_t* cr = c.cr;
    Rect t{10, 10, 246, 246};
    if (hover)
        for (int i = 0; i < 6; ++i) {
            RoundRectPath(cr, t.Inset(-i), 28 + i);
            SetColor(cr, Pal::Amber, 0.1);
            cairo_fill(cr);
        }
    RoundRectPath(cr, t, 28);
    VerticalGradient(cr, t, hover ? 0x2E79AE : 0x1E5E8E, 0x0A1F3C);
    cairo_fill(cr);
    // The clip holds the 150-unit glow and the scene inside the rounded tile. It is lifted before
    // the border so the full stroke width shows.
    cairo_save(cr);
    RoundRectPath(cr, t, 28);
    cairo_clip(cr);
    Glow(cr, 128, 90, 10, 150, Pal::White, hover ? 0.28 : 0.14);
    // A table seen from above at an angle.
    cairo_move_to(cr, 64, 168);
    cairo_line_to(cr, 192, 168);
    cairo_line_to(cr, 220, 222);
    cairo_line_to(cr, 36, 222);
    cairo_close_path(cr);
    SetColor(cr, Pal::TableBlue);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    SetColor(cr, Pal::White, 0.9);
    cairo_stroke(cr);
    cairo_move_to(cr, 128, 168);
    cairo_line_to(cr, 128, 222);
    cairo_stroke(cr);
    Racket(cr, 78, 100, 84, -0.5, 0xD6332A);
    Racket(cr, 180, 100, 84, 0.5, 0x1F1F1F);
    Ball(cr, 128, 62, 13);
    cairo_restore(cr);
    RoundRectPath(cr, t, 28);
    cairo_set_line_width(cr, hover ? 5 : 3);
    SetColor(cr, hover ? Pal::Amber : Pal::Edge, hover ? 1.0 : 0.75);
    cairo_stroke(cr);
}

} // namespace

// Registers each picture as a path, a pixel size and a function that paints it. The painters set
// up their own coordinate space first, so the sizes given here can differ from the units they draw
// in. The small lambdas fix the kind, side or level that tells apart pictures sharing one painter.
void AddWidgetPictures(PictureList& list)
{
    AddPicture(list, If("password001.tga"), 512, 512, DrawPasswordBox);
    AddPicture(list, If("mesag001.tga"), 512, 256, [](PictureCanvas& c) { DrawMessageBox(c, 0); });
    AddPicture(list, If("sudya_mess001.tga"), 512, 256, [](PictureCanvas& c) { DrawMessageBox(c, 1); });
    AddPicture(list, If("mesag002.tga"), 512, 256, [](PictureCanvas& c) { DrawMessageBox(c, 2); });
    AddPicture(list, If("yes_no001.tga"), 512, 256, DrawYesNo);
    // The position of a letter is the state number DrawBigButton expects: m normal, g hover, u
    // pressed. Reordering them would put the wrong face under a name; side 2 with s = 1 gives
    // "but_g002.tga", the forward button in hover.
    const char* states[3] = {"m", "g", "u"};
    for (int side = 1; side <= 2; ++side)
        for (int s = 0; s < 3; ++s) {
            char name[32];
            std::snprintf(name, sizeof name, "but_%s%03d.tga", states[s], side);
            // Side and state are captured by value, so the painter keeps its own copies after the
            // loop moves on. The name buffer can also be reused, because If builds a new string
            // from it.
            AddPicture(
                list, If(name), 256, 128, [side, s](PictureCanvas& c) { DrawBigButton(c, side == 1 ? -1 : 1, s); });
        }
    AddPicture(list, If("but_halo001.tga"), 256, 64, [](PictureCanvas& c) { DrawButtonHalo(c, 1); });
    AddPicture(list, If("but_halo002.tga"), 256, 64, [](PictureCanvas& c) { DrawButtonHalo(c, 2); });
    AddPicture(list, If("arrow_halo001.tga"), 128, 128, [](PictureCanvas& c) { DrawArrowHalo(c, -1); });
    AddPicture(list, If("arrow_halo002.tga"), 128, 128, [](PictureCanvas& c) { DrawArrowHalo(c, 1); });
    AddPicture(list, If("arrow_select001.tga"), 128, 256, DrawSelectorArrow);
    AddPicture(list, If("sel_halo001.tga"), 256, 256, DrawSelectionHalo);
    AddPicture(list, If("ball_select001.tga"), 64, 64, DrawBallMarker);
    AddPicture(list, If("chbc001.tga"), 64, 64, DrawCheckMark);
    AddPicture(list, If("lab001.tga"), 512, 128, [](PictureCanvas& c) {
        c.UseDesignSpace(442, 100);
        TitlePlate(c.cr, {16, 14, 426, 84});
    });
    AddPicture(list, If("lb001.tga"), 256, 256, DrawListBack);
    AddPicture(list, If("sel001.tga"), 256, 64, DrawListHighlight);
    AddPicture(list, If("hint001.tga"), 256, 64, DrawHintPanel);
    AddPicture(list, If("slay001.tga"), 64, 64, DrawThumb);
    AddPicture(list, If("monit.tga"), 64, 64, DrawMonitor);
    for (int r = 1; r <= 4; ++r) {
        char name[32];
        std::snprintf(name, sizeof name, "rang%03d.tga", r);
        AddPicture(list, If(name), 64, 64, [r](PictureCanvas& c) { DrawRankIcon(c, r); });
    }
    AddPicture(list, If("lock001.tga"), 64, 64, [](PictureCanvas& c) {
        c.UseDesignSpace(64, 64);
        // Passing y = 28 as the top of the lock's body centres the lock as a whole: at size 44 it
        // spans about 9 to 50.
        Padlock(c.cr, 32, 28, 44, Pal::Amber);
    });
    AddPicture(list, If("square_select001.tga"), 128, 128, DrawSquareSelect);
    AddPicture(list, If("singl000.tga"), 256, 256, [](PictureCanvas& c) { DrawSingleTile(c, 0); });
    AddPicture(list, If("singl001.tga"), 256, 256, [](PictureCanvas& c) { DrawSingleTile(c, 1); });
    for (int level = 1; level <= 12; ++level)
        for (int kind = 0; kind < 3; ++kind) {
            char name[32];
            // Level comes first with two digits, then the kind with three, so "07gam001.tga" is
            // level 7 in hover. Twelve levels with three kinds make 36 pictures.
            std::snprintf(name, sizeof name, "%02dgam%03d.tga", level, kind);
            AddPicture(list, If(name), 128, 128, [level, kind](PictureCanvas& c) { DrawGameTile(c, level, kind); });
        }
    AddPicture(list, If("mcursor.tga"), 32, 32, DrawPointer);
    AddPicture(list, If("tb_c001.tga"), 256, 256, [](PictureCanvas& c) { DrawHudCorner(c, 1); });
    AddPicture(list, If("tb_c002.tga"), 256, 256, [](PictureCanvas& c) { DrawHudCorner(c, 2); });
    AddPicture(list, If("tb_a001.tga"), 512, 128, [](PictureCanvas& c) { DrawHudPlate(c, 1); });
    AddPicture(list, If("tb_a002.tga"), 512, 128, [](PictureCanvas& c) { DrawHudPlate(c, 2); });
    for (int n = 1; n <= 5; ++n) {
        char name[48];
        // The file part takes 12 characters, so the 48-byte buffer leaves 35 for kGameDir;
        // snprintf would cut off anything longer.
        std::snprintf(name, sizeof name, "%sPower%03d.tga", kGameDir, n);
        std::string path = name;
        // The whole path is lowered, folder included, so "Power" is registered as "power". The
        // cast to unsigned char is needed because tolower is undefined for negative values other
        // than EOF.
        for (char& ch : path)
            ch = char(std::tolower((unsigned char)ch));
        AddPicture(list, path, 128, 128, [n](PictureCanvas& c) { DrawPowerMeter(c, n); });
    }
}
