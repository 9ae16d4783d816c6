// The glyph textures of every font style in use. One texture holds the 256 single-byte
// codes of one style (face, size, bold, italic), rasterised once, when it is first drawn;
// fonts of the same style share it by reference count. One cache serves the program (GlobalFontCache): the first
// Font::Create makes it, the last Font::Release deletes it.
#pragma once
#include <memory>
#include <vector>

#include "app/String260.h"
#include "platform/d3d8/d3d8.h"

struct GlyphRect {
  float left, top, right, bottom;
};

struct FontSlot {
  IDirect3DTexture8* texture = nullptr;
  GlyphRect glyphs[256] = {};
  String260 face;
  int size = 0;
  int bold = 0;
  int italic = 0;
  int index = 0;
  int width = 0;
  int height = 0;
  float scale = 1.0f;
};

class FontCache {
 public:
  static constexpr int kSlots = 500;
  // The smallest glyph texture made.
  static constexpr int kMinSide = 64;

  FontCache();
  ~FontCache();

  bool Init(IDirect3DDevice8* device);
  bool Acquire(int size, const char* face, int bold, int italic, FontSlot** slot);
  bool Release(int index);
  bool Find(int size, const char* face, int bold, int italic, int* index) const;
  bool BuildSlot(int index, const char* face, int size, int bold, int italic);
  bool Reset();
  void FreeStorage();

  // Read access for tests and tools.
  int RefCount(int index) const { return index >= 0 && index < kSlots ? refs_[index] : 0; }
  const std::vector<int>& FreeList() const { return free_; }
  const std::vector<int>& UsedList() const { return used_; }
  const FontSlot& Slot(int index) const;

  // The texture side for a size before any cap by the device.
  static int WantedSide(int size);
  // The side a device with the given MaxTextureWidth gives that size, and the scale at which
  // the font is then drawn (1, or below 1 when the side was capped).
  static int CappedSide(int size, int maxTextureWidth, float* scale);

 private:
  void ClearSlot(int index);
  FontSlot& SlotAt(int index);  // made when first needed

  std::unique_ptr<FontSlot>* slots_;
  int refs_[kSlots];
  std::vector<int> free_;
  std::vector<int> used_;
  IDirect3DDevice8* device_ = nullptr;
};

extern FontCache* GlobalFontCache;
