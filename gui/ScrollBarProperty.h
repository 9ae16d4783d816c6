// Description of a ScrollBar; the picture part describes the optional track picture over
// the whole rectangle. Rectangles of the parts are relative to the bar's top-left corner.
#pragma once
#include <cstring>

#include "gui/ButtonProperty.h"
#include "gui/PictureProperty.h"

class ScrollBarProperty : public PictureProperty {
 public:
  ScrollBarProperty() { std::memset(&thumbMaterial, 0, sizeof(thumbMaterial)); }

  FloatRect thumbRect;
  FloatRect trackRect;  // the range the thumb's centre runs along
  D3DMATERIAL8 thumbMaterial;
  int thumbBlendMode = 0;
  String260 thumbFile;
  int thumbAlphaTexture = 0;
  int hasTrack = 0;
  float initialValue = 0;
  float maximum = 0;
  float minimum = 0;
  int horizontal = 0;
  ButtonProperty decrement;  // its rect is relative
  ButtonProperty increment;
  int hasDecrement = 0;
  int hasIncrement = 0;
};
