// The hall's room parts, their places and world 1's drawing scale.
#include "match/ArenaScenery.h"
#include <cstdio>
#include "app/Globals.h"
#include "match/MatchGlobals.h"
#include "scene/Camera.h"
#include "scene/GameModel.h"
#include "scene/NSLoader.h"

void LoadHall() {
  ReleaseHall();
  if (!ModelLoader || !MatchDevice) return;
  const int w = World >= 1 && World <= 4 ? World : 1;
  for (int part = 0; part < 2; ++part) {
    char name[32];
    std::snprintf(name, sizeof name, LightmapRooms ? "roomsh0%d%d.tbm" : "room0%d%d.eff", w, part + 1);
    auto* m = new GameModel();
    if (!m->Load(ModelLoader, name)) {
      delete m;
      throw "room load failed";
    }
    D3DXVECTOR3 p(0, -760, 0), f(0, 0, 1), u(0, 1, 0);
    m->SetFrame(&p, &f, &u);
    RoomParts[part] = m;
  }
  // Plug-in: the other hall objects of the world (wall, sky, fire, candles, storm, rain,
  // waterfalls, clamp, hall screen, steam).
}

void ReleaseHall() {
  for (auto*& m : RoomParts) {
    delete m;
    m = nullptr;
  }
  for (GameModel** m : {&WallPieces[0], &WallPieces[1], &WallModel, &SkyModel, &ClampModel, &FireModel}) {
    delete *m;
    *m = nullptr;
  }
}

void PlaceScenery(int keep) {
  // The room offset that puts the hall's match table under the match axes. Plug-in: the
  // scenery signs are drawn here (keep 0) or kept (keep 1), and every scenery object placed.
  if (!keep) ScenerySignX = ScenerySignZ = SceneryEnd = 1;
  const float e = static_cast<float>(SceneryEnd);
  D3DXVECTOR3 at = World == 1   ? D3DXVECTOR3(-2000.0f * ScenerySignX, -760, -3000.0f * ScenerySignZ)
                   : World == 2 ? D3DXVECTOR3(0, -760, -5000 * e)
                   : World == 3 ? D3DXVECTOR3(1000 * e, -760, 1000 * e)
                                : D3DXVECTOR3(-2000.0f * ScenerySignX, -760, 0);
  D3DXVECTOR3 f(0, 0, e), u(0, 1, 0);
  for (GameModel* m : RoomParts)
    if (m) m->SetFrame(&at, &f, &u);
}

void SetWorldLighting(int step) {
  // Plug-in: the world's ambient grey and light from the Illumination setting.
  if (!MatchDevice) return;
  (void)step;
  MatchDevice->SetRenderState(D3DRS_AMBIENT, World <= 2 ? 0x78787878 : 0x96969696);
}

void ScaleModelDown(Model* m) {
  if (!m) return;
  D3DXVECTOR3 p, f, u;
  m->GetFrame(&p, &f, &u);
  m->SetScale(0.1f, 0.1f, 0.1f);
  p = p * 0.1f;
  m->SetFrame(&p, &f, &u);
}

void ScaleModelUp(Model* m) {
  if (!m) return;
  D3DXVECTOR3 p, f, u;
  m->GetFrame(&p, &f, &u);
  m->SetScale(1, 1, 1);
  p = p * 10.0f;
  m->SetFrame(&p, &f, &u);
}

namespace {
template <class F>
void EachScaled(F f) {
  f(RoomParts[0]);
  f(RoomParts[1]);
  f(BallModel);
  f(PlayerRaketka);
  f(OpponentRaketka);
  f(Metka);
  if (DoublesFlag) {
    f(OpponentRaketka2);
    f(PartnerRaketka);
  }
  // Plug-in: the five models of a training lesson.
}
}  // namespace

void ScaleWorldDown() {
  if (World != 1) return;
  EachScaled([](Model* m) { ScaleModelDown(m); });
  if (GameCamera) {
    D3DXVECTOR3 eye, dir, up;
    GameCamera->GetView(&eye, &dir, &up);
    eye = eye * 0.1f;
    GameCamera->SetView(&eye, &dir, &up);
  }
}

void ScaleWorldUp() {
  if (World != 1) return;
  EachScaled([](Model* m) { ScaleModelUp(m); });
  if (GameCamera) {
    D3DXVECTOR3 eye, dir, up;
    GameCamera->GetView(&eye, &dir, &up);
    eye = eye * 10.0f;
    GameCamera->SetView(&eye, &dir, &up);
  }
}
