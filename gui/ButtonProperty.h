// Description of a Button: a label with up to three face pictures.
#pragma once
#include <cstring>

#include "gui/LabelProperty.h"

class ButtonProperty : public LabelProperty {
 public:
  ButtonProperty() {
    std::memset(&normalMaterial, 0, sizeof(normalMaterial));
    std::memset(&pressedMaterial, 0, sizeof(pressedMaterial));
    std::memset(&hoverMaterial, 0, sizeof(hoverMaterial));
  }

  int captionInOwnRect = 1;  // 1: the caption is laid out in the button's rectangle
  FloatRect textRect;        // with 0: relative to the button's top-left corner
  int hasNormal = 0;
  int hasPressed = 0;
  int hasHover = 0;
  D3DMATERIAL8 normalMaterial;
  int normalBlendMode = 0;
  String260 normalFile;
  String260 pressedFile;
  String260 hoverFile;
  int normalAlphaTexture = 0;
  D3DMATERIAL8 pressedMaterial;
  int pressedBlendMode = 0;
  int pressedAlphaTexture = 0;
  D3DMATERIAL8 hoverMaterial;
  int hoverBlendMode = 0;
  int hoverAlphaTexture = 0;
};
