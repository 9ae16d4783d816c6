/*
 * Moves a texture reference between empty, raw and cached. The cache pointer decides who is told
 * when the texture is dropped; without a cache, slot -1 marks a texture that Release leaves alone.
 */
#include "scene/TextureRef.h"
#include "scene/TextureCache.h"

TextureRef::TextureRef() : texture(nullptr), flags(0), slot(-1), handle(-1), cache(nullptr) {}

TextureRef::~TextureRef() {
  Release();
  name.Assign("");
}

void TextureRef::Assign(const TextureRef& other) {
  if (&other == this) return;
  if (cache == other.cache && slot == other.slot && texture == other.texture) return;
  // The old cache must see this reference before its fields are overwritten below.
  if (cache) cache->Release(*this);
  texture = other.texture;
  flags = other.flags;
  name = other.name;
  cache = other.cache;
  slot = other.slot;
  handle = -1;
  // When neither Find nor Add takes the reference, it keeps the texture raw.
  if (cache && !cache->Find(*this) && !cache->Add(*this)) {
    slot = -1;
    cache = nullptr;
  }
}

void TextureRef::SetTexture(IDirect3DTexture8* tex) {
  if (cache) cache->Release(*this);
  texture = tex;
  name.Assign("");
  slot = -1;
  handle = -1;
  cache = nullptr;
}

void TextureRef::Release() {
  if (cache) {
    cache->Release(*this);
    cache = nullptr;
  } else if (slot != -1 && texture) {
    texture->Release();
  }
  texture = nullptr;
  name.Assign("");
  slot = -1;
  handle = -1;
  flags = 0;
  cache = nullptr;
}
