// A fixed text of 260 bytes: at most 259 characters and a terminating zero. A value member of
// records that are saved whole, passed and returned by value.
//
// Every operation is bounded: a text that does not fit is cut at 259 characters (and at a
// character boundary of the text as bytes), so nothing ever writes past the 260 bytes.
#pragma once
#include <cstddef>

// Copies src into dst of `size` bytes, cutting it to size - 1 characters; always terminates
// dst (for size > 0). Returns dst. A null src copies "".
char* CopyText(char* dst, size_t size, const char* src);
// Appends src to the text in dst (of `size` bytes), cutting as CopyText does. Returns dst.
char* AppendText(char* dst, size_t size, const char* src);

class String260 {
 public:
  static const size_t Capacity = 260;

  String260();
  String260(const char* text);
  String260(const String260& other);
  ~String260();
  String260& operator=(const String260& other);

  String260& Assign(const char* text);
  size_t Length() const;
  char* At(size_t n);
  const char* At(size_t n) const;
  String260& Append(const char* text);
  // Equal when the texts compare equal as strings (bytes after the terminator do not count).
  bool operator==(const String260& other) const;
  bool operator!=(const String260& other) const;
  String260 ConcatString(String260 other) const;
  String260 Concat(const char* text) const;
  char* GetText() { return text_; }
  const char* GetText() const { return text_; }

 private:
  char text_[Capacity];
};

static_assert(sizeof(String260) == 260, "String260 is saved inside records");

// Turns every '*' of the text into a line break (menu.xml texts mark their breaks so).
char* StarsToLineBreaks(char* text);
