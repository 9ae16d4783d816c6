/*
 * Keeps one font and draws text with it; a Create with no device fails before Release, so the
 * earlier font stays usable.
 */
#include "gui/TextWriter.h"

bool TextWriter::Create(const FontProperty& p) {
  if (!p.device) return false;
  Release();
  device_ = p.device;
  return font_.Create(device_, p.face.GetText(), p.size, p.bold, p.italic);
}

void TextWriter::Release() {
  device_ = nullptr;
  font_.Release();
}

bool TextWriter::DrawText(const char* text, const FloatRect& rect, DWORD color, unsigned flags) {
  return font_.DrawText(rect, text, color, flags);
}
