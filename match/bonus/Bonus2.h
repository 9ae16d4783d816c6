// Tokens: eighteen tokens of six kinds appear and vanish on the table; a bounce on one
// changes the ball (small, big, strongly curving, faint, shaking, doubled by a ghost ball)
// until the next token is taken.
#pragma once
#include "platform/d3dx8/d3dx8.h"

class GameModel;
class Stars;
struct ITonbrelSound;

class Bonus2 {
 public:
  enum { TOKENS = 18, KINDS = 6 };
  Bonus2();
  virtual ~Bonus2();
  Bonus2(const Bonus2&) = delete;
  Bonus2& operator=(const Bonus2&) = delete;

  bool Load();
  void Render();
  // renew: a token whose time is up gets its next life and place here (false on the network
  // client, where the host's next state brings them).
  void Update(float dt, bool renew = true);
  bool HitTest(const float* ball);
  void ApplyToken(int kind);
  void PlaceBallModel();
  void RandomTokenPlace(int token);
  static float TokenLifetime();
  static int KindOf(int token) { return token / 3 + 1; }
  float TokenOpacity(int token) const;

  GameModel* Covers[2] = {};
  GameModel* Ghost = nullptr;
  ITonbrelSound* Sound = nullptr;
  float BallScale = 1;
  float WobbleAngle = 0;
  float WobbleRadius = 0;
  int GhostOn = 0;
  float BallOpacity = 1;
  float Lifetime[TOKENS];
  float Age[TOKENS];
  int Visible[TOKENS];
  float TokenX[TOKENS], TokenZ[TOKENS];
  GameModel* Tokens[TOKENS] = {};
  Stars* Bursts[TOKENS] = {};
  int Kind = 0;
};
