// The hall of the match: its room parts loaded and placed, its lighting, and world 1's
// drawing at one tenth of its size. The arena scenery of each world (scenery signs, wall,
// sky, fire, storm, candles, waterfalls, clamp, hall screen, steam, rain, extra nets, the
// change of ends) plugs in here.
#pragma once

// Loads the hall objects of World (room parts from ".tbm" with LightmapRooms, else ".eff").
// Throws "room load failed".
void LoadHall();
void ReleaseHall();
// Draws or takes the scenery signs and places the hall objects of World.
void PlaceScenery(int keep);
// The world's lighting at a step (0 at the match start).
void SetWorldLighting(int step);
// World 1 is drawn at one tenth of its size: the models and the camera eye are scaled down
// for drawing and back after it. Nothing happens in the other worlds.
void ScaleWorldDown();
void ScaleWorldUp();
class Model;
void ScaleModelDown(Model* model);
void ScaleModelUp(Model* model);
