/*
 * Draws text as textured quads for one font style. Create takes a shared glyph texture from
 * GlobalFontCache, copies its glyph rectangles and prepares the vertex buffer, two state blocks
 * and the matrices; Release gives them back. DrawText measures the text, picks an anchor point,
 * refreshes the cached quads if something they depend on changed, and draws them through a world
 * matrix that carries the anchor. Measuring uses the copied rectangles alone and never touches the
 * device.
 */
#include "gui/Font.h"

#include <cmath>
#include <cstring>

#include "gui/ScreenSize.h"

namespace {

// Both state blocks are recorded from this list, so it decides what DrawText restores as well as
// what it sets. A render or stage state that DrawText changes must stand here too, or the change
// leaks into later drawing.
void RecordTextStates(IDirect3DDevice8* d) {
  d->SetRenderState(D3DRS_ZENABLE, FALSE);
  d->SetRenderState(D3DRS_LIGHTING, FALSE);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  d->SetRenderState(D3DRS_ALPHAREF, 1);
  d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  d->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
  d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  d->SetRenderState(D3DRS_STENCILENABLE, FALSE);
  d->SetRenderState(D3DRS_CLIPPING, TRUE);
  d->SetRenderState(D3DRS_EDGEANTIALIAS, FALSE);
  d->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
  d->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
  d->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE);
  d->SetRenderState(D3DRS_FOGENABLE, FALSE);
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  d->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
  d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
  d->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
  d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
  d->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
  d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

// Set calls between begin and end are recorded into the block. If recording cannot begin the block
// stays 0, which DrawText and Release take as no block.
bool RecordBlock(IDirect3DDevice8* d, DWORD* block) {
  *block = 0;
  if (FAILED(d->BeginStateBlock())) return false;
  RecordTextStates(d);
  return SUCCEEDED(d->EndStateBlock(block));
}

}  // namespace

// Each failure after the device check goes through Release, so a failed font holds no slot, buffer
// or block. The device is kept without a reference and must outlive the font.
bool Font::Create(IDirect3DDevice8* device, const char* face, int size, int bold, int italic) {
  if (!device) return false;
  Release();
  device_ = device;
  // The Release above deletes the cache when this font was its last user, so this test must come
  // after it.
  if (!GlobalFontCache) {
    GlobalFontCache = new FontCache();
    GlobalFontCache->Init(device);
  }
  cachedText_.Assign("");
  triangleCount_ = 0;

  FontSlot* slot = nullptr;
  if (!GlobalFontCache->Acquire(size, face ? face : "Arial", bold, italic, &slot) || !slot) {
    Release();
    return false;
  }
  // The texture still belongs to the cache; the font holds it through the slot's count and does
  // not release it directly.
  texture_ = slot->texture;
  texWidth_ = slot->width;
  texHeight_ = slot->height;
  scale_ = slot->scale;
  slotIndex_ = slot->index;
  std::memcpy(glyphs_, slot->glyphs, sizeof(glyphs_));

  // A quad is two triangles, six vertices: 256 quads take 1536 vertices of 24 bytes, 36864 bytes.
  if (FAILED(device->CreateVertexBuffer(kMaxQuads * 6 * sizeof(TextVertex), 0, kFVF, D3DPOOL_MANAGED, &vb_)) || !vb_) {
    vb_ = nullptr;
    Release();
    return false;
  }

  DWORD z = TRUE;
  device->GetRenderState(D3DRS_ZENABLE, &z);
  bool blocks = RecordBlock(device, &savedBlock_) && RecordBlock(device, &drawBlock_);
  device->SetRenderState(D3DRS_ZENABLE, z);
  if (!blocks) {
    Release();
    return false;
  }

  int w = 0, h = 0;
  if (!DepthStencilSize(device, &w, &h)) {
    Release();
    return false;
  }
  // One unit is one pixel, with the origin in the middle and y upwards. base_ converts from pixels
  // counted down from the top left: at 800 by 600, point (0, 0) goes to (-400, 300).
  D3DXMatrixOrthoLH(&projection_, static_cast<float>(w), static_cast<float>(h), 0.0f, 1.0f);
  D3DXMatrixIdentity(&view_);
  D3DXMatrixIdentity(&base_);
  base_._22 = -1.0f;
  base_._41 = static_cast<float>(-(w / 2));
  base_._42 = static_cast<float>(h / 2);
  cachedColor_ = 0xFFFFFFFF;
  return true;
}

// Glyph rectangles are fractions of the texture, so the width is turned back into texels and
// divided by scale_ to undo a font drawn smaller. A glyph of 8 texels at scale 0.5 advances 8 /
// 0.5 + 1 = 17 pixels. DrawText repeats this formula for its quads, and the two must agree or
// aligned lines shift.
float Font::Advance(unsigned char code) const {
  if (scale_ <= 0) return 1.0f;
  return (glyphs_[code].right - glyphs_[code].left) * texWidth_ / scale_ + 1.0f;
}

float Font::LineHeight() const {
  if (scale_ <= 0) return 0.0f;
  const GlyphRect& sp = glyphs_[' '];
  return (sp.bottom - sp.top) * texHeight_ / scale_;
}

// The last line is compared after the loop because no newline ends it. With a line height of 16,
// two lines measure 16 + 17 = 33; null or empty text has width 0 and the height of one line.
void Font::MeasureText(const char* text, float* width, float* height) const {
  float L = LineHeight();
  float w = 0, line = 0;
  int breaks = 0;
  if (text) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
      if (*p == '\n') {
        if (line > w) w = line;
        line = 0;
        ++breaks;
        continue;
      }
      line += Advance(*p);
    }
  }
  if (line > w) w = line;
  if (width) *width = w;
  if (height) *height = L + breaks * (L + 1.0f);
}

bool Font::DrawText(const FloatRect& rect, const char* text, DWORD color, unsigned flags) {
  if (!device_) return false;
  if (!text) text = "";
  IDirect3DDevice8* d = device_;
  // The caller's values must be captured before the draw block overwrites them.
  if (savedBlock_) d->CaptureStateBlock(savedBlock_);
  if (drawBlock_) d->ApplyStateBlock(drawBlock_);
  d->SetTexture(0, texture_);
  d->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
  d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  d->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
  d->SetVertexShader(kFVF);
  d->SetPixelShader(0);

  float W = 0, H = 0;
  MeasureText(text, &W, &H);
  // For a rectangle from 100 to 300 and a text 80 wide, the anchor is 140 at the left, 200 centred
  // and 220 at the right.
  float ax = rect.left + W / 2;
  if (flags & FONT_CENTER_X)
    ax = rect.left + (rect.right - rect.left) / 2;
  else if (flags & FONT_RIGHT)
    ax = rect.right - W;
  float ay = rect.top + H / 2;
  if (flags & FONT_CENTER_Y)
    ay = rect.top + (rect.bottom - rect.top) / 2;
  else if (flags & FONT_BOTTOM)
    ay = rect.bottom - H / 2;

  D3DMATRIX oldWorld, oldProj, oldView;
  d->GetTransform(D3DTS_WORLD, &oldWorld);
  d->GetTransform(D3DTS_PROJECTION, &oldProj);
  d->GetTransform(D3DTS_VIEW, &oldView);
  D3DXMATRIX shift, world;
  // base_ is applied first and has already flipped y, so moving down by ay takes a negative shift.
  D3DXMatrixTranslation(&shift, ax, -ay, 0.0f);
  D3DXMatrixMultiply(&world, &base_, &shift);
  d->SetTransform(D3DTS_WORLD, &world);
  d->SetTransform(D3DTS_PROJECTION, &projection_);
  d->SetTransform(D3DTS_VIEW, &view_);

  // The quads lie relative to the anchor, so a rectangle that only moved reuses them; other
  // flags or clip edges at another distance from the anchor need new quads.
  float clipLeft = rect.left - ax, clipRight = rect.right - ax;
  bool sameText = std::strcmp(cachedText_.GetText(), text) == 0;
  // The edges are compared to a hundredth of a pixel: a rectangle moved by fractions gives
  // distances that differ only in their last bits, which must not rebuild the quads.
  bool sameLayout = flags == cachedFlags_ && std::fabs(clipLeft - cachedClipLeft_) < 0.01f &&
                    std::fabs(clipRight - cachedClipRight_) < 0.01f;
  if (!sameText || !sameLayout) {
    BYTE* data = nullptr;
    triangleCount_ = 0;
    if (SUCCEEDED(vb_->Lock(0, 0, &data, 0)) && data) {
      TextVertex* v = reinterpret_cast<TextVertex*>(data);
      float L = LineHeight();
      const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
      float y = -H / 2;
      unsigned quads = 0;
      while (true) {
        // One line: its width decides where it starts.
        const unsigned char* end = p;
        float lineW = 0;
        while (*end && *end != '\n') lineW += Advance(*end++);
        float x = -W / 2;
        if (flags & FONT_CENTER_X)
          x = -lineW / 2;
        else if (flags & FONT_RIGHT)
          x = W - lineW;
        for (; p < end; ++p) {
          const GlyphRect& g = glyphs_[*p];
          float w = (g.right - g.left) * texWidth_ / scale_ + 1.0f;
          float h = (g.bottom - g.top) * texHeight_ / scale_ + 1.0f;
          // A glyph crossing the left or right edge is left out whole; top and bottom are not
          // checked. Skipped glyphs and spaces still advance x, so the others keep their places.
          // The quad limit keeps the copy inside the buffer.
          if (*p != ' ' && ax + x >= rect.left && ax + x + w <= rect.right && quads < static_cast<unsigned>(kMaxQuads)) {
            // Both triangles run clockwise on screen; the culling mode would drop the opposite
            // order.
            TextVertex q[6] = {
                {x, y + h, 0.9f, color, g.left, g.bottom},     {x, y, 0.9f, color, g.left, g.top},
                {x + w, y + h, 0.9f, color, g.right, g.bottom}, {x + w, y, 0.9f, color, g.right, g.top},
                {x + w, y + h, 0.9f, color, g.right, g.bottom}, {x, y, 0.9f, color, g.left, g.top}};
            std::memcpy(v + quads * 6, q, sizeof(q));
            ++quads;
          }
          x += w;
        }
        if (!*end) break;
        p = end + 1;
        y += L;
      }
      triangleCount_ = quads * 2;
      vb_->Unlock();
    }
    cachedText_.Assign(text);
    cachedColor_ = color;
    cachedFlags_ = flags;
    cachedClipLeft_ = clipLeft;
    cachedClipRight_ = clipRight;
    ++rebuilds_;
  } else if (color != cachedColor_) {
    BYTE* data = nullptr;
    // A lock length of 0 would mean the whole buffer, so an empty text is ruled out first.
    if (triangleCount_ > 0 && SUCCEEDED(vb_->Lock(0, triangleCount_ * 3 * sizeof(TextVertex), &data, 0)) && data) {
      TextVertex* v = reinterpret_cast<TextVertex*>(data);
      for (unsigned i = 0; i < triangleCount_ * 3; ++i) v[i].color = color;
      vb_->Unlock();
    }
    cachedColor_ = color;
    ++recolors_;
  }

  d->SetStreamSource(0, vb_, sizeof(TextVertex));
  if (triangleCount_ > 0) d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, triangleCount_);

  if (savedBlock_) d->ApplyStateBlock(savedBlock_);
  // The state blocks hold no transforms, so these are put back by hand.
  d->SetTransform(D3DTS_WORLD, &oldWorld);
  d->SetTransform(D3DTS_PROJECTION, &oldProj);
  d->SetTransform(D3DTS_VIEW, &oldView);
  d->SetTexture(0, nullptr);
  return true;
}

void Font::Release() {
  if (vb_) {
    vb_->Release();
    vb_ = nullptr;
  }
  // The blocks can only be deleted through the device, so this precedes clearing device_.
  if (device_) {
    if (savedBlock_) device_->DeleteStateBlock(savedBlock_);
    if (drawBlock_) device_->DeleteStateBlock(drawBlock_);
  }
  savedBlock_ = drawBlock_ = 0;
  device_ = nullptr;
  texture_ = nullptr;
  // A font that never got a slot (or a second Release) leaves the cache alone.
  if (slotIndex_ >= 0 && GlobalFontCache) {
    GlobalFontCache->Release(slotIndex_);
    // Reset refuses while any slot is in use, so the cache goes only with its last font.
    if (GlobalFontCache->Reset()) {
      delete GlobalFontCache;
      GlobalFontCache = nullptr;
    }
  }
  slotIndex_ = -1;
  cachedText_.Assign("");
  triangleCount_ = 0;
  cachedColor_ = 0xFFFFFFFF;
}
