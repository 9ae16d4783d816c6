/*
 * Keeps fixed-size text terminated and inside its buffer: CopyText and AppendText do the bounding
 * for raw buffers, and String260's assigning and appending members go through them with Capacity,
 * so the cut is decided in one place.
 */
#include "app/String260.h"
#include <cstring>

char* CopyText(char* dst, size_t size, const char* src) {
  if (!dst || size == 0) return dst;
  if (!src) src = "";
  size_t n = std::strlen(src);
  if (n > size - 1) n = size - 1;
  // memmove lets src overlap dst, as when part of a text is copied onto itself.
  std::memmove(dst, src, n);
  dst[n] = 0;
  return dst;
}

char* AppendText(char* dst, size_t size, const char* src) {
  if (!dst || size == 0) return dst;
  size_t used = strnlen(dst, size);
  // No terminator within size: the last byte is zeroed and src is dropped.
  if (used >= size) { dst[size - 1] = 0; return dst; }
  CopyText(dst + used, size - used, src);
  return dst;
}

String260::String260() { std::memset(text_, 0, sizeof text_); }
// Zero-filled first so the bytes after the text are fixed too, since records are saved whole.
String260::String260(const char* text) { std::memset(text_, 0, sizeof text_); Assign(text); }
String260::String260(const String260& other) { std::memcpy(text_, other.text_, sizeof text_); }
String260::~String260() { std::memset(text_, 0, sizeof text_); }
String260& String260::operator=(const String260& other) {
  if (this != &other) std::memcpy(text_, other.text_, sizeof text_);
  return *this;
}

String260& String260::Assign(const char* text) {
  CopyText(text_, Capacity, text);
  return *this;
}

size_t String260::Length() const { return strnlen(text_, Capacity - 1); }
// An index past the end lands on the last byte: At(300) gives At(259).
char* String260::At(size_t n) { return text_ + (n < Capacity ? n : Capacity - 1); }
const char* String260::At(size_t n) const { return text_ + (n < Capacity ? n : Capacity - 1); }

String260& String260::Append(const char* text) {
  AppendText(text_, Capacity, text);
  return *this;
}

bool String260::operator==(const String260& other) const {
  return std::strncmp(text_, other.text_, Capacity) == 0;
}
bool String260::operator!=(const String260& other) const { return !(*this == other); }

String260 String260::ConcatString(String260 other) const { return Concat(other.text_); }
String260 String260::Concat(const char* text) const {
  String260 result(*this);
  result.Append(text);
  return result;
}

char* StarsToLineBreaks(char* text) {
  if (!text) return text;
  for (char* p = text; *p; ++p)
    if (*p == '*') *p = '\n';
  return text;
}
