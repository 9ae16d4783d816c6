// The computer opponent at the far end: movement, contact test, launch.
#include "match/OpponentControl.h"
#include <cmath>
#include "match/GameSound.h"
#include "match/MatchGlobals.h"
#include "platform/win32/Rand15.h"
#include "scene/GameModel.h"

// Moves and plays the far rackets. A move is a straight line from Start to Target timed by
// MoveTime, so the methods that set a new target generally take Start from the racket model and
// zero MoveTime. Run turns that into a racket frame and then calls ChooseShot, which tests the
// racket against the ball and, on contact, launches it, informs the referee and runs the
// prediction again. In doubles the two rackets share this one object, and SwitchPlayer exchanges
// their roles.
OpponentControl Opponent;
int ServeSide = 1;
int SmashPlanned = 0, SmashStroke = 3, SmashCount = 0;

float Random01() { return Rand15() / 32767.0f; }

// The sum of 1000 uniform values has mean 500 and deviation about 9.13, so 2 * sum - 1000 has
// deviation 18.26 and the factor 0.05477 brings it to 1. Each call uses up 1000 random numbers.
float GaussRandom(float m, float s) {
  float sum = 0;
  for (int i = 0; i < 1000; ++i) sum += Random01();
  return m + s * (2 * sum - 1000) * 0.054772255750516611f;
}

bool RacketsTooClose(const float* p, const float* q) {
  float dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
  return dx * dx + dy * dy + dz * dz < 100000;
}

namespace {
const float kSpeeds[12] = {1300, 1400, 1500, 1700, 1600, 1900, 1700, 1700, 1900, 2200, 2200, 2200};

void Set3(float* o, const D3DXVECTOR3& v) { o[0] = v.x, o[1] = v.y, o[2] = v.z; }
D3DXVECTOR3 Vec(const float* a) { return D3DXVECTOR3(a[0], a[1], a[2]); }
D3DXVECTOR3 RacketPosition(GameModel* m) {
  D3DXVECTOR3 p(0, 150, 1600), f, u;
  if (m) m->GetFrame(&p, &f, &u);
  return p;
}
void StartSmashPlan() {
  SmashPlanned = Random01() < 0.1f ? 1 : 0;
  // Gives 3 to 6: the cast drops the fraction, so 3, 4 and 5 are about equally likely and 6 comes
  // up only when the draw exceeds 0.9375.
  SmashStroke = 3 + static_cast<int>(3.2f * Random01());
  SmashCount = 0;
}
// Rest place of the second far racket (doubles).
D3DXVECTOR3 RestPlace(float x) {
  // With player 2 active the resting racket stands deep behind the play; otherwise it waits wide,
  // on the side where x already lies.
  if (Opponent.ActivePlayer == 2) return D3DXVECTOR3(x < 0 ? -150.0f : 150.0f, 150, 3100);
  if (RallyState == RALLY_WAIT_SERVE) return D3DXVECTOR3(1200, 150, 1600);
  return D3DXVECTOR3(x <= 0 ? -1200.0f : 1200.0f, 150, 1600);
}
// A racket's skin is the texture of its first material (none on a bare headless frame).
void TakeSkin(TextureRef& skin, GameModel* racket) {
  if (racket && racket->MaterialCount > 0 && racket->Materials) skin.Assign(racket->Materials[0].Texture);
}
// An empty skin is skipped, so the racket keeps the texture it has.
void GiveSkin(GameModel* racket, const TextureRef& skin) {
  if (racket && racket->MaterialCount > 0 && racket->Materials && skin.Get()) racket->Materials[0].Texture.Assign(skin);
}
// Orients a far racket at p with the far racket model and the height rule; returns the frame.
void OrientFar(GameModel* racket, D3DXVECTOR3 p, bool heightRule) {
  D3DXVECTOR3 f, u;
  OpponentModel.Orientation(p, &f, &u);
  OpponentModel.Facing(p.x, &u, &f);
  if (heightRule) {
    const float H = OpponentModel.Reach + OpponentModel.FaceHalfHeight;
    // Tilts the racket when its length along u would not fit above the table of heights: u.y is
    // cut so that H * u.y equals p.y - 10, and u.x takes the rest of the unit length. With H 187
    // and p.y 150, u.y becomes 0.75 and u.x 0.66, leaning to the side p.x is on.
    if (H * u.y + 10 > p.y && p.y > 0) {
      u.y = (p.y - 10) / H;
      u.x = std::sqrt(std::fmax(0.0f, 1 - u.y * u.y));
      if (p.x < 0) u.x = -u.x;
      u.z = 0;
    }
    // The clamp keeps rounding from making the square root below negative. The racket is then
    // raised if its height extent, lengthwise or across the face, still exceeds p.y. Only the
    // local copy of p changes, so the planned path stays as it was.
    const float uy = u.y < -1 ? -1 : (u.y > 1 ? 1 : u.y);
    const float h = std::fmax(H * uy, 83.25f * std::sqrt(1 - uy * uy));
    if (h > p.y) p.y = h + 10;
  }
  racket->SetFrame(&p, &f, &u);
}
}  // namespace

OpponentControl::OpponentControl()
    : Start{0, 150, 1600}, Target{0, 150, 1600}, LeadTime(0), MoveTime(0), RestMoveTime(0), Speed(1330),
      Speed2(910), Level(6), Level2(1), RestStart{-1200, 150, 1600}, RestTarget{-1200, 150, 1600}, ActivePlayer(1) {}

OpponentControl::~OpponentControl() {
  Skin1.Release();
  Skin2.Release();
}

int OpponentControl::SetSpeeds() {
  ActivePlayer = 1;
  if (Level >= 1 && Level <= 12) Speed = kSpeeds[Level - 1];
  if (Level2 >= 1 && Level2 <= 12) Speed2 = kSpeeds[Level2 - 1];
  // The table holds full speeds and play uses 70 percent of them: level 8 gives 1700 * 0.7 = 1190.
  Speed *= 0.7f;
  Speed2 *= 0.7f;
  if (Level == 8 || Level2 == 8) StartSmashPlan();
  if (DoublesFlag && RestStart[0] <= 0) {
    RestStart[0] = RestTarget[0] = -1200;
    RestStart[1] = RestTarget[1] = 150;
    RestStart[2] = RestTarget[2] = 1600;
  }
  // The far players' skins, for the doubles turn-taking.
  TakeSkin(Skin1, OpponentRaketka);
  TakeSkin(Skin2, OpponentRaketka2);
  return 1;
}

void OpponentControl::PlaceRackets() {
  Set3(Start, RacketPosition(OpponentRaketka));
  if (DoublesFlag && OpponentRaketka2) {
    D3DXVECTOR3 r = RacketPosition(OpponentRaketka2);
    Set3(RestStart, r);
    Set3(RestTarget, RestPlace(r.x));
  }
}

D3DXVECTOR3 OpponentControl::ReadyPosition() {
  float x = DoublesFlag ? -350.0f : (Random01() < 0.5f ? -150.0f : 150.0f);
  return D3DXVECTOR3(x, 150, 1600);
}

// Also sets the global ServeSide, which the serve recipe reads later to aim at the same
// half-court: side 1 stands at x -450 and aims at negative x.
D3DXVECTOR3 OpponentControl::ServePosition() {
  ServeSide = DoublesFlag ? 1 : (Random01() < 0.5f ? 1 : -1);
  if (DoublesFlag) return D3DXVECTOR3(-550, 150, 1600);
  return D3DXVECTOR3(ServeSide * -450.0f, 150, 1600);
}

// For its own awaited serve this also redirects the move to the ball; otherwise it only draws a
// delay of 0.2 to 0.4 s into LeadTime. PartnerControl borrows it and puts LeadTime back
// afterwards.
float OpponentControl::ReactionTime() {
  if (RallyState == RALLY_WAIT_SERVE && Referee.CurrentServer == 2) {
    Set3(Start, RacketPosition(OpponentRaketka));
    Target[0] = Ball.Position[0], Target[1] = Ball.Position[1], Target[2] = Ball.Position[2];
    LeadTime = 0.65f;
    // The racket runs up to the tossed ball from here at its own speed (it would otherwise
    // jump there at once, the serve clock being past 2.5 s).
    MoveTime = 0;
    return LeadTime;
  }
  LeadTime = 0.2f + 0.2f * Rand15() / 32767.0f;
  return LeadTime;
}

// Reads Target, so the new target must be stored before the call. There is no error for a target
// near the middle or within 500 of the racket on the level, nor at level 4 or above level 5.
D3DXVECTOR3 OpponentControl::AimError() {
  D3DXVECTOR3 p = RacketPosition(OpponentRaketka);
  const float dx = Target[0] - p.x, dz = Target[2] - p.z;
  if (std::fabs(Target[0]) < 500 || dx * dx + dz * dz <= 500.0f * 500.0f) return D3DXVECTOR3(0, 0, 0);
  float s = Level == 5 ? 40.0f : (Level >= 1 && Level <= 3) ? 45.0f : 0.0f;
  if (s == 0) return D3DXVECTOR3(0, 0, 0);
  // Separate statements fix the order of the draws, which C++ leaves open for function arguments.
  float x = GaussRandom(0, s), y = GaussRandom(0, s), z = GaussRandom(0, s);
  return D3DXVECTOR3(x, y, z);
}

float OpponentControl::SpinReading() {
  // The result is dropped, but the draw moves the random sequence on, so removing it would change
  // the numbers that follow.
  Rand15();
  switch (Level) {
    case 1: case 2: case 3: case 5: return 0.85f + 0.15f * Random01();
    case 10: return Rand15() % 3 == 0 ? 0.85f : 1.0f;
    default: return 1.0f;
  }
}

float OpponentControl::WhirlFactor() {
  if (Level <= 3) return 0.5f;
  if (Level <= 6) return 0.66f;
  if (Level <= 9) return 0.83f;
  return 1.1f;
}

float OpponentControl::FanFactor() {
  if (Level <= 3) return 0.85f;
  if (Level <= 6) return 0.9f;
  if (Level <= 9) return 0.95f;
  return 1.0f;
}

void OpponentControl::StartPointSetup() {
  Set3(Start, RacketPosition(OpponentRaketka));
  Set3(Target, Referee.CurrentServer == 2 ? ServePosition() : ReadyPosition());
  PlaceRackets();
  MoveTime = 0;
}

void OpponentControl::TakeReturnPosition(const D3DXVECTOR3& ball) {
  Set3(Start, RacketPosition(OpponentRaketka));
  Target[0] = ball.x, Target[1] = ball.y, Target[2] = ball.z;
  D3DXVECTOR3 e = AimError();
  Target[0] += e.x, Target[1] += e.y, Target[2] += e.z;
  MoveTime = 0;
}

void OpponentControl::TakeReadyAfterStroke() {
  Set3(Start, RacketPosition(OpponentRaketka));
  Set3(Target, ReadyPosition());
  MoveTime = 0;
}

void OpponentControl::Run(float dt) {
  if (!OpponentRaketka) return;
  D3DXVECTOR3 s = Vec(Start), t = Vec(Target), d = t - s;
  float len = D3DXVec3Length(&d);
  MoveTime += dt;
  // The position is worked out afresh from Start each frame, and capped at the full length so the
  // racket stops on its target. At speed 1190, half a second gives 595.
  float go = std::fmin(MoveTime * Speed, len);
  D3DXVECTOR3 p = len > 0 ? s + d * (go / len) : t;
  if (DoublesFlag && OpponentRaketka2) {
    RestMoveTime += dt;
    D3DXVECTOR3 rs = Vec(RestStart), rt = Vec(RestTarget), rd = rt - rs;
    float rl = D3DXVec3Length(&rd);
    float rgo = std::fmin(RestMoveTime * Speed, rl);
    D3DXVECTOR3 q = rl > 0 ? rs + rd * (rgo / rl) : rt;
    float pa[3] = {p.x, p.y, p.z}, qa[3] = {q.x, q.y, q.z};
    if (RacketsTooClose(pa, qa)) {
      D3DXVECTOR3 away = q - p;
      float al = D3DXVec3Length(&away);
      away = al > 0 ? away * (1 / al) : D3DXVECTOR3(-1, 0, 0);
      // The square root of 100000, the limit in RacketsTooClose: the resting racket is pushed out
      // to that distance and its move starts again from there.
      q = p + away * 316.2277660168379f;
      Set3(RestStart, q);
      RestMoveTime = 0;
    }
    OrientFar(OpponentRaketka2, q, false);
  }
  OrientFar(OpponentRaketka, p, true);
  // Comes after OrientFar because the contact test reads the frame just set in the model.
  ChooseShot();
}

void OpponentControl::ChooseShot() {
  if (!OpponentRaketka) return;
  D3DXVECTOR3 p, f, u;
  OpponentRaketka->GetFrame(&p, &f, &u);
  const D3DXVECTOR3 B(Ball.Position[0], Ball.Position[1], Ball.Position[2]);
  const float a = OpponentModel.FaceHalfWidth, b = OpponentModel.FaceHalfHeight, t = OpponentModel.HalfThickness;
  const float r = Ball.Radius;
  D3DXVECTOR3 pb = p - B;
  const float e = D3DXVec3Dot(&pb, &f);
  // Q is the ball's centre projected onto the racket plane and e its signed distance from it.
  // Contact needs Q inside the ellipse of the face and the ball within 5 of touching the surface.
  const D3DXVECTOR3 Q = B + f * e;
  D3DXVECTOR3 side;
  D3DXVec3Cross(&side, &u, &f);
  D3DXVec3Normalize(&side, &side);
  D3DXVECTOR3 qp = Q - p;
  const float X = D3DXVec3Dot(&qp, &side) / a, Y = D3DXVec3Dot(&qp, &u) / b;
  if (!(X * X + Y * Y <= 1 && t + r + 5 > std::fabs(e))) return;
  // Kept before SwitchPlayer exchanges the frames: this is where the second racket stands
  // afterwards, and its walk to the rest place starts here.
  const D3DXVECTOR3 startFirst = p;
  // Puts the ball 50 clear of the face, beyond the contact margin of 5, so the next test does not
  // count the same stroke twice.
  D3DXVECTOR3 out = Q - f * (t + r + 50);
  Ball.Position[0] = out.x, Ball.Position[1] = out.y, Ball.Position[2] = out.z;
  StrokeTimer = 0;
  if (DoublesFlag) SwitchPlayer();
  D3DXVECTOR3 racket = RacketPosition(OpponentRaketka);
  float rp[3] = {racket.x, racket.y, racket.z};
  ShotRecipe shot = OpponentRecipe(Level, Ball.Position, rp, Target[0]);
  LaunchBall(shot.X, shot.Z, shot.V);
  for (int i = 0; i < 3; ++i) Ball.Spin[i] = shot.Spin[i];
  SyncBallModel();
  if (StrikerSide == 1) Referee.AddEvent(EVENT_HIT_OTHER);
  else if (Referee.EventIndex < 0) Referee.AddEvent(EVENT_HIT);
  LeadTime = 0;
  // Needs the new position, velocity and spin, so it follows the launch.
  PredictBall(1);
  if (GameSound) GameSound->PlayRacket(1);
  RallyEvents::Tell(RallyEvents::RACKET, 2, 1);
  if (DoublesFlag) {
    Set3(RestStart, startFirst);
    Set3(RestTarget, RestPlace(startFirst.x));
  }
}

void LaunchBall(float x, float z, float v) {
  const float g = Ball.Gravity, D = Ball.DragSpeed, r = Ball.Radius;
  const float dx = x - Ball.Position[0], dz = z - Ball.Position[2];
  const float h = std::sqrt(dx * dx + dz * dz);
  // Too close to the target, or without a positive speed, there is no usable direction; the ball
  // is sent straight along z. The negated tests catch NaN as well.
  if (!(h > 1) || !(v > 0)) {
    Ball.Velocity[0] = 0, Ball.Velocity[2] = -v;
    Ball.Velocity[1] = 0;
    return;
  }
  Ball.Velocity[0] = dx / h * v;
  Ball.Velocity[2] = dz / h * v;
  float speed = v, dist = 0, T = 0;
  // Steps the horizontal flight in milliseconds to find its time T. Drag takes g * (speed / D)^2
  // per second, so at speed D it equals gravity. The limit of 10 s ends the loop when drag stops
  // the ball short of the target.
  while (dist < h && T < 10) {
    speed -= std::fabs(speed * speed * (g / (D * D)) * 0.001f);
    dist += speed * 0.001f;
    T += 0.001f;
  }
  if (T < 0.001f) T = 0.001f;
  // Solves height + vy * T - g * T^2 / 2 = r for vy, with no drag on the vertical motion. With g
  // 9800, T 0.4 and a start 300 above r, vy is 1960 - 750 = 1210.
  Ball.Velocity[1] = T * g * 0.5f + (r - Ball.Position[1]) / T;
}

void OpponentControl::SwitchPlayer() {
  if (!DoublesFlag || !OpponentRaketka || !OpponentRaketka2) return;
  D3DXVECTOR3 p1, f1, u1, p2, f2, u2;
  OpponentRaketka->GetFrame(&p1, &f1, &u1);
  OpponentRaketka2->GetFrame(&p2, &f2, &u2);
  // Exchanging the frames keeps OpponentRaketka the racket of the player in turn, so the movement
  // and contact code need not ask who plays.
  OpponentRaketka->SetFrame(&p2, &f2, &u2);
  OpponentRaketka2->SetFrame(&p1, &f1, &u1);
  // The rackets carry the skins of the players who now hold them.
  GiveSkin(ActivePlayer == 1 ? OpponentRaketka : OpponentRaketka2, Skin2);
  GiveSkin(ActivePlayer == 1 ? OpponentRaketka2 : OpponentRaketka, Skin1);
  int l = Level; Level = Level2; Level2 = l;
  float s = Speed; Speed = Speed2; Speed2 = s;
  RestMoveTime = 0;
  ActivePlayer = 3 - ActivePlayer;
}
