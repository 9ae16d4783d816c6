/*
 * Implements a small part of GDI with heap objects: a bitmap owns its pixels, a font object owns a
 * GdiFont, and a device context merely points at one of each. A caller creates a context, selects
 * a DIB section and a font into it, then measures or draws text. Deleting a context does not free
 * what is selected in it, and an object must be selected out before DeleteObject if the context
 * will be used again. The code page is global and is read when a font is created.
 */
#include "platform/gdi/gdi.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gdi/GdiFont.h"

// The public handles are all void pointers, so kind is what tells a bitmap from a font once a
// handle is cast back.
struct GdiObject {
  enum Kind { kBitmap, kFont } kind;
  // Bitmap
  int width = 0, height = 0;
  bool topDown = true;
  // CreateDIBSection hands out a pointer to these bytes, so the vector must not be resized while
  // the bitmap lives.
  std::vector<uint8_t> bits;
  // Font
  GdiFont* font = nullptr;
  explicit GdiObject(Kind k) : kind(k) {}
  ~GdiObject() { delete font; }
};

struct HDC__ {
  GdiObject* bitmap = nullptr;
  GdiObject* font = nullptr;
  COLORREF text = RGB(0, 0, 0);
  COLORREF bk = RGB(255, 255, 255);
  int mapMode = MM_TEXT;
  UINT align = TA_LEFT | TA_TOP;
};

namespace {
std::atomic<unsigned> gCodePage{1252};
// Stock objects a fresh context holds: selecting them back is how a caller deselects.
GdiObject gStockBitmap(GdiObject::kBitmap);
// Its GdiFont is null, so measuring or drawing fails until a real font is selected.
GdiObject gStockFont(GdiObject::kFont);
}  // namespace

// Any value other than 1251 becomes 1252. Fonts that already exist keep the tables they were built
// with.
void GdiSetCodePage(UINT codePage) { gCodePage = codePage == 1251 ? 1251 : 1252; }
UINT GdiGetCodePage() { return gCodePage; }

HDC CreateCompatibleDC(HDC) {
  HDC dc = new HDC__();
  dc->bitmap = &gStockBitmap;
  dc->font = &gStockFont;
  return dc;
}

BOOL DeleteDC(HDC hdc) {
  if (!hdc) return FALSE;
  delete hdc;
  return TRUE;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* bmi, UINT usage, void** bits, HANDLE, DWORD) {
  if (bits) *bits = nullptr;
  if (!bmi || usage != DIB_RGB_COLORS) return nullptr;
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biBitCount != 32 || h.biCompression != BI_RGB ||
      h.biPlanes != 1 || h.biWidth <= 0 || h.biHeight == 0)
    return nullptr;
  long w = h.biWidth, ht = h.biHeight < 0 ? -static_cast<long>(h.biHeight) : h.biHeight;
  // At this limit the pixels take 16384 * 16384 * 4 bytes, which is 1 GiB.
  if (w > 16384 || ht > 16384) return nullptr;
  GdiObject* b = new GdiObject(GdiObject::kBitmap);
  b->width = static_cast<int>(w);
  b->height = static_cast<int>(ht);
  // A negative height means the first row in memory is the top one; a positive height means it is
  // the bottom one.
  b->topDown = h.biHeight < 0;
  b->bits.assign(static_cast<size_t>(w) * ht * 4, 0);
  if (bits) *bits = b->bits.data();
  return b;
}

int SetMapMode(HDC hdc, int mode) {
  if (!hdc) return 0;
  int old = hdc->mapMode;
  hdc->mapMode = mode;
  return old;
}

int GetDeviceCaps(HDC hdc, int index) {
  if (index == LOGPIXELSY) return 96;
  return 0;
}

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  // The product is formed in 64 bits, so it cannot overflow before the division. For 10 points at
  // 96 dpi, (960 + 36) / 72 gives 13; -7 * 1 / 2 gives -4.
  long long p = static_cast<long long>(number) * numerator;
  // Rounded to the nearest integer, halves away from zero.
  long long q = (p >= 0) == (denominator > 0) ? (std::llabs(p) + std::llabs(denominator) / 2) / std::llabs(denominator)
                                              : -((std::llabs(p) + std::llabs(denominator) / 2) / std::llabs(denominator));
  return static_cast<int>(q);
}

HFONT CreateFontA(int height, int, int, int, int weight, DWORD italic, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                  DWORD, LPCSTR faceName) {
  // A negative height is the em height; a positive one the cell height (ascent + descent),
  // which is near enough 1.15 em for the faces we use.
  int em = height < 0 ? -height : (height * 87 + 50) / 100;
  // A cell height of 20 becomes an em of (1740 + 50) / 100 = 17. Height 0 stays 0, which Create
  // replaces with its default.
  GdiFont* font = GdiFont::Create(faceName, em, weight >= 600, italic != 0, gCodePage);
  if (!font) return nullptr;
  GdiObject* obj = new GdiObject(GdiObject::kFont);
  obj->font = font;
  return obj;
}

// Returns the object that was selected before, so the caller can select it back later; the kind
// decides which slot is replaced.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
  GdiObject* obj = static_cast<GdiObject*>(handle);
  if (!hdc || !obj) return HGDI_ERROR;
  GdiObject* old;
  if (obj->kind == GdiObject::kBitmap) {
    old = hdc->bitmap;
    hdc->bitmap = obj;
  } else {
    old = hdc->font;
    hdc->font = obj;
  }
  return old;
}

BOOL DeleteObject(HGDIOBJ handle) {
  GdiObject* obj = static_cast<GdiObject*>(handle);
  // Stock objects have static storage and must never reach delete.
  if (!obj || obj == &gStockBitmap || obj == &gStockFont) return FALSE;
  delete obj;
  return TRUE;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  if (!hdc) return CLR_INVALID;
  COLORREF old = hdc->text;
  hdc->text = color;
  return old;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  if (!hdc) return CLR_INVALID;
  COLORREF old = hdc->bk;
  hdc->bk = color;
  return old;
}

UINT SetTextAlign(HDC hdc, UINT align) {
  if (!hdc) return 0xFFFFFFFF;
  UINT old = hdc->align;
  hdc->align = align;
  return old;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, SIZE* size) {
  if (!hdc || !size || count < 0 || (count > 0 && !text)) return FALSE;
  const GdiFont* f = hdc->font ? hdc->font->font : nullptr;
  if (!f) return FALSE;
  long cx = 0;
  // Without the cast, a byte above 127 could become a negative index where char is signed.
  for (int i = 0; i < count; ++i) cx += f->Advance(static_cast<unsigned char>(text[i]));
  size->cx = cx;
  size->cy = f->Height();
  return TRUE;
}

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT, const RECT*, LPCSTR text, UINT count, const INT* dx) {
  if (!hdc || (count > 0 && !text)) return FALSE;
  const GdiFont* f = hdc->font ? hdc->font->font : nullptr;
  GdiObject* bmp = hdc->bitmap;
  if (!f || !bmp || bmp == &gStockBitmap) return FALSE;
  int pitch = bmp->width * 4;
  uint8_t* bits = bmp->bits.data();
  // A bottom-up DIB is drawn through a flipped view: row r of the picture is row h-1-r.
  std::vector<uint8_t> flipped;
  if (!bmp->topDown) {
    flipped.resize(bmp->bits.size());
    for (int r = 0; r < bmp->height; ++r)
      std::memcpy(&flipped[static_cast<size_t>(r) * pitch], &bmp->bits[static_cast<size_t>(bmp->height - 1 - r) * pitch], pitch);
    // DrawChar writes rows from the top down, so it gets the flipped copy.
    bits = flipped.data();
  }
  int penX = x;
  for (UINT i = 0; i < count; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    f->DrawChar(c, penX, y, bits, bmp->width, bmp->height, pitch, hdc->text, hdc->bk);
    // Given spacings replace the font's own advances, and dx must then hold count entries.
    penX += dx ? dx[i] : f->Advance(c);
  }
  // Copied back into the bitmap's own storage, because the caller's pointer from CreateDIBSection
  // refers to that.
  if (!bmp->topDown) {
    for (int r = 0; r < bmp->height; ++r)
      std::memcpy(&bmp->bits[static_cast<size_t>(bmp->height - 1 - r) * pitch], &flipped[static_cast<size_t>(r) * pitch], pitch);
  }
  return TRUE;
}

const char* GdiFontFile(HFONT handle) {
  const GdiObject* font = static_cast<const GdiObject*>(handle);
  if (!font || font->kind != GdiObject::kFont || !font->font) return "";
  // The pointer is into the font's own string and is valid only until the font is deleted.
  return font->font->File().c_str();
}
