// One node of the menu data: an element or an attribute. An element's attributes and child
// elements are all its children; an attribute has a value and no children. Children are
// kept newest first, so among siblings of one name the last one in the file is found.
// A copy of a node shares its child list.
#pragma once
#include <memory>
#include <vector>
#include "app/String260.h"

class XmlNode;
// Newest first: index 0 is the node inserted last.
typedef std::vector<XmlNode> XmlNodeList;

class XmlNode {
 public:
  String260 Name;
  String260 Value;
  std::shared_ptr<XmlNodeList> Children;  // null when the node has none

  // The first child whose upper-cased name equals upperName, or null.
  const XmlNode* FindChild(const char* upperName) const;
  // Inserts a child at the front of the list (creating the list) and returns it.
  XmlNode& AddChildFront(const XmlNode& child);
};
