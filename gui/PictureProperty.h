// Description of a Picture: a textured screen rectangle.
#pragma once
#include <cstring>

#include "app/FloatRect.h"
#include "app/String260.h"
#include "gui/ControlProperty.h"
#include "platform/d3d8/d3d8.h"

class PictureProperty : public ControlProperty {
 public:
  PictureProperty() { std::memset(&material, 0, sizeof(material)); }

  D3DMATERIAL8 material;   // its diffuse alpha fades the picture in blend mode 1
  int blendMode = 0;       // 0 or 1
  FloatRect rect;          // screen pixels
  String260 textureFile;   // looked up through the model loader's search paths
  IDirect3DDevice8* device = nullptr;
  int alphaTexture = 0;    // 1: blend by the texture's alpha channel

  // The picture part of a larger description (a background, a box, a track), without the
  // callbacks, which belong to the control that owns the picture.
  PictureProperty PicturePart() const {
    PictureProperty p = *this;
    p.OnCreate = nullptr;
    p.OnDraw = nullptr;
    p.OnMouseOver = p.OnPress = p.OnHold = p.OnClick = p.OnDoubleClick = nullptr;
    return p;
  }
};
