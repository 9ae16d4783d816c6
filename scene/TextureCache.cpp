/*
 * Keeps each loaded texture in a slot with a count of its users, and a list of pointers to the
 * references using it. Find and Add both end in Take, which ties a reference to its slot; Release
 * undoes this and frees the slot with the last user. Freed slots and handles are reused, so other
 * indices stay valid. A registered reference must stay at its address until released, since
 * ReleaseAll writes through the stored pointers.
 */
#include "scene/TextureCache.h"
#include <algorithm>
#include "scene/TextureRef.h"

TextureCache::~TextureCache() { ReleaseAll(); }

void TextureCache::Take(TextureRef& ref, int s) {
  ref.slot = s;
  ref.texture = entries[s].texture;
  // Only this count rises; the cache holds the texture itself once, however many references share
  // it.
  counts[s]++;
  ref.cache = this;
  int h;
  if (!freeHandles.empty()) {
    h = freeHandles.back();
    freeHandles.pop_back();
    refs[h] = &ref;
  } else {
    h = (int)refs.size();
    refs.push_back(&ref);
  }
  ref.handle = h;
  usedHandles.push_back(h);
}

bool TextureCache::Find(TextureRef& ref) {
  if (entries.empty()) return false;
  // A slot that still names this texture is taken whatever its flags (copies of a
  // never-shared texture); a freed slot has no texture and is never taken.
  if (ref.slot >= 0 && ref.slot < (int)entries.size() && entries[ref.slot].texture &&
      entries[ref.slot].name == ref.name) {
    Take(ref, ref.slot);
    return true;
  }
  for (int s : liveSlots) {
    const TextureCacheEntry& e = entries[s];
    // Flags of 1 bar sharing by name, so several live entries can carry one name.
    if (e.flags != 1 && e.name == ref.name) {
      Take(ref, s);
      return true;
    }
  }
  return false;
}

bool TextureCache::Holds(const char* name) const {
  if (!name) return false;
  String260 n;
  n.Assign(name);
  for (int s : liveSlots)
    if (entries[s].flags != 1 && entries[s].texture && entries[s].name == n) return true;
  return false;
}

bool TextureCache::Add(TextureRef& ref) {
  int s;
  if (!freeSlots.empty()) {
    s = freeSlots.back();
    freeSlots.pop_back();
    counts[s] = 0;
  } else {
    s = (int)entries.size();
    entries.emplace_back();
    counts.push_back(0);
  }
  entries[s].name = ref.name;
  entries[s].flags = ref.flags;
  entries[s].texture = ref.texture;
  liveSlots.push_back(s);
  Take(ref, s);
  return true;
}

void TextureCache::Release(TextureRef& ref) {
  ref.cache = nullptr;
  int s = ref.slot;
  // The name is compared as well as the slot, because a freed slot may since have been given to
  // another texture.
  if (s >= 0 && s < (int)entries.size() && entries[s].texture && entries[s].name == ref.name) {
    ref.texture = nullptr;
    if (--counts[s] <= 0) {
      counts[s] = 0;
      entries[s].texture->Release();
      entries[s].texture = nullptr;
      liveSlots.erase(std::remove(liveSlots.begin(), liveSlots.end(), s), liveSlots.end());
      freeSlots.push_back(s);
    }
    ref.name.Assign("");
    ref.slot = -1;
    int h = ref.handle;
    // If the handle is registered to another reference, the address check leaves that registration
    // alone.
    if (h >= 0 && h < (int)refs.size() && refs[h] == &ref) {
      refs[h] = nullptr;
      usedHandles.erase(std::remove(usedHandles.begin(), usedHandles.end(), h), usedHandles.end());
      freeHandles.push_back(h);
    }
    ref.handle = -1;
    return;
  }
  // Not one of ours: treated as a raw texture that this reference owns.
  ref.name.Assign("");
  ref.slot = -1;
  if (ref.texture) {
    ref.texture->Release();
    ref.texture = nullptr;
  }
}

void TextureCache::ReleaseAll() {
  for (int s : liveSlots) {
    if (entries[s].texture) entries[s].texture->Release();
    entries[s].texture = nullptr;
  }
  // Emptied before the vectors are cleared, so that no registered reference keeps a released
  // texture or a slot that is gone.
  for (int h : usedHandles) {
    TextureRef* r = refs[h];
    if (!r) continue;
    r->texture = nullptr;
    r->slot = -1;
    r->handle = -1;
    r->name.Assign("");
    r->cache = nullptr;
  }
  entries.clear();
  counts.clear();
  freeSlots.clear();
  liveSlots.clear();
  refs.clear();
  freeHandles.clear();
  usedHandles.clear();
}
