// The racket orientation model.
#include "match/RaketkaModel.h"
#include <cmath>
#include <cstring>

RaketkaModel PlayerModel;
RaketkaModel OpponentModel;
BallFlight LastStroke;

RaketkaModel::RaketkaModel()
    : TiltWidth(0.1f), FaceHalfWidth(83.25f), FaceHalfHeight(92), HalfThickness(10), Reach(95), SwingPower(6500),
      StrokeBall{}, StrokeRacket{0, 200, 0}, History{}, Yaw(0), Pitch(0), Aim(0), MouseAngleRate(0.0025f),
      SpinFactor(0.6f), StrokeFlag(0), PredictedVelocity{}, PredictedTime(0) {
  ClearHistory(0, 0);
}

void RaketkaModel::Reset() {
  Yaw = Pitch = 0;
  StrokeFlag = 0;
  SwingPower = 7500;
}

void RaketkaModel::ClearHistory(float x, float z) {
  for (auto& h : History) h[0] = x, h[1] = 1.0f / 60, h[2] = z;
}

void RaketkaModel::Orientation(const D3DXVECTOR3& p, D3DXVECTOR3* forward, D3DXVECTOR3* up) {
  const float d = 2 * p.x / 1525.0f;
  // The up vector leans with x: on the centre line d is 0 and it is (0, 1.1, 0), upright; at x =
  // 76.25, d = 0.1 gives about (0.1, 0.47, 0). At x = 762.5 the exponential is practically 0, and
  // the added 0.1 still keeps y positive.
  D3DXVECTOR3 u(d, std::exp(-d * d / (TiltWidth * TiltWidth)) + 0.1f, 0);
  D3DXVECTOR3 f(0, 0, 1), s(1, 0, 0);
  const D3DXVECTOR3 vertical(0, 1, 0);
  D3DXMATRIX m;
  D3DXMatrixRotationAxis(&m, &vertical, Yaw);
  D3DXVec3TransformNormal(&f, &f, &m);
  D3DXVec3TransformNormal(&u, &u, &m);
  D3DXVec3TransformNormal(&s, &s, &m);
  // The tilt axis is the side vector after the yaw, so the pitch follows the turned racket.
  D3DXMatrixRotationAxis(&m, &s, Pitch);
  D3DXVec3TransformNormal(&f, &f, &m);
  D3DXVec3TransformNormal(&u, &u, &m);
  D3DXVec3Normalize(up, &u);
  D3DXVec3Normalize(forward, &f);
  Aim = std::atan2(-p.x / (2740.0f * 0.6666667f - p.z), 1.0f);
}

void RaketkaModel::Facing(float x, D3DXVECTOR3* up, D3DXVECTOR3* second) {
  const float d = 2 * x / 1525.0f;
  D3DXVECTOR3 u(d, std::exp(-d * d / (TiltWidth * TiltWidth)) + 0.1f, 0);
  D3DXVec3Normalize(up, &u);
  D3DXVec3Normalize(second, second);
}

void RaketkaModel::Orient(const D3DXVECTOR3& position, D3DXVECTOR3* forward, D3DXVECTOR3* up) {
  // Aim depends on the position alone, so the first pass is run to get it and its vectors are
  // overwritten by the second. Putting the yaw back keeps the aim from adding up frame after
  // frame.
  Orientation(position, forward, up);
  const float yaw = Yaw;
  Yaw = yaw + Aim;
  Orientation(position, forward, up);
  Yaw = yaw;
}
