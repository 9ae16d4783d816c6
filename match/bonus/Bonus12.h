// Flags: five flags hang as damped pendulums from a row that slides above the net; the ball
// sets them swinging, and an outer flag gives the striker +1 and the middle one -1 at the
// next ball event that decides nothing.
#pragma once

class GameModel;

class Bonus12 {
 public:
  enum { FLAGS = 5 };
  static constexpr float PivotY = 310, RowBound = 390;
  static constexpr float Offset[FLAGS] = {-340, -185, 0, 185, 340};
  static constexpr float FlagScale[FLAGS] = {0.7f, 0.85f, 1, 0.85f, 0.7f};
  static constexpr float FlagWidth[FLAGS] = {140, 170, 200, 170, 140};
  static constexpr float FlagLength[FLAGS] = {98, 119, 140, 119, 98};

  Bonus12() = default;
  virtual ~Bonus12();
  Bonus12(const Bonus12&) = delete;
  Bonus12& operator=(const Bonus12&) = delete;

  bool Load();
  void Render();
  void Update(float dt);
  // +1 (outer flag), -1 (middle flag) or 0; sets the pending change.
  int HitFlag(const float* ball, const float* velocity, int striker);
  float FlagX(int i) const { return RowX + Offset[i]; }
  void ClearPending() { PendingSide = 0, PendingAmount = 0; }

  GameModel* Flags[FLAGS] = {};
  GameModel* Bar = nullptr;
  GameModel* Stand = nullptr;
  float RowSpeed = 150;
  float RowX = 0;
  float FlagZ = 0;
  float AngularVelocity[FLAGS] = {};
  float Angle[FLAGS] = {};
  int PendingSide = 0;
  int PendingAmount = 0;

 private:
  void PlaceFlags();
};
