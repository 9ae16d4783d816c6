// What the twelve bonus games share: their random draws, model and sound loading (a bare
// model without a device, so whole matches run headless), placing, fading and playing.
#pragma once
#include "platform/d3dx8/d3dx8.h"

class GameModel;
struct ITonbrelSound;

namespace bonus {

// +1 when a fresh 15-bit draw is odd, -1 when it is even.
int RandomSign();
// (cos a, 0, sin a) with a = draw x 2 pi / 32767.
D3DXVECTOR3 RandomDirection();
// The sign of the half the striker plays to: the far half (+1) for side 1, the near half
// (-1) for side 2.
inline float TargetSign(int striker) { return striker == 2 ? -1.0f : 1.0f; }

// A model of the game in `slot`: loaded through the model loader when the match has a
// device, a bare frame otherwise. False when the file could not be loaded.
bool LoadModel(GameModel*& slot, const char* file);
// A sound object "data\sound\<name>.wav" at the scene volume; without a device the slot
// stays empty and the game plays silently. False when the sound could not be loaded.
bool LoadSound(ITonbrelSound*& slot, const char* name);
void Free(GameModel*& model);
void Free(ITonbrelSound*& sound);

// Plays (from the start) while the scene sounds are on, at the scene volume.
void Play(ITonbrelSound* sound);
void Stop(ITonbrelSound* sound);
void SetVolume(ITonbrelSound* sound, long volume);

void Place(GameModel* model, const D3DXVECTOR3& position, const D3DXVECTOR3& forward = D3DXVECTOR3(0, 0, 1),
           const D3DXVECTOR3& up = D3DXVECTOR3(0, 1, 0));
D3DXVECTOR3 PositionOf(const GameModel* model);
// Opacity through the diffuse alpha of every material, drawn blended (mode 4) below 1.
void SetOpacity(GameModel* model, float opacity);
// Draws the model when the match has a device.
void Draw(GameModel* model);
// The effects (stars, digits, smoke) run: the option is on and there is a device.
bool EffectsRun();
// The camera's eye for the billboard effects.
D3DXVECTOR3 Eye();

}  // namespace bonus
