// Description of a Label: a caption in one font and three state colours.
#pragma once
#include "app/FloatRect.h"
#include "app/String260.h"
#include "gui/ControlProperty.h"
#include "platform/d3d8/d3d8.h"

class LabelProperty : public ControlProperty {
 public:
  String260 face = String260("Arial");
  String260 caption;
  FloatRect rect;  // screen pixels
  IDirect3DDevice8* device = nullptr;
  DWORD enabledColor = 0xFFFFFFFF;
  DWORD disabledColor = 0xFFFFFFFF;
  DWORD selectedColor = 0xFFFFFFFF;
  unsigned alignment = 5;  // Font::DrawText flags: centred both ways
  int bold = 0;
  int size = 18;  // screen pixels
  int italic = 0;
};
