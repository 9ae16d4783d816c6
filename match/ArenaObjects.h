// The scenery and effect objects of a match: made with the hall, placed by the scenery signs
// (match/ArenaScenery.h), stepped by CalculateGame and drawn by GameRender at their places.
#pragma once
#include "platform/d3dx8/d3dx8.h"

class GameModel;
struct ParticleDesc;

// World objects with the hall: world 2 wall, sky, and with the effects option the fire,
// candles, storm, rain, fog and waterfalls; world 4 clamp and, with effects, the hall screen.
// Throws the match's texts ("Error init fire", "zipper load faild", "ps load failed",
// "Error init waterfall", "Ekran load failed", "Klksa load failed" ...).
void LoadArenaObjects();
void ReleaseArenaObjects();
// The table's net and the three nets of the other tables (world 1 at one tenth of the size).
void LoadNets();
// The ball's ghosts and the racket trail (effects option); the ball's rigid body.
void LoadBallEffects();

// Placement helpers of PlaceWorld: a net of another table (re-created), the storm's bolt, the
// hall screen's model, a steam vent (re-created; throws "Error init Par").
void MakeExtraNet(int index, const D3DXVECTOR3& position, bool tenth);
void PlaceBolt(const D3DXVECTOR3& position);
GameModel* ArenaScreenModel();
void MakeSteam(int index, const D3DXVECTOR3& position);

// From a new match on: a touch of the net starts its wave, and the players change ends after
// every game that does not decide the match.
void ListenToRally();
// A ball that touched the net starts the net's wave.
void StartNetWave(float amplitude, float x);

// The rain's particle description: drops born on a disc high above the far end, killed in a
// box at the ground.
void DescribeRain(ParticleDesc& d);

// Per frame (CalculateGame): the rain; the ball ghosts and the racket trail; the storm with
// its sky flash, the steam, the hall screen, the candles and the waterfalls; the net.
void UpdateRain(float dt);
void UpdateBallEffects(float dt);
void UpdateScenery(float dt);
void UpdateNets(float dt);

// Drawing (GameRender), each at its place in the frame.
void RenderStorm();
void RenderCandles();
void RenderWaterfallsAndScreen();
void RenderRacketTrail();
void RenderNetsAndSteam();
void RenderBallGhosts();
void RenderRain();
