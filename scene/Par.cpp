/*
 * Animates a group of smoke puffs that drift away from a centre, with a sound at the start of each
 * burst. Load must come first, as it makes the buffers, texture and sound; Update then moves the
 * puffs and uploads quads turned to the eye, which Render draws. Burst flips at random intervals
 * and decides whether finished puffs start again.
 */
#include "scene/Par.h"
#include <algorithm>
#include <cmath>
#include "app/Globals.h"
#include "platform/win32/Rand15.h"
#include "scene/NSLoader.h"
#include "sound/tonbrel/client/CreateTonbrelSound.h"

namespace {
float Unit15() { return Rand15() / 32767.0f; }
}  // namespace

void Par::Roll(Puff& p) {
  p.angle = Rand15() * 6.28f / 32767.0f;
  p.distance = Rand15() * Radius / 32767.0f;
  p.dx = p.distance * std::cos(p.angle);
  p.dy = p.distance * std::sin(p.angle);
  p.speed = 0.8f + 0.4f * Unit15();
}

bool Par::Load(float x, float y, float z, float radius, int count) {
  Release();
  Centre = D3DXVECTOR3(x, y, z);
  Radius = radius;
  // Keeps the loops within the Puffs array.
  Count = std::max(0, std::min(count, int(MAX_PUFFS)));
  device = ModelLoader ? ModelLoader->Dev : nullptr;
  if (ModelLoader) ModelLoader->LoadTexture("Data\\Textures\\Game\\smok001.tga", texture);
  for (int i = 0; i < Count; ++i) {
    Puff& p = Puffs[i];
    Roll(p);
    p.t = Unit15();
    p.position = Centre;
  }
  Timer = 0;
  Burst = 0;
  NextSwitch = 5 + 15 * Unit15();
  vb = Billboard::CreateBuffer(device, Count, cpu);
  if (!vb) return false;
  if (!LoadTonbrelSound(Hiss, MainWindow, "Sound8")) return false;
  Hiss->SetVolume(OtherSoundVolume);
  return true;
}

void Par::Update(float dt, const D3DXVECTOR3& eye) {
  Timer += dt;
  if (Timer > NextSwitch) {
    Timer = 0;
    NextSwitch = 5 * (1 + Unit15());
    if (!Burst) {
      // Starts between -1 and 0 stagger the puffs. Going below -1 would make the size in Update
      // negative: it is 0 at -1, 150 at 0 and 300 at 1.
      for (int i = 0; i < Count; ++i) Puffs[i].t = -Unit15();
      if (OtherSoundOn && Hiss) {
        Hiss->SetVolume(OtherSoundVolume);
        Hiss->Play();
      }
    }
    Burst = !Burst;
  }
  for (int i = 0; i < Count; ++i) {
    Puff& p = Puffs[i];
    p.t += dt * p.speed;
    // A long dt may need several turns. Outside a burst t runs on past 1, where the colour is
    // clamped to 0, so the puffs fade out.
    while (Burst && p.t > 1) {
      p.t -= 1;
      Roll(p);
    }
    p.position = D3DXVECTOR3(Centre.x + p.t * p.dx, Centre.y + p.t * p.dy, Centre.z - 1500 * p.t);
    if (p.t > 0.5f) p.position.y += (p.t - 0.5f) * (p.t - 0.5f) * 1000;
    Billboard::Vertex* q = cpu + i * 6;
    const float s = (p.t + 1) / 2 * 300;
    Billboard::Face(q, p.position, eye, s, s);
    const float c = std::max(0.0f, std::min(1.0f, (1 - p.t) * 0.2f));
    const DWORD colour = Billboard::Grey(c, c);
    for (int k = 0; k < 6; ++k) q[k].color = colour;
  }
  Billboard::Upload(vb, cpu, Count * 6);
}

void Par::Render() { Billboard::Draw(device, vb, texture.Get(), 0, 2 * Count, true); }

void Par::Release() {
  if (vb) vb->Release();
  vb = nullptr;
  if (Hiss) Hiss->Release();
  Hiss = nullptr;
  texture.Release();
}
