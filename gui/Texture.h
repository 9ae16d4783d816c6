// A picture's image: a shared texture reference obtained from the model loader's texture
// cache, or a raw texture a caller keeps owning. Empty when the image could not be loaded.
#pragma once
#include "gui/TextureProperty.h"
#include "platform/d3d8/d3d8.h"

class TextureRef;

class Texture {
 public:
  Texture() = default;
  virtual ~Texture() { Release(); }
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  virtual bool Create(const TextureProperty& property);
  virtual void Release();
  virtual void Load(const char* file);
  virtual void Apply(IDirect3DTexture8* texture);
  virtual IDirect3DTexture8* Get();

  int AlphaTexture() const { return alphaTexture_; }

 private:
  IDirect3DDevice8* device_ = nullptr;
  TextureRef* ref_ = nullptr;
  int alphaTexture_ = 0;
};
