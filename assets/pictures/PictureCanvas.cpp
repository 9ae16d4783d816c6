/*
 * Draws menu artwork with cairo and hands it back as plain pixels. A canvas owns an image surface
 * and its cairo context; the free functions draw on whatever context they get, most of them
 * building a path, setting a source and then filling or stroking, and the larger ornaments are
 * assembled from the smaller ones. They share the context's state, so a path left open by one
 * helper would be picked up by the next. Text goes through font faces held per thread, and the
 * noise and random helpers depend only on their arguments and seed, so equal input gives equal
 * output.
 */
#include "assets/pictures/PictureCanvas.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

// An empty path means that no font was found; Face tests for that before it opens the file. The
// index picks one face inside a font collection.
struct FontFile {
    std::string path;
    int index = 0;
};

// The files of the regular and the bold label face, looked up once through a fontconfig
// configuration of our own that is gone again right after.
const FontFile& LabelFontFile(bool bold)
{
    // Initialisation of a local static runs once even when several threads arrive together, so the
    // later unlocked reads see a finished, constant array.
    static const std::array<FontFile, 2> files = [] {
        std::array<FontFile, 2> found;
        FcConfig* config = FcInitLoadConfigAndFonts();
        for (int b = 0; b < 2; ++b) {
            FcPattern* want = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, "Liberation Sans", FC_WEIGHT,
                FcTypeInteger, b ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR, nullptr);
            // Both substitutions have to run before FcFontMatch, which expects a completed
            // pattern. The match is the closest font available, so it can be another family when
            // Liberation Sans is not installed.
            FcConfigSubstitute(config, want, FcMatchPattern);
            FcDefaultSubstitute(want);
            FcResult result;
            FcPattern* match = config ? FcFontMatch(config, want, &result) : nullptr;
            FcChar8* file = nullptr;
            if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
                // The string returned by fontconfig belongs to the match pattern, so it is copied
                // here before that pattern is destroyed below.
                found[b].path = reinterpret_cast<const char*>(file);
                FcPatternGetInteger(match, FC_INDEX, 0, &found[b].index);
            } else {
                std::fprintf(stderr, "no font file found for the %s labels\n", b ? "bold" : "regular");
            }
            if (match)
                FcPatternDestroy(match);
            FcPatternDestroy(want);
        }
        if (config)
            FcConfigDestroy(config);
        return found;
    }();
    return files[bold ? 1 : 0];
}

// The label faces of one drawing thread: its own FreeType library and faces, so no font
// object of cairo or FreeType is ever used by two threads (a face shared through cairo's
// font cache was drawn with by every picture thread at once).
class ThreadFonts {
public:
    // If FreeType does not start, library_ stays null and Face returns null for both weights.
    ThreadFonts()
    {
        if (FT_Init_FreeType(&library_) != 0)
            library_ = nullptr;
    }
    ~ThreadFonts()
    {
        // Only this object's references are dropped here. Cairo may still hold a font face, in
        // which case Owned::Free runs later.
        for (cairo_font_face_t* f : faces_)
            if (f)
                cairo_font_face_destroy(f);
        if (library_)
            FT_Done_Library(library_); // the faces still in cairo's cache keep it until they go
    }
    ThreadFonts(const ThreadFonts&) = delete;
    ThreadFonts& operator=(const ThreadFonts&) = delete;

    // Null when the face cannot be loaded (the text is then drawn with cairo's own choice).
    cairo_font_face_t* Face(bool bold)
    {
        // A reference to the slot, so the assignment at the end fills the cache. A failed load
        // leaves the slot null and is tried again on the next call.
        cairo_font_face_t*& face = faces_[bold ? 1 : 0];
        if (face || !library_)
            return face;
        const FontFile& file = LabelFontFile(bold);
        FT_Face ft = nullptr;
        if (file.path.empty() || FT_New_Face(library_, file.path.c_str(), file.index, &ft) != 0)
            return nullptr;
        cairo_font_face_t* made = cairo_ft_font_face_create_for_ft_face(ft, 0);
        // The FreeType face (and the library, through its own reference) live until cairo lets
        // the font face go, which may be after this thread has ended.
        auto* owned = new Owned{library_, ft};
        // Each loaded face takes its own count on the library. With both faces loaded the count is
        // 3: one from FT_Init_FreeType, given back by the destructor, and one per face, given back
        // in Owned::Free.
        FT_Reference_Library(library_);
        // Attaching the record hands it to cairo, which calls Free when the font face goes. On
        // failure cairo has not taken it, so it has to be freed by hand, after the font face that
        // uses the FreeType face.
        if (cairo_font_face_set_user_data(made, &kOwnedKey, owned, &Owned::Free) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(made);
            Owned::Free(owned);
            return nullptr;
        }
        face = made;
        return face;
    }

private:
    struct Owned {
        FT_Library library;
        FT_Face face;
        // The face must be closed before the library reference is dropped, because ending the
        // library would destroy its remaining faces too.
        static void Free(void* p)
        {
            auto* o = static_cast<Owned*>(p);
            FT_Done_Face(o->face);
            FT_Done_Library(o->library);
            delete o;
        }
    };
    // Cairo identifies user data by the address of this key; its content is not used.
    static cairo_user_data_key_t kOwnedKey;
    FT_Library library_ = nullptr;
    std::array<cairo_font_face_t*, 2> faces_{};
};

cairo_user_data_key_t ThreadFonts::kOwnedKey;

} // namespace

PictureCanvas::PictureCanvas(int w, int h)
    : width(w)
    , height(h)
{
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr = cairo_create(surface_);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_SLIGHT);
    // Without metric hinting the advances are not rounded to whole pixels, so text width grows
    // evenly with font size. FitText relies on that when it scales by a ratio.
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, fo);
    cairo_font_options_destroy(fo);
}

PictureCanvas::~PictureCanvas()
{
    cairo_destroy(cr);
    cairo_surface_destroy(surface_);
}

void PictureCanvas::UseDesignSpace(double dw, double dh)
{
    // Resetting first makes a repeated call replace the earlier scale instead of multiplying it. A
    // 2048 x 1536 canvas with a 1024 x 768 design space gets a factor of 2 on both axes; differing
    // proportions stretch the picture.
    cairo_identity_matrix(cr);
    cairo_scale(cr, width / dw, height / dh);
}

std::vector<uint32_t> PictureCanvas::Pixels()
{
    // Pending drawing must reach the image memory before it is read directly.
    cairo_surface_flush(surface_);
    std::vector<uint32_t> out(size_t(width) * height);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height; ++y) {
        // Rows are located by stride, since cairo may pad them beyond width * 4 bytes.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            // Fully transparent pixels have no colour to recover, and dividing by their alpha
            // would be a division by zero.
            if (a == 0) {
                out[size_t(y) * width + x] = 0;
                continue;
            }
            // Cairo stores colour already multiplied by alpha; this undoes it, with a / 2 added
            // for rounding. For alpha 128 and a stored 64: (64 * 255 + 64) / 128 = 128. The cap
            // keeps a result from spilling into the neighbouring channel.
            auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
            out[size_t(y) * width + x] = a << 24 | un((p >> 16) & 0xFF) << 16 | un((p >> 8) & 0xFF) << 8 | un(p & 0xFF);
        }
    }
    return out;
}

void SetColor(cairo_t* cr, uint32_t rgb, double alpha)
{
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}

// Blends each channel from a (t = 0) to b (t = 1) and drops the top byte. Mixing 0x00 with 0xFF at
// t = 0.35 gives 89.25, rounded to 89.
uint32_t Mix(uint32_t a, uint32_t b, double t)
{
    auto ch = [&](int s) {
        double x = ((a >> s) & 0xFF) * (1 - t) + ((b >> s) & 0xFF) * t;
        return uint32_t(std::clamp(int(std::lround(x)), 0, 255)) << s;
    };
    return ch(16) | ch(8) | ch(0);
}

static void AddStop(cairo_pattern_t* p, double at, uint32_t rgb, double alpha)
{
    cairo_pattern_add_color_stop_rgba(
        p, at, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}

void RoundRectPath(cairo_t* cr, const Rect& r, double radius)
{
    // Limits the radius to half the shorter side so the corner arcs cannot overlap. The lower
    // bound of 0 catches negative radii, which callers can produce by subtracting an inset, as
    // Plate does with radius - 2.
    radius = std::max(0.0, std::min({radius, r.w() / 2, r.h() / 2}));
    // Starts a fresh sub-path; otherwise cairo_arc would draw a line from the current point to the
    // first corner. The straight sides come from the lines cairo_arc itself adds between the
    // corners.
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.r - radius, r.t + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, r.r - radius, r.b - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, r.l + radius, r.b - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, r.l + radius, r.t + radius, radius, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void CirclePath(cairo_t* cr, double x, double y, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
}

// Traces a unit circle under a scaled matrix. Cairo's save and restore do not cover the path, so
// the ellipse survives the restore, and a later stroke keeps an even pen width. Both radii must be
// non-zero, as cairo rejects a scale of 0.
void EllipsePath(cairo_t* cr, double x, double y, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void StarPath(cairo_t* cr, double x, double y, double r)
{
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, alternating between the full radius and 0.45 of it. The
        // start at -90 degrees is the top, because y grows downwards.
        double a = -M_PI / 2 + i * M_PI / 5, rr = (i % 2) ? r * 0.45 : r;
        if (i == 0)
            cairo_move_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
        else
            cairo_line_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
    }
    cairo_close_path(cr);
}

void CapsulePath(cairo_t* cr, const Rect& r)
{
    RoundRectPath(cr, r, std::min(r.w(), r.h()) / 2);
}

// Only sets the source; the caller fills or paints afterwards. The context keeps its own reference
// to the pattern, so it can be released here at once.
void VerticalGradient(cairo_t* cr, const Rect& r, uint32_t top, uint32_t bottom, double alphaTop, double alphaBottom)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, r.t, 0, r.b);
    AddStop(p, 0, top, alphaTop);
    AddStop(p, 1, bottom, alphaBottom);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void SoftShadow(cairo_t* cr, const Rect& r, double radius, double spread, double alpha, double dy)
{
    const int steps = 10;
    // Stacks ten black shapes from the widest to the narrowest, so the darkness builds up towards
    // the middle. With alpha 0.55 the outermost layer has an opacity of about 0.01 and the
    // innermost 0.099. Each fill also clears the path, leaving none for the shape drawn next.
    for (int i = steps; i >= 1; --i) {
        double d = spread * i / steps;
        Rect s{r.l - d, r.t - d + dy, r.r + d, r.b + d + dy};
        RoundRectPath(cr, s, radius + d);
        cairo_set_source_rgba(cr, 0, 0, 0, alpha / steps * (1.0 - (i - 1.0) / steps) * 1.8);
        cairo_fill(cr);
    }
}

void Plate(cairo_t* cr, const Rect& r, double radius, double alpha)
{
    SoftShadow(cr, r, radius, 14, 0.55, 6);
    RoundRectPath(cr, r, radius);
    VerticalGradient(cr, r, Pal::PlateTop, Pal::PlateBottom, alpha, alpha);
    // Keeps the outline so that the same path can be stroked as the edge.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.6);
    SetColor(cr, Pal::Edge, 0.55);
    cairo_stroke(cr);
    // Sheen on the upper part.
    ClippedGradient(
        cr, [&] { RoundRectPath(cr, r.Inset(2), radius - 2); }, Rect{r.l, r.t, r.r, r.t + std::min(r.h() * 0.45, 60.0)},
        Pal::White, Pal::White, 0.10, 0.0);
}

void TitlePlate(cairo_t* cr, const Rect& r)
{
    SoftShadow(cr, r, r.h() / 2, 16, 0.6, 6);
    CapsulePath(cr, r);
    VerticalGradient(cr, r, 0x163A63, 0x0A1F3C, 0.95, 0.95);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    // The border gradient runs sideways, so the edge glows in the middle and fades towards both
    // ends.
    cairo_pattern_t* p = cairo_pattern_create_linear(r.l, 0, r.r, 0);
    AddStop(p, 0, Pal::Orange, 0.2);
    AddStop(p, 0.5, Pal::Amber, 1.0);
    AddStop(p, 1, Pal::Orange, 0.2);
    cairo_set_source(cr, p);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
    // Accent line under the caption.
    double y = r.b - r.h() * 0.2;
    p = cairo_pattern_create_linear(r.l + r.w() * 0.2, 0, r.r - r.w() * 0.2, 0);
    AddStop(p, 0, Pal::Orange, 0);
    AddStop(p, 0.5, Pal::Orange, 0.8);
    AddStop(p, 1, Pal::Orange, 0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, r.l + r.w() * 0.2, y, r.w() * 0.6, 2);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    ClippedGradient(
        cr, [&] { CapsulePath(cr, r.Inset(3)); }, Rect{r.l, r.t, r.r, r.cy()}, Pal::White, Pal::White, 0.14, 0.0);
}

void WellBox(cairo_t* cr, const Rect& r, double radius)
{
    RoundRectPath(cr, r, radius);
    VerticalGradient(cr, r, 0x030A18, Pal::Well, 0.92, 0.85);
    cairo_fill(cr);
    // Inner shadow along the top edge.
    ClippedGradient(
        cr, [&] { RoundRectPath(cr, r, radius); }, Rect{r.l, r.t, r.r, r.t + std::min(10.0, r.h() * 0.4)}, 0x000000,
        0x000000, 0.5, 0.0);
    // The outline is built again because the fill and the clip have each consumed the path.
    RoundRectPath(cr, r, radius);
    cairo_set_line_width(cr, 1.4);
    SetColor(cr, Pal::Edge, 0.45);
    cairo_stroke(cr);
}

void ButtonSlot(cairo_t* cr, const Rect& r)
{
    // The margin is 12% of the height up to 6 units, a limit reached at height 50; a slot 40 high
    // gets 4.8.
    Rect s = r.Inset(std::min(r.h() * 0.12, 6.0));
    SoftShadow(cr, s, s.h() / 2, 8, 0.45, 3);
    CapsulePath(cr, s);
    VerticalGradient(cr, s, 0x173F69, 0x0A1F3C, 0.94, 0.94);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, Pal::Edge, 0.6);
    cairo_stroke(cr);
    ClippedGradient(
        cr, [&] { CapsulePath(cr, s.Inset(2)); }, Rect{s.l, s.t, s.r, s.cy()}, Pal::White, Pal::White, 0.16, 0.02);
}

void Divider(cairo_t* cr, double x, double top, double bottom)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
    AddStop(p, 0, Pal::Edge, 0.0);
    AddStop(p, 0.2, Pal::Edge, 0.55);
    AddStop(p, 0.8, Pal::Edge, 0.55);
    AddStop(p, 1, Pal::Edge, 0.0);
    cairo_set_source(cr, p);
    // Drawn as a filled rectangle 1.5 wide, centred on x, so the vertical gradient provides the
    // fading ends.
    cairo_rectangle(cr, x - 0.75, top, 1.5, bottom - top);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void LabelStrip(cairo_t* cr, const Rect& r)
{
    RoundRectPath(cr, r, r.h() * 0.3);
    cairo_pattern_t* p = cairo_pattern_create_linear(r.l, 0, r.r, 0);
    AddStop(p, 0, Pal::PlateTop, 0.0);
    AddStop(p, 0.15, Pal::PlateTop, 0.75);
    AddStop(p, 0.85, Pal::PlateTop, 0.75);
    AddStop(p, 1, Pal::PlateTop, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    p = cairo_pattern_create_linear(r.l, 0, r.r, 0);
    AddStop(p, 0, Pal::Edge, 0.0);
    AddStop(p, 0.5, Pal::Edge, 0.7);
    AddStop(p, 1, Pal::Edge, 0.0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, r.l, r.b - 1.5, r.w(), 1.5);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void CheckSquare(cairo_t* cr, const Rect& r)
{
    Rect s = r.Inset(r.w() * 0.1);
    WellBox(cr, s, s.w() * 0.2);
    // WellBox has already stroked a faint edge and used up its path; a second, stronger stroke
    // makes the box stand out.
    RoundRectPath(cr, s, s.w() * 0.2);
    cairo_set_line_width(cr, 2);
    SetColor(cr, Pal::Edge, 0.8);
    cairo_stroke(cr);
}

void SliderGroove(cairo_t* cr, const Rect& r)
{
    // The longer side sets the direction; a square counts as horizontal.
    const bool vertical = r.h() > r.w();
    const double across = vertical ? r.w() : r.h();
    const double t = std::max(6.0, across * 0.36);
    Rect g = vertical ? Rect{r.cx() - t / 2, r.t, r.cx() + t / 2, r.b} : Rect{r.l, r.cy() - t / 2, r.r, r.cy() + t / 2};
    WellBox(cr, g, t / 2);
    // Ticks beside the groove.
    SetColor(cr, Pal::Ice, 0.35);
    const double len = vertical ? r.h() : r.w();
    for (int i = 0; i <= 10; ++i) {
        // Ticks run between the centres of the rounded ends, not the outer tips. For a length of
        // 200 and t = 10.8 they go from 5.4 to 194.6 in steps of 18.92, with the middle one at
        // 100. The first, middle and last are longer.
        double at = t / 2 + (len - t) * i / 10.0;
        double tick = (i % 5 == 0) ? 6 : 3;
        if (vertical)
            cairo_rectangle(cr, g.r + 3, r.t + at - 0.6, tick, 1.2);
        else
            cairo_rectangle(cr, r.l + at - 0.6, g.b + 3, 1.2, tick);
    }
    cairo_fill(cr);
}

void PictureFrame(cairo_t* cr, const Rect& r)
{
    // The frame lies 6 units outside r, and its shadow reaches up to 26 units below r, so
    // neighbours need that much room.
    Rect f{r.l - 6, r.t - 6, r.r + 6, r.b + 6};
    SoftShadow(cr, f, 12, 14, 0.6, 6);
    RoundRectPath(cr, f, 12);
    VerticalGradient(cr, f, 0x2A6A96, 0x0F2B4D, 1, 1);
    cairo_fill(cr);
    RoundRectPath(cr, f, 12);
    cairo_set_line_width(cr, 1.6);
    SetColor(cr, Pal::Edge, 0.8);
    cairo_stroke(cr);
    RoundRectPath(cr, r, 6);
    SetColor(cr, Pal::Night, 1);
    cairo_fill(cr);
}

void ArrowShape(cairo_t* cr, const Rect& r, int dir, uint32_t fill, double alpha)
{
    double cx = r.cx(), cy = r.cy();
    double s = std::min(r.w(), r.h()) * 0.5;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The left arrow is the right one mirrored about the centre; a dir of 0 or more points right.
    if (dir < 0)
        cairo_scale(cr, -1, 1);
    // Circle base.
    cairo_arc(cr, 0, 2, s * 0.92, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    cairo_arc(cr, 0, 0, s * 0.9, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -s, 0, s);
    AddStop(p, 0, 0x1E4F7C, 0.95);
    AddStop(p, 1, 0x0B2140, 0.95);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 1.8);
    SetColor(cr, Pal::Edge, 0.7);
    cairo_stroke(cr);
    // Chevron pointing right.
    cairo_move_to(cr, -s * 0.28, -s * 0.5);
    cairo_line_to(cr, s * 0.42, 0);
    cairo_line_to(cr, -s * 0.28, s * 0.5);
    cairo_line_to(cr, -s * 0.28, s * 0.22);
    cairo_line_to(cr, s * 0.04, 0);
    cairo_line_to(cr, -s * 0.28, -s * 0.22);
    cairo_close_path(cr);
    SetColor(cr, fill, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

static void SelectFont(cairo_t* cr, double size, bool bold)
{
    // One instance per thread, created on that thread's first text and destroyed when the thread
    // ends.
    static thread_local ThreadFonts fonts;
    if (cairo_font_face_t* face = fonts.Face(bold))
        cairo_set_font_face(cr, face);
    else
        cairo_select_font_face(
            cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

static void TextOrigin(cairo_t* cr, const std::string& s, double x, double y, int align, double& ox, double& oy)
{
    cairo_text_extents_t te;
    cairo_text_extents(cr, s.c_str(), &te);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // The advance is used for alignment, not the inked width, and the font's own ascent and
    // descent for height, so different strings of one size share a baseline. With ascent 18,
    // descent 4 and y = 100 the baseline is 106.28. The font must already be selected.
    double w = te.x_advance;
    ox = align == 0 ? x : align == 1 ? x - w / 2 : x - w;
    oy = y + (fe.ascent - fe.descent) / 2 - fe.ascent * 0.04;
}

void Text(cairo_t* cr, const std::string& s, double x, double y, double size, int align, bool bold, uint32_t color,
    double alpha)
{
    SelectFont(cr, size, bold);
    double ox, oy;
    TextOrigin(cr, s, x, y, align, ox, oy);
    cairo_move_to(cr, ox, oy);
    SetColor(cr, color, alpha);
    cairo_show_text(cr, s.c_str());
    // cairo_show_text leaves a current point behind the last letter; a following cairo_arc would
    // connect to it with a line.
    cairo_new_path(cr);
}

void FitText(cairo_t* cr, const std::string& s, double x, double y, double size, double maxWidth, int align, bool bold,
    uint32_t color, double alpha)
{
    SelectFont(cr, size, bold);
    cairo_text_extents_t te;
    cairo_text_extents(cr, s.c_str(), &te);
    // Only shrinks, never enlarges: 300 units wide at size 20 with a limit of 240 gives size 16.
    // Text calls SelectFont again, so the new size takes effect there.
    if (te.x_advance > maxWidth && te.x_advance > 0)
        size *= maxWidth / te.x_advance;
    Text(cr, s, x, y, size, align, bold, color, alpha);
}

void OutlinedText(cairo_t* cr, const std::string& s, double x, double y, double size, uint32_t fill, uint32_t outline,
    double outlineWidth)
{
    SelectFont(cr, size, true);
    double ox, oy;
    TextOrigin(cr, s, x, y, 1, ox, oy);
    cairo_move_to(cr, ox, oy);
    cairo_text_path(cr, s.c_str());
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // A stroke is centred on the letter edge and the fill then covers its inner half, so the width
    // is doubled to leave outlineWidth visible outside. The round joins prevent spikes at sharp
    // corners and stay set on the context.
    cairo_set_line_width(cr, outlineWidth * 2);
    SetColor(cr, outline, 1);
    cairo_stroke_preserve(cr);
    SetColor(cr, fill, 1);
    cairo_fill(cr);
}

void MenuBackdrop(cairo_t* cr, unsigned seed)
{
    // The random numbers are drawn in a fixed sequence, so adding or removing a call changes every
    // ornament after it. The coordinates assume that UseDesignSpace(1024, 768) is in force.
    Lcg rng(seed);
    Rect all{0, 0, 1024, 768};
    VerticalGradient(cr, all, Pal::Navy, Pal::Teal);
    cairo_paint(cr);
    // Light from above.
    cairo_pattern_t* p = cairo_pattern_create_radial(512, -120, 40, 512, -120, 760);
    AddStop(p, 0, 0x3FA9D6, 0.45);
    AddStop(p, 1, 0x3FA9D6, 0.0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // Diagonal light streaks.
    for (int i = 0; i < 7; ++i) {
        // Declarators are evaluated left to right, so x always takes the earlier number. As
        // arguments of a single call, the two draws would have no fixed order.
        double x = rng.Range(-200, 1100), w = rng.Range(30, 140);
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + w, 0);
        cairo_line_to(cr, x + w - 420, 768);
        cairo_line_to(cr, x - 420, 768);
        cairo_close_path(cr);
        SetColor(cr, Pal::White, rng.Range(0.012, 0.03));
        cairo_fill(cr);
    }
    // A table in perspective on the floor, very faint.
    cairo_save(cr);
    cairo_move_to(cr, 300, 520);
    cairo_line_to(cr, 724, 520);
    cairo_line_to(cr, 900, 768);
    cairo_line_to(cr, 124, 768);
    cairo_close_path(cr);
    SetColor(cr, 0x2A7FC0, 0.07);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    SetColor(cr, Pal::White, 0.07);
    cairo_stroke(cr);
    cairo_move_to(cr, 512, 520);
    cairo_line_to(cr, 512, 768);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Fine dots.
    for (int i = 0; i < 260; ++i) {
        double x = rng.Range(0, 1024), y = rng.Range(0, 768);
        cairo_arc(cr, x, y, rng.Range(0.4, 1.3), 0, 2 * M_PI);
        SetColor(cr, Pal::Ice, rng.Range(0.03, 0.12));
        cairo_fill(cr);
    }
    // Vignette.
    p = cairo_pattern_create_radial(512, 384, 300, 512, 384, 720);
    AddStop(p, 0, 0x000000, 0.0);
    AddStop(p, 1, 0x000000, 0.5);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // Bottom bar behind the big buttons.
    Rect bar{0, 612, 1024, 768};
    VerticalGradient(cr, bar, 0x000000, 0x000000, 0.0, 0.35);
    cairo_rectangle(cr, bar.l, bar.t, bar.w(), bar.h());
    cairo_fill(cr);
}

void Ball(cairo_t* cr, double cx, double cy, double r)
{
    // The small highlight circle is shifted up and left but lies wholly inside the ball, so the
    // gradient covers the entire disc.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
    AddStop(p, 0, 0xFFF3DC, 1);
    AddStop(p, 0.45, Pal::Amber, 1);
    AddStop(p, 1, Pal::Ember, 1);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Racket(cairo_t* cr, double cx, double cy, double size, double angle, uint32_t rubber)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    // Handle.
    Rect h{-size * 0.12, size * 0.42, size * 0.12, size * 1.0};
    RoundRectPath(cr, h, size * 0.06);
    cairo_pattern_t* p = cairo_pattern_create_linear(h.l, 0, h.r, 0);
    AddStop(p, 0, 0x8A5A2B, 1);
    AddStop(p, 0.5, 0xD9A066, 1);
    AddStop(p, 1, 0x6B4420, 1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Blade edge and rubber.
    cairo_save(cr);
    cairo_scale(cr, 0.9, 1.0);
    cairo_arc(cr, 0, 0, size * 0.5, 0, 2 * M_PI);
    // The narrowing applies to the path alone; restoring before the fill keeps the gradient below
    // in unsquashed coordinates.
    cairo_restore(cr);
    SetColor(cr, 0x2B1A0C, 1);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_scale(cr, 0.9, 1.0);
    cairo_arc(cr, 0, 0, size * 0.46, 0, 2 * M_PI);
    cairo_restore(cr);
    p = cairo_pattern_create_radial(-size * 0.15, -size * 0.2, size * 0.05, 0, 0, size * 0.5);
    AddStop(p, 0, Mix(rubber, 0xFFFFFF, 0.35), 1);
    AddStop(p, 1, Mix(rubber, 0x000000, 0.3), 1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// Hashes a grid point without any stored state. The arithmetic is unsigned, so overflow wraps in a
// defined way, and the low 24 bits are scaled to 0..1 with both ends included.
static double Hash01(int x, int y, unsigned seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return double(h & 0xFFFFFF) / double(0xFFFFFF);
}

double TileNoise(double x, double y, int periodX, int periodY, unsigned seed)
{
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    double fx = x - x0, fy = y - y0;
    periodX = std::max(1, periodX);
    periodY = std::max(1, periodY);
    // The remainder of a negative number is negative in C++, hence the second step: -1 with period
    // 4 becomes 3. The corner at index period wraps to 0, which makes the opposite edges meet.
    auto wrap = [](int v, int p) { return ((v % p) + p) % p; };
    auto at = [&](int xi, int yi) { return Hash01(wrap(xi, periodX), wrap(yi, periodY), seed); };
    // Smooths the weights so the slope is zero at grid points and cells join without creases: 0.25
    // becomes 0.15625, while 0.5 stays 0.5.
    double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    double a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    double b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

double TileFbm(double x, double y, int periodX, int periodY, unsigned seed, int octaves)
{
    double sum = 0, amp = 0.5, norm = 0;
    // Coordinates and periods double together, so each finer layer still repeats over the original
    // tile. The seed offset gives the layers different values.
    for (int o = 0; o < octaves; ++o) {
        sum += amp * TileNoise(x, y, periodX, periodY, seed + unsigned(o) * 101u);
        norm += amp;
        x *= 2;
        y *= 2;
        periodX *= 2;
        periodY *= 2;
        amp *= 0.5;
    }
    // Dividing by the summed weights, 0.9375 for four octaves, brings the result back to 0..1. At
    // least one octave is required, or this would be 0 / 0.
    return sum / norm;
}
