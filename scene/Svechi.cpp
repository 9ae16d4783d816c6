/*
 * Places the flame models, then on each Update turns them about the vertical axis and steps their
 * pictures. Load fills the models, pictures and phases that Update works on; flame slots that hold
 * no model are skipped by both Update and Render.
 */
#include "scene/Svechi.h"
#include <cmath>
#include <cstdio>
#include "app/Globals.h"
#include "platform/win32/Rand15.h"
#include "scene/GameModel.h"
#include "scene/NSLoader.h"

// Release frees only the models, so the pictures shared by the flames are given back here.
Svechi::~Svechi() {
  Release();
  for (TextureRef& t : Frames) t.Release();
}

bool Svechi::Load() {
  Release();
  static const float places[FLAMES][3] = {{-2300, -460, 1300}, {0, -460, 2700},  {2300, -460, 1300},
                                          {2300, -460, -1300}, {0, -460, -2700}, {-2300, -460, -1300}};
  for (int i = 0; i < FLAMES; ++i) {
    Flames[i] = new GameModel;
    if (!Flames[i]->Load(ModelLoader, "fire002.EFF")) return false;
    D3DXVECTOR3 p(places[i][0], places[i][1], places[i][2]);
    Flames[i]->SetFrame(&p, nullptr, nullptr);
  }
  for (int f = 0; f < FRAMES; ++f) {
    char name[64];
    std::snprintf(name, sizeof name, "Data\\Textures\\Game\\svech00%d.tga", f + 1);
    if (ModelLoader) ModelLoader->LoadTexture(name, Frames[f]);  // a missing picture leaves the flame plain
  }
  for (float& p : Phase) p = Rand15() / 32767.0f;
  FrameLength = 1.0f / FRAMES;
  return true;
}

void Svechi::Update(const D3DXVECTOR3& eye, float dt) {
  const D3DXVECTOR3 up(0, 1, 0);
  for (int i = 0; i < FLAMES; ++i) {
    GameModel* m = Flames[i];
    if (!m) continue;
    D3DXVECTOR3 forward(m->FramePosition.x - eye.x, 0, m->FramePosition.z - eye.z);
    // An eye straight above or below leaves no horizontal direction to normalize, so the flame
    // keeps its last frame.
    if (D3DXVec3LengthSq(&forward) > 0) {
      D3DXVec3Normalize(&forward, &forward);
      m->SetFrame(&m->FramePosition, &forward, &up);
    }
    const int before = Frame(Phase[i]);
    Phase[i] += 2.0f * dt;
    // Wraps to the fraction: 0.95 with dt 0.05 becomes 1.05, then 0.05, and the picture goes from
    // 5 to 0.
    Phase[i] -= std::floor(Phase[i]);
    const int now = Frame(Phase[i]);
    if (now != before && m->Materials && m->MaterialCount > 0)
      m->Materials[0].Texture.Assign(Frames[now]);
  }
}

void Svechi::Render() {
  for (GameModel* m : Flames)
    if (m) m->RenderIfVisible(0);
}

void Svechi::Release() {
  for (GameModel*& m : Flames) {
    delete m;
    m = nullptr;
  }
}
