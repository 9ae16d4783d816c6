// The computer's aims at the bonus objects: after a level's own recipe has chosen a landing
// point (for a striker at the far end, so the target lies at z < 0), the bonus steps of the
// level aim at coins, ring targets, spots, puzzle pieces or the outer flags, and keep the
// target clear of the lids' hole, missing tiles, the moving net, the barrier and the middle
// flag. Each step runs only while its bonus game exists.
#pragma once

struct ShotRecipe;

// The level's own first steps again, for the levels that redraw them (7 and 10); null
// redraws the standard placement.
typedef void (*RecipeRedraw)(ShotRecipe& shot, int level, const float* ball);

// The bonus steps of `level` (1..12) on `shot`; `highBall` marks a level-12 stroke from a
// high ball (it aims at near spots only).
void BonusAimSteps(int level, ShotRecipe& shot, const float* ball, RecipeRedraw redraw, bool highBall = false);

// The tests of the steps (table coordinates, the receiving half z < 0).
bool LidNear(float x, float z);
bool NetClear(float z);
bool BarrierClear(const float* ball, float x, float z);
bool FlagClear(const float* ball, float x, float z);
bool TileLive(float x, float z);
void NearestPiece(float x, float z, float* px, float* pz);
float FlagAim(const float* ball, float x, float z);
void RandomSpot(float* x, float* z);
// The x where the line from the ball to (x, z) crosses the net plane z = 0.
float NetCrossingX(const float* ball, float x, float z);
