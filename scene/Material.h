// One run of a model's triangles with its colours, texture and (rooms) lightmap.
#pragma once
#include "platform/d3d8/d3d8.h"
#include "scene/TextureRef.h"

class Material {
 public:
  Material();
  ~Material();
  Material(const Material&) = delete;
  Material& operator=(const Material&) = delete;

  // Copies every field; the texture is shared through the cache and the lightmap gets a
  // reference of its own.
  void Assign(const Material& other);
  void SetLightmap(IDirect3DTexture8* lightmap);  // takes over the caller's reference

  int FirstIndex;
  int IndexCount;
  int Overlay;
  int Blend;              // 0 opaque, 3, 4; anything else is never drawn
  D3DMATERIAL8 Colors;
  TextureRef Texture;
  IDirect3DTexture8* Lightmap;
  char TextureName[30];
  char MaterialName[30];
  int TextureFlags;
};
