// The six lessons of the training as step tables, and the actions their steps are made of:
// holding the ball at the racket or at the machine's muzzle, the serve toss, the machine's
// turn and shot, and the series of balls with the rules by which the machine chooses its
// directions. A step ends by writing NextStep; the script switches at the next frame.
#include <cmath>

#include "match/MatchGlobals.h"
#include "match/TrainingGame.h"
#include "platform/handrix/Handrix.h"
#include "platform/win32/Rand15.h"
#include "scene/GameModel.h"

namespace {

constexpr float kDegree = 0.017453293f;

void Normalise(float* d) {
  const float l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (l > 0) d[0] /= l, d[1] /= l, d[2] /= l;
}

// d turned about the vertical axis by `angle` radians.
void TurnY(const float* d, float angle, float* out) {
  const float c = std::cos(angle), s = std::sin(angle);
  const float x = d[0] * c + d[2] * s, z = -d[0] * s + d[2] * c;
  out[0] = x, out[1] = d[1], out[2] = z;
}

void Copy(const float* from, float* to) { to[0] = from[0], to[1] = from[1], to[2] = from[2]; }

// The 2 s of a serve or of a machine ball have run.
constexpr float kRun = kBallInPlayTime;

}  // namespace

// ---------------------------------------------------------------------------------------
// Step actions.

void TrainingGame::HoldAtRacket() {
  if (!PlayerRaketka) return;
  D3DXVECTOR3 p, f, u;
  PlayerRaketka->GetFrame(&p, &f, &u);
  Ball.Position[0] = p.x, Ball.Position[1] = 300, Ball.Position[2] = p.z + 19;
  SyncBallModel();
  LessonRallyState = RALLY_WAIT_SERVE;
}

void TrainingGame::HoldAtMuzzle() {
  if (!Gun) return;
  D3DXVECTOR3 p, f, u;
  Gun->GetFrame(&p, &f, &u);
  for (int i = 0; i < 3; ++i) Ball.Position[i] = (&p.x)[i] + kMuzzleOffset * (&f.x)[i];
  SyncBallModel();
  LessonRallyState = RALLY_WAIT_SERVE;
}

void TrainingGame::Toss() {
  Ball.Velocity[0] = 0, Ball.Velocity[1] = 3000, Ball.Velocity[2] = 0;
  Ball.Spin[0] = Ball.Spin[1] = Ball.Spin[2] = 0;
  BallInPlay = 1;
  LessonRallyState = RALLY_SERVE;
  InPlayTime = 0;
  ServeTarget[0] = -ServeTarget[0];
  ShotCount += 1;
  MoveAllowed = 0;
}

void TrainingGame::GunForward(float* out) const {
  D3DXVECTOR3 p, f(0, 0, -1), u;
  if (Gun) Gun->GetFrame(&p, &f, &u);
  out[0] = f.x, out[1] = f.y, out[2] = f.z;
}

void TrainingGame::SetGunForward(const float* d) {
  if (!Gun) return;
  D3DXVECTOR3 p, f, u;
  Gun->GetFrame(&p, &f, &u);
  D3DXVECTOR3 forward(d[0], d[1], d[2]), up(0, 1, 0);
  if (forward.x == 0 && forward.y == 0 && forward.z == 0) return;
  Gun->SetFrame(&p, &forward, &up);
}

void TrainingGame::TurnGun(float dt) {
  GunTurnTime += dt;
  float f = 0.5f * GunTurnTime;
  if (f > 1) f = 1;
  float d[3];
  for (int i = 0; i < 3; ++i) d[i] = (1 - f) * GunAimFrom[i] + f * GunAimTo[i];
  SetGunForward(d);
}

void TrainingGame::Fire() {
  float d[3];
  GunForward(d);
  HoldAtMuzzle();
  for (int i = 0; i < 3; ++i) Ball.Velocity[i] = GunSpeed * d[i], Ball.Spin[i] = 0;
  BallInPlay = 1;
  LessonRallyState = RALLY_SERVE;
  InPlayTime = 0;
  AimShown = 0;
  PredictBall(1);
}

void TrainingGame::AimStraight(bool turnModel) {
  Copy(kGunStraight, GunAimFrom);
  Copy(kGunStraight, GunAimTo);
  if (turnModel) SetGunForward(kGunStraight);
}

void TrainingGame::NextDirection(Rule rule, float* out) const {
  switch (rule) {
    case RULE_STRAIGHT_RANDOM:
      out[0] = -0.07475f + 0.1495f * Random01(), out[1] = 0, out[2] = -0.9972f;
      break;
    case RULE_WIDE:
      // The balls alternate between the two sides, by the count of balls fired so far.
      TurnY(kGunWide, (-5 + 10 * Random01()) * kDegree, out);
      if (ShotCount % 2 != 0) out[0] = -out[0];
      break;
    case RULE_15: {
      const float down[3] = {0, 0, -1};
      TurnY(down, (-15 + 30 * Random01()) * kDegree, out);
      break;
    }
    case RULE_5: {
      const float down[3] = {0, 0, -1};
      TurnY(down, (-5 + 10 * Random01()) * kDegree, out);
      break;
    }
    case RULE_LOB:
      Copy(kGunLob, out);
      break;
  }
  Normalise(out);
}

void TrainingGame::StartWide() {
  TurnY(kGunWide, Random01() * 5 * kDegree, GunAimTo);
  if (Lesson == 2 || Lesson == 3) GunAimTo[0] = -GunAimTo[0];
  Normalise(GunAimTo);
}

bool TrainingGame::Series(float dt, const FrameInput& input, int count, Rule rule, int next, float firstScale,
                          bool autoScale, bool spin) {
  TurnGun(dt);
  auto fired = [&] {
    if (!spin) return;
    const float s = 100 + 100 * Random01();
    Ball.Spin[1] = Rand15() % 2 != 0 ? -s : s;
  };
  if (InPlayTime > kRun) {
    // The previous ball has run its 2 s: the next one.
    Fire();
    if (autoScale) Ball.TimeScale = 0.6f;
    fired();
    GunForward(GunAimFrom);
    GunTurnTime = 0;
    ShotCount += 1;
    NextDirection(rule, GunAimTo);
    if (ShotCount >= count) {
      // This ball would be one too many: it never flies, and the step is over.
      NextStep = next;
      ShotCount = 0;
      BallInPlay = 0;
      return true;
    }
  } else if (!BallInPlay) {
    HoldAtMuzzle();
    MoveAllowed = 1;
    if (LeftClicked(input)) {
      ShotCount = 0;
      Fire();
      if (firstScale > 0) Ball.TimeScale = firstScale;
      fired();
      UseKeys();
      GunForward(GunAimFrom);
      GunTurnTime = 0;
      NextDirection(rule, GunAimTo);
    }
  }
  return false;
}

// ---------------------------------------------------------------------------------------
// The step tables. Lesson 1 (serving) and the first steps of lesson 2 (meeting the machine)
// are steps of their own; every other step is a click that leads on, a series of machine
// balls, or the last step, whose click opens the end menu.

namespace {

enum StepKind { STEP_NONE, STEP_OWN, STEP_CLICK, STEP_RIGHT_CLICK, STEP_SERIES, STEP_LAST };
// What a series leaves for the next step: the machine's start direction, or the lob's.
enum After { AFTER_NOTHING, AFTER_START_WIDE, AFTER_TO_LOB, AFTER_FROM_LOB };

struct StepRow {
  StepKind kind;
  int next;          // the step after it
  bool aimStraight;  // a click step turns the machine straight on leaving
  int count;         // balls of a series
  int rule;          // the direction rule of a series
  float firstScale;  // the flight's time scale from the first ball of a series (0: kept)
  bool autoScale;    // every later ball sets 0.6 as well
  bool spin;         // the balls turn about the vertical axis
  After after;
  float frameScale;  // the flight's time scale at every frame of the step (0: kept)
};

constexpr StepRow Own() { return {STEP_OWN, 0, false, 0, 0, 0, false, false, AFTER_NOTHING, 0}; }
constexpr StepRow Click(int next, bool aim = false, float frameScale = 0) {
  return {STEP_CLICK, next, aim, 0, 0, 0, false, false, AFTER_NOTHING, frameScale};
}
constexpr StepRow RightClick(int next) { return {STEP_RIGHT_CLICK, next, true, 0, 0, 0, false, false, AFTER_NOTHING, 0}; }
constexpr StepRow Last() { return {STEP_LAST, 0, false, 0, 0, 0, false, false, AFTER_NOTHING, 0}; }
constexpr StepRow Balls(int count, int rule, int next, float first, bool autoScale, After after, float frameScale = 0,
                        bool spin = false) {
  return {STEP_SERIES, next, false, count, rule, first, autoScale, spin, after, frameScale};
}

constexpr int kRowsPerLesson = 12;
constexpr int S = TrainingGame::RULE_STRAIGHT_RANDOM, W = TrainingGame::RULE_WIDE, R15 = TrainingGame::RULE_15,
              R5 = TrainingGame::RULE_5, LOB = TrainingGame::RULE_LOB;

// Lesson 1 is all its own; index 0 of each lesson is unused.
const StepRow kSteps[kLessonCount + 1][kRowsPerLesson] = {
    {},
    {{}, Own(), Own(), Own(), Own(), Own(), Own(), Own(), Own(), Own(), Own(), Own()},
    {{}, Own(), Own(), Own(), Own(),
     Balls(5, S, 6, 0.6f, true, AFTER_START_WIDE),
     Balls(9, W, 7, 0.6f, true, AFTER_NOTHING),
     Balls(9, R15, 8, 0.6f, true, AFTER_NOTHING, 0.9f),
     Own()},
    {{}, Click(2, true),
     Balls(6, S, 3, 0.6f, true, AFTER_START_WIDE),
     Balls(9, R15, 4, 0.6f, true, AFTER_START_WIDE),
     Click(5), Last()},
    {{}, Click(3, true), Click(3, true), Click(4, false, 0.8f),
     Balls(9, R5, 5, 0.6f, false, AFTER_START_WIDE),
     Click(6), Last()},
    {{}, Click(2, true), Click(3, true),
     Balls(9, R5, 4, 0.6f, false, AFTER_START_WIDE, 0.8f),
     Balls(9, R5, 5, 0.6f, false, AFTER_TO_LOB, 0.8f),
     Balls(9, LOB, 6, 0.6f, false, AFTER_FROM_LOB, 0.8f),
     Last()},
    {{}, Click(3, true), Click(3, true),
     Balls(9, R5, 4, 0.6f, false, AFTER_START_WIDE, 0, true),
     Balls(9, R5, 5, 0, false, AFTER_START_WIDE),
     Click(6, true),
     Balls(9, R5, 7, 0, false, AFTER_START_WIDE),
     Click(8, true), RightClick(9),
     Balls(9, R5, 10, 0, false, AFTER_START_WIDE),
     Last()},
};

}  // namespace

void TrainingGame::RunStep(float dt, const FrameInput& input) {
  if (Lesson == 1) {
    RunLesson1(input);
    return;
  }
  if (Lesson < 2 || Lesson > kLessonCount || Step < 1 || Step >= kRowsPerLesson) return;
  // Unless the step says otherwise the racket moves and the ball waits at the muzzle.
  if (!BallInPlay) HoldAtMuzzle();
  MoveAllowed = 1;
  const StepRow& row = kSteps[Lesson][Step];
  if (row.frameScale > 0) Ball.TimeScale = row.frameScale;
  switch (row.kind) {
    case STEP_OWN:
      RunLesson2Own(input);
      break;
    case STEP_CLICK:
    case STEP_RIGHT_CLICK: {
      // The right button, which the strokes use too, is not used up.
      const bool pressed = row.kind == STEP_CLICK ? LeftClicked(input) : (input.MouseEvents2[1] & 0x80) != 0;
      if (!pressed) break;
      NextStep = row.next;
      if (row.aimStraight) AimStraight(false);
      break;
    }
    case STEP_SERIES:
      if (!Series(dt, input, row.count, static_cast<Rule>(row.rule), row.next, row.firstScale, row.autoScale,
                  row.spin))
        break;
      switch (row.after) {
        case AFTER_START_WIDE:
          StartWide();
          break;
        case AFTER_TO_LOB:
          Copy(kGunLob, GunAimTo);
          GunSpeed = kLobSpeed;
          GunTurnTime = 0;
          break;
        case AFTER_FROM_LOB:
          Copy(kGunLob, GunAimTo);
          GunSpeed = kGunSpeed;
          break;
        case AFTER_NOTHING:
          break;
      }
      break;
    case STEP_LAST:
      if (LeftClicked(input)) OpenMenu();
      break;
    case STEP_NONE:
      break;
  }
}

void TrainingGame::RunLesson1(const FrameInput& input) {
  if (!BallInPlay) HoldAtRacket();
  // Space tosses the ball that is in the hand.
  const bool space = !BallInPlay && input.Pressed(DIK_SPACE);
  // A serve step ends 2 s after its toss; that also frees the racket the toss froze.
  const bool served = InPlayTime > kRun;
  if (served && Step >= 3 && Step <= 10) MoveAllowed = 1;
  switch (Step) {
    case 1:
      MoveAllowed = 0;
      if (LeftClicked(input)) NextStep = 2, AimShown = 1, MoveAllowed = 1;
      break;
    case 2:
    case 5:
    case 8:
      // The target is shown also when the lesson was repeated from the end menu.
      AimShown = 1;
      if (Step != 2) BallInPlay = 0;
      InPlayTime = 0;
      if (RacketOn(ServeTarget, kOnTargetDistance)) {
        NextStep = Step + 1;
        if (Step != 2) SpinKeysPressed = 0;
      }
      break;
    case 3:
      if (space && ShotCount == 0 && RacketOn(ServeTarget, kOnTargetDistance)) {
        Toss();
        AimShown = 0;
      }
      if (served && ShotCount > 0) NextStep = 4;
      break;
    case 6:
    case 9: {
      const bool spinKey = Step == 6 ? input.Pressed(DIK_A) || input.Pressed(DIK_D)
                                     : input.Pressed(DIK_W) || input.Pressed(DIK_S);
      if (spinKey) SpinKeysPressed = 1;
      if (space && SpinKeysPressed && ShotCount == 0) {
        Toss();
        AimShown = 0;
        SpinKeysPressed = 0;
      }
      if (served && ShotCount > 0) NextStep = Step + 1;
      break;
    }
    case 4:
    case 7:
    case 10:
      if (space && !(served && ShotCount >= 5)) {
        Toss();
        LineCount = 0;  // the text goes until the next step
      } else if (served && ShotCount >= 5) {
        NextStep = Step + 1;
        ShotCount = 0;
        BallInPlay = 0;
        if (Step != 10) AimShown = 1;
        // The next serves come from the other side of the table.
        D3DXVECTOR3 p(0, 0, 0), f, u;
        if (PlayerRaketka) PlayerRaketka->GetFrame(&p, &f, &u);
        ServeTarget[0] = p.x <= 0 ? std::fabs(ServeTarget[0]) : -std::fabs(ServeTarget[0]);
      }
      break;
    case 11:
      MoveAllowed = 0;
      BallInPlay = 0;
      InPlayTime = 0;
      if (LeftClicked(input)) OpenMenu();
      break;
    default:
      break;
  }
}

void TrainingGame::RunLesson2Own(const FrameInput& input) {
  static const float kSpot[3] = {324, 10, -1508};
  auto placeAim = [&] {
    if (!Aim) return;
    D3DXVECTOR3 p(kSpot[0], kSpot[1], kSpot[2]), f, u, old;
    Aim->GetFrame(&old, &f, &u);
    Aim->SetFrame(&p, &f, &u);
  };
  switch (Step) {
    case 1:
      MoveAllowed = 0;
      RacketAt(-324, 100, -1508);
      AimStraight(true);
      if (LeftClicked(input)) {
        NextStep = 2;
        MoveAllowed = 1;
        AimShown = 1;
        AimStraight(true);
      }
      break;
    case 2:
      // The target is shown also when lesson 1's end menu led here.
      AimShown = 1;
      placeAim();
      AimStraight(true);
      BallInPlay = 0;
      if (RacketOn(kSpot, 150)) {
        NextStep = 3;
        RacketAt(324, 100, -1508);
        MoveAllowed = 0;
      }
      break;
    case 3:
      placeAim();
      AimStraight(true);
      MoveAllowed = 0;
      if (!BallInPlay && ShotCount == 0 && LeftClicked(input)) {
        Fire();
        Ball.TimeScale = 0.6f;
        UseKeys();
        GunTurnTime = 0;
        ShotCount = 1;
      }
      if (ShotCount > 0 && InPlayTime > kRun) {
        NextStep = 4;
        ShotCount = 0;
        BallInPlay = 0;
        Copy(GunAimTo, GunAimFrom);
      }
      break;
    case 4:
      if (LeftClicked(input)) {
        NextStep = 5;
        GunForward(GunAimFrom);
        NextDirection(RULE_STRAIGHT_RANDOM, GunAimTo);
        GunTurnTime = 0;
        InPlayTime = 0;
        UseKeys();
      }
      break;
    case 8:
      MoveAllowed = 0;
      if (BallModel) {
        D3DXVECTOR3 p, f, u;
        BallModel->GetFrame(&p, &f, &u);
        p.y = 30000;
        BallModel->SetFrame(&p, &f, &u);
      }
      if (LeftClicked(input)) OpenMenu();
      break;
    default:
      break;
  }
}
