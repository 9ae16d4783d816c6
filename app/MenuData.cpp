/*
 * Looks up values of the global menu document by key and attribute, and answers false instead of
 * failing while no document is set.
 */
#include "app/MenuData.h"
#include "app/String260.h"
#include "app/XmlDocument.h"

XmlDocument* MenuXml = nullptr;

bool GetMenuString(const char* key, const char* attribute, char* buffer, size_t bufferSize) {
  if (!MenuXml || !buffer) return false;
  String260 value;
  if (!MenuXml->GetString(key, attribute, value)) return false;
  CopyText(buffer, bufferSize, value.GetText());
  return true;
}

// value may be null when only the presence of the attribute matters.
bool GetMenuInt(const char* key, const char* attribute, int* value) {
  int v = 0;
  bool found = MenuXml ? MenuXml->GetInt(key, attribute, v) : false;
  if (value) *value = v;
  return found;
}

bool GetMenuColor(const char* key, const char* attribute, unsigned* value) {
  if (!MenuXml || !value) return false;
  return MenuXml->GetColor(key, attribute, *value);
}
