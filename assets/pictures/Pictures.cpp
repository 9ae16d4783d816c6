/*
 * Turns the picture jobs gathered by AllPictures into files and lays those files out on one
 * contact sheet. Both entry points warm up the text drawing, build the job list and hand its
 * indices to ParallelFor. For generation, a worker draws a job on a canvas of its own, converts
 * the pixels for the job's format and writes one file. The contact sheet reads these files back,
 * so generation has to run first; decoding is parallel, but drawing on the one sheet stays on the
 * calling thread.
 */
#include "assets/pictures/Pictures.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <thread>

#include "assets/common/GameTextureFile.h"
#include "assets/common/ImageFile.h"
#include "assets/common/ImageRead.h"
#include "assets/pictures/PictureList.h"

void AddPicture(
    PictureList& list, const std::string& path, int width, int height, std::function<void(PictureCanvas&)> draw)
{
    // The size test keeps size() - 4 from wrapping round on a short path. The comparison is
    // case-sensitive, which fits the lower-case rule for paths; a name with another ending becomes
    // a TGA.
    PictureFormat format = PictureFormat::Tga;
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0)
        format = PictureFormat::Jpeg;
    list.push_back({path, width, height, format, std::move(draw)});
}

PictureList AllPictures()
{
    PictureList list;
    AddMenuBackgrounds(list);
    AddWidgetPictures(list);
    AddPortraitPictures(list);
    AddGameTextures(list);
    return list;
}

static std::string JoinPath(const std::string& root, const std::string& rel)
{
    // An empty root must not gain a slash, or the relative path would turn into an absolute one.
    if (root.empty())
        return rel;
    return root.back() == '/' ? root + rel : root + "/" + rel;
}

// Gives fully transparent pixels the colour of their nearest visible neighbours, so that
// filtering a scaled picture blends its edges towards their own colour and not towards black.
static void BleedIntoTransparent(std::vector<uint32_t>& px, int w, int h)
{
    // Each pass reads px and writes next, so colour moves one pixel outward per pass, 16 at most,
    // whatever the scan order. Filled pixels keep alpha 0, so alpha can't mark them as done; known
    // does that. Two known neighbours with red 200 and 101 give 301 / 2 = 150.
    std::vector<uint32_t> next;
    std::vector<uint8_t> known(px.size()), knownNext;
    for (size_t i = 0; i < px.size(); ++i)
        known[i] = (px[i] >> 24) != 0;
    for (int pass = 0; pass < 16; ++pass) {
        next = px;
        knownNext = known;
        bool changed = false;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = size_t(y) * w + x;
                if (known[i])
                    continue;
                unsigned r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                            continue;
                        const size_t j = size_t(ny) * w + nx;
                        if (!known[j])
                            continue;
                        r += (px[j] >> 16) & 0xFF;
                        g += (px[j] >> 8) & 0xFF;
                        b += px[j] & 0xFF;
                        ++n;
                    }
                if (n == 0)
                    continue;
                next[i] = (r / n) << 16 | (g / n) << 8 | (b / n);  // alpha stays 0
                knownNext[i] = 1;
                changed = true;
            }
        px.swap(next);
        known.swap(knownNext);
        // A pass without change means that everything is filled or that no visible pixel exists to
        // spread from.
        if (!changed)
            break;
    }
}

static bool RenderJob(const PictureJob& job, const std::string& outRoot)
{
    PictureCanvas canvas(job.width, job.height);
    job.draw(canvas);
    // A cairo context keeps its first error and ignores later drawing, so one check after the
    // whole draw function is enough.
    if (cairo_status(canvas.cr) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(
            stderr, "drawing %s failed: %s\n", job.path.c_str(), cairo_status_to_string(cairo_status(canvas.cr)));
        return false;
    }
    std::vector<uint32_t> px = canvas.Pixels();
    const std::string path = JoinPath(outRoot, job.path);
    switch (job.format) {
    case PictureFormat::Jpeg:
        // The alpha product darkens a half-transparent red 0x80FF0000 to 255 * 128 / 255 = 128,
        // giving 0xFF800000.
        for (uint32_t& p : px) // JPEG has no alpha: flatten onto black.
            p = 0xFF000000u | (((p >> 16 & 0xFF) * (p >> 24) / 255) << 16) | (((p >> 8 & 0xFF) * (p >> 24) / 255) << 8)
                | ((p & 0xFF) * (p >> 24) / 255);
        return WriteJpegFile(path, px.data(), job.width, job.height, 92);
    case PictureFormat::Tga:
        BleedIntoTransparent(px, job.width, job.height);
        return WriteTgaFile(path, px.data(), job.width, job.height, true);
    case PictureFormat::GameTexture:
        BleedIntoTransparent(px, job.width, job.height);
        return WriteGameTextureFile(path, px.data(), job.width, job.height);
    }
    return false;
}

// Runs fn(i) for i in [0, n) on all cores; true when every call succeeded.
template <class Fn> static bool ParallelFor(size_t n, Fn fn)
{
    // The shared counter hands out an index once, so threads that get quick jobs simply take more.
    // A failure clears ok but doesn't stop the rest. fn runs on several threads at once and must
    // cope with that.
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    // hardware_concurrency may return 0 when the count is unknown; the outer max still gives one
    // thread.
    unsigned threads = std::max(1u, std::min(std::thread::hardware_concurrency(), 16u));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (size_t i; (i = next.fetch_add(1)) < n;)
                if (!fn(i))
                    ok = false;
        });
    // The threads refer to next, ok and fn on this stack frame, so they must end before it does.
    for (auto& th : pool)
        th.join();
    return ok;
}

// Draws text once on this thread, so the label font files are looked up before the drawing
// threads start (each of them then loads faces of its own).
static void WarmUpText()
{
    PictureCanvas c(8, 8);
    Text(c.cr, "Aa", 4, 4, 6);
    Text(c.cr, "Aa", 4, 4, 6, 1, false);
}

bool GeneratePictures(const std::string& outRoot)
{
    WarmUpText();
    const PictureList list = AllPictures();
    return ParallelFor(list.size(), [&](size_t i) { return RenderJob(list[i], outRoot); });
}

bool WritePictureContactSheet(const std::string& outRoot, const std::string& pngPath)
{
    WarmUpText();
    const PictureList list = AllPictures();
    const int cols = 12, cellW = 168, cellH = 150, thumb = 128;
    // Rounds up so that a part-filled last row gets its space: 25 pictures give (25 + 11) / 12 = 3
    // rows. The extra 40 pixels hold the heading.
    const int rows = int((list.size() + cols - 1) / cols);
    PictureCanvas sheet(cols * cellW, rows * cellH + 40);
    cairo_t* cr = sheet.cr;
    SetColor(cr, 0x20242B);
    cairo_paint(cr);
    Text(cr, "Pictures: " + std::to_string(list.size()), 12, 20, 18, 0, true, Pal::White);
    std::mutex m;
    // Sized beforehand so that each worker fills its own slot without a lock; the mutex guards
    // just the error message.
    std::vector<DecodedImage> images(list.size());
    bool ok = ParallelFor(list.size(), [&](size_t i) {
        if (ReadImageFile(JoinPath(outRoot, list[i].path), images[i]))
            return true;
        std::lock_guard<std::mutex> lock(m);
        std::fprintf(stderr, "contact sheet: cannot read %s\n", list[i].path.c_str());
        return false;
    });
    for (size_t i = 0; i < list.size(); ++i) {
        // Index 13 lands in column 1, row 1, at x0 = 168 and y0 = 190.
        const double x0 = double(i % cols) * cellW, y0 = 40 + double(i / cols) * cellH;
        // Checkerboard under each picture so alpha shows.
        for (int cy = 0; cy < thumb; cy += 8)
            for (int cx = 0; cx < thumb; cx += 8) {
                SetColor(cr, ((cx + cy) / 8) % 2 ? 0x3A3F48 : 0x2C3038);
                cairo_rectangle(cr, x0 + 20 + cx, y0 + 4 + cy, 8, 8);
                cairo_fill(cr);
            }
        const DecodedImage& img = images[i];
        if (img.width > 0) {
            // Premultiply for cairo.
            std::vector<uint32_t> pre(img.argb.size());
            for (size_t k = 0; k < pre.size(); ++k) {
                uint32_t p = img.argb[k], a = p >> 24;
                pre[k] = a << 24 | ((p >> 16 & 0xFF) * a / 255) << 16 | ((p >> 8 & 0xFF) * a / 255) << 8
                    | ((p & 0xFF) * a / 255);
            }
            // The surface uses the memory of pre without copying it, so pre must outlive it.
            // cairo_restore drops the context's hold on the surface before it is destroyed.
            cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pre.data()),
                CAIRO_FORMAT_ARGB32, img.width, img.height, img.width * 4);
            // The longer side becomes 128 and the other is centred: 256 x 128 is scaled by 0.5 to
            // 128 x 64 and moved down by 32.
            double k = double(thumb) / std::max(img.width, img.height);
            double w = img.width * k, h = img.height * k;
            cairo_save(cr);
            cairo_translate(cr, x0 + 20 + (thumb - w) / 2, y0 + 4 + (thumb - h) / 2);
            cairo_scale(cr, k, k);
            cairo_set_source_surface(cr, s, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(s);
        }
        // Without a slash, npos + 1 wraps to 0 and the whole path is kept.
        std::string name = list[i].path.substr(list[i].path.find_last_of('/') + 1);
        FitText(
            cr, name, x0 + cellW / 2.0, y0 + thumb + 12, 11, cellW - 6, 1, false, img.width > 0 ? Pal::Ice : 0xFF5050);
    }
    std::vector<uint32_t> px = sheet.Pixels();
    // The write comes before ok in the expression, so the sheet is still written when some
    // pictures could not be read.
    return WritePngFile(pngPath, px.data(), sheet.width, sheet.height) && ok;
}
