// Fading copies of the ball left behind a moving ball: a new ghost every 3 mm of travel,
// each fading from a tenth of opacity to nothing in 0.2 seconds.
#pragma once
#include "platform/d3dx8/d3dx8.h"

class GameModel;

class BallGhosts {
 public:
  enum { GHOSTS = 17 };
  static constexpr float LIFETIME = 0.2f;

  BallGhosts() = default;
  virtual ~BallGhosts() { Release(); }
  BallGhosts(const BallGhosts&) = delete;
  BallGhosts& operator=(const BallGhosts&) = delete;

  // `scale` 0.7 (0.075 in the hall drawn at one tenth), `dropDistance` 3 mm (0.3 mm there).
  bool Load(float scale = 0.7f, float dropDistance = 3.0f);
  void Update(float dt, const GameModel& ball);
  void Render();
  void Release();

  GameModel* Ghosts[GHOSTS] = {};
  float Life[GHOSTS] = {};
  int Last = -1;
  float DropDistanceSq = 9;
  // Where the last ghost was dropped: one place for every instance.
  static D3DXVECTOR3 LastDrop;
};
