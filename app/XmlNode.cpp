/*
 * Searches and grows a node's child list from the front, so the entry inserted last is met first.
 */
#include "app/XmlNode.h"

static char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

const XmlNode* XmlNode::FindChild(const char* upperName) const {
  if (!Children || !upperName) return nullptr;
  for (const XmlNode& child : *Children) {
    const char* a = child.Name.GetText();
    const char* b = upperName;
    // Only the child's name is folded: "Menu" matches "MENU", while a lower-case upperName matches
    // nothing.
    while (*a && Upper(*a) == *b) { ++a; ++b; }
    if (*a == 0 && *b == 0) return &child;
  }
  return nullptr;
}

XmlNode& XmlNode::AddChildFront(const XmlNode& child) {
  if (!Children) Children = std::make_shared<XmlNodeList>();
  Children->insert(Children->begin(), child);
  return Children->front();
}
