/*
 * Extends a loaded model with an owned rigid body and an owned shadow volume. Load fills the mesh,
 * AttachBody copies its triangles and box into a new body, and SyncWithBody later carries the
 * body's placement back into World for drawing.
 */
#include "scene/GameModel.h"
#include <cstring>
#include "scene/NSLoader.h"
#include "scene/RigidBody.h"
#include "scene/ShadowVolume.h"

GameModel::~GameModel() {
  delete Body;
  delete Shadow;
}

bool GameModel::Load(NSLoader::Loader* loader, const char* fileName) {
  // Cleared first, so a failed reload also stops AttachBody from using the model.
  Loaded = false;
  if (!loader || !fileName) return false;
  if (!loader->LoadFile(fileName) || !loader->ParseModel(this, 0)) return false;
  Loaded = true;
  return true;
}

bool GameModel::RenderIfVisible(int mode) {
  if (Visible) Model::Render(mode);
  return true;
}

bool GameModel::CreateShadowVolume(IDirect3DDevice8* device, const D3DXVECTOR3* lightPosition,
                                   const D3DXVECTOR3* lightDirection, int mode, float extrusion) {
  delete Shadow;
  ShadowReady = 0;
  ShadowMode = mode;
  ShadowVolumeImpl* volume = new ShadowVolumeImpl;
  Shadow = volume;
  return volume->Create(device, lightPosition, lightDirection, this, mode, extrusion);
}

bool GameModel::UpdateShadowVolume(const D3DXVECTOR3* lightPosition,
                                   const D3DXVECTOR3* lightDirection) {
  if (!Shadow) return false;
  // With mode 0 the volume stays as Create made it, and that counts as success.
  if (ShadowMode == 0) return true;
  return Shadow->Update(lightPosition, lightDirection);
}

bool GameModel::RenderShadowVolume() {
  if (!Shadow || !ShadowReady) return true;
  return Shadow->Render();
}

bool GameModel::AttachBody(BodyParams* params, const D3DXVECTOR3* position,
                           const D3DXMATRIX* matrix) {
  if (!params || !Loaded || !VertexBuffer) return false;
  delete Body;
  Body = new RigidBody(params, this);
  BYTE* data = nullptr;
  // The vertices are read in threes without the index buffer, so triangle t uses vertices 3t to 3t
  // + 2.
  const UINT bytes = TriangleCount * 3 * VERTEX_SIZE;
  if (TriangleCount && SUCCEEDED(VertexBuffer->Lock(0, bytes, &data, D3DLOCK_READONLY)) && data) {
    Body->Shape.Triangles.resize(TriangleCount);
    for (uint32_t t = 0; t < TriangleCount; ++t) {
      D3DXVECTOR3 p[3];
      for (int k = 0; k < 3; ++k) std::memcpy(&p[k], data + (t * 3 + k) * VERTEX_SIZE, sizeof p[k]);
      // Swapping the last two vertices reverses the winding and with it the face normal.
      Body->Shape.Triangles[t].Build(p[0], p[2], p[1]);
    }
    VertexBuffer->Unlock();
  }
  // The defaults differ: a missing position means the origin, a missing matrix means World.
  const D3DXVECTOR3 pos = position ? *position : D3DXVECTOR3(0, 0, 0);
  const D3DXMATRIX m = matrix ? *matrix : World;
  Body->Position = pos;
  Body->Shape.SetPosition(pos);
  Body->SetOrientation(m);
  const D3DXVECTOR3 half((BoxMax[0] - BoxMin[0]) * 0.5f, (BoxMax[1] - BoxMin[1]) * 0.5f,
                         (BoxMax[2] - BoxMin[2]) * 0.5f);
  // Init sets the shape's radius to 0, so the bounding radius has to be written after it.
  Body->Shape.Init(Body, pos, half, m);
  GetBoundingSphere(nullptr, &Body->Shape.Radius);
  return true;
}

void GameModel::SetBodyParams(int shapeKind, int dynamic, float mass, float inertiaX,
                              float inertiaY, float inertiaZ, int value1, int value2) {
  if (!Body) return;
  Body->Shape.Kind = shapeKind;
  Body->Dynamic = dynamic != 0;
  Body->SetMass(mass);
  Body->SetInertia(inertiaX, inertiaY, inertiaZ);
  Body->CallerValue1 = value1;
  Body->CallerValue2 = value2;
}

void GameModel::SyncWithBody() {
  if (!Body) return;
  // The orientation overwrites World whole, including row 3, so the position must be written
  // afterwards.
  World = Body->Orientation;
  World._41 = Body->Position.x;
  World._42 = Body->Position.y;
  World._43 = Body->Position.z;
  World._44 = 1;
}
