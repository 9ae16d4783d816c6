// The local player's racket: mouse and bound keys to position, angles and swing power, and
// the stroke when the racket meets the ball.
#include <cmath>
#include "app/Globals.h"
#include "match/GameScreen.h"
#include "app/PlayerInfo.h"
#include "match/GameSound.h"
#include "match/MatchGlobals.h"
#include "match/TrainingGame.h"
#include "match/NetMatch.h"
#include "platform/win32/Rand15.h"
#include "scene/GameModel.h"

namespace {

const float kPowers[5] = {4000, 6000, 7500, 9500, 12000};

const PlayerInfo& DefaultProfile() {
  static const PlayerInfo defaults;
  return defaults;
}

// The keys held at the last frame's stroke test, for the sub-step stroke.
bool g_strongHeld = false, g_softHeld = false;

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

int PlayerBinding(int index) {
  if (index < 0 || index > 12) return KeyNone;
  int k = PlayerProfil ? PlayerProfil->KeyBindings[index] : DefaultProfile().KeyBindings[index];
  if (k <= 0 || k > KeyMouseRight) k = DefaultProfile().KeyBindings[index];
  return k;
}

float PlayerSlider(int index) {
  float s = PlayerProfil ? PlayerProfil->ControlSliders[index & 1] : 1.0f;
  return std::isfinite(s) ? s : 1.0f;
}

bool BallOnFace(const RaketkaModel& model, const D3DXVECTOR3& racket, const D3DXVECTOR3& forward,
                const D3DXVECTOR3& up, float tolerance) {
  D3DXVECTOR3 ball(Ball.Position[0], Ball.Position[1], Ball.Position[2]);
  D3DXVECTOR3 e = racket - ball;
  float n = D3DXVec3Dot(&forward, &e);
  if (!(std::fabs(n) < tolerance)) return false;
  D3DXVECTOR3 side;
  D3DXVec3Cross(&side, &up, &forward);
  D3DXVECTOR3 off = ball - racket;
  float f1 = D3DXVec3Dot(&off, &up), f2 = D3DXVec3Dot(&off, &side);
  float a = f2 / model.FaceHalfWidth, b = f1 / model.FaceHalfHeight;
  return a * a + b * b < 1;
}

void PlayerStroke(const D3DXVECTOR3& forward, bool perFrame) {
  RaketkaModel& m = PlayerModel;
  const float r = Ball.Radius, g = Ball.Gravity;
  const float push = std::fabs(m.HalfThickness + r + 50);
  for (int i = 0; i < 3; ++i) Ball.Position[i] += (&forward.x)[i] * push;

  const float P = m.SwingPower;
  const float sp = std::sin(m.Pitch);
  float T;
  if (RallyState == RALLY_SERVE) T = (700 - 750 * sp) / P;
  else T = (std::fabs(Ball.Position[2]) + 1700 - 3000 * sp + ((P - 4000) * 0.000117647f - 0.4f) * 2100) / P;
  // A steep pitch would give no flight time at all: keep it to a short, finite flight.
  if (!(T >= 0.05f)) T = 0.05f;
  Ball.Velocity[1] = (r - Ball.Position[1]) / T + 0.5f * g * T;

  int type = P > 10800 ? 2 : 1;
  float speed = P;
  LastShotType = 3;
  if (g_strongHeld) speed = 12500, type = 2, LastShotType = 5;
  else if (g_softHeld) speed = 4500, LastShotType = 2;

  const float s = speed + Rand15() * 0.0183111f - 300;
  const float turn = m.Yaw + m.Aim;
  Ball.Velocity[0] = std::sin(turn) * s;
  Ball.Velocity[2] = std::cos(turn) * s;

  const float sum = m.History[0][1] + m.History[1][1] + m.History[2][1];
  float wx = 0, wy = 0, wz = 0;
  if (sum > 0) {
    const float q = std::cos(turn) * std::cos(m.Pitch), k = m.SpinFactor;
    const float dx = m.History[3][0] - m.History[0][0];
    wy = k * q * dx / (r * sum);
    wx = k * q * 0.5f * (m.History[0][2] - m.History[3][2]) / (r * sum);
    wz = -13 * k * sp * dx / (r * sum);
  }
  if (g_softHeld) wx = -wx;
  if (g_strongHeld && perFrame) wx += 100;
  Ball.Spin[0] = Clamp(wx, -200, 200);
  Ball.Spin[1] = Clamp(wy, -200, 200);
  Ball.Spin[2] = Clamp(wz, -150, 150);

  D3DXVECTOR3 rp(0, 200, 0), rf, ru;
  if (PlayerRaketka) PlayerRaketka->GetFrame(&rp, &rf, &ru);
  for (int i = 0; i < 3; ++i) m.StrokeBall[i] = Ball.Position[i];
  m.StrokeRacket[0] = rp.x, m.StrokeRacket[1] = rp.y, m.StrokeRacket[2] = rp.z;
  Ball.StrokeFlag = 0;
  Ball.StrokeCount += 1;

  if (!(NetGameFlag && NetRole == 0)) {
    if (DoublesFlag && PartnerFlag) {
      // Doubles: the turn passes to the partner; a stroke on its turn is the wrong player's.
      const bool empty = Referee.EventIndex < 0;
      if (empty && StrikerSide == 1) Partner.StartMove();
      if (StrikerSide != 1) Referee.AddEvent(EVENT_HIT_OTHER);
      else if (empty) Referee.AddEvent(Partner.Turn ? EVENT_HIT : EVENT_WRONG_PARTNER);
    } else {
      Referee.AddEvent(StrikerSide == 1 ? EVENT_HIT : EVENT_HIT_OTHER);
    }
  }

  m.Yaw = m.Pitch = 0;
  m.StrokeFlag = 0;
  PredictBall(2);
  LastStroke = Ball;
  StrokeTimer = 0;
  if (GameSound) GameSound->PlayRacket(type);
  RallyEvents::Tell(RallyEvents::RACKET, 1, static_cast<float>(type));
  // In a network match the racket sound goes to the peer, and the client's ball to the host.
  NetStrokeMade(type);
  SyncBallModel();
}

void PlayerHit() {
  if (!PlayerRaketka) return;
  if (NetGameFlag && NetRole == 0) return;
  D3DXVECTOR3 p, f, u;
  PlayerRaketka->GetFrame(&p, &f, &u);
  PlayerModel.Orient(p, &f, &u);
  if (BallOnFace(PlayerModel, p, f, u, PlayerModel.HalfThickness + Ball.Radius + 5)) PlayerStroke(f, false);
}

void PlayerControl(float dt, const FrameInput& input) {
  if (!PlayerRaketka) return;
  RaketkaModel& m = PlayerModel;
  D3DXVECTOR3 p, f, u;
  PlayerRaketka->GetFrame(&p, &f, &u);
  const D3DXVECTOR3 startP = p, startF = f, startU = u;
  const bool keys = !ChatOpen;
  const float slider1 = PlayerSlider(0), slider2 = PlayerSlider(1);
  int dx = input.MouseState[0], dy = input.MouseState[1];
  // A training step that holds the racket still ignores the mouse.
  if (TrainingGame && !TrainingGame->MoveAllowed) dx = dy = 0;
  float mx = dx * slider1 * 3, my = dy * slider1 * 3;
  StrokeTimer += dt;

  // Swing power from the wheel, by whole notches.
  if (keys && input.MouseState[2] != 0) {
    const float P = m.SwingPower;
    int level = P >= 10800 ? 5 : P >= 9100 ? 4 : P >= 7400 ? 3 : P >= 5700 ? 2 : 1;
    level += input.MouseState[2] / 120;
    level = level < 1 ? 1 : (level > 5 ? 5 : level);
    m.SwingPower = kPowers[level - 1];
  }
  if (keys)
    for (int i = 0; i < 5; ++i)
      if (input.Pressed(PlayerBinding(KEY_POWER1 + i))) {
        m.SwingPower = kPowers[i];
      }
  if (GameScreen) GameScreen->SetPower(static_cast<int>(m.SwingPower));
  if (StrokeTimer > 10) StrokeTimer = 10;
  if (StrokeTimer < 0.1f && Ball.Velocity[2] > 0 && my < 0) my = 0;
  if (keys && input.Pressed(PlayerBinding(KEY_RESET))) m.Reset();

  // Position and height.
  p.x += mx;
  p.z -= my;
  const float rest = m.StrokeRacket[1];
  if (Ball.Velocity[2] > 0) {
    float k = Clamp(std::fabs(Ball.Position[2]) / rest, 0, 1);
    if (!(rest > 0)) k = 1;
    p.y = 100 * k + (1 - k) * rest;
  } else {
    float k = std::fabs(Ball.Position[2] - p.z) / 600;
    if (k > 1) k = 1;
    p.y = k * p.y + (1 - k) * Ball.Position[1];
  }
  if (RallyState == RALLY_WAIT_SERVE) p.y = 100;
  else if (RallyState == RALLY_SERVE) {
    // Low while the partner's serve is in flight, up for the player's own serve.
    if (PartnerFlag && Referee.CurrentServer == 1 && Referee.DoublesServer == 2) p.y = 100;
    else if (Referee.CurrentServer == 1 && MatchReady == 1) p.y = 180;
    if (TrainingFlag) p.y = 180;
  }

  // Limits: before the net, inside the area, the tilted face above the table.
  const float netZ = CurrentNetZ();
  if (p.z > netZ - (m.Reach + m.FaceHalfHeight)) p.z = netZ - (m.Reach + m.FaceHalfHeight);
  if (p.z < -0.8f * Table.Length) p.z = -0.8f * Table.Length;
  p.x = Clamp(p.x, -0.85f * Table.Width, 0.85f * Table.Width);
  const float uy = Clamp(u.y, -1, 1);
  const float low = std::fmax(187 * uy, 83.25f * std::sqrt(1 - uy * uy));
  if (p.y < low) p.y = low + 10;
  p.y = Clamp(p.y, -100, 1500);
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) p = startP;

  // Angles.
  g_strongHeld = keys && input.Down(PlayerBinding(KEY_STRONG));
  g_softHeld = keys && input.Down(PlayerBinding(KEY_SOFT));
  if (g_strongHeld) m.Pitch -= dy * slider1 * m.MouseAngleRate;
  if (g_softHeld) m.Pitch += dy * slider1 * m.MouseAngleRate;
  if (keys) {
    if (input.Down(PlayerBinding(KEY_YAW_LEFT))) m.Yaw += dt * slider2;
    if (input.Down(PlayerBinding(KEY_YAW_RIGHT))) m.Yaw -= dt * slider2;
    if (input.Down(PlayerBinding(KEY_PITCH_UP))) m.Pitch += dt * slider2;
    if (input.Down(PlayerBinding(KEY_PITCH_DOWN))) m.Pitch -= dt * slider2;
  }
  m.Yaw = Clamp(m.Yaw, -1.5f, 1.5f);
  m.Pitch = Clamp(m.Pitch, -1.5f, 1.5f);
  m.Orient(p, &f, &u);
  PlayerRaketka->SetFrame(&p, &f, &u);

  // History: newest first.
  for (int i = 3; i > 0; --i)
    for (int j = 0; j < 3; ++j) m.History[i][j] = m.History[i - 1][j];
  m.History[0][0] = p.x, m.History[0][1] = dt, m.History[0][2] = p.z;

  if (RallyState == RALLY_WAIT_SERVE && StrikerSide == 1) {
    Ball.Position[0] = p.x, Ball.Position[1] = 200, Ball.Position[2] = p.z + 150;
  }
  // Doubles: the partner racket keeps the player's racket from coming too close.
  if (Partner.KeepsAway(startP, p)) {
    p = startP, f = startF, u = startU;
    PlayerRaketka->SetFrame(&p, &f, &u);
  }

  if (NetGameFlag && NetRole == 0) {
    // The network client sends its racket frame; its stroke comes when the host reports the
    // contact (ClientPlayerHit).
    NetRacketExchange();
    return;
  }
  if (BallOnFace(m, p, f, u, m.HalfThickness + Ball.Radius + 5)) PlayerStroke(f, true);
  // In a network match the far racket takes the peer's frame and ours is sent.
  NetRacketExchange();
}
