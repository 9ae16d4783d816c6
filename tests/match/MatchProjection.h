// Screen pixel of a match-world point through the match camera, for tests that read a drawn
// match frame back. False when the point is behind the camera or closer than `margin` pixels
// to the frame's edge.
#pragma once
#include "match/MatchGlobals.h"
#include "scene/Camera.h"
#include "tests/scene/SceneRender.h"

inline bool ProjectMatchPoint(const D3DXVECTOR3& p, int width, int height, int* x, int* y, int margin = 0) {
  float sx, sy;
  if (!GameCamera || !scenetest::Project(*GameCamera, p, width, height, sx, sy)) return false;
  *x = static_cast<int>(sx), *y = static_cast<int>(sy);
  return *x >= margin && *x < width - margin && *y >= margin && *y < height - margin;
}
