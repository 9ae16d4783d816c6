/*
 * Manages one material's colours, names and two kinds of texture reference. Assign is the way to
 * copy, since it keeps the reference counts right; the destructor gives both references back.
 */
#include "scene/Material.h"
#include <cstring>

namespace {
void CopyName(char (&dst)[30], const char* src) {
  // strncpy writes no terminator when the source fills the space, so names are cut to 29
  // characters and closed by hand.
  std::strncpy(dst, src, sizeof dst - 1);
  dst[sizeof dst - 1] = 0;
}
}  // namespace

Material::Material()
    : FirstIndex(0), IndexCount(0), Overlay(0), Blend(0), Lightmap(nullptr), TextureFlags(1) {
  std::memset(&Colors, 0, sizeof Colors);
  CopyName(TextureName, "None Texture");
  CopyName(MaterialName, "None Material");
  Texture.flags = 1;
}

Material::~Material() {
  Texture.Release();
  SetLightmap(nullptr);
}

void Material::SetLightmap(IDirect3DTexture8* lightmap) {
  if (Lightmap) Lightmap->Release();
  Lightmap = lightmap;
}

void Material::Assign(const Material& other) {
  if (&other == this) return;
  FirstIndex = other.FirstIndex;
  IndexCount = other.IndexCount;
  Overlay = other.Overlay;
  Blend = other.Blend;
  Colors = other.Colors;
  Texture.Assign(other.Texture);
  // SetLightmap takes over a reference, so one is added first; otherwise both materials would
  // release the same one.
  if (other.Lightmap) other.Lightmap->AddRef();
  SetLightmap(other.Lightmap);
  std::memcpy(TextureName, other.TextureName, sizeof TextureName);
  std::memcpy(MaterialName, other.MaterialName, sizeof MaterialName);
  TextureFlags = other.TextureFlags;
}
