// Description of a text style for a TextWriter.
#pragma once
#include "app/String260.h"
#include "platform/d3d8/d3d8.h"

class FontProperty {
 public:
  virtual ~FontProperty() = default;
  String260 face = String260("Arial");
  IDirect3DDevice8* device = nullptr;
  int bold = 0;
  int size = 18;
  int italic = 0;
};
