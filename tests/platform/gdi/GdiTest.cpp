// The GDI text subset over FreeType: face lookup by name, sizes as GDI measures them, code
// pages of bytes 128-255, and drawing into a DIB section.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gdi/CodePage.h"
#include "platform/gdi/gdi.h"

namespace {

// Deletes the context when the test's scope ends, also when an ASSERT returns early.
struct Dc {
  HDC dc = CreateCompatibleDC(nullptr);
  ~Dc() { DeleteDC(dc); }
};

// A negative height asks for the em size in pixels; a positive one would mean the full cell
// height. `px` is therefore passed as a positive number.
HFONT MakeFont(int px, bool bold, const char* face = "Arial") {
  return CreateFontA(-px, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH, face);
}

TEST(Gdi, FacesResolveByNameWithFallback) {
  HFONT arial = MakeFont(16, false);
  ASSERT_NE(arial, nullptr);
  // Arial is expected to resolve to a Liberation face, whose advances match it, so the machine
  // running the test needs those fonts.
  EXPECT_NE(std::string(GdiFontFile(arial)).find("Liberation"), std::string::npos) << GdiFontFile(arial);
  HFONT bold = MakeFont(16, true);
  EXPECT_NE(std::string(GdiFontFile(bold)).find("Bold"), std::string::npos) << GdiFontFile(bold);
  // An unknown face still gives a usable font.
  HFONT unknown = MakeFont(16, false, "No Such Face 123");
  ASSERT_NE(unknown, nullptr);
  EXPECT_STRNE(GdiFontFile(unknown), "");
  DeleteObject(arial);
  DeleteObject(bold);
  DeleteObject(unknown);
}

TEST(Gdi, ExtentsAreHintedAdvancesByAscentPlusDescent) {
  Dc dc;
  // 12 points at 96 dpi is a 16-pixel em: Arial-metric faces give a 17 or 18 pixel cell.
  int height = -MulDiv(12, GetDeviceCaps(dc.dc, LOGPIXELSY), 72);
  // 12 * 96 / 72 = 16, negated as callers of CreateFont do. MakeFont negates again, so it is given
  // -height.
  EXPECT_EQ(height, -16);
  HFONT f = MakeFont(-height, false);
  ASSERT_NE(f, nullptr);
  SelectObject(dc.dc, f);
  SIZE space{}, i{}, w{}, ii{};
  ASSERT_TRUE(GetTextExtentPoint32A(dc.dc, " ", 1, &space));
  GetTextExtentPoint32A(dc.dc, "i", 1, &i);
  GetTextExtentPoint32A(dc.dc, "W", 1, &w);
  GetTextExtentPoint32A(dc.dc, "ii", 2, &ii);
  EXPECT_GE(space.cy, 17);
  EXPECT_LE(space.cy, 19);
  EXPECT_GT(space.cx, 0);
  EXPECT_GT(w.cx, i.cx);
  // Advances are whole pixels and no kerning is applied, so two letters measure exactly twice one.
  EXPECT_EQ(ii.cx, 2 * i.cx);
  DeleteObject(f);
}

TEST(Gdi, DrawsWhiteGlyphsOnBlackOnlyInsideTheCell) {
  Dc dc;
  const int side = 64;
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = side;
  // The negative height makes the bitmap top-down, so y counts from the top in memory and the
  // index below needs no flip.
  bmi.bmiHeader.biHeight = -side;
  bmi.bmiHeader.biPlanes = 1;
  // At 32 bits a row is 64 * 4 bytes, already a multiple of 4, so there is no row padding to skip.
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(dc.dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  HFONT f = MakeFont(20, false);
  SelectObject(dc.dc, dib);
  SelectObject(dc.dc, f);
  SetTextColor(dc.dc, RGB(255, 255, 255));
  SetBkColor(dc.dc, RGB(0, 0, 0));
  SIZE ext{};
  // Measured with the font and context used for drawing, so it gives the cell the glyph must stay
  // in.
  GetTextExtentPoint32A(dc.dc, "H", 1, &ext);
  ASSERT_TRUE(ExtTextOutA(dc.dc, 10, 20, ETO_OPAQUE, nullptr, "H", 1, nullptr));
  const uint8_t* px = static_cast<const uint8_t*>(bits);
  int inside = 0, outside = 0, full = 0;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // Reads the first byte of each pixel, blue. White on black has equal channels, so one is
      // enough to show coverage.
      int b = px[(y * side + x) * 4];
      // The cell is half open: it starts at (10, 20), and the column 10 + ext.cx is already
      // outside.
      bool in = x >= 10 && x < 10 + ext.cx && y >= 20 && y < 20 + ext.cy;
      (in ? inside : outside) += b > 0;
      full += b == 255;
    }
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0);
  EXPECT_GT(full, 10);  // the stems are fully covered
  DeleteObject(f);
  DeleteObject(dib);
}

TEST(Gdi, CodePagesDecodeTheUpperHalf) {
  // An expected 0 means that the byte has no character: 0x81 in 1252, 0x98 in 1251, and the line
  // feed. In 1251 the letters from 0xC0 on are consecutive, so 0xE9 gives 0x410 + 0x29 = 0x439;
  // 0xA8 and 0xB8 lie outside that stretch.
  struct Case {
    unsigned page;
    unsigned char byte;
    uint32_t expected;
  } cases[] = {
      {1252, 'A', 'A'},     {1252, 0xFC, 0xFC},   {1252, 0x80, 0x20AC}, {1252, 0x81, 0},
      {1251, 0xC0, 0x410},  {1251, 0xE9, 0x439},  {1251, 0xFF, 0x44F},  {1251, 0xB8, 0x451},
      {1251, 0xA8, 0x401},  {1251, 0x98, 0},      {1252, 0x0A, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CodePageToUnicode(c.page, c.byte), c.expected) << c.page << " " << int(c.byte);
}

TEST(Gdi, CyrillicBytesHaveGlyphsUnder1251Only) {
  Dc dc;
  // The code page is global state, so it is set just before each font is made. It ends at 1252,
  // which later tests then find.
  GdiSetCodePage(1251);
  HFONT cyr = MakeFont(16, false);
  GdiSetCodePage(1252);
  HFONT lat = MakeFont(16, false);
  SIZE a{}, b{};
  SelectObject(dc.dc, cyr);
  GetTextExtentPoint32A(dc.dc, "\xC6", 1, &a);  // Cyrillic Zhe under 1251, AE under 1252
  SelectObject(dc.dc, lat);
  GetTextExtentPoint32A(dc.dc, "\x81", 1, &b);  // undefined in 1252: no glyph, no width
  EXPECT_GT(a.cx, 0);
  EXPECT_EQ(b.cx, 0);
  DeleteObject(cyr);
  DeleteObject(lat);
}

TEST(Gdi, BadArgumentsFailCleanly) {
  Dc dc;
  SIZE s{};
  // Measuring and drawing both need a selected font and must report failure without one.
  EXPECT_FALSE(GetTextExtentPoint32A(dc.dc, "a", 1, &s));  // no font selected
  EXPECT_FALSE(ExtTextOutA(dc.dc, 0, 0, 0, nullptr, "a", 1, nullptr));
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = 8;
  bmi.bmiHeader.biHeight = 8;
  // Only the depth differs in kind from the section made in the drawing test: 24 bits is refused
  // here. `bits` starts non-null to show that the refusal clears it.
  bmi.bmiHeader.biBitCount = 24;
  bmi.bmiHeader.biPlanes = 1;
  void* bits = reinterpret_cast<void*>(1);
  EXPECT_EQ(CreateDIBSection(dc.dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
  // Division by zero is reported as -1.
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

}  // namespace
