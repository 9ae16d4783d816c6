// Description of a ListBox; the picture part describes the optional background picture
// over the whole rectangle. Rectangles of the parts are relative to the list's corner.
#pragma once
#include <cstring>

#include "gui/FontProperty.h"
#include "gui/PictureProperty.h"
#include "gui/ScrollBarProperty.h"

typedef void (*SelectCallback)(Control* control, float x, float y, int row);

class ListBoxProperty : public PictureProperty {
 public:
  ListBoxProperty() {
    std::memset(&highlightMaterial, 0, sizeof(highlightMaterial));
    rowFont.size = 20;
  }

  int iconsShown = 0;
  int hasScrollBar = 0;
  ScrollBarProperty scrollBar;
  int hasBackground = 0;
  FloatRect textArea;
  int hasHighlight = 0;
  D3DMATERIAL8 highlightMaterial;
  int highlightBlendMode = 0;
  FloatRect highlightRect;  // only its height counts
  String260 highlightFile;
  int highlightAlphaTexture = 0;
  FontProperty rowFont;
  DWORD textColor = 0xFFFFFFFF;
  DWORD markedColor = 0xFFFFFFFF;
  unsigned alignment = 4;
  int colorMarkedRow = 0;
  float leftMargin = 5;
  SelectCallback onSelect = nullptr;
  int rowHints = 0;
  float rowSpacing = 2;
};
