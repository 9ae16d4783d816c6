// A rigid body: a pose with mass, inertia, velocities and force sums, with the collision
// shape of its model embedded. The match places the ball's body itself and copies the pose
// back into the model; the integration steps are kept for whoever wants the body to move.
#pragma once
#include <vector>
#include "platform/d3dx8/d3dx8.h"
#include "scene/BodyParams.h"
#include "scene/CollisionShape.h"

class GameModel;

class RigidBody {
 public:
  // Gravity of the bodies: one tenth of the ball flight's 9810 mm/s^2.
  static constexpr float GRAVITY_Y = -981.0f;

  RigidBody(BodyParams* params, GameModel* owner);
  virtual ~RigidBody() = default;
  virtual CollisionShape* GetShape() { return &Shape; }
  virtual int Reserved() { return 0; }
  virtual void AddDamping();
  virtual void ClearForces();
  virtual void IntegrateForces(float dt);
  virtual void IntegrateMotion(float dt);

  void SetPosition(const D3DXVECTOR3& p);
  void SetOrientation(const D3DXMATRIX& m);
  void SetMass(float m);
  void SetInertia(float x, float y, float z);
  void SetInverseInertia(float x, float y, float z);
  void AddGravity();

  BodyParams* Params;
  GameModel* Owner;
  CollisionShape Shape;
  D3DXVECTOR3 Position{0, 0, 0};
  D3DXMATRIX Orientation, OrientationT;
  D3DXVECTOR3 Velocity{0, 0, 0}, AngularVelocity{0, 0, 0};
  float Mass = 1e-30f, InverseMass = 0;
  D3DXMATRIX BodyInertia, BodyInverseInertia, WorldInertia, WorldInverseInertia;
  int Dynamic = 1;
  int CallerValue1 = 0, CallerValue2 = 0;
  D3DXVECTOR3 ForceSum{0, 0, 0}, TorqueSum{0, 0, 0};
  int Frozen = 0;

  // The largest speed any body reached in IntegrateMotion.
  static float MaxSpeed;

 private:
  void UpdateWorldInertia();
};
