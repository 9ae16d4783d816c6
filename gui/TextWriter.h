// A free-standing text tool with one font: the edit box, lists, grids, the hint, the HUD and
// the help pages draw their texts through it.
#pragma once
#include "gui/Font.h"
#include "gui/FontProperty.h"

class TextWriter {
 public:
  TextWriter() = default;
  virtual ~TextWriter() { Release(); }
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  virtual bool Create(const FontProperty& property);
  virtual void Release();
  virtual bool DrawText(const char* text, const FloatRect& rect, DWORD color, unsigned flags);

  Font& GetFont() { return font_; }
  const Font& GetFont() const { return font_; }

 private:
  IDirect3DDevice8* device_ = nullptr;
  Font font_;
};
