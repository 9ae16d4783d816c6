// The ball's flight, bounces, net contacts and prediction.
#include "match/BallFlight.h"
#include <cmath>
#include <cstring>
#include "match/GameSound.h"
#include "match/MatchGlobals.h"
#include "match/NetMatch.h"
#include "net/MatchMessages.h"
#include "match/bonus/BonusFrame.h"
#include "scene/GameModel.h"
#include "match/ArenaObjects.h"
#include "match/TrainingGame.h"

BallFlight Ball;
float StepRemainder = 0;
int NetSide = 1;
TableSize Table;

BallFlight::BallFlight() {
  std::memset(Position, 0, sizeof Position);
  std::memset(Velocity, 0, sizeof Velocity);
  std::memset(Spin, 0, sizeof Spin);
  std::memset(Orientation, 0, sizeof Orientation);
  Orientation[0] = Orientation[5] = Orientation[10] = Orientation[15] = 1;
  StrokePower = 0;
  StrokeCount = 0;
  LastBounceHalf = 0;
  Reset();
}

void BallFlight::Reset() {
  Gravity = 9810;
  Radius = 19;
  DragSpeed = 6000;
  Restitution = 0.85f;
  Grip = 0.7f;
  SubStep = 0.001f;
  TimeScale = 0.9f;
  SpinFactor = 0.02f;
  StrokeFlag = 0;
}

float CurrentNetZ() {
  // The moving-net bonus game gives the net mount's z here.
  return BonusNetZ();
}

bool BallStateSane(const BallFlight& b) {
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(b.Position[i]) || !std::isfinite(b.Velocity[i]) || !std::isfinite(b.Spin[i])) return false;
    if (std::fabs(b.Position[i]) > 100000) return false;
  }
  return true;
}

void SyncBallModel() {
  // The ball's rigid body takes the position and orientation first.
  if (!BallModel) return;
  const float* o = Ball.Orientation;
  D3DXVECTOR3 p(Ball.Position[0], Ball.Position[1], Ball.Position[2]);
  D3DXVECTOR3 up(o[4], o[5], o[6]), fwd(o[8], o[9], o[10]);
  BallModel->SetFrame(&p, &fwd, &up);
}

namespace {

inline float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }
// |u + s| - |u - s|: 2 sign(u) sign(s) min(|u|, |s|).
inline float SpinTerm(float u, float s) { return std::fabs(u + s) - std::fabs(u - s); }

// R + K R with K the skew matrix of w h, then the rows made orthonormal again.
void Rotate(float* o, const float* w, float h) {
  float k[3][3] = {{0, -w[2] * h, w[1] * h}, {w[2] * h, 0, -w[0] * h}, {-w[1] * h, w[0] * h, 0}};
  float r[3][3], n[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i][j] = o[i * 4 + j];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      float s = r[i][j];
      for (int m = 0; m < 3; ++m) s += k[i][m] * r[m][j];
      n[i][j] = s;
    }
  // Gram-Schmidt on the rows.
  for (int i = 0; i < 3; ++i) {
    for (int p = 0; p < i; ++p) {
      float d = n[i][0] * n[p][0] + n[i][1] * n[p][1] + n[i][2] * n[p][2];
      for (int j = 0; j < 3; ++j) n[i][j] -= d * n[p][j];
    }
    float len = std::sqrt(n[i][0] * n[i][0] + n[i][1] * n[i][1] + n[i][2] * n[i][2]);
    if (!(len > 1e-6f)) {  // degenerate: start again from the identity
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) o[a * 4 + b] = a == b ? 1.0f : 0.0f;
      return;
    }
    for (int j = 0; j < 3; ++j) n[i][j] /= len;
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) o[i * 4 + j] = n[i][j];
}

// The referee's event of a bounce at (x, z).
void BounceEvent(float x, float z, float netZ) {
  if (!DoublesFlag || RallyState != RALLY_SERVE) {
    bool far = z > netZ;
    if (StrikerSide == 1) Referee.AddEvent(far ? EVENT_BOUNCE_OTHER : EVENT_BOUNCE_OWN);
    else Referee.AddEvent(far ? EVENT_BOUNCE_OWN : EVENT_BOUNCE_OTHER);
    return;
  }
  // Doubles serve: first in the server's right half-court, then diagonally.
  if (StrikerSide == 1) {
    if (z <= 0 && x > 0) Referee.AddEvent(EVENT_BOUNCE_OWN);
    else if (z > 0 && x < 0) Referee.AddEvent(EVENT_BOUNCE_OTHER);
    else Referee.AddEvent(EVENT_WRONG_COURT);
  } else {
    if (z > 0 && x < 0) Referee.AddEvent(EVENT_BOUNCE_OWN);
    else if (z <= 0 && x > 0) Referee.AddEvent(EVENT_BOUNCE_OTHER);
    else Referee.AddEvent(EVENT_WRONG_COURT);
  }
}

void NetTouched(float vz, float x) {
  float s = vz * 0.000125f;
  s = s < -1 ? -1 : (s > 1 ? 1 : s);
  StartNetWave(s * 45, x);
  // The replay records event 3 with the amplitude.
  Referee.NetTouch = 1;
  RallyEvents::Tell(RallyEvents::NET, 0, s * 45);
}

void SubStep(BallFlight& b, float h, int predictOnly) {
  float* p = b.Position;
  float* v = b.Velocity;
  float* w = b.Spin;
  const float V = b.DragSpeed, g = b.Gravity, r = b.Radius, f = b.SpinFactor;
  const float netZ = CurrentNetZ();
  const float prev[3] = {p[0], p[1], p[2]};

  // Not predicting, the moving-net bonus game moves its net (h).
  BonusSubStepBegin(h, predictOnly);

  // Drag and spin forces from the velocity and spin at the start of the sub-step.
  float D[3];
  for (int i = 0; i < 3; ++i) D[i] = v[i] == 0 ? 0 : Sign(v[i]) * g * (v[i] / V) * (v[i] / V);
  float az = std::fabs(v[2]) / V, ax = std::fabs(v[0]) / V;
  if (az > 1) az = 1;
  if (ax > 1) ax = 1;
  const float c = 0.1f * r * r;
  float Mx = c * SpinTerm(v[2], az * f * w[1] * r);
  float Mz = -c * SpinTerm(v[0], ax * f * w[1] * r);
  float My = -c * SpinTerm(v[2], az * f * w[0] * r);
  v[0] += (Mx - D[0]) * h;
  v[1] += (My - D[1] - g) * h;
  v[2] += (Mz - D[2]) * h;

  // The whirlwind and fan bonus games push the ball (scaled by the computer's
  // WhirlFactor and FanFactor when predicting; the whirlwinds not during a serve).
  if (BonusGame) {
    float a[3] = {0, 0, 0};
    BonusForce(p, predictOnly, a);
    for (int i = 0; i < 3; ++i) v[i] += a[i] * h;
  }

  for (int i = 0; i < 3; ++i) p[i] += v[i] * h;
  // The drawn ball turns with its spin; a prediction needs only where the ball goes.
  if (!predictOnly) Rotate(b.Orientation, w, h);

  if (!predictOnly) {
    PlayerHit();
    if (!NetGameFlag && !TrainingFlag) Opponent.ChooseShot();
    if (PartnerFlag) Partner.Strike();
    // On the network host the far racket is the client's.
    if (NetGameFlag && NetRole == 1) OpponentHit();
  }

  // Table contact.
  bool over = std::fabs(p[0]) < Table.Width / 2 && std::fabs(p[2]) < Table.Length / 2;
  bool crossed = p[1] <= r && prev[1] >= r;
  bool lying = std::fabs(v[1]) < 15 && p[1] < r;
  // The sliding-lids bonus game leaves the surface only on its border and platforms.
  if (over && BonusGame) over = BonusSurface(p, predictOnly);
  // Bonus hooks at a contact (lid flags, spot targets that end the point, missing
  // tiles the ball falls through).
  if (over && (crossed || lying) && BonusGame && BonusContact(p, predictOnly)) over = false;
  if (over && (crossed || lying)) {
    if (!predictOnly) {
      float impact = -0.002f * v[1];
      if (impact > 1) impact = 1;
      if (GameSound) GameSound->PlayTable(impact);
      RallyEvents::Tell(RallyEvents::TABLE, 0, impact);
      // Bonus token, coin, ring, puzzle, tile, whirlwind hooks.
      if (BonusGame) BonusBounce(p);
      if (TrainingGame && TrainingGame->HitTarget(p[0], p[1], p[2])) TrainingGame->PlayHit();
    }
    b.LastBounceHalf = p[2] < netZ ? 1 : 2;
    // Time of impact, at most this sub-step: a ball resting on the table (v_y near 0) is
    // lifted onto the surface instead of being thrown along its path.
    float t = v[1] != 0 ? std::fabs((r - p[1]) / v[1]) : 0;
    if (!(t <= h)) t = h;
    for (int i = 0; i < 3; ++i) p[i] -= v[i] * t;
    if (lying && !crossed) p[1] = r;
    if (!predictOnly) BounceEvent(p[0], p[2], netZ);
    v[1] = -b.Restitution * (v[1] + g * t);
    float ux = v[0] - w[2] * r, uz = v[2] + w[0] * r;
    if (std::sqrt(ux * ux + uz * uz) >= b.Grip * g * h) {
      const float k = b.Grip, m = 1 - k;
      float vx = v[0], vz = v[2], wx = w[0], wz = w[2];
      v[0] = k * vx + m * wz * r;
      v[2] = k * vz - m * wx * r;
      w[0] = k * wx - m * vz / r;
      w[2] = k * wz + m * vx / r;
    }
    for (int i = 0; i < 3; ++i) p[i] += v[i] * t;
  }

  // Entering the band around the net plane.
  if (!predictOnly) {
    bool entered = (prev[2] <= -r && p[2] >= -r) || (prev[2] >= r && p[2] <= r);
    if (entered && v[2] > 0) PlayerModel.Reset();
    // The network host has the client's racket reset when the ball comes back to it.
    if (entered && v[2] < 0 && NetGameFlag && NetRole == 1) SendRacketReset();
    // The barrier bonus game bounces the ball off its wall and skips the net tests.
    // The flags bonus game's hook (position, velocity, StrikerSide).
    if (BonusGame) BonusFlags(p, v);
  }
  // The barrier throws the ball back in real and predicted flight; the net is not met then.
  if (BonusGame && BonusBarrier(b, prev, predictOnly)) return;

  // Net body.
  bool inBand = std::fabs(p[2] - netZ) <= r && std::fabs(p[0]) < Table.NetLength / 2;
  if (inBand && p[1] > 0 && p[1] < Table.NetHeight) {
    float vz = v[2];
    p[2] = netZ + (r + 5) * NetSide;
    // With the moving net travelling the ball's way, v_z takes the net's speed.
    if (!(BonusGame && BonusNetCarry(&v[2]))) v[2] = std::fabs(v[2]) * NetSide * 0.1f;
    v[0] *= 0.4f;
    v[1] *= 0.4f;
    for (int i = 0; i < 3; ++i) w[i] *= 0.3f;
    if (!predictOnly) NetTouched(vz, p[0]);
  } else if (inBand && p[1] > Table.NetHeight && p[1] < Table.NetHeight + r) {
    // Net top.
    float a = std::asin((p[1] - Table.NetHeight) / r);
    float s = std::sin(a), co = std::cos(a);
    float vz = v[2];
    bool touched = false;
    if (vz > 0 && p[2] < 0) {
      v[2] = vz * (s * s - 0.2f * co * co);
      v[1] += 1.2f * vz * s * co;
      touched = true;
    } else if (vz < 0 && p[2] > 0) {
      v[2] = vz * (0.7f * s * s - 0.2f * co * co);
      v[1] += 0.9f * std::fabs(vz) * s * co;
      touched = true;
    }
    if (touched) {
      p[2] = v[2] < 0 ? netZ - (r + 0.01f) : netZ + r + 0.01f;
      if (!predictOnly) NetTouched(vz, p[0]);
    }
  }

  if (!predictOnly) {
    if (p[1] < -100) Referee.AddEvent(EVENT_LOW);
    NetSide = p[2] < netZ ? -1 : 1;
  }
}

}  // namespace

void BallStep(float dt, int predictOnly) {
  if (NetGameFlag && NetRole == 0 && !predictOnly) {
    // The network client does not simulate: it shows the host's ball and the look of its own
    // stroke.
    NetClientBall();
    return;
  }
  if (!(dt > 0) || !std::isfinite(dt)) dt = 0;
  float acc = Ball.TimeScale * dt + StepRemainder;
  int n = static_cast<int>(acc / Ball.SubStep);
  if (n < 0) n = 0;
  StepRemainder = acc - n * Ball.SubStep;
  const float h = Ball.SubStep;
  for (int i = 0; i < n; ++i) SubStep(Ball, h, predictOnly);
  if (!predictOnly) {
    if (!BallStateSane(Ball)) {
      MatchLog("BallStep: the ball left the world; it is taken out of play");
      Ball.Position[0] = 0, Ball.Position[1] = -10000, Ball.Position[2] = -700;
      for (int i = 0; i < 3; ++i) Ball.Velocity[i] = Ball.Spin[i] = 0;
    }
    SyncBallModel();
    // The token bonus game's per-frame hook (dt).
    // On the network host the ball's frame and velocity go to the client.
    if (NetGameFlag && NetRole == 1) NetSendBall();
  }
}

void PredictBall(int mode) {
  // The network client does not predict: the host does and sends the mark.
  if (NetGameFlag && NetRole == 0) return;
  const BallFlight saved = Ball;
  const float savedRemainder = StepRemainder;
  Ball.SubStep = 0.001f;
  Ball.LastBounceHalf = 0;
  const float scale = Ball.TimeScale;
  Ball.TimeScale = 0.9f;
  float t = 0;
  if (mode == 1 || mode == 2) {
    while (t < 2.0f && Ball.LastBounceHalf != mode) {
      BallStep(0.001f, 1);
      t += 0.001f;
    }
  }
  Ball.TimeScale = scale;
  if (Metka) {
    D3DXVECTOR3 pos, fwd, up;
    Metka->GetFrame(&pos, &fwd, &up);
    pos = D3DXVECTOR3(Ball.Position[0], 0, Ball.Position[2]);
    Metka->SetFrame(&pos, &fwd, &up);
  }
  // A network match shows the mark at once and sends it to the peer.
  if (NetGameFlag && t < 1.0f) NetSendMark();
  ShowMark = t <= 1.0f;

  const bool computer = !NetGameFlag && !TrainingFlag;
  if (mode == 1) {
    for (int i = 0; i < 3; ++i) {
      PlayerModel.StrokeBall[i] = Ball.Position[i];
      PlayerModel.PredictedVelocity[i] = Ball.Velocity[i];
    }
    if (PlayerRaketka) {
      D3DXVECTOR3 pos, fwd, up;
      PlayerRaketka->GetFrame(&pos, &fwd, &up);
      PlayerModel.StrokeRacket[0] = pos.x, PlayerModel.StrokeRacket[1] = pos.y, PlayerModel.StrokeRacket[2] = pos.z;
    }
    PlayerModel.PredictedTime = t;
    if (computer) Opponent.TakeReadyAfterStroke();
    // The partner runs to meet the ball when it is its turn.
    if (computer && PartnerFlag && Partner.Turn) {
      Ball = saved;
      Partner.FollowPrediction();
    }
  } else if (mode == 2 && t < 1.0f && computer) {
    Ball = saved;
    Ball.SubStep = 0.001f;
    Ball.LastBounceHalf = 0;
    float reading = Opponent.SpinReading();
    for (int i = 0; i < 3; ++i) Ball.Spin[i] *= reading;
    Ball.TimeScale = 3.0f;
    float u = 0;
    while (u < 2.0f && Ball.LastBounceHalf != 2) {
      BallStep(0.001f, 1);
      u += 0.001f;
    }
    Ball.TimeScale = 0.9f;
    float reaction = Opponent.ReactionTime();
    for (float q = 0; q < reaction; q += 0.001f) BallStep(0.001f, 1);
    Opponent.TakeReturnPosition(D3DXVECTOR3(Ball.Position[0], Ball.Position[1], Ball.Position[2]));
  }
  Ball = saved;
  StepRemainder = savedRemainder;
}

// ---------------------------------------------------------------------------------------
void CollisionTriangle::Clear() { std::memset(this, 0, sizeof *this); }

void CollisionTriangle::Assign(const CollisionTriangle& other) { std::memcpy(this, &other, sizeof *this); }

namespace {
void Sub(const float* a, const float* b, float* o) { o[0] = a[0] - b[0], o[1] = a[1] - b[1], o[2] = a[2] - b[2]; }
void Cross(const float* a, const float* b, float* o) {
  float x = a[1] * b[2] - a[2] * b[1], y = a[2] * b[0] - a[0] * b[2], z = a[0] * b[1] - a[1] * b[0];
  o[0] = x, o[1] = y, o[2] = z;
}
float Len(const float* a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
void Normalise(float* a) {
  float l = Len(a);
  if (l > 0) a[0] /= l, a[1] /= l, a[2] /= l;
}
}  // namespace

void CollisionTriangle::EdgeNormals() {
  float e[3][3];
  Sub(P2, P1, e[0]);
  Sub(P3, P2, e[1]);
  Sub(P1, P3, e[2]);
  for (int k = 0; k < 3; ++k) {
    Cross(Normal, e[k], EdgeNormal[k]);
    Normalise(EdgeNormal[k]);
  }
}

void CollisionTriangle::Build(const float* v) {
  std::memcpy(P1, v, 3 * sizeof(float));
  std::memcpy(P2, v + 3, 3 * sizeof(float));
  std::memcpy(P3, v + 6, 3 * sizeof(float));
  float e1[3], e2[3], e3[3], a[3];
  Sub(P2, P1, e1);
  Sub(P3, P2, e2);
  Sub(P1, P3, e3);
  float p3p1[3];
  Sub(P3, P1, p3p1);
  Cross(e1, p3p1, Normal);
  Normalise(Normal);
  EdgeNormals();
  for (int i = 0; i < 3; ++i) Centroid[i] = (P1[i] + P2[i] + P3[i]) * 0.33333334f;
  Cross(e1, e2, a);
  float area = Len(a);
  Radius = area == 0 ? 0 : Len(e1) * Len(e2) * Len(e3) / (2 * area) + 0.01f;
}
