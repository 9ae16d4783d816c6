// Text of one font style drawn into a screen rectangle from the style's glyph texture.
// The quads of the last text drawn are kept, so a text drawn again every frame costs one
// draw call and no vertex writes; a new colour rewrites only the colours.
#pragma once
#include "app/FloatRect.h"
#include "app/String260.h"
#include "gui/FontCache.h"
#include "platform/d3d8/d3d8.h"
#include "platform/d3dx8/d3dx8.h"

// Alignment flags of Font::DrawText; 0 is left and top. Centring wins over right/bottom.
enum FontAlign : unsigned {
  FONT_CENTER_X = 1,
  FONT_RIGHT = 2,
  FONT_CENTER_Y = 4,
  FONT_BOTTOM = 8,
};

struct TextVertex {
  float x, y, z;
  DWORD color;
  float u, v;
};

class Font {
 public:
  static constexpr int kMaxQuads = 256;
  static constexpr DWORD kFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

  Font() = default;
  ~Font() { Release(); }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool Create(IDirect3DDevice8* device, const char* face, int size, int bold, int italic);
  bool DrawText(const FloatRect& rect, const char* text, DWORD color, unsigned flags);
  void MeasureText(const char* text, float* width, float* height) const;
  void Release();

  // For callers that need per-character metrics (the edit box) and for tests.
  float Advance(unsigned char code) const;
  float LineHeight() const;
  int SlotIndex() const { return slotIndex_; }
  unsigned TriangleCount() const { return triangleCount_; }
  // How many times the vertex buffer was rebuilt, and colour-only rewrites.
  unsigned RebuildCount() const { return rebuilds_; }
  unsigned RecolorCount() const { return recolors_; }
  bool IsCreated() const { return device_ != nullptr; }

 private:
  IDirect3DDevice8* device_ = nullptr;
  IDirect3DTexture8* texture_ = nullptr;
  IDirect3DVertexBuffer8* vb_ = nullptr;
  int slotIndex_ = -1;
  DWORD savedBlock_ = 0;
  DWORD drawBlock_ = 0;
  String260 cachedText_;
  unsigned triangleCount_ = 0;
  D3DXMATRIX base_;
  D3DXMATRIX projection_;
  D3DXMATRIX view_;
  DWORD cachedColor_ = 0xFFFFFFFF;
  // What else the cached quads depend on: the flags and the clip edges relative to the anchor.
  unsigned cachedFlags_ = 0;
  float cachedClipLeft_ = 0, cachedClipRight_ = 0;
  GlyphRect glyphs_[256] = {};
  int texWidth_ = 0;
  int texHeight_ = 0;
  float scale_ = 1.0f;
  unsigned rebuilds_ = 0;
  unsigned recolors_ = 0;
};
