/*
 * Turns a face name and a pixel size into a font that measures and draws single bytes. Create
 * finds a file through fontconfig, opens it with FreeType, takes the line metrics and records a
 * glyph index and an advance for the bytes it can load. DrawChar loads the glyph again from the
 * same face and blends it into a 32-bit image. A face has one glyph slot that each load
 * overwrites, so DrawChar, although const, must not run on the same font from two threads at once.
 */
#include "platform/gdi/GdiFont.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <mutex>

#include "platform/gdi/CodePage.h"

namespace {

// GDI's height for a font created with height 0.
const int kDefaultEmHeight = 16;

// Initialisation is tried once; if it fails, the null result stays and Create returns nullptr from
// then on.
FT_Library Library() {
  static FT_Library lib = nullptr;
  static std::once_flag once;
  std::call_once(once, [] {
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
  });
  return lib;
}

struct FaceMatch {
  std::string file;
  int index = 0;
  bool bold = false;
  bool italic = false;
};

// Resolves a family name through fontconfig; false when nothing usable comes back.
bool MatchFace(const char* family, bool bold, bool italic, FaceMatch* out) {
  static std::mutex m;
  std::lock_guard<std::mutex> lock(m);
  if (!FcInit()) return false;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  // fontconfig expects both substitutions before a match: the first applies the configured rules,
  // the second fills in what is still unset.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, pat, &res);
  FcPatternDestroy(pat);
  if (!found) return false;
  FcChar8* file = nullptr;
  int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
  bool ok = FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file;
  if (ok) {
    FcPatternGetInteger(found, FC_INDEX, 0, &index);
    FcPatternGetInteger(found, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(found, FC_SLANT, 0, &slant);
    // The string belongs to the found pattern, so it is copied before that pattern is destroyed.
    out->file = reinterpret_cast<const char*>(file);
    out->index = index;
    // Records the style that was found, not the one requested, so that Create can tell which of
    // bold and italic it has to synthesise.
    out->bold = weight >= FC_WEIGHT_DEMIBOLD;
    out->italic = slant != FC_SLANT_ROMAN;
  }
  FcPatternDestroy(found);
  return ok;
}

// 26.6 fixed point has 64 units to a pixel: 608 (9.5 pixels) gives 640 >> 6 = 10, and 607 gives 9.
int RoundFixed(FT_Pos v26_6) { return static_cast<int>((v26_6 + 32) >> 6); }

}  // namespace

GdiFont* GdiFont::Create(const char* face, int emHeight, bool bold, bool italic, unsigned codePage) {
  FT_Library lib = Library();
  if (!lib) return nullptr;
  if (emHeight <= 0) emHeight = kDefaultEmHeight;
  const char* candidates[] = {face && *face ? face : "Arial", "DejaVu Sans"};
  FT_Face ftFace = nullptr;
  FaceMatch match;
  // fontconfig normally answers an unknown name with its nearest face, so the second family is
  // reached only when the first finds nothing or its file will not open.
  for (const char* family : candidates) {
    if (!MatchFace(family, bold, italic, &match)) continue;
    if (FT_New_Face(lib, match.file.c_str(), match.index, &ftFace) == 0) break;
    ftFace = nullptr;
  }
  if (!ftFace) return nullptr;
  if (FT_Set_Pixel_Sizes(ftFace, 0, static_cast<FT_UInt>(emHeight)) != 0) {
    FT_Done_Face(ftFace);
    return nullptr;
  }
  FT_Select_Charmap(ftFace, FT_ENCODING_UNICODE);

  GdiFont* f = new GdiFont();
  f->face_ = ftFace;
  f->file_ = match.file;
  f->emboldenSynthetic_ = bold && !match.bold;
  f->slantSynthetic_ = italic && !match.italic;

  // GDI's ascent and descent come from the OS/2 "win" metrics where the face has them.
  const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ftFace, FT_SFNT_OS2));
  double unitsPerEm = ftFace->units_per_EM ? ftFace->units_per_EM : 1000;
  double pxPerUnit = emHeight / unitsPerEm;
  // FreeType marks a missing OS/2 table with version 0xFFFF. For a 16-pixel em of 2048 units, a
  // usWinAscent of 1854 gives 14.48, rounded to 14.
  if (os2 && os2->version != 0xFFFF && (os2->usWinAscent || os2->usWinDescent)) {
    f->ascent_ = static_cast<int>(std::lround(os2->usWinAscent * pxPerUnit));
    f->descent_ = static_cast<int>(std::lround(os2->usWinDescent * pxPerUnit));
  } else {
    f->ascent_ = static_cast<int>(std::lround(ftFace->ascender * pxPerUnit));
    // FreeType's descender is negative below the baseline; it is negated because Height adds the
    // two values.
    f->descent_ = static_cast<int>(std::lround(-ftFace->descender * pxPerUnit));
  }

  for (int c = 0; c < 256; ++c) {
    uint32_t cp = CodePageToUnicode(codePage, static_cast<unsigned char>(c));
    if (cp == 0) continue;
    FT_UInt gi = FT_Get_Char_Index(ftFace, cp);
    // Index 0 is the missing glyph. Such bytes keep advance 0 and take no room, except a space,
    // which still needs its width.
    if (gi == 0 && cp != ' ') continue;
    if (FT_Load_Glyph(ftFace, gi, FT_LOAD_DEFAULT) != 0) continue;
    // Emboldening widens the advance, so it has to come before the advance is read.
    if (f->emboldenSynthetic_) FT_GlyphSlot_Embolden(ftFace->glyph);
    f->glyph_[c] = gi;
    f->advance_[c] = RoundFixed(ftFace->glyph->advance.x);
  }
  return f;
}

GdiFont::~GdiFont() {
  if (face_) FT_Done_Face(face_);
}

void GdiFont::DrawChar(unsigned char code, int x, int y, uint8_t* bits, int width, int height, int pitch,
                       uint32_t textColor, uint32_t bkColor) const {
  // The cell is filled with the background first (opaque drawing).
  int cellRight = x + advance_[code];
  int cellBottom = y + Height();
  // A COLORREF keeps red in its low byte, whereas the image stores blue first.
  auto channel = [](uint32_t colorref, int shift) { return static_cast<int>((colorref >> shift) & 0xFF); };
  int fr = channel(textColor, 0), fg = channel(textColor, 8), fb = channel(textColor, 16);
  int br = channel(bkColor, 0), bg = channel(bkColor, 8), bb = channel(bkColor, 16);
  for (int py = y < 0 ? 0 : y; py < cellBottom && py < height; ++py) {
    uint8_t* row = bits + static_cast<size_t>(py) * pitch;
    for (int px = x < 0 ? 0 : x; px < cellRight && px < width; ++px) {
      row[px * 4 + 0] = static_cast<uint8_t>(bb);
      row[px * 4 + 1] = static_cast<uint8_t>(bg);
      row[px * 4 + 2] = static_cast<uint8_t>(br);
      row[px * 4 + 3] = 0;
    }
  }
  unsigned gi = glyph_[code];
  // Returns only after the fill, so a byte without a glyph still clears its cell.
  if (gi == 0) return;
  if (FT_Load_Glyph(face_, gi, FT_LOAD_DEFAULT) != 0) return;
  FT_GlyphSlot slot = face_->glyph;
  if (slantSynthetic_) FT_GlyphSlot_Oblique(slot);
  if (emboldenSynthetic_) FT_GlyphSlot_Embolden(slot);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
  const FT_Bitmap& bm = slot->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return;
  int ox = x + slot->bitmap_left;
  // bitmap_top counts upwards from the baseline: with y 0, ascent 14 and top 12 the bitmap starts
  // at row 2.
  int oy = y + ascent_ - slot->bitmap_top;
  for (unsigned r = 0; r < bm.rows; ++r) {
    int py = oy + static_cast<int>(r);
    if (py < 0 || py >= height) continue;
    const uint8_t* src = bm.buffer + static_cast<long>(r) * bm.pitch;
    uint8_t* row = bits + static_cast<size_t>(py) * pitch;
    for (unsigned c = 0; c < bm.width; ++c) {
      int px = ox + static_cast<int>(c);
      if (px < 0 || px >= width) continue;
      int a = src[c];
      if (a == 0) continue;
      uint8_t* p = row + px * 4;
      // Blend over what is there, so glyph parts that reach into a neighbour cell add up.
      p[0] = static_cast<uint8_t>(p[0] + (fb - p[0]) * a / 255);
      // Black on white with coverage 128 gives 255 + (0 - 255) * 128 / 255 = 127; coverage 255
      // gives exactly the text colour.
      p[1] = static_cast<uint8_t>(p[1] + (fg - p[1]) * a / 255);
      p[2] = static_cast<uint8_t>(p[2] + (fr - p[2]) * a / 255);
    }
  }
}
