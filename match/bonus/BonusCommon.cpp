/*
 * Gives the bonus games one way to own and use their models and sounds. The loaders replace
 * whatever a slot held, and Free empties the slot so that a second call does nothing. The playing,
 * placing and drawing helpers accept null, which lets a game run unchanged without a device.
 */
#include "match/bonus/BonusCommon.h"
#include <cmath>
#include "app/Globals.h"
#include "match/MatchGlobals.h"
#include "platform/win32/Rand15.h"
#include "scene/Camera.h"
#include "scene/GameModel.h"
#include "scene/NSLoader.h"
#include "sound/tonbrel/client/CreateTonbrelSound.h"

namespace bonus {

int RandomSign() { return (Rand15() & 1) ? 1 : -1; }

D3DXVECTOR3 RandomDirection() {
  const float a = Rand15() * 0.00019165625f;
  return D3DXVECTOR3(std::cos(a), 0, std::sin(a));
}

bool LoadModel(GameModel*& slot, const char* file) {
  delete slot;
  // The slot holds a model even after a failed load, and its owner frees it as usual.
  slot = new GameModel();
  // Without a device this is not a failure: the bare model can still be placed and asked for its
  // position.
  if (!ModelLoader || !MatchDevice) return true;
  if (slot->Load(ModelLoader, file)) return true;
  MatchLog("Bonus game: the model %s could not be loaded", file);
  return false;
}

bool LoadSound(ITonbrelSound*& slot, const char* name) {
  Free(slot);
  if (!MatchDevice) return true;
  if (!LoadTonbrelSound(slot, MainWindow, name)) {
    MatchLog("Bonus game: the sound %s.wav could not be loaded", name);
    return false;
  }
  slot->SetVolume(OtherSoundVolume);
  return true;
}

void Free(GameModel*& model) {
  delete model;
  model = nullptr;
}

void Free(ITonbrelSound*& sound) {
  // Sounds are given back through Release, whereas models are deleted.
  if (sound) sound->Release();
  sound = nullptr;
}

void Play(ITonbrelSound* sound) {
  if (!sound || !OtherSoundOn) return;
  // Set on each play, so a volume changed since loading takes effect.
  sound->SetVolume(OtherSoundVolume);
  sound->Play();
}

void Stop(ITonbrelSound* sound) {
  if (sound) sound->Stop();
}

void SetVolume(ITonbrelSound* sound, long volume) {
  if (sound) sound->SetVolume(volume);
}

void Place(GameModel* model, const D3DXVECTOR3& position, const D3DXVECTOR3& forward, const D3DXVECTOR3& up) {
  if (model) model->SetFrame(&position, &forward, &up);
}

D3DXVECTOR3 PositionOf(const GameModel* model) {
  // A null model gives the origin.
  D3DXVECTOR3 p(0, 0, 0), f, u;
  if (model) model->GetFrame(&p, &f, &u);
  return p;
}

void SetOpacity(GameModel* model, float opacity) {
  if (!model || !model->Materials) return;
  if (opacity < 0) opacity = 0;
  if (opacity > 1) opacity = 1;
  for (int i = 0; i < model->MaterialCount; ++i) {
    Material& m = model->Materials[i];
    m.Colors.Diffuse.a = opacity;
    // Blended once faded; at full opacity blending draws the same as opaque.
    if (opacity < 1) m.Blend = 4;
  }
}

void Draw(GameModel* model) {
  // The Loaded test keeps bare models out of drawing.
  if (model && MatchDevice && model->Loaded) model->RenderIfVisible(0);
}

bool EffectsRun() { return EffectsOn && MatchDevice; }

// A fixed viewpoint stands in while there is no camera.
D3DXVECTOR3 Eye() { return GameCamera ? GameCamera->Eye : D3DXVECTOR3(0, 1200, -2800); }

}  // namespace bonus

#include "match/bonus/BonusGrid.h"

namespace bonus {
int GridLayout::Find(int striker, float x, float z, float reach) const {
  const int first = First(striker);
  // The limits are strict: a point exactly reach away from a centre is outside. Only the 25 cells
  // of the striker's target half are searched.
  for (int j = first; j < first + 25; ++j)
    if (std::fabs(X(j) - x) < reach && std::fabs(Z(j) - z) < reach) return j;
  return -1;
}
}  // namespace bonus
