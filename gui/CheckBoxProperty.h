// Description of a CheckBox: the picture part describes the box; a check-mark picture and a
// caption sit on rectangles relative to the box's top-left corner.
#pragma once
#include <cstring>

#include "gui/PictureProperty.h"

class CheckBoxProperty : public PictureProperty {
 public:
  CheckBoxProperty() { std::memset(&checkMaterial, 0, sizeof(checkMaterial)); }

  D3DMATERIAL8 checkMaterial;
  int checkBlendMode = 0;
  String260 checkFile;
  int checkAlphaTexture = 0;
  String260 face = String260("Arial");
  String260 caption;
  unsigned alignment = 5;
  int bold = 0;
  int size = 18;
  FloatRect checkRect;    // relative
  FloatRect captionRect;  // relative
  int hasBox = 0;
  int initiallyChecked = 0;
};
