// The reader of data\menu.xml: a restricted XML of the game's own (a declaration line, one
// root element; elements hold either only child elements or only attributes; no text, no
// comments, no entities). Values are looked up by a dotted element path below the root and
// an attribute name, both matched ignoring case.
#pragma once
#include "app/XmlNode.h"

class XmlDocument {
 public:
  // The top-level list: after a successful Load exactly one node, the root element.
  XmlNodeList TopLevel;

  // Empty after a clean parse; else what was wrong with the text ("the text ends inside an
  // element" ...): the parts read before the damage are kept. For the caller to log.
  String260 Damage;

  // False when the file cannot be opened or read (a folder of that name) or holds no root
  // element (an empty file). The name is a game path ("data\menu.xml").
  bool Load(const char* fileName);
  // Parses a text as Load parses a file (CR LF and lone CR count as line ends); false when
  // it holds no root element.
  bool LoadFromText(const char* text, size_t length);

  // False when the key or the attribute is missing (out untouched).
  bool GetString(const char* key, const char* attribute, String260& out) const;
  // The value as a decimal integer (an optional sign, then leading digits; 0 when none),
  // written whether or not it was found; the result is that of GetString.
  bool GetInt(const char* key, const char* attribute, int& out) const;
  // "#RRGGBB" as the opaque colour 0xFFRRGGBB; out untouched when missing.
  bool GetColor(const char* key, const char* attribute, unsigned& out) const;

  const XmlNode* Root() const { return TopLevel.empty() ? nullptr : &TopLevel.front(); }
};
