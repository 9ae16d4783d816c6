// The match camera follows the local racket.
#include "match/CameraFollow.h"
#include <cmath>
#include "match/MatchGlobals.h"
#include "scene/Camera.h"
#include "scene/GameModel.h"

float CameraZ = 0;

void CameraFollow(float dt) {
  if (!GameCamera || !PlayerRaketka) return;
  D3DXVECTOR3 eye, dir, up;
  GameCamera->GetView(&eye, &dir, &up);
  D3DXVECTOR3 p, f, u;
  PlayerRaketka->GetFrame(&p, &f, &u);
  const float t = p.z - 1500;
  const float k = 1.5f * dt;
  const float n = (1 - k) * CameraZ + k * t;
  // A step under 0.1 mm ends the glide by snapping to the target. At dt = 0.02 a frame closes 3 %
  // of the gap, so the snap comes within about 3.3 mm. A non-finite result also restarts from the
  // target.
  if (std::fabs(CameraZ - n) < 0.1f || !std::isfinite(n)) CameraZ = t;
  else CameraZ = n;
  const float x = p.x / Table.Width;
  // The cube keeps the swing small near the centre line: p.x = 762.5 gives x = 0.5 and h = 120.
  const float h = 960 * x * x * x;
  D3DXVECTOR3 newEye(h, 1000, CameraZ - std::fabs(h));
  D3DXVECTOR3 newDir(-h, -1000, -(CameraZ - std::fabs(h)));
  D3DXVec3Normalize(&newDir, &newDir);
  if (!(up.y == up.y) || (up.x == 0 && up.y == 0 && up.z == 0)) up = D3DXVECTOR3(0, 1, 0);
  GameCamera->SetView(&newEye, &newDir, &up);
}
