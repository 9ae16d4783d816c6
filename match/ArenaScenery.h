// The hall of the match: its room parts loaded and placed, its lighting, and world 1's
// drawing at one tenth of its size. The arena scenery of each world (scenery signs, wall,
// sky, fire, storm, candles, waterfalls, clamp, hall screen, steam, rain, extra nets, the
// change of ends) plugs in here.
#pragma once

// Loads the hall objects of World (room parts from ".tbm" with LightmapRooms, else ".eff").
// Throws "room load failed".
void LoadHall();
void ReleaseHall();
// Draws or takes the scenery signs and places the hall objects of World: three random
// signs (keep 0), the network lobby's signs from the settings, or the current ones (keep 1).
void PlaceScenery(int keep);
// The players change ends: the hall turns with them (SceneryEnd negated, everything placed
// again).
void ChangeEnds();
// Places every scenery object of World by the current signs.
void PlaceWorld();
// The world's lighting: Illumination moves by the step (a fraction of the slider), the light
// and the ambient grey follow it, and the value is written back to the settings file.
void SetWorldLighting(float step);
// The ambient grey of the world that SetWorldLighting chose (0..255).
extern int WorldAmbientGrey;
// World 1 is drawn at one tenth of its size: the models and the camera eye are scaled down
// for drawing and back after it. Nothing happens in the other worlds.
void ScaleWorldDown();
void ScaleWorldUp();
class Model;
void ScaleModelDown(Model* model);
void ScaleModelUp(Model* model);
