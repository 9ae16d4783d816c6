// Drawing surface and shared drawing vocabulary of the picture generator: one palette, plates
// with soft shadows, wells, arrows, text. Every picture is drawn through these so the whole
// game shares one look.
#pragma once
#include <cairo.h>
#include <cstdint>
#include <string>
#include <vector>

// The palette (0xRRGGBB).
namespace Pal {
constexpr uint32_t Night = 0x07122A; // deepest background
constexpr uint32_t Navy = 0x0B2145; // background top
constexpr uint32_t Teal = 0x0D4A63; // background bottom
constexpr uint32_t PlateTop = 0x1A4774; // plate gradient
constexpr uint32_t PlateBottom = 0x0F2B4D;
constexpr uint32_t Edge = 0x46C2E0; // light teal edge
constexpr uint32_t Ice = 0xBDEBF7; // pale text / highlights
constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t Orange = 0xFF8A1F; // warm accent
constexpr uint32_t Amber = 0xFFB547; // light accent
constexpr uint32_t Ember = 0xD9480F; // dark accent
constexpr uint32_t Well = 0x061328; // input wells
constexpr uint32_t Gold = 0xF5C542;
constexpr uint32_t Silver = 0xC9D3DD;
constexpr uint32_t Bronze = 0xC9773A;
constexpr uint32_t TableBlue = 0x1B5E9E;
constexpr uint32_t Green = 0x3FBF6A;
} // namespace Pal

struct Rect {
    double l, t, r, b;
    double w() const { return r - l; }
    double h() const { return b - t; }
    double cx() const { return (l + r) * 0.5; }
    double cy() const { return (t + b) * 0.5; }
    Rect Inset(double d) const { return {l + d, t + d, r - d, b - d}; }
};

class PictureCanvas {
public:
    PictureCanvas(int width, int height);
    ~PictureCanvas();
    PictureCanvas(const PictureCanvas&) = delete;
    PictureCanvas& operator=(const PictureCanvas&) = delete;

    // Scales the drawing space so (0,0)-(dw,dh) covers the whole picture.
    void UseDesignSpace(double dw, double dh);
    // Straight (not premultiplied) 0xAARRGGBB pixels, rows top to bottom.
    std::vector<uint32_t> Pixels();
    // Multiplies the colour of every pixel by shade(x, y) (0..2, clamped); alpha unchanged.
    template <class Fn> void Shade(Fn shade);

    cairo_t* cr;
    int width, height;

private:
    cairo_surface_t* surface_;
};

template <class Fn> void PictureCanvas::Shade(Fn shade)
{
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            const double k = shade(x, y);
            const uint32_t p = row[x], a = p >> 24;
            auto ch = [&](int s) {
                double v = double((p >> s) & 0xFF) * k;
                v = v < 0 ? 0 : v > a ? a : v;
                return uint32_t(v + 0.5) << s;
            };
            row[x] = (a << 24) | ch(16) | ch(8) | ch(0);
        }
    }
    cairo_surface_mark_dirty(surface_);
}

// Smooth value noise in 0..1, tiling with periodX / periodY cells.
double TileNoise(double x, double y, int periodX, int periodY, unsigned seed);
// Sum of octaves of TileNoise.
double TileFbm(double x, double y, int periodX, int periodY, unsigned seed, int octaves = 4);

// Colours and paths.
void SetColor(cairo_t* cr, uint32_t rgb, double alpha = 1.0);
uint32_t Mix(uint32_t a, uint32_t b, double t);
void RoundRectPath(cairo_t* cr, const Rect& r, double radius);
void CirclePath(cairo_t* cr, double x, double y, double r);
void EllipsePath(cairo_t* cr, double x, double y, double rx, double ry);
// A five-pointed star, point up.
void StarPath(cairo_t* cr, double x, double y, double r);
void CapsulePath(cairo_t* cr, const Rect& r);
void VerticalGradient(
    cairo_t* cr, const Rect& r, uint32_t top, uint32_t bottom, double alphaTop = 1, double alphaBottom = 1);

// Fills `area` with a vertical gradient, clipped to the path that makeClip draws (sheens,
// inner shadows).
template <class MakeClip>
void ClippedGradient(cairo_t* cr, MakeClip makeClip, const Rect& area, uint32_t top, uint32_t bottom, double alphaTop,
    double alphaBottom)
{
    cairo_save(cr);
    makeClip();
    cairo_clip(cr);
    VerticalGradient(cr, area, top, bottom, alphaTop, alphaBottom);
    cairo_rectangle(cr, area.l, area.t, area.w(), area.h());
    cairo_fill(cr);
    cairo_restore(cr);
}

// Soft drop shadow under a rounded rectangle (drawn before the shape).
void SoftShadow(cairo_t* cr, const Rect& r, double radius, double spread, double alpha, double dy = 4);
// A raised panel: shadow, gradient fill, light edge, top sheen.
void Plate(cairo_t* cr, const Rect& r, double radius = 14, double alpha = 0.9);
// A title plate with the warm accent (the screen's name panel).
void TitlePlate(cairo_t* cr, const Rect& r);
// A sunken field where text or a list is drawn by the game.
void WellBox(cairo_t* cr, const Rect& r, double radius = 8);
// A quiet capsule where a face-less button sits; its halo is drawn over it by the game.
void ButtonSlot(cairo_t* cr, const Rect& r);
// A flat label strip behind a caption.
void LabelStrip(cairo_t* cr, const Rect& r);
// A thin vertical line fading out at both ends, between columns on one plate.
void Divider(cairo_t* cr, double x, double top, double bottom);
// An empty check-box square.
void CheckSquare(cairo_t* cr, const Rect& r);
// A slider groove.
void SliderGroove(cairo_t* cr, const Rect& r);
// A framed picture slot (portraits, previews).
void PictureFrame(cairo_t* cr, const Rect& r);
// A previous (dir -1) or next (dir +1) arrow filling rect.
void ArrowShape(cairo_t* cr, const Rect& r, int dir, uint32_t fill = Pal::Edge, double alpha = 0.95);

// Text in "Liberation Sans". align: 0 left, 1 centre, 2 right; y is the vertical centre.
void Text(cairo_t* cr, const std::string& s, double x, double y, double size, int align = 1, bool bold = true,
    uint32_t color = Pal::White, double alpha = 1.0);
// Text shrunk to fit maxWidth.
void FitText(cairo_t* cr, const std::string& s, double x, double y, double size, double maxWidth, int align = 1,
    bool bold = true, uint32_t color = Pal::White, double alpha = 1.0);
void OutlinedText(cairo_t* cr, const std::string& s, double x, double y, double size, uint32_t fill, uint32_t outline,
    double outlineWidth);

// Background of a menu screen in the 1024 x 768 design space.
void MenuBackdrop(cairo_t* cr, unsigned seed);
// A table-tennis ball and a racket, used as ornaments and icons.
void Ball(cairo_t* cr, double cx, double cy, double r);
void Racket(cairo_t* cr, double cx, double cy, double size, double angle, uint32_t rubber);
// Deterministic pseudo-random numbers for ornaments.
struct Lcg {
    explicit Lcg(unsigned seed)
        : s(seed * 2654435761u + 12345u)
    {
    }
    unsigned s;
    double Next()
    {
        s = s * 1664525u + 1013904223u;
        return double(s >> 8) / double(1u << 24);
    }
    double Range(double a, double b) { return a + (b - a) * Next(); }
};
