#include "app/XmlDocument.h"
#include "platform/win32/Path.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// A text as read in text mode: every CR LF and every lone CR becomes one line feed.
std::string NormaliseLineEnds(const char* text, size_t length) {
  std::string out;
  out.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < length && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Removes the whitespace inside tags that do not end in "/>" and between a tag's end and
// the next '<'. Whitespace inside self-closing tags separates the attributes and stays.
std::string CleanWhitespace(const std::string& in) {
  std::string out;
  out.reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    if (in[i] != '<') {
      if (!IsSpace(in[i])) out += in[i];  // stray text: kept (it never forms a tag)
      ++i;
      continue;
    }
    size_t close = in.find('>', i);
    if (close == std::string::npos) {
      out.append(in, i, std::string::npos);
      break;
    }
    bool selfClosing = close > i && in[close - 1] == '/';
    for (size_t k = i; k <= close; ++k)
      if (selfClosing || !IsSpace(in[k])) out += in[k];
    i = close + 1;
    while (i < in.size() && IsSpace(in[i])) ++i;
  }
  return out;
}

class Parser {
 public:
  explicit Parser(const std::string& text) : t_(text) {}

  // Parses one element starting at or after pos_ onto the end of `list` (the caller turns
  // the list newest first once it is complete: inserting at the front each time would make
  // parsing quadratic in the number of siblings).
  void Element(XmlNodeList& list, int depth) {
    size_t open = t_.find('<', pos_);
    if (open == std::string::npos) { pos_ = t_.size(); return; }
    size_t close = t_.find('>', open);
    if (close == std::string::npos) {
      Damaged("the text ends inside a tag");
      pos_ = t_.size();
      return;
    }
    if (close > open && t_[close - 1] == '/') {
      SelfClosing(list, open, close);
      return;
    }
    list.emplace_back();
    XmlNode& self = list.back();
    self.Name.Assign(t_.substr(open + 1, close - open - 1).c_str());
    pos_ = close + 1;
    std::string closing = "</" + t_.substr(open + 1, close - open - 1) + ">";
    struct NewestFirst {  // whichever way the element ends
      XmlNode& node;
      ~NewestFirst() {
        if (node.Children) std::reverse(node.Children->begin(), node.Children->end());
      }
    } order{self};
    while (pos_ < t_.size()) {
      if (t_[pos_] != '<') {  // stray text between elements is skipped
        pos_ = t_.find('<', pos_);
        if (pos_ == std::string::npos) pos_ = t_.size();
        continue;
      }
      if (t_.compare(pos_, closing.size(), closing) == 0) { pos_ += closing.size(); return; }
      if (t_.compare(pos_, 2, "</") == 0) {
        // A closing tag of another name: taken as the end of this element.
        Damaged("a closing tag does not match its element");
        size_t end = t_.find('>', pos_);
        pos_ = end == std::string::npos ? t_.size() : end + 1;
        return;
      }
      if (depth >= 64) {  // deeper than any menu: give up safely
        Damaged("elements nested too deep");
        pos_ = t_.size();
        return;
      }
      size_t before = pos_;
      if (!self.Children) self.Children = std::make_shared<XmlNodeList>();
      Element(*self.Children, depth + 1);
      if (pos_ <= before) pos_ = before + 1;  // always move on
    }
    Damaged("the text ends inside an element");
  }

  // The first damage found, or null.
  const char* damage_ = nullptr;
  size_t pos_ = 0;

 private:
  void SelfClosing(XmlNodeList& list, size_t open, size_t close) {
    size_t nameStart = open + 1;
    size_t nameEnd = nameStart;
    while (nameEnd < close - 1 && !IsSpace(t_[nameEnd])) ++nameEnd;
    list.emplace_back();
    XmlNode& self = list.back();
    self.Name.Assign(t_.substr(nameStart, nameEnd - nameStart).c_str());
    size_t p = nameEnd;
    size_t limit = close - 1;  // the '/' of "/>"
    while (p < limit) {
      while (p < limit && IsSpace(t_[p])) ++p;
      if (p >= limit || t_[p] == '/') break;
      size_t eq = t_.find('=', p);
      if (eq == std::string::npos || eq >= limit) break;
      size_t ns = p, ne = eq;
      while (ne > ns && IsSpace(t_[ne - 1])) --ne;
      size_t q = eq + 1;
      while (q < limit && IsSpace(t_[q])) ++q;
      if (q >= limit || t_[q] != '"') break;
      size_t vEnd = t_.find('"', q + 1);
      if (vEnd == std::string::npos || vEnd > limit) break;
      if (!self.Children) self.Children = std::make_shared<XmlNodeList>();
      self.Children->emplace_back();
      XmlNode& attribute = self.Children->back();
      attribute.Name.Assign(t_.substr(ns, ne - ns).c_str());
      attribute.Value.Assign(t_.substr(q + 1, vEnd - q - 1).c_str());
      p = vEnd + 1;
    }
    if (self.Children) std::reverse(self.Children->begin(), self.Children->end());
    pos_ = close + 1;
  }

  void Damaged(const char* what) {
    if (!damage_) damage_ = what;
  }

  const std::string& t_;
};

}  // namespace

bool XmlDocument::Load(const char* fileName) {
  TopLevel.clear();
  Damage.Assign("");
  FILE* f = OpenGameFile(fileName, "rb");
  if (!f) return false;
  std::string data;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data.append(buffer, n);
  bool readError = std::ferror(f) != 0;  // a folder of that name, a read that failed
  std::fclose(f);
  if (readError) return false;
  return LoadFromText(data.data(), data.size());
}

bool XmlDocument::LoadFromText(const char* text, size_t length) {
  TopLevel.clear();
  std::string t = NormaliseLineEnds(text ? text : "", text ? length : 0);
  size_t decl = t.find('>');
  t = decl == std::string::npos ? std::string() : t.substr(decl + 1);
  t = CleanWhitespace(t);
  Parser parser(t);
  parser.Element(TopLevel, 0);
  Damage.Assign(parser.damage_ ? parser.damage_ : "");
  // No root element: nothing of the menus can be read, as with a missing file.
  if (TopLevel.empty() || TopLevel.front().Name.GetText()[0] == 0) {
    TopLevel.clear();
    return false;
  }
  return true;
}

bool XmlDocument::GetString(const char* key, const char* attribute, String260& out) const {
  const XmlNode* node = Root();
  if (!node || !key || !attribute) return false;
  char part[260];
  const char* p = key;
  for (;;) {
    size_t n = 0;
    while (*p && *p != '.') {
      if (n < sizeof part - 1) part[n++] = Upper(*p);
      ++p;
    }
    part[n] = 0;
    node = node->FindChild(part);
    if (!node) return false;
    if (*p == 0) break;
    ++p;
  }
  size_t n = 0;
  for (const char* a = attribute; *a && n < sizeof part - 1; ++a) part[n++] = Upper(*a);
  part[n] = 0;
  const XmlNode* value = node->FindChild(part);
  if (!value) return false;
  out = value->Value;
  return true;
}

bool XmlDocument::GetInt(const char* key, const char* attribute, int& out) const {
  String260 text;
  bool found = GetString(key, attribute, text);
  const char* s = text.GetText();
  bool negative = false;
  if (*s == '-' || *s == '+') { negative = *s == '-'; ++s; }
  long long v = 0;
  while (*s >= '0' && *s <= '9') {
    if (v < 100000000000LL) v = v * 10 + (*s - '0');
    ++s;
  }
  if (negative) v = -v;
  if (v > 2147483647LL) v = 2147483647LL;
  if (v < -2147483648LL) v = -2147483648LL;
  out = static_cast<int>(v);
  return found;
}

bool XmlDocument::GetColor(const char* key, const char* attribute, unsigned& out) const {
  String260 text;
  if (!GetString(key, attribute, text)) return false;
  const char* s = text.GetText();
  if (*s) ++s;  // the '#'
  unsigned long v = std::strtoul(s, nullptr, 16);
  out = static_cast<unsigned>(v) - 0x1000000u;
  return true;
}
