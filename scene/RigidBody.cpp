/*
 * Steps a body's velocities and pose and keeps the derived matrices and the collision shape in
 * line with them. A step gathers forces with AddDamping, turns them into velocities with
 * IntegrateForces and moves the pose with IntegrateMotion. ClearForces has to run between steps,
 * because the sums otherwise keep growing.
 */
#include "scene/RigidBody.h"
#include "scene/BodyMath.h"

float RigidBody::MaxSpeed = 0;

namespace {
D3DXMATRIX Diagonal(float x, float y, float z) {
  D3DXMATRIX m;
  D3DXMatrixScaling(&m, x, y, z);
  return m;
}
// Zero or less gives 1e-30 instead of infinity: the constructor's inverse inertia of 0 becomes an
// inertia of 1e-30.
float Reciprocal(float v) { return v <= 0.0f ? 1e-30f : 1.0f / v; }
}  // namespace

RigidBody::RigidBody(BodyParams* params, GameModel* owner) : Params(params), Owner(owner) {
  D3DXMatrixIdentity(&Orientation);
  D3DXMatrixIdentity(&OrientationT);
  SetInverseInertia(0, 0, 0);
}

// Computes R * I * R transposed for both tensors, so OrientationT must be refreshed before this is
// called.
void RigidBody::UpdateWorldInertia() {
  D3DXMATRIX t;
  D3DXMatrixMultiply(&t, &Orientation, &BodyInertia);
  D3DXMatrixMultiply(&WorldInertia, &t, &OrientationT);
  D3DXMatrixMultiply(&t, &Orientation, &BodyInverseInertia);
  D3DXMatrixMultiply(&WorldInverseInertia, &t, &OrientationT);
}

void RigidBody::SetPosition(const D3DXVECTOR3& p) {
  Position = p;
  Shape.SetPosition(p);
}

void RigidBody::SetOrientation(const D3DXMATRIX& m) {
  Orientation = m;
  D3DXMatrixTranspose(&OrientationT, &m);
  UpdateWorldInertia();
  Shape.SetOrientation(m);
}

void RigidBody::SetMass(float m) {
  Mass = m;
  InverseMass = m <= 0.0f ? 1e-30f : 1.0f / m;
}

void RigidBody::SetInertia(float x, float y, float z) {
  BodyInertia = Diagonal(x, y, z);
  BodyInverseInertia = Diagonal(Reciprocal(x), Reciprocal(y), Reciprocal(z));
  UpdateWorldInertia();
}

void RigidBody::SetInverseInertia(float x, float y, float z) {
  BodyInverseInertia = Diagonal(x, y, z);
  BodyInertia = Diagonal(Reciprocal(x), Reciprocal(y), Reciprocal(z));
  UpdateWorldInertia();
}

void RigidBody::AddGravity() {
  if (Dynamic) ForceSum += D3DXVECTOR3(0, GRAVITY_Y, 0) * Mass;
}

void RigidBody::AddDamping() {
  // Gravity is included here, so calling AddGravity as well in the same step would count it twice.
  AddGravity();
  if (!Dynamic) return;
  const bool own = Params && Params->Damping;
  const float linear = own ? Params->LinearDamping : 0.002f;
  const float angular = own ? Params->AngularDamping : 0.001f;
  ForceSum -= Velocity * linear;
  TorqueSum -= AngularVelocity * angular;
}

void RigidBody::ClearForces() {
  ForceSum = D3DXVECTOR3(0, 0, 0);
  TorqueSum = D3DXVECTOR3(0, 0, 0);
}

void RigidBody::IntegrateForces(float dt) {
  if (!Dynamic || Frozen) return;
  Velocity += ForceSum * (dt * InverseMass);
  AngularVelocity += MatrixTimesVector(WorldInverseInertia, TorqueSum * dt);
}

void RigidBody::IntegrateMotion(float dt) {
  if (Dynamic && !Frozen) {
    const float speed = D3DXVec3Length(&Velocity);
    if (speed > MaxSpeed) MaxSpeed = speed;
    Position += Velocity * dt;
    const D3DXVECTOR3& w = AngularVelocity;
    // Multiplying by skew gives the rotation's rate of change. Adding it linearly distorts the
    // matrix a little, so it is orthonormalised before the transpose and the world inertia are
    // derived from it.
    const float rows[16] = {0, -w.z, w.y, 0, w.z, 0, -w.x, 0, -w.y, w.x, 0, 0, 0, 0, 0, 0};
    const D3DXMATRIX skew(rows);
    D3DXMATRIX rw;
    D3DXMatrixMultiply(&rw, &Orientation, &skew);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) Orientation.m[r][c] += dt * rw.m[r][c];
    Orthonormalize(Orientation);
    D3DXMatrixTranspose(&OrientationT, &Orientation);
    UpdateWorldInertia();
  }
  // Done for frozen bodies too, so a Position written directly still reaches the shape.
  Shape.SetPosition(Position);
  Shape.SetOrientation(Orientation);
}
