// Sliding lids: each half is covered by three lids and an extra lid over its four
// quadrants. The first bounce on a resting half sinks the extra lid and sets the other three
// sliding from quadrant to quadrant, so a hole travels round the half; a ball that comes
// down on the hole finds no table and falls through.
#pragma once
#include "platform/d3dx8/d3dx8.h"

class GameModel;
struct ITonbrelSound;

class Bonus1 {
 public:
  Bonus1() = default;
  virtual ~Bonus1();
  Bonus1(const Bonus1&) = delete;
  Bonus1& operator=(const Bonus1&) = delete;

  static constexpr float Period = 1.8f;   // seconds per quadrant
  static constexpr float Cycle = 7.2f;    // four quadrants
  // Quadrant centres (x, |z|) q1..q4 of a half.
  static constexpr float QuadX[4] = {330, -330, -330, 330};
  static constexpr float QuadZ[4] = {350, 350, 1010, 1010};

  bool Load();
  void Render();
  // Returns the sound code: 0 none, 2 the near half's sound started, 1 the far half's.
  int Update(float dt);
  int OnContact(const float* ball);
  void Reset();
  // The table under the ball inside the lid area: true where a lid lies within 330 of the
  // ball in x and z (an extra lid counts only while its half rests); true outside the area.
  bool SurfaceUnder(const float* ball) const;
  // Which quadrant (0..3) the hole is at for a phase, and where a lid of the moving layout
  // stands: half 0 near, 1 far; lid 0..2.
  static void MovingLayout(float phase, int lid, float* x, float* z);
  static int HoleQuadrant(float phase);

  GameModel* Lids[8] = {};
  ITonbrelSound* Sounds[2] = {};   // near half, far half
  int SoundFlag = 0;
  float Phase[2] = {0, 0};         // near half, far half
  int Direction[2] = {1, 1};
  int Resting[2] = {1, 1};
  float SinkTimer[2] = {2, 2};
  float LidX[8] = {}, LidY[8] = {}, LidZ[8] = {};
  float ExtraOpacity[2] = {1, 1};

 private:
  void PlaceLids();
};
