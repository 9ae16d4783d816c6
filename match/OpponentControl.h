// The computer at the far end (side 2): it runs its racket in a straight line to a target
// at the speed of its level, tests the racket against the ball every frame and after every
// ball sub-step, and on contact launches the ball toward a landing point its level chooses
// (match/OpponentStroke.cpp). In doubles it plays both far rackets by turns.
#pragma once
#include "platform/d3dx8/d3dx8.h"
#include "scene/TextureRef.h"

class OpponentControl {
 public:
  OpponentControl();
  virtual ~OpponentControl();

  int SetSpeeds();
  void PlaceRackets();
  D3DXVECTOR3 ReadyPosition();
  D3DXVECTOR3 ServePosition();
  float ReactionTime();
  D3DXVECTOR3 AimError();
  float SpinReading();
  float WhirlFactor();
  float FanFactor();
  void Run(float dt);
  void ChooseShot();
  void SwitchPlayer();
  // The per-point set-up of StartPoint: Start, Target (ready or serve position), rackets
  // placed, MoveTime 0.
  void StartPointSetup();
  // The prediction hands over the ball at the far-half bounce (mode 2 pass), stepped on by
  // the reaction time: the new target.
  void TakeReturnPosition(const D3DXVECTOR3& ballAtReaction);
  // After a far-side stroke (mode 1 pass): back to the ready position.
  void TakeReadyAfterStroke();

  float Start[3];
  float Target[3];
  float LeadTime;
  float MoveTime;       // also the serve wait timer
  float RestMoveTime;
  float Speed;
  float Speed2;
  int Level;
  int Level2;
  float RestStart[3];
  float RestTarget[3];
  int ActivePlayer;
  TextureRef Skin1;
  TextureRef Skin2;
};

extern OpponentControl Opponent;
extern int ServeSide;      // +1 or -1: the half-court of the computer's serve
extern int SmashPlanned, SmashStroke, SmashCount;

// rand() / 32767: 0..1.
float Random01();
// Approximately normal: mean m, standard deviation s (sum of 1000 uniform values).
float GaussRandom(float mean, float sigma);
// Squared distance of the two points below 100000.
bool RacketsTooClose(const float* p, const float* q);

// A computer stroke: landing point on the receiving half (z < 0 for the far-end striker),
// horizontal speed and spin.
struct ShotRecipe {
  float X, Z, V;
  float Spin[3];
};
// The far-end recipe of a level 1..12 (match/OpponentStroke.cpp).
ShotRecipe OpponentRecipe(int level, const float* ballPosition, const float* racketPosition,
                          float targetX);
// The doubles partner's recipe (near end): the far-end recipe with the partner's differences,
// its target mirrored onto the far half; its serve lands first in its own right half-court.
ShotRecipe PartnerRecipe(int level, const float* ballPosition, const float* racketPosition, float targetX);
// Launches the ball toward (x, z) at horizontal speed v: flight time from the 1 ms drag
// loop, vertical speed so that it comes down at the ball's radius there.
void LaunchBall(float x, float z, float v);
