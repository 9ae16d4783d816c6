// Description of a Grid: up to 10 columns, a header row and body rows.
#pragma once
#include "gui/FontProperty.h"
#include "gui/PictureProperty.h"
#include "gui/ScrollBarProperty.h"

class GridProperty : public PictureProperty {
 public:
  static constexpr int kColumns = 10;

  GridProperty() {
    bodyFont.size = headerFont.size = 20;
    bodyFont.bold = headerFont.bold = 1;
    for (int i = 0; i < kColumns; ++i) {
      columnWidths[i] = 20.0f;
      headerWidths[i] = 0.0f;
      bodyColors[i] = headerColors[i] = 0xFFFFFFFF;
      alignments[i] = 5;
    }
  }

  PictureProperty background;
  int hasBackground = 0;
  FontProperty bodyFont;
  FontProperty headerFont;
  int hasScrollBar = 0;
  ScrollBarProperty scrollBar;  // its rect is relative to the table's corner
  int columnCount = 2;
  float leftMargin = 0;
  float rightMargin = 0;
  float columnWidths[kColumns];
  float headerWidths[kColumns];  // above 10: the header label's own width, centred in its column
  float rowHeight = 40.0f;
  float headerHeight = 60.0f;
  DWORD bodyColors[kColumns];
  DWORD headerColors[kColumns];
  unsigned alignments[kColumns];
};
