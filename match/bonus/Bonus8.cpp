/*
 * Slides the net between its two limits and makes the drawn cloth and clamp follow; Update only
 * changes numbers, so it can run many times for each Rebuild.
 */
#include "match/bonus/Bonus8.h"
#include "match/MatchGlobals.h"
#include "match/bonus/BonusCommon.h"
#include "scene/GameModel.h"
#include "scene/Setka.h"

void Bonus8::Update(float t) {
  NetZ += t * Speed;
  if (NetZ > Range) NetZ = Range, Speed = -Speed;
  else if (NetZ < -Range) NetZ = -Range, Speed = -Speed;
}

void Bonus8::Rebuild() {
  if (TableNet) {
    TableNet->Position.z = NetZ;
    if (MatchDevice) TableNet->Rebuild();
  }
  if (ClampModel) {
    D3DXVECTOR3 p, f, u;
    // The frame is read back first so that only z changes.
    ClampModel->GetFrame(&p, &f, &u);
    p.z = NetZ;
    ClampModel->SetFrame(&p, &f, &u);
  }
}
