// Barrier: a barrier slides along the top of the net and throws a ball that meets it back
// (in the computer's landing prediction as well).
#pragma once

class GameModel;
struct ITonbrelSound;

class Bonus9 {
 public:
  Bonus9() = default;
  virtual ~Bonus9();
  Bonus9(const Bonus9&) = delete;
  Bonus9& operator=(const Bonus9&) = delete;

  static constexpr float Width = 400, Height = 180, CentreY = 240, Bound = 690;

  bool Load();
  void Render();
  void Update(float dt);
  // True when the ball meets the barrier (z the barrier's plane); `real` plays the sound and
  // lights the barrier.
  bool HitTest(const float* ball, float barrierZ, bool real);

  GameModel* Barrier = nullptr;
  GameModel* Second = nullptr;   // loaded with the barrier, not drawn
  ITonbrelSound* Sound = nullptr;
  float Speed = 150;
  float X = 0;
  float Glow = 1;
};
