// A model placed in the match world: it can be hidden, and carries a rigid body and a
// stencil shadow volume once those are attached.
#pragma once
#include "scene/Model.h"

class RigidBody;
class ShadowVolume;

class GameModel : public Model {
 public:
  GameModel() = default;
  int Render(int mode) override { return Model::Render(mode); }
  ~GameModel() override = default;

  // Loads the first model record of `fileName` through the loader.
  bool Load(NSLoader::Loader* loader, const char* fileName);
  bool RenderIfVisible(int mode);

  bool Loaded = false;
  bool Visible = true;
  RigidBody* Body = nullptr;        // attached by the rigid-body code
  int ShadowMode = 0;
  int ShadowReady = 0;
  ShadowVolume* Shadow = nullptr;   // attached by the shadow-volume code
};
