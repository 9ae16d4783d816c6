// Spots: eight fixed spots on the table; a bounce on one ends the point at once, and during
// a rally the player whose opponent's half it was gains 5.
#pragma once

class GameModel;
struct ITonbrelSound;

class Bonus5 {
 public:
  Bonus5() = default;
  virtual ~Bonus5();
  Bonus5(const Bonus5&) = delete;
  Bonus5& operator=(const Bonus5&) = delete;

  static constexpr float SpotX[8] = {392.5f, -392.5f, 392.5f, -392.5f, 392.5f, -392.5f, 392.5f, -392.5f};
  static constexpr float SpotZ[8] = {307.5f, 307.5f, -307.5f, -307.5f, 1092.5f, 1092.5f, -1092.5f, -1092.5f};

  bool Load();
  void Render();
  // True (and the sound) when the ball lies within 70 of a spot centre in the x-z plane.
  bool HitTest(const float* ball);
  // The spot index the ball lies on, -1 none (no sound).
  static int SpotAt(float x, float z);

  GameModel* Model = nullptr;
  ITonbrelSound* Sound = nullptr;
};
