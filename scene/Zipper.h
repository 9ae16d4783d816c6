// The thunderstorm: a lightning strike every 10 to 20 seconds with a sky flash, the bolt
// when it strikes close, thunder that comes later the further away it struck, and the rain
// loop. Update tells the match what the sky does: 0 quiet, 1 strike, 2 flash.
#pragma once
#include "platform/win32/win32.h"

class GameModel;
struct ITonbrelSound;

class Zipper {
 public:
  enum { THUNDERS = 5 };
  static constexpr float RAIN_LOOP = 4.417f;  // length of the rain sound

  Zipper() = default;
  virtual ~Zipper();
  Zipper(const Zipper&) = delete;
  Zipper& operator=(const Zipper&) = delete;

  bool Load(HWND window);  // false when the bolt or a sound cannot be loaded
  int Update(float dt);
  void Render();
  void Release();

  // The thunder that goes with a strike at `distance` (0..10): 4 for the closest.
  static int ThunderIndex(int distance);

  GameModel* Bolt = nullptr;
  float StrikeTimer = 0;
  float NextStrike = 10;
  int StrikeDistance = 9;
  ITonbrelSound* Rain = nullptr;
  float RainTimer = 10;
  ITonbrelSound* Thunder[THUNDERS] = {};
  float ThunderTimer = 0;
  int ThunderPlayed = 1;
  int ThunderNumber = 0;
  bool StrikeDrawn = true;  // the distance of the current strike has been drawn
};
