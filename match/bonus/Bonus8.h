// Moving net: the net slides along the table between -500 and 500; a ball that meets it
// while both move the same way along z is carried at the net's speed.
#pragma once

class Bonus8 {
 public:
  Bonus8() = default;
  virtual ~Bonus8() = default;
  static constexpr float Range = 500;

  // Moves the net by t seconds and places the net's mount with it.
  void Update(float t);
  // The net's cloth follows its place (once a frame: the cloth upload is not needed more
  // often than it is drawn).
  void Rebuild();
  // The z-velocity of a ball that meets the net: the net's speed when both move the same
  // way, else the caller's ordinary rebound.
  bool Carries(float ballVz) const { return ballVz * Speed > 0; }

  float Speed = 150;
  float NetZ = 0;
};
