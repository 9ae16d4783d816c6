// Description of a Texture handle.
#pragma once
#include "app/String260.h"
#include "platform/d3d8/d3d8.h"

class TextureProperty {
 public:
  virtual ~TextureProperty() = default;
  String260 textureFile;
  IDirect3DDevice8* device = nullptr;
  int alphaTexture = 0;
};
