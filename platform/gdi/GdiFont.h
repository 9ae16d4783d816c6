// A rasterising font behind an HFONT: one FreeType face at one pixel size, with the 256
// single-byte codes of one code page measured once.
#pragma once
#include <cstdint>
#include <string>

struct FT_FaceRec_;

class GdiFont {
 public:
  // emHeight: the em height in pixels (0 = the default height). Returns nullptr when no
  // face can be found or opened.
  static GdiFont* Create(const char* face, int emHeight, bool bold, bool italic, unsigned codePage);
  ~GdiFont();

  int Ascent() const { return ascent_; }
  int Height() const { return ascent_ + descent_; }
  // Hinted advance of a byte, in pixels.
  int Advance(unsigned char code) const { return advance_[code]; }
  // Draws one byte with its cell's top-left at (x, y) into a 32-bit BGRA image (rows of
  // pitch bytes), blending from the background to the text colour by the glyph's coverage.
  void DrawChar(unsigned char code, int x, int y, uint8_t* bits, int width, int height, int pitch,
                uint32_t textColor, uint32_t bkColor) const;
  const std::string& File() const { return file_; }

 private:
  GdiFont() = default;
  FT_FaceRec_* face_ = nullptr;
  std::string file_;
  unsigned glyph_[256] = {};
  int advance_[256] = {};
  int ascent_ = 0;
  int descent_ = 0;
  bool emboldenSynthetic_ = false;
  bool slantSynthetic_ = false;
};
