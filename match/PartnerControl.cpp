// The computer partner of a doubles match.
#include "match/PartnerControl.h"
#include <cmath>
#include "match/GameSound.h"
#include "match/MatchGlobals.h"
#include "platform/win32/Rand15.h"
#include "scene/GameModel.h"

PartnerControl Partner;

namespace {

void Set3(float* o, const D3DXVECTOR3& v) { o[0] = v.x, o[1] = v.y, o[2] = v.z; }
D3DXVECTOR3 Vec(const float* a) { return D3DXVECTOR3(a[0], a[1], a[2]); }
float Distance2(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  const D3DXVECTOR3 d = a - b;
  return D3DXVec3Dot(&d, &d);
}

D3DXVECTOR3 PartnerPosition() {
  D3DXVECTOR3 p(300, 200, -Table.Length / 2), f, u;
  if (PartnerRaketka) PartnerRaketka->GetFrame(&p, &f, &u);
  return p;
}

// Forward and up of a racket standing at p: a racket model with no swing angles of its own.
void Orient(const D3DXVECTOR3& p, D3DXVECTOR3* f, D3DXVECTOR3* u) {
  RaketkaModel model;
  model.Orientation(p, f, u);
  model.Facing(p.x, u, f);
}

// A racket moving from `from` to `to` comes within the keep-away distance of the racket at q,
// and nearer than it was.
bool Closing(const D3DXVECTOR3& to, const D3DXVECTOR3& from, const D3DXVECTOR3& q) {
  const float a[3] = {to.x, to.y, to.z}, b[3] = {q.x, q.y, q.z};
  return RacketsTooClose(a, b) && Distance2(to, q) < Distance2(from, q);
}

// The step from `from` toward `to` turned to go round q on the level: along the circle about
// q, on the side that leads toward `target` (behind q, away from the net, when both lead
// there alike). `from` itself when the target lies within the keep-away distance of q.
D3DXVECTOR3 Around(const D3DXVECTOR3& from, const D3DXVECTOR3& to, const D3DXVECTOR3& q, const D3DXVECTOR3& target) {
  const float t[3] = {target.x, target.y, target.z}, b[3] = {q.x, q.y, q.z};
  if (RacketsTooClose(t, b)) return from;
  D3DXVECTOR3 step = to - from, r = from - q, goal = target - from;
  step.y = r.y = goal.y = 0;
  const float length = D3DXVec3Length(&step), radius = D3DXVec3Length(&r);
  if (!(length > 0) || !(radius > 0)) return from;
  D3DXVECTOR3 side(-r.z / radius, 0, r.x / radius);
  const float lead = D3DXVec3Dot(&side, &goal);
  if (std::fabs(lead) <= 0.01f * D3DXVec3Length(&goal) ? side.z > 0 : lead < 0) side = -side;
  // Along the tangent, then out to the radius it had, so the step never closes in.
  D3DXVECTOR3 next = from + side * length - q;
  next.y = 0;
  const float nl = D3DXVec3Length(&next);
  if (!(nl > 0)) return from;
  next = q + next * (radius / nl);
  next.y = to.y;
  return next;
}

}  // namespace

PartnerControl::PartnerControl()
    : Start{-1500, 200, -2740.0f / 2 - 100}, Target{-1500, 200, -2740.0f / 2 - 100}, MoveTime(0), Turn(0),
      Speed(2000), Level(7) {}

D3DXVECTOR3 PartnerControl::ServePosition() const { return D3DXVECTOR3(550, 250, -1600); }
D3DXVECTOR3 PartnerControl::ReceivePosition() const { return D3DXVECTOR3(550, 100, -1600); }

D3DXVECTOR3 PartnerControl::RestPosition() const {
  const float z = -Table.Length / 2 - 100;
  // While a serve is awaited the partner waits on the left: the near server stands right.
  if (RallyState == RALLY_WAIT_SERVE) return D3DXVECTOR3(-1500, 200, z);
  return D3DXVECTOR3(PartnerPosition().x > 0 ? 1500.0f : -1500.0f, 200, z);
}

void PartnerControl::StartMove() {
  if (!PartnerFlag) return;
  if (!DoublesFlag) {
    Turn = 1;
    return;
  }
  MoveTime = 0;
  Turn = 1 - Turn;
  Set3(Start, PartnerPosition());
  Set3(Target, Turn ? D3DXVECTOR3(300, 200, -Table.Length / 2) : RestPosition());
}

void PartnerControl::StartPointSetup() {
  if (!PartnerFlag) return;
  Set3(Start, PartnerPosition());
  Set3(Target, Turn ? ServePosition() : RestPosition());
  MoveTime = 0;
}

void PartnerControl::TakeReceivePosition() {
  if (!PartnerFlag || !Turn) return;
  Set3(Target, ReceivePosition());
}

bool PartnerControl::KeepsAway(const D3DXVECTOR3& from, const D3DXVECTOR3& to) const {
  if (!PartnerFlag || !PartnerRaketka) return false;
  // Only a move that brings the two rackets nearer is held back: rackets that already stand
  // too close can always part.
  return Closing(to, from, PartnerPosition());
}

void PartnerControl::Move(float dt) {
  if (!PartnerFlag || !PartnerRaketka) return;
  D3DXVECTOR3 keptP, keptF, keptU;
  PartnerRaketka->GetFrame(&keptP, &keptF, &keptU);
  const float L = Table.Length;
  const D3DXVECTOR3 s = Vec(Start), t = Vec(Target), d = t - s;
  const float len = D3DXVec3Length(&d);
  MoveTime += dt;
  const float go = std::fmin(MoveTime * Speed, len);
  D3DXVECTOR3 p = len > 0 ? s + d * (go / len) : t;
  if (go >= len) p = t;

  // Its own serve: the racket goes under the falling ball.
  if (Ball.Velocity[1] < 0 && RallyState == RALLY_SERVE && StrikerSide == 1 && Turn == 1 &&
      std::fabs(Ball.Position[1] - p.y) < 50 && Ball.Position[2] < -L / 2) {
    Target[0] = Ball.Position[0];
    Target[2] = Ball.Position[2];
  }

  D3DXVECTOR3 f, u;
  Place(&p, &f, &u, keptP);
  if (!PlayerRaketka) return;

  // The partner never runs into the player's racket: it steps around it, on the side that
  // leads to its target, and waits when that does not help either.
  D3DXVECTOR3 q, qf, qu;
  PlayerRaketka->GetFrame(&q, &qf, &qu);
  if (!Closing(p, keptP, q)) return;
  D3DXVECTOR3 around = Around(keptP, p, q, Vec(Target));
  if (around != keptP) {
    Place(&around, &f, &u, keptP);
    if (!Closing(around, keptP, q)) {
      // The straight move goes on from here.
      Set3(Start, around);
      MoveTime = 0;
      return;
    }
  }
  PartnerRaketka->SetFrame(&keptP, &keptF, &keptU);
  MoveTime -= dt;
}

void PartnerControl::Place(D3DXVECTOR3* p, D3DXVECTOR3* f, D3DXVECTOR3* u, const D3DXVECTOR3& kept) {
  const float L = Table.Length, W = Table.Width;
  Orient(*p, f, u);
  const float uy = u->y < -1 ? -1 : (u->y > 1 ? 1 : u->y);
  const float h = std::fmax((95 + 92) * uy, 83.25f * std::sqrt(1 - uy * uy));
  if (p->y < h) p->y = h + 10;
  if (p->y < -100) p->y = -100;
  if (p->z > -(92 + 95)) p->z = -(92 + 95);
  if (p->z < -1.1f * L) p->z = -1.1f * L;
  if (p->x < -0.85f * W) p->x = -0.85f * W;
  if (p->x > 0.85f * W) p->x = 0.85f * W;
  if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z)) *p = kept;
  PartnerRaketka->SetFrame(p, f, u);
}

D3DXVECTOR3 PartnerControl::AimError() {
  const float s = Level == 5 ? 40.0f : (Level >= 1 && Level <= 3) ? 45.0f : 0.0f;
  if (s == 0) return D3DXVECTOR3(0, 0, 0);
  const float x = GaussRandom(0, s), y = GaussRandom(0, s), z = GaussRandom(0, s);
  return D3DXVECTOR3(x, y, z);
}

void PartnerControl::FollowPrediction() {
  if (!PartnerFlag || !Turn) return;
  // Called with the ball as it left the far racket; the caller restores the ball.
  Ball.SubStep = 0.001f;
  Ball.LastBounceHalf = 0;
  const float reading = Opponent.SpinReading();
  for (int i = 0; i < 3; ++i) Ball.Spin[i] *= reading;
  const float scale = Ball.TimeScale;
  Ball.TimeScale = 1.0f;
  for (float u = 0; u < 2.0f && Ball.LastBounceHalf != 1; u += 0.001f) BallStep(0.001f, 1);
  Ball.TimeScale = scale;
  // The reaction time is drawn as the far player's; its own lead stays as it was.
  const float lead = Opponent.LeadTime;
  const float reaction = Opponent.ReactionTime();
  Opponent.LeadTime = lead;
  for (float q = 0; q < reaction; q += 0.001f) BallStep(0.001f, 1);
  Set3(Start, PartnerPosition());
  const D3DXVECTOR3 e = AimError();
  Target[0] = Ball.Position[0] + e.x, Target[1] = Ball.Position[1] + e.y, Target[2] = Ball.Position[2] + e.z;
  MoveTime = 0;
}

void PartnerControl::Strike() {
  if (!PartnerFlag || !PartnerRaketka) return;
  D3DXVECTOR3 p, f, u;
  PartnerRaketka->GetFrame(&p, &f, &u);
  const D3DXVECTOR3 B(Ball.Position[0], Ball.Position[1], Ball.Position[2]);
  const float a = 83.25f, b = 92, t = 10, r = Ball.Radius;
  const D3DXVECTOR3 pb = p - B;
  const float e = D3DXVec3Dot(&pb, &f);
  const D3DXVECTOR3 Q = B + f * e;
  D3DXVECTOR3 side;
  D3DXVec3Cross(&side, &u, &f);
  D3DXVec3Normalize(&side, &side);
  const D3DXVECTOR3 qp = Q - p;
  const float X = D3DXVec3Dot(&qp, &side) / a, Y = D3DXVec3Dot(&qp, &u) / b;
  if (!(X * X + Y * Y <= 1 && t + r + 9 > std::fabs(e))) return;

  const D3DXVECTOR3 out = Q + f * (t + r + 10);
  Ball.Position[0] = out.x, Ball.Position[1] = out.y, Ball.Position[2] = out.z;
  // A defence answers only about one strong stroke in five.
  if (Rand15() % 5 != 0) LastShotType = 3;
  const float rp[3] = {p.x, p.y, p.z};
  const ShotRecipe shot = PartnerRecipe(Level, Ball.Position, rp, Target[0]);
  LaunchBall(shot.X, shot.Z, shot.V);
  for (int i = 0; i < 3; ++i) Ball.Spin[i] = shot.Spin[i];
  SyncBallModel();

  bool moved = false;
  if (Referee.EventIndex < 0 && StrikerSide == 1) {
    StartMove();
    moved = true;
  }
  // Only a stroke in turn is reported; one out of turn leaves the referee to the next event.
  if (StrikerSide == 1 && Turn == 0 && Referee.EventIndex < 0) Referee.AddEvent(EVENT_HIT);
  PredictBall(2);
  StrokeTimer = 0;
  // The next move starts from where the racket struck (not from the old move's origin).
  if (!moved) Set3(Start, p);
  MoveTime = 0;
  LastShotType = 3;
  if (GameSound) GameSound->PlayRacket(1);
  RallyEvents::Tell(RallyEvents::RACKET, 1, 1);
}

void AlignDoublesOrder() {
  if (!DoublesFlag) return;
  auto nearSide = [](int player) {
    if (PartnerFlag && Partner.Turn != (player == 2 ? 1 : 0)) Partner.StartMove();
  };
  auto farSide = [](int player) {
    if (Opponent.ActivePlayer != player) Opponent.SwitchPlayer();
  };
  if (Referee.CurrentServer == 1) {
    nearSide(Referee.DoublesServer);
    farSide(Referee.DoublesReceiver);
  } else {
    farSide(Referee.DoublesServer);
    nearSide(Referee.DoublesReceiver);
  }
}
