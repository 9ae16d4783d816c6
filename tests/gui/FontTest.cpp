// Glyph textures, shared font styles, text measurement, alignment, clipping and the quad
// cache, checked on a real device and, where it matters, in the pixels drawn.
#include <algorithm>
#include <string>

#include "GuiFixture.h"
#include "gui/Font.h"
#include "gui/FontCache.h"
#include "gui/TextWriter.h"
#include "platform/d3d8/D3D8Texture.h"
#include "platform/gdi/gdi.h"

using guitest::Rect;

namespace {

// The box of pixels brighter than the background in a read-back frame (x0 > x1 when none).
struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  int count = 0;
};
Box LitBox(const std::vector<uint32_t>& px, int threshold = 0x40) {
  Box b;
  for (int y = 0; y < guitest::kScreenH; ++y)
    for (int x = 0; x < guitest::kScreenW; ++x) {
      uint32_t c = px[y * guitest::kScreenW + x];
      int g = (c >> 8) & 0xFF;
      if (g < threshold) continue;
      ++b.count;
      if (x < b.x0) b.x0 = x;
      if (y < b.y0) b.y0 = y;
      if (x > b.x1) b.x1 = x;
      if (y > b.y1) b.y1 = y;
    }
  return b;
}

TEST(FontCache, TextureSideGrowsWithSize) {
  struct {
    int size, side;
  } cases[] = {{9, 256}, {10, 512}, {19, 512}, {20, 1024}, {34, 1024}, {35, 2048}};
  for (auto c : cases) EXPECT_EQ(FontCache::WantedSide(c.size), c.side) << c.size;
  // A device that holds at most 1024 texels a side draws a size-40 font at half its pixels.
  float scale = 0;
  EXPECT_EQ(FontCache::CappedSide(40, 1024, &scale), 1024);
  EXPECT_FLOAT_EQ(scale, 0.5f);
  EXPECT_EQ(FontCache::CappedSide(40, 4096, &scale), 2048);
  EXPECT_FLOAT_EQ(scale, 1.0f);
}

TEST(FontCache, StylesAreSharedAndSlotsReusedAfterNeverUsedOnes) {
  REQUIRE_DEVICE();
  FontCache cache;
  ASSERT_FALSE(cache.Init(nullptr));
  ASSERT_TRUE(cache.Init(device));
  FontSlot *a = nullptr, *a2 = nullptr, *bold = nullptr, *lower = nullptr;
  ASSERT_TRUE(cache.Acquire(12, "Arial", 0, 0, &a));
  ASSERT_TRUE(cache.Acquire(12, "Arial", 0, 0, &a2));
  EXPECT_EQ(a, a2);
  EXPECT_EQ(cache.RefCount(a->index), 2);
  ASSERT_TRUE(cache.Acquire(12, "Arial", 1, 0, &bold));
  ASSERT_TRUE(cache.Acquire(12, "arial", 0, 0, &lower));  // faces compare case-sensitively
  EXPECT_NE(bold->index, a->index);
  EXPECT_NE(lower->index, a->index);
  EXPECT_EQ(cache.UsedList().size(), 3u);

  int first = a->index;
  EXPECT_TRUE(cache.Release(first));
  EXPECT_NE(cache.Slot(first).texture, nullptr);  // one reference left
  EXPECT_TRUE(cache.Release(first));
  EXPECT_EQ(cache.Slot(first).texture, nullptr);
  EXPECT_EQ(cache.FreeList().back(), first);
  FontSlot* next = nullptr;
  ASSERT_TRUE(cache.Acquire(14, "Arial", 0, 0, &next));
  EXPECT_EQ(next->index, 3);  // a never-used slot comes before a freed one

  EXPECT_FALSE(cache.Release(-1));
  EXPECT_FALSE(cache.Release(FontCache::kSlots));
  EXPECT_FALSE(cache.Release(first));  // no references left
  EXPECT_FALSE(cache.Reset());         // slots still in use
  for (int i : {bold->index, lower->index, next->index}) cache.Release(i);
  EXPECT_TRUE(cache.Reset());
}

TEST(FontCache, GlyphTextureIsWhiteWithSixteenAlphaLevels) {
  REQUIRE_DEVICE();
  FontCache cache;
  ASSERT_TRUE(cache.Init(device));
  FontSlot* slot = nullptr;
  ASSERT_TRUE(cache.Acquire(16, "Arial", 0, 0, &slot));
  ASSERT_EQ(slot->width, 512);
  D3DLOCKED_RECT lr;
  ASSERT_TRUE(SUCCEEDED(slot->texture->LockRect(0, &lr, nullptr, D3DLOCK_READONLY)));
  auto texel = [&](int x, int y) {
    return reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(lr.pBits) + y * lr.Pitch)[x];
  };
  int bad = 0, lit = 0;
  for (int y = 0; y < slot->height; ++y)
    for (int x = 0; x < slot->width; ++x) {
      uint16_t t = texel(x, y);
      if (t != 0 && (t & 0x0FFF) != 0x0FFF) ++bad;
      lit += t != 0;
    }
  // The cell of 'H' holds coverage; every cell lies inside the texture.
  const GlyphRect& h = slot->glyphs['H'];
  int inH = 0;
  for (int y = int(h.top * slot->height); y < int(h.bottom * slot->height); ++y)
    for (int x = int(h.left * slot->width); x < int(h.right * slot->width); ++x) inH += texel(x, y) != 0;
  slot->texture->UnlockRect(0);
  EXPECT_EQ(bad, 0);
  EXPECT_GT(lit, 1000);
  EXPECT_GT(inH, 10);
  for (int c = 0; c < 256; ++c) {
    EXPECT_LE(slot->glyphs[c].right, 1.0f) << c;
    EXPECT_LE(slot->glyphs[c].bottom, 1.0f) << c;
  }
  cache.Release(slot->index);
}

// A style's glyph texture is as small as its cells allow, keeps its last row and column empty
// (so filtered cell edges read what a roomier texture gives), and holds no texels until used.
TEST(FontCache, GlyphTextureIsSizedToItsCellsAndDrawnWhenFirstUsed) {
  REQUIRE_DEVICE();
  FontCache cache;
  ASSERT_TRUE(cache.Init(device));
  struct Case {
    int size, bold;
  } cases[] = {{9, 0}, {16, 1}, {24, 0}, {40, 1}, {60, 0}};
  int smaller = 0;
  for (const Case& c : cases) {
    FontSlot* slot = nullptr;
    ASSERT_TRUE(cache.Acquire(c.size, "Arial", c.bold, 0, &slot)) << c.size;
    const int side = slot->width;
    EXPECT_LE(side, FontCache::WantedSide(c.size)) << c.size;
    EXPECT_GE(side, FontCache::kMinSide) << c.size;
    smaller += side < FontCache::WantedSide(c.size);
    EXPECT_EQ(static_cast<D3D8Texture*>(slot->texture)->MemoryBytes(), 0u) << c.size << ": drawn before use";
    float right = 0, bottom = 0;
    for (const GlyphRect& g : slot->glyphs) {
      right = std::max(right, g.right * side);
      bottom = std::max(bottom, g.bottom * side);
    }
    EXPECT_LE(right, side - 1.0f) << c.size;
    EXPECT_LE(bottom, side - 1.0f) << c.size;
    D3DLOCKED_RECT lr;
    ASSERT_TRUE(SUCCEEDED(slot->texture->LockRect(0, &lr, nullptr, D3DLOCK_READONLY)));
    auto texel = [&](int x, int y) {
      return reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(lr.pBits) + y * lr.Pitch)[x];
    };
    int lit = 0, edge = 0;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        lit += texel(x, y) != 0;
        if (x == side - 1 || y == side - 1) edge += texel(x, y) != 0;
      }
    slot->texture->UnlockRect(0);
    EXPECT_GT(lit, 500) << c.size;
    EXPECT_EQ(edge, 0) << c.size;
    cache.Release(slot->index);
  }
  EXPECT_GE(smaller, 2) << "the large sizes need far less than their wanted side";
}

TEST(Font, LastReleaseDeletesTheCacheAndReleaseIsSafeWithoutOne) {
  REQUIRE_DEVICE();
  {
    Font never;
    never.Release();  // no slot, no cache: nothing to do
    never.Release();
  }
  EXPECT_EQ(GlobalFontCache, nullptr);
  Font a, b;
  ASSERT_TRUE(a.Create(device, "Arial", 18, 0, 0));
  ASSERT_TRUE(b.Create(device, "Arial", 18, 0, 0));
  EXPECT_EQ(a.SlotIndex(), b.SlotIndex());
  ASSERT_NE(GlobalFontCache, nullptr);
  a.Release();
  EXPECT_NE(GlobalFontCache, nullptr);
  b.Release();
  EXPECT_EQ(GlobalFontCache, nullptr);
  b.Release();
  ASSERT_TRUE(a.Create(device, "Arial", 18, 0, 0));  // a new cache
  EXPECT_NE(GlobalFontCache, nullptr);
  EXPECT_FALSE(Font().Create(nullptr, "Arial", 18, 0, 0));
}

TEST(Font, MeasuresLinesAsTheyAreLaidOut) {
  REQUIRE_DEVICE();
  Font f;
  ASSERT_TRUE(f.Create(device, "Arial", 18, 0, 0));
  float L = f.LineHeight();
  EXPECT_GT(L, 15);
  float w = 0, h = 0;
  f.MeasureText("ab", &w, &h);
  EXPECT_FLOAT_EQ(w, f.Advance('a') + f.Advance('b'));
  EXPECT_FLOAT_EQ(h, L);
  f.MeasureText("ab\nWWW", &w, &h);
  EXPECT_FLOAT_EQ(w, 3 * f.Advance('W'));
  EXPECT_FLOAT_EQ(h, L + (L + 1));
  f.MeasureText("", &w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_FLOAT_EQ(h, L);
}

TEST(Font, SizesArePointsAt96DpiAndEachGlyphAddsOnePixel) {
  REQUIRE_DEVICE();
  // Size 18 is an em of 24 pixels; a character advances by its extent plus the one-pixel
  // gap, and the line is the extent height of a space.
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT gdi = CreateFontA(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          ANTIALIASED_QUALITY, VARIABLE_PITCH, "Arial");
  ASSERT_NE(gdi, nullptr);
  SelectObject(dc, gdi);
  Font f;
  ASSERT_TRUE(f.Create(device, "Arial", 18, 0, 0));
  for (char c : std::string("aiW0 ")) {
    SIZE ext{};
    GetTextExtentPoint32A(dc, &c, 1, &ext);
    EXPECT_FLOAT_EQ(f.Advance(static_cast<unsigned char>(c)), ext.cx + 1.0f) << c;
    if (c == ' ') { EXPECT_FLOAT_EQ(f.LineHeight(), static_cast<float>(ext.cy)); }
  }
  DeleteObject(gdi);
  DeleteDC(dc);
}

TEST(Font, QuadsAreRebuiltOnlyWhenTheTextOrItsLayoutChanges) {
  REQUIRE_DEVICE();
  Font f;
  ASSERT_TRUE(f.Create(device, "Arial", 18, 0, 0));
  FloatRect r = Rect(100, 100, 400, 140);
  f.DrawText(r, "Same text", 0xFFFFFFFF, 0);
  f.DrawText(r, "Same text", 0xFFFFFFFF, 0);
  EXPECT_EQ(f.RebuildCount(), 1u);
  EXPECT_EQ(f.TriangleCount(), 16u);  // 8 glyphs, the space emits nothing
  f.DrawText(r, "Same text", 0xFF00FF00, 0);
  EXPECT_EQ(f.RebuildCount(), 1u);
  EXPECT_EQ(f.RecolorCount(), 1u);
  f.DrawText(r.Offset(50, 30), "Same text", 0xFF00FF00, 0);  // moved: same quads
  EXPECT_EQ(f.RebuildCount(), 1u);
  f.DrawText(r, "Same text", 0xFF00FF00, FONT_RIGHT);  // other alignment: new quads
  EXPECT_EQ(f.RebuildCount(), 2u);
  f.DrawText(Rect(100, 100, 200, 140), "Same text", 0xFF00FF00, FONT_RIGHT);  // other clip edges
  EXPECT_EQ(f.RebuildCount(), 3u);
  f.DrawText(r, "", 0xFF00FF00, 0);
  EXPECT_EQ(f.TriangleCount(), 0u);
}

TEST(Font, TextInARectangleMovedByFractionsKeepsItsQuads) {
  REQUIRE_DEVICE();
  Font f;
  ASSERT_TRUE(f.Create(device, "Arial", 18, 0, 0));
  // A sliding panel moves its captions by fractions of a pixel every frame; the clip edges
  // stay where they were relative to the text, so nothing is rebuilt.
  for (unsigned flags : {0u, unsigned(FONT_CENTER_X), unsigned(FONT_RIGHT | FONT_CENTER_Y)}) {
    unsigned before = f.RebuildCount();
    for (int frame = 0; frame < 200; ++frame) {
      float x = 13.0f + frame * 3.37f, y = 7.0f + frame * 1.91f;
      f.DrawText(Rect(x, y, x + 301.3f, y + 40.7f), "Sliding caption", 0xFFFFFFFF, flags);
    }
    EXPECT_EQ(f.RebuildCount() - before, 1u) << "flags " << flags;
  }
}

TEST(Font, WholeGlyphsAreClippedAtTheSidesAndTheBufferNeverOverflows) {
  REQUIRE_DEVICE();
  Font f;
  ASSERT_TRUE(f.Create(device, "Arial", 18, 0, 0));
  float a = f.Advance('o');
  // Room for two and a half glyphs: two are drawn, left-aligned; right-aligned the last two.
  FloatRect r = Rect(100, 100, 100 + 2.5f * a, 140);
  f.DrawText(r, "ooooo", 0xFFFFFFFF, 0);
  EXPECT_EQ(f.TriangleCount(), 4u);
  f.DrawText(r, "ooooo", 0xFFFFFFFF, FONT_RIGHT);
  EXPECT_EQ(f.TriangleCount(), 4u);
  std::string longText(259, 'i');
  f.DrawText(Rect(0, 0, 100000, 40), longText.c_str(), 0xFFFFFFFF, 0);
  EXPECT_EQ(f.TriangleCount(), 2u * Font::kMaxQuads);
}

TEST(Font, TextLandsWhereItsAlignmentPutsIt) {
  REQUIRE_DEVICE();
  guitest::Env& env = guitest::Env::Get();
  TextWriter w;
  FontProperty fp;
  fp.device = device;
  fp.size = 24;
  ASSERT_TRUE(w.Create(fp));
  FloatRect r = Rect(200, 300, 600, 400);
  float tw = 0, th = 0;
  w.GetFont().MeasureText("Align me", &tw, &th);
  struct Case {
    unsigned flags;
    float left, top;  // where the block should start
  } cases[] = {
      {0, 200, 300},
      {FONT_CENTER_X, 400 - tw / 2, 300},
      {FONT_RIGHT, 600 - tw, 300},
      {FONT_CENTER_X | FONT_RIGHT, 400 - tw / 2, 300},
      {FONT_CENTER_Y, 200, 350 - th / 2},
      {FONT_BOTTOM, 200, 400 - th},
      {FONT_CENTER_Y | FONT_BOTTOM | FONT_CENTER_X, 400 - tw / 2, 350 - th / 2},
  };
  for (const Case& c : cases) {
    env.BeginFrame(0xFF000000);
    ASSERT_TRUE(w.DrawText("Align me", r, 0xFFFFFFFF, c.flags));
    Box b = LitBox(env.ReadBack());
    ASSERT_GT(b.count, 50) << c.flags;
    // The ink lies inside the block, a few pixels from its start (side bearings, ascent).
    EXPECT_NEAR(b.x0, c.left, 4) << "flags " << c.flags;
    EXPECT_GE(b.y0, c.top - 1) << "flags " << c.flags;
    EXPECT_LE(b.y1, c.top + th + 1) << "flags " << c.flags;
    EXPECT_LE(b.x1, c.left + tw + 1) << "flags " << c.flags;
  }
}

TEST(Font, UpperHalfCodesUseTheirOwnGlyphs) {
  REQUIRE_DEVICE();
  Font f;
  ASSERT_TRUE(f.Create(device, "Arial", 18, 0, 0));
  // 0xC0 is a capital in both code pages; it is measured and drawn from its own cell.
  EXPECT_GT(f.Advance(0xC0), 5.0f);
  f.DrawText(Rect(0, 0, 400, 40), "\xC0\xC1", 0xFFFFFFFF, 0);
  EXPECT_EQ(f.TriangleCount(), 4u);
}

}  // namespace
