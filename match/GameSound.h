// The sounds of the game itself: the two rackets, the ball on the table, the net and the
// referee's point. They follow the game-sound option and volume of the settings.
#pragma once
#include <cstdint>
#include "platform/win32/win32.h"

struct ITonbrelSound;

class GameSound {
 public:
  GameSound() = default;
  virtual ~GameSound() { Release(); }
  GameSound(const GameSound&) = delete;
  GameSound& operator=(const GameSound&) = delete;

  // Creates and loads the five sounds bound to the window; false when a bind or load fails.
  // Throws the creation texts of the sound component.
  bool Load(HWND window);
  void PlayRacket(int n);
  void PlayTable(float impact);
  void PlayPoint();
  void Tick(float dt) { RacketSoundGap += dt; }
  void Release();

  float RacketSoundGap = 0;
  ITonbrelSound* Racket1 = nullptr;
  ITonbrelSound* Racket2 = nullptr;
  ITonbrelSound* TableSound = nullptr;
  ITonbrelSound* NetSound = nullptr;
  ITonbrelSound* PointSound = nullptr;
};

extern uint8_t ReplaySoundCode;   // 1 racket, 2 table: the sound of this frame, for the replay
extern float ReplaySoundValue;    // the player number or the table impact
