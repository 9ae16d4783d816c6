// The frame the twelve bonus games share: which game the match creates, the calls of the
// match frame, drawing, the ball step's hooks inside each 1 ms sub-step, the referee's
// extras and the computer's misjudged bonus forces. Each call does nothing while no bonus
// game exists (a single game, two-on-two, training).
#pragma once
#include "platform/win32/win32.h"

class BallFlight;

// Creates and loads the game of BonusGame (none for 0). Throws "BonusN load faild" when a
// model or sound of game N is missing; the match start reports it.
void CreateBonusGame(int keepOrder);
void ReleaseBonusGame();
// The game that exists, 0 none.
int CurrentBonusGame();

// Drawing: after the hall scenery (2, 1, 3, 4, 5, 6, 7, 8, 10, 11, 12), and the barrier
// after the rackets and the ball.
void BonusRender();
void BonusRenderLate();

// CalculateGame's frame (outside a dialog): every game's update, and the ball model of the
// token game.
void BonusFrameUpdate(float dt);
// After the frame's dispatch: the token game scales and places the ball model.
void BonusPlaceBallModel();
// Per point and per game.
void BonusServe();        // every serve: the lids rest again, the flags' pending change goes
void BonusStartPoint();   // the start of a point: the fans
void BonusNextGame();     // the result table closed and the match goes on
void BonusNewMatch();

// The ball step, in the order of a sub-step.
float BonusNetZ();                                        // the net's z (0 unless it moves)
void BonusSubStepBegin(float h, int predictOnly);         // the net moves (real steps)
void BonusForce(const float* ball, int predictOnly, float* acceleration);
// Whether the ball over the table finds a surface (the lids' hole, real steps only).
bool BonusSurface(const float* ball, int predictOnly);
// At a table contact: true when the bounce is skipped (a spot ends the point, a missing
// tile lets the ball fall through).
bool BonusContact(const float* ball, int predictOnly);
// The bounce block of a real step: tokens, coins, puzzle, tiles, ring targets, whirlwinds.
void BonusBounce(const float* ball);
// The barrier: true when it threw the ball back (the ball is put back to `previous`, its
// z-velocity reversed and damped; the net tests are skipped).
bool BonusBarrier(BallFlight& ball, const float* previous, int predictOnly);
// The flags (real steps).
void BonusFlags(const float* ball, const float* velocity);
// The moving net carries a ball that meets it going the same way: v_z becomes its speed.
bool BonusNetCarry(float* velocityZ);

// The referee.
void BonusEvaluateBegin();                   // the points as the evaluation begins
void BonusPointAwarded(int winner, int volley, const float* ball);
void BonusNoDecision();                      // the flags' pending change is applied
void BonusEventJudged();                     // ... and cleared after every ball event
void BonusRotateServe();                     // the tiles return
// The points that end a game: PointsPerGame, or the puzzle's 100.
int BonusPointsPerGame(int pointsPerGame);

// The computer's misjudgement of the bonus forces in its predicted flights, by its level.
float WhirlFactor(int level);
float FanFactor(int level);
