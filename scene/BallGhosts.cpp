/*
 * Reuses a fixed ring of ball models as a trail: Update puts the next one at the ball's pose after
 * enough travel, then fades them all through their material alpha. Update does nothing until Load
 * has created the first ghost.
 */
#include "scene/BallGhosts.h"
#include "app/Globals.h"
#include "scene/GameModel.h"

D3DXVECTOR3 BallGhosts::LastDrop(0, 0, 0);

bool BallGhosts::Load(float scale, float dropDistance) {
  Release();
  DropDistanceSq = dropDistance * dropDistance;
  for (int i = 0; i < GHOSTS; ++i) {
    Ghosts[i] = new GameModel;
    if (!Ghosts[i]->Load(ModelLoader, "ball001.eff")) return false;
    Ghosts[i]->SetScale(scale, scale, scale);
    Life[i] = 0;
  }
  Last = -1;
  return true;
}

void BallGhosts::Update(float dt, const GameModel& ball) {
  if (!Ghosts[0]) return;
  D3DXVECTOR3 p, forward, up;
  ball.GetFrame(&p, &forward, &up);
  const D3DXVECTOR3 moved = p - LastDrop;
  if (D3DXVec3LengthSq(&moved) > DropDistanceSq) {
    LastDrop = p;
    // Last starts at -1, so the first drop takes slot 0; after slot 16 it wraps and reuses the
    // oldest ghost.
    Last = (Last + 1) % GHOSTS;
    Ghosts[Last]->SetFrame(&p, &forward, &up);
    Life[Last] = 1;
  }
  for (int i = 0; i < GHOSTS; ++i) {
    // With dt 0.05 a ghost just dropped goes from 1 to 0.75, giving alpha 0.075.
    Life[i] -= dt / LIFETIME;
    if (Life[i] < 0) Life[i] = 0;
    GameModel* g = Ghosts[i];
    if (!g->Materials || g->MaterialCount < 1) continue;
    D3DMATERIAL8 c = g->Materials[0].Colors;
    c.Diffuse.a = c.Ambient.a = c.Specular.a = Life[i] * 0.1f;
    g->SetMaterialColors(0, &c);
    g->Materials[0].Blend = 4;
  }
}

void BallGhosts::Render() {
  for (GameModel* g : Ghosts)
    if (g) g->RenderIfVisible(0);
}

void BallGhosts::Release() {
  for (GameModel*& g : Ghosts) {
    delete g;
    g = nullptr;
  }
}
