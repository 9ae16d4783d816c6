// libFuzzer target: the menu data reader on any text, then look-ups of its own names.
#include "app/XmlDocument.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  XmlDocument doc;
  doc.LoadFromText(reinterpret_cast<const char*>(data), size);
  // Walk what was parsed and ask for every element path and attribute it holds.
  const XmlNode* root = doc.Root();
  if (root && root->Children) {
    for (const XmlNode& child : *root->Children) {
      String260 out;
      int v = 0;
      unsigned c = 0;
      doc.GetString(child.Name.GetText(), "Caption", out);
      doc.GetInt(child.Name.GetText(), "FontSize", v);
      doc.GetColor(child.Name.GetText(), "Color", c);
      if (child.Children)
        for (const XmlNode& grand : *child.Children) {
          std::string key = std::string(child.Name.GetText()) + "." + grand.Name.GetText();
          doc.GetString(key.c_str(), grand.Name.GetText(), out);
          doc.GetString(child.Name.GetText(), grand.Name.GetText(), out);
        }
    }
  }
  return 0;
}
