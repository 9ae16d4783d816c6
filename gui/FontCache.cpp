#include "gui/FontCache.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "gui/KeyboardLayout.h"
#include "platform/d3d8/D3D8Linux.h"
#include "platform/gdi/gdi.h"

FontCache* GlobalFontCache = nullptr;

namespace {

// Lays the 256 codes out in rows of a side x side bitmap: each cell is followed by a one-pixel
// gap and rows are a line plus one pixel apart. Returns false when a cell would come nearer
// than `margin` pixels to the bottom. Fills cell positions and extents when given.
bool LayOut(HDC dc, int side, int lineHeight, int margin, int* xs, int* ys, SIZE* extents) {
  int x = 0, y = 0;
  for (int c = 0; c < 256; ++c) {
    char ch = static_cast<char>(c);
    SIZE ext = {0, 0};
    GetTextExtentPoint32A(dc, &ch, 1, &ext);
    if (x + ext.cx + 1 > side) {
      y += lineHeight + 1;
      x = 0;
    }
    if (y + ext.cy + margin > side) return false;
    if (xs) xs[c] = x;
    if (ys) ys[c] = y;
    if (extents) extents[c] = ext;
    x += ext.cx + 1;
  }
  return true;
}

HFONT MakeFont(const char* face, int height, int bold, int italic) {
  return CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic ? 1 : 0, 0, 0, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH, face);
}

// Draws the 256 codes of the style into the texture's cells (as LayOut places them): white
// glyphs whose alpha is the coverage in 16 levels, on transparent black.
bool DrawGlyphs(IDirect3DTexture8* texture, const char* face, int height, int bold, int italic, int side,
                int lineHeight, UINT codePage) {
  const UINT oldPage = GdiGetCodePage();
  GdiSetCodePage(codePage);
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = dc ? MakeFont(face, height, bold, italic) : nullptr;
  BITMAPINFO bmi;
  std::memset(&bmi, 0, sizeof(bmi));
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = side;
  bmi.bmiHeader.biHeight = -side;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = font ? CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  bool ok = dib && bits;
  if (ok) {
    SetMapMode(dc, MM_TEXT);
    HGDIOBJ oldBitmap = SelectObject(dc, dib);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 0, 0));
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    static int xs[256], ys[256];
    LayOut(dc, side, lineHeight, 0, xs, ys, nullptr);
    for (int c = 0; c < 256; ++c) {
      char ch = static_cast<char>(c);
      ExtTextOutA(dc, xs[c], ys[c], ETO_OPAQUE, nullptr, &ch, 1, nullptr);
    }
    D3DLOCKED_RECT locked;
    ok = SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0)) && locked.pBits;
    if (ok) {
      const uint8_t* src = static_cast<const uint8_t*>(bits);
      for (int y = 0; y < side; ++y) {
        uint16_t* row =
            reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch);
        const uint8_t* in = src + static_cast<size_t>(y) * side * 4;
        for (int x = 0; x < side; ++x) {
          unsigned n = in[x * 4] >> 4;
          row[x] = n ? static_cast<uint16_t>((n << 12) | 0x0FFF) : 0;
        }
      }
      texture->UnlockRect(0);
    }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
  }
  if (dib) DeleteObject(dib);
  if (font) DeleteObject(font);
  if (dc) DeleteDC(dc);
  GdiSetCodePage(oldPage);
  return ok;
}

// The code page for bytes 128-255 follows the keyboard layout: Cyrillic under a Russian one.
void ChooseCodePage() {
  GdiSetCodePage(CurrentKeyboardLanguage() == 1049 ? 1251 : 1252);
}

}  // namespace

// A slot's storage is made when the slot is first built and goes when it is cleared, so the
// cache costs only the slots in use.
FontCache::FontCache() : slots_(new std::unique_ptr<FontSlot>[kSlots]) {
  for (int i = 0; i < kSlots; ++i) refs_[i] = 0;
}

const FontSlot& FontCache::Slot(int index) const {
  static const FontSlot kEmpty;
  return slots_ && slots_[index] ? *slots_[index] : kEmpty;
}

FontSlot& FontCache::SlotAt(int index) {
  if (!slots_[index]) {
    slots_[index].reset(new FontSlot());
    slots_[index]->index = index;
  }
  return *slots_[index];
}

FontCache::~FontCache() { FreeStorage(); }

void FontCache::FreeStorage() {
  if (!slots_) return;
  for (int i = 0; i < kSlots; ++i) ClearSlot(i);
  delete[] slots_;
  slots_ = nullptr;
  free_.clear();
  free_.shrink_to_fit();
  used_.clear();
  used_.shrink_to_fit();
}

void FontCache::ClearSlot(int index) {
  if (!slots_[index]) return;
  if (slots_[index]->texture) slots_[index]->texture->Release();
  slots_[index].reset();
}

bool FontCache::Init(IDirect3DDevice8* device) {
  if (!Reset()) return false;
  if (!device) return false;
  device_ = device;
  used_.clear();
  free_.clear();
  for (int i = 0; i < kSlots; ++i) free_.push_back(i);
  return true;
}

bool FontCache::Find(int size, const char* face, int bold, int italic, int* index) const {
  if (!slots_ || !face) return false;
  for (int i : used_) {
    const FontSlot& s = *slots_[i];
    if (std::strcmp(s.face.GetText(), face) == 0 && s.size == size && s.bold == bold && s.italic == italic) {
      if (index) *index = i;
      return true;
    }
  }
  return false;
}

bool FontCache::Acquire(int size, const char* face, int bold, int italic, FontSlot** slot) {
  if (!device_ || !slots_ || !face) return false;
  int index = -1;
  if (Find(size, face, bold, italic, &index)) {
    ++refs_[index];
    if (slot) *slot = &SlotAt(index);
    return true;
  }
  if (free_.empty()) return false;
  index = free_.front();
  if (!BuildSlot(index, face, size, bold, italic)) return false;
  used_.push_back(index);
  refs_[index] = 1;
  if (slot) *slot = &SlotAt(index);
  free_.erase(free_.begin());
  return true;
}

bool FontCache::Release(int index) {
  if (!slots_ || index < 0 || index >= kSlots || refs_[index] <= 0) return false;
  if (--refs_[index] == 0) {
    ClearSlot(index);
    free_.push_back(index);
    used_.erase(std::remove(used_.begin(), used_.end(), index), used_.end());
  }
  return true;
}

int FontCache::WantedSide(int size) {
  if (size >= 35) return 2048;
  if (size >= 20) return 1024;
  if (size >= 10) return 512;
  return 256;
}

int FontCache::CappedSide(int size, int maxTextureWidth, float* scale) {
  int side = WantedSide(size);
  *scale = 1.0f;
  if (maxTextureWidth > 0 && side > maxTextureWidth) {
    *scale = static_cast<float>(maxTextureWidth) / side;
    side = maxTextureWidth;
  }
  return side;
}

bool FontCache::BuildSlot(int index, const char* face, int size, int bold, int italic) {
  if (!device_ || !slots_ || index < 0 || index >= kSlots || !face) return false;
  FontSlot& s = SlotAt(index);
  s.face.Assign(face);
  s.size = size;
  s.bold = bold;
  s.italic = italic;
  s.index = index;
  s.scale = 1.0f;

  D3DCAPS8 caps;
  std::memset(&caps, 0, sizeof(caps));
  device_->GetDeviceCaps(&caps);
  int side = CappedSide(size, static_cast<int>(caps.MaxTextureWidth), &s.scale);
  int maxSide = caps.MaxTextureWidth > 0 ? static_cast<int>(caps.MaxTextureWidth) : side;

  ChooseCodePage();
  const UINT codePage = GdiGetCodePage();
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return false;
  SetMapMode(dc, MM_TEXT);
  int logPixels = GetDeviceCaps(dc, LOGPIXELSY);

  // Create the font; when its 256 cells do not fit the side, take the next larger side the
  // device allows, or else draw the font smaller (scale) so that every code has its cell.
  HFONT font = nullptr;
  int lineHeight = 0;
  int height = 0;
  for (int attempt = 0; attempt < 16; ++attempt) {
    if (font) DeleteObject(font);
    height = -MulDiv(size, static_cast<int>(logPixels * s.scale), 72);
    font = MakeFont(face, height, bold, italic);
    if (!font) break;
    SelectObject(dc, font);
    SIZE ext = {0, 0};
    GetTextExtentPoint32A(dc, " ", 1, &ext);
    lineHeight = ext.cy;
    if (LayOut(dc, side, lineHeight, 0, nullptr, nullptr, nullptr)) break;
    if (side * 2 <= maxSide) {
      side *= 2;
    } else {
      s.scale *= 0.85f;
    }
  }
  if (!font) {
    DeleteDC(dc);
    return false;
  }
  // The texture is only as large as the cells need: a smaller side holds the same cells at
  // the same size. The bottom row and the right column stay empty, as in a roomier texture,
  // so the filtered edges of the cells read the same texels.
  while (side / 2 >= kMinSide && LayOut(dc, side / 2, lineHeight, 1, nullptr, nullptr, nullptr)) side /= 2;

  static int xs[256], ys[256];
  static SIZE extents[256];
  LayOut(dc, side, lineHeight, 0, xs, ys, extents);
  for (int c = 0; c < 256; ++c) {
    s.glyphs[c].left = static_cast<float>(xs[c]) / side;
    s.glyphs[c].top = static_cast<float>(ys[c]) / side;
    s.glyphs[c].right = static_cast<float>(xs[c] + extents[c].cx) / side;
    s.glyphs[c].bottom = static_cast<float>(ys[c] + extents[c].cy) / side;
  }
  DeleteObject(font);
  DeleteDC(dc);

  if (s.texture) {
    s.texture->Release();
    s.texture = nullptr;
  }
  if (FAILED(device_->CreateTexture(side, side, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, &s.texture)) || !s.texture) {
    s.texture = nullptr;
    return false;
  }
  s.width = s.height = side;
  // The glyphs are drawn into the texture when it is first drawn: many styles are made for
  // screens that are never shown.
  std::string faceName = face;
  D3D8_SetTextureFill(s.texture, [faceName, height, bold, italic, side, lineHeight, codePage](IDirect3DTexture8* t) {
    return DrawGlyphs(t, faceName.c_str(), height, bold, italic, side, lineHeight, codePage);
  });
  return true;
}

bool FontCache::Reset() {
  if (!used_.empty()) return false;
  free_.clear();
  free_.shrink_to_fit();
  used_.shrink_to_fit();
  if (slots_)
    for (int i = 0; i < kSlots; ++i) ClearSlot(i);
  for (int i = 0; i < kSlots; ++i) refs_[i] = 0;
  device_ = nullptr;
  return true;
}
