/*
 * Animates a fixed set of digit billboards that share one vertex buffer, six vertices per slot.
 * Show restarts a slot, Update ages the slots, rebuilds their quads in the CPU copy and uploads
 * it, and Render draws the shown slots from that buffer. Load must have succeeded before Update or
 * Render is used.
 */
#include "scene/Cyfry.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include "app/Globals.h"
#include "scene/NSLoader.h"

float Cyfry::Sway(float age) { return 50 * std::cos(9 * age); }

// Opaque for the first second, then a linear fade: age 1.5 gives 0.5 and age 2 gives 0.
float Cyfry::Alpha(float age) { return age < 1 ? 1.0f : std::max(0.0f, 2 - age); }

bool Cyfry::Load(IDirect3DDevice8* dev) {
  Release();
  device = dev;
  for (int i = 0; i < DIGITS; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "Data\\Textures\\Game\\cyfra%d.tga", i + 1);
    if (ModelLoader) ModelLoader->LoadTexture(name, textures[i]);
  }
  for (Slot& s : Slots) s = Slot();
  vb = Billboard::CreateBuffer(device, SLOTS, cpu, true);
  return vb != nullptr;
}

void Cyfry::Show(int slot, const D3DXVECTOR3& position, int value) {
  if (slot < 0 || slot >= SLOTS) return;
  Slots[slot].position = position;
  // The value indexes the texture array, so it is clamped: 7 becomes 4.
  Slots[slot].value = std::max(0, std::min(value, DIGITS - 1));
  Slots[slot].age = 0;
  Slots[slot].shown = 1;
}

void Cyfry::Update(float dt, const D3DXVECTOR3& eye) {
  for (int i = 0; i < SLOTS; ++i) {
    Slot& s = Slots[i];
    s.age += dt;
    if (s.age > 2) s.shown = 0;
    // Slots is public and may be written without Show, so the index is clamped again before Render
    // uses it.
    s.value = std::max(0, std::min(s.value, DIGITS - 1));
    // The quad spans from the position to 60 above it, lifted and swaying sideways.
    D3DXVECTOR3 toEye(s.position.x - eye.x, 0, s.position.z - eye.z);
    // For a horizontal unit vector (x, z), (z, -x) is perpendicular, so the sway below runs across
    // the line of sight.
    D3DXVec3Normalize(&toEye, &toEye);
    const float side = Sway(s.age);
    const D3DXVECTOR3 centre(s.position.x + toEye.z * side, s.position.y + 30 + Lift(s.age),
                             s.position.z - toEye.x * side);
    Billboard::Vertex* q = cpu + i * 6;
    Billboard::Face(q, centre, eye, 30, 30);
    const float a = Alpha(s.age);
    const DWORD c = Billboard::Grey(a, a);
    for (int k = 0; k < 6; ++k) q[k].color = c;
  }
  Billboard::Upload(vb, cpu, SLOTS * 6);
}

void Cyfry::Render() {
  for (int i = 0; i < SLOTS; ++i)
    if (Slots[i].shown)
      Billboard::Draw(device, vb, textures[Slots[i].value].Get(), i * 6, 2, true);
}

void Cyfry::Release() {
  if (vb) vb->Release();
  vb = nullptr;
  for (TextureRef& t : textures) t.Release();
}
