// Fans: two fans at the sides of the table slide along it in opposite directions during a
// rally and blow the ball inside a 30-degree cone; their hum is louder the nearer a fan is
// to the near end.
#pragma once
#include "platform/d3dx8/d3dx8.h"

class GameModel;
struct ITonbrelSound;

class Bonus7 {
 public:
  Bonus7() = default;
  virtual ~Bonus7();
  Bonus7(const Bonus7&) = delete;
  Bonus7& operator=(const Bonus7&) = delete;

  static constexpr float BaseSpeed = 150, Range = 1200, HalfAngle = 0.5233334f;

  bool Load();
  void Render();
  void Update(float dt, int move);
  D3DXVECTOR3 Force(const float* ball) const;
  void StartPoint();
  // The hum volume (1/100 dB) of a fan at z for the scene volume.
  static long Volume(float z, long sceneVolume);
  // The wind strength 0..1 at a distance from a fan's plane.
  static float Falloff(float distance);

  GameModel* Bodies[2] = {};    // fan at negative x, fan at positive x
  GameModel* Blades[2] = {};
  ITonbrelSound* Sounds[2] = {};
  float SoundTimer = 10;
  float ReturnSpeed = 0;
  float FanSpeed[2] = {BaseSpeed, -BaseSpeed};
  float FanZ[2] = {0, 0};
  float BladeAngle[2] = {0, 0};

 private:
  void PlaceFans();
};
