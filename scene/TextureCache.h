// Textures read from files, shared by file name with a reference count per texture.
#pragma once
#include <vector>
#include "app/String260.h"
#include "platform/d3d8/d3d8.h"

class TextureRef;

struct TextureCacheEntry {
  String260 name;
  int flags = 0;
  IDirect3DTexture8* texture = nullptr;
};

class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Shares a texture already held: by the reference's slot when it still names that entry,
  // otherwise the first shareable live entry of the reference's name.
  bool Find(TextureRef& ref);
  // Whether a live entry of this name may be shared (Find would take it).
  bool Holds(const char* name) const;
  // Registers the texture just read into `ref` (the cache takes it over).
  bool Add(TextureRef& ref);
  // Gives one reference back; the texture goes when its last reference does.
  void Release(TextureRef& ref);
  // Releases every texture and empties every registered reference.
  void ReleaseAll();

  int EntryCount() const { return (int)entries.size(); }
  int LiveCount() const { return (int)liveSlots.size(); }
  int RefCount(int slot) const { return slot >= 0 && slot < (int)counts.size() ? counts[slot] : 0; }

 private:
  void Take(TextureRef& ref, int slot);

  std::vector<TextureCacheEntry> entries;
  std::vector<int> counts;
  std::vector<int> freeSlots;
  std::vector<int> liveSlots;
  std::vector<TextureRef*> refs;
  std::vector<int> freeHandles;
  std::vector<int> usedHandles;
};
