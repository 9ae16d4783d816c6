// A handle on one texture: empty, shared through the texture cache, or raw (not owned).
#pragma once
#include "app/String260.h"
#include "platform/d3d8/d3d8.h"

class TextureCache;

class TextureRef {
 public:
  TextureRef();
  ~TextureRef();
  TextureRef(const TextureRef&) = delete;             // the cache keeps our address
  TextureRef& operator=(const TextureRef&) = delete;

  // Makes this reference share what `other` holds (through the cache when it is cached).
  void Assign(const TextureRef& other);
  // Holds `texture` raw: not owned, not cached.
  void SetTexture(IDirect3DTexture8* texture);
  IDirect3DTexture8* Get() const { return texture; }
  void Release();

  IDirect3DTexture8* texture;
  int flags;       // 1: never shared by name
  int slot;        // index in the cache, -1 for none
  int handle;      // index in the cache's reference table, -1 for none
  String260 name;
  TextureCache* cache;
};
