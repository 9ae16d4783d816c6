// Rigid bodies and collision shapes: collision triangles, mass and inertia limits, the
// integration steps and the ball's body as the match attaches it.
#include "scene/BodyMath.h"
#include "scene/RigidBody.h"
#include "tests/scene/EffectsFixture.h"

using namespace scenetest;

TEST(RigidBody, CollisionTriangleNormalsCentroidAndRadius) {
  CollisionTriangle t;
  t.Build({0, 0, 0}, {3, 0, 0}, {0, 4, 0});
  EXPECT_NEAR(t.Radius(), 2.51f, 1e-5);
  EXPECT_NEAR(t.Normal().z, 1, 1e-6);
  EXPECT_NEAR(t.Centroid().x, 1, 1e-6);
  EXPECT_NEAR(t.Centroid().y, 4.0f / 3, 1e-6);
  // Edge normals n x edge, in the triangle's plane.
  EXPECT_NEAR(t.EdgeNormal(0).y, 1, 1e-6);  // a -> b along +x
  EXPECT_NEAR(t.EdgeNormal(2).x, 1, 1e-6);  // c -> a along -y
  CollisionTriangle flat;
  flat.Build({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
  EXPECT_EQ(flat.Radius(), 0.0f);
}

TEST(RigidBody, MassInertiaForcesAndMotion) {
  BodyParams params;
  RigidBody body(&params, nullptr);
  body.SetMass(0);
  EXPECT_EQ(body.InverseMass, 1e-30f);
  body.ForceSum = D3DXVECTOR3(1e6f, 0, 0);
  body.IntegrateForces(1);
  EXPECT_LT(body.Velocity.x, 1e-20f);

  body.SetMass(2);
  body.SetInertia(1, 2, 0);
  EXPECT_EQ(body.BodyInverseInertia._33, 1e-30f);
  body.ClearForces();
  body.Velocity = D3DXVECTOR3(10, 0, 0);
  body.AddDamping();  // gravity plus the description's damping (factor 1)
  EXPECT_NEAR(body.ForceSum.y, 2 * RigidBody::GRAVITY_Y, 1e-3);
  EXPECT_NEAR(body.ForceSum.x, -10, 1e-4);
  body.ClearForces();
  body.AngularVelocity = D3DXVECTOR3(0, 1, 0);
  body.IntegrateMotion(0.1f);
  EXPECT_NEAR(body.Position.x, 1, 1e-5);
  // The orientation stays orthonormal after turning.
  D3DXVECTOR3 r0(body.Orientation._11, body.Orientation._12, body.Orientation._13);
  D3DXVECTOR3 r2(body.Orientation._31, body.Orientation._32, body.Orientation._33);
  EXPECT_NEAR(D3DXVec3Length(&r0), 1, 1e-5);
  EXPECT_NEAR(D3DXVec3Dot(&r0, &r2), 0, 1e-5);
  EXPECT_EQ(body.Shape.Position, body.Position);

  // Frozen and static bodies keep still, but their shape still takes the pose.
  for (int frozen : {0, 1}) {
    RigidBody b(&params, nullptr);
    b.SetMass(1);
    b.Frozen = frozen;
    b.Dynamic = frozen;  // a static body, then a frozen dynamic one
    b.Velocity = D3DXVECTOR3(5, 0, 0);
    b.Position = D3DXVECTOR3(1, 2, 3);
    b.Shape.SetPosition(D3DXVECTOR3(0, 0, 0));
    b.ForceSum = D3DXVECTOR3(100, 0, 0);
    b.IntegrateForces(1);
    b.IntegrateMotion(1);
    EXPECT_EQ(b.Velocity.x, 5);
    EXPECT_EQ(b.Position, D3DXVECTOR3(1, 2, 3));
    EXPECT_EQ(b.Shape.Position, D3DXVECTOR3(1, 2, 3));
  }
}

TEST(RigidBody, HelpersFrameProjectionAndOrthonormalize) {
  D3DXMATRIX m = MatrixFromFrame({1, 2, 3}, {0, 0, 2}, {0, 1, 0});
  EXPECT_EQ(m._11, 2);  // right = up x forward, not normalised
  EXPECT_EQ(m._43, 3);
  EXPECT_EQ(m._44, 1);
  D3DXVECTOR3 out, axis(0, 2, 0), v(3, 4, 5);
  ASSERT_NE(ProjectOntoAxis(&out, &axis, &v), nullptr);
  EXPECT_EQ(out, D3DXVECTOR3(0, 4, 0));
  EXPECT_EQ(ProjectOntoAxis(&out, nullptr, &v), nullptr);
  Orthonormalize(m);
  EXPECT_NEAR(m._11, 1, 1e-6);
  EXPECT_EQ(m._43, 0);
  const D3DXVECTOR3 rot = RotateVector({1, 0, 0}, m), col = MatrixTimesVector(m, {1, 0, 0});
  EXPECT_NEAR(rot.x, 1, 1e-6);
  EXPECT_NEAR(col.x, 1, 1e-6);
}

class BallBody : public GameDataTest {};

TEST_F(BallBody, AttachedAsTheMatchDoesAndSyncedBack) {
  GameModel ball;
  BodyParams params;
  EXPECT_FALSE(ball.AttachBody(&params, nullptr, nullptr));  // not loaded
  ASSERT_TRUE(ball.Load(ModelLoader, "ball001.eff"));
  EXPECT_FALSE(ball.AttachBody(nullptr, nullptr, nullptr));
  D3DXVECTOR3 start(0, -50, 0);
  ASSERT_TRUE(ball.AttachBody(&params, &start, nullptr));
  ball.SetBodyParams(0, 1, 0, 0, 0, 0, 0, 0);
  RigidBody* body = ball.Body;
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->Shape.Triangles.size(), ball.TriangleCount);
  EXPECT_EQ(body->Shape.Kind, 0);
  float radius = 0;
  ball.GetBoundingSphere(nullptr, &radius);
  EXPECT_EQ(body->Shape.Radius, radius);
  EXPECT_EQ(body->Shape.Box.centre, start);
  // Triangles are taken in the order 0, 2, 1: their normals point out of the ball.
  int outward = 0;
  for (const CollisionTriangle& t : body->Shape.Triangles) {
    D3DXVECTOR3 n = t.Normal(), c = t.Centroid();
    outward += D3DXVec3Dot(&n, &c) > 0;
  }
  EXPECT_EQ(outward, (int)ball.TriangleCount);

  body->SetPosition(D3DXVECTOR3(10, 20, 30));
  ball.SyncWithBody();
  D3DXVECTOR3 p;
  ball.GetFrame(&p, nullptr, nullptr);
  EXPECT_EQ(p, D3DXVECTOR3(10, 20, 30));
  GameModel bare;
  bare.World._41 = 7;
  bare.SyncWithBody();
  EXPECT_EQ(bare.World._41, 7);
}
