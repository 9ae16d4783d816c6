// A model placed in the match world: it can be hidden, and carries a rigid body and a
// stencil shadow volume once those are attached.
#pragma once
#include "scene/Model.h"

class RigidBody;
class ShadowVolume;
struct BodyParams;

class GameModel : public Model {
 public:
  GameModel() = default;
  int Render(int mode) override { return Model::Render(mode); }
  ~GameModel() override;

  // Loads the first model record of `fileName` through the loader.
  bool Load(NSLoader::Loader* loader, const char* fileName);
  bool RenderIfVisible(int mode);

  // Shadow volume (scene/ShadowVolume.h): made for this model with the light given as a
  // position or a direction; updated with the light each frame, drawn into the stencil.
  bool CreateShadowVolume(IDirect3DDevice8* device, const D3DXVECTOR3* lightPosition,
                          const D3DXVECTOR3* lightDirection, int mode, float extrusion);
  bool UpdateShadowVolume(const D3DXVECTOR3* lightPosition, const D3DXVECTOR3* lightDirection);
  bool RenderShadowVolume();

  // Rigid body (scene/RigidBody.h) with one collision triangle per mesh triangle.
  bool AttachBody(BodyParams* params, const D3DXVECTOR3* position, const D3DXMATRIX* matrix);
  void SetBodyParams(int shapeKind, int dynamic, float mass, float inertiaX, float inertiaY,
                     float inertiaZ, int value1, int value2);
  void SyncWithBody();

  GameModel(const GameModel&) = delete;
  GameModel& operator=(const GameModel&) = delete;

  bool Loaded = false;
  bool Visible = true;
  RigidBody* Body = nullptr;
  int ShadowMode = 0;
  int ShadowReady = 0;
  ShadowVolume* Shadow = nullptr;
};
