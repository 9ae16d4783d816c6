/*
 * Creates the match's bonus game and passes match events on to it. CreateBonusGame fills at most
 * one of the twelve globals, and the other functions do their work only for a game that exists.
 * Frame updates, ball substeps, contacts and the referee's decisions each have their own entry
 * here. Calls with predictOnly set come from the landing prediction and must award no points and
 * send no messages. BonusEvaluateBegin has to run before BonusPointAwarded, which restores the
 * points it saved.
 */
#include "match/bonus/BonusFrame.h"
#include <cmath>
#include <cstdio>
#include "app/Globals.h"
#include "match/GameSound.h"
#include "match/GameScreen.h"
#include "match/MatchGlobals.h"
#include "match/bonus/Bonus1.h"
#include "match/bonus/Bonus10.h"
#include "match/bonus/Bonus11.h"
#include "match/bonus/Bonus12.h"
#include "match/bonus/Bonus2.h"
#include "match/bonus/Bonus3.h"
#include "match/bonus/Bonus4.h"
#include "match/bonus/Bonus5.h"
#include "match/bonus/Bonus6.h"
#include "match/bonus/Bonus7.h"
#include "match/bonus/Bonus8.h"
#include "match/bonus/Bonus9.h"
#include "match/bonus/BonusNet.h"
#include "net/Datagram.h"
#include "scene/GameModel.h"
#include "sound/tonbrel/ITonbrelSound.h"


namespace {

// Indexed by side, 1 or 2; entry 0 is not used.
int g_points[3] = {0, 0, 0};  // the points as the referee's evaluation began (puzzle)

template <class T>
void Drop(T*& p) {
  delete p;
  p = nullptr;
}

// Extra arguments go to the game's Load. On failure the slot is emptied before the throw, so the
// other functions never find a half-loaded game.
template <class T, class... A>
void Make(T*& slot, int number, A... args) {
  slot = new T();
  if (!slot->Load(args...)) {
    // Static because the thrown pointer is read after this function has been left.
    static char text[32];
    std::snprintf(text, sizeof text, "Bonus%d load faild", number);
    Drop(slot);
    throw static_cast<const char*>(text);
  }
}

// Points won by a bonus object during the rally go to the striker's slot and the score.
void AddPoints(int side, int points) {
  // A miss gives 0 points, so callers can pass a result on without testing it.
  if (points <= 0 || side < 1 || side > 2) return;
  PlayerSlots[side].Points += points;
  if (GameScreen) GameScreen->UpdateTable();
  RallyEvents::Tell(RallyEvents::BONUS_POINTS, side, static_cast<float>(points));
}

int Band(int level) { return level <= 3 ? 0 : level <= 6 ? 1 : level <= 9 ? 2 : 3; }

}  // namespace

// Scales the pull the computer reckons with in its prediction, not the real one. Level 2 expects
// half the pull and so misjudges the flight; level 7 expects 0.83 of it, and levels 10 and up
// slightly too much.
float WhirlFactor(int level) {
  static const float f[4] = {0.5f, 0.66f, 0.83f, 1.1f};
  return f[Band(level)];
}

float FanFactor(int level) {
  static const float f[4] = {0.85f, 0.9f, 0.95f, 1.0f};
  return f[Band(level)];
}

void ReleaseBonusGame() {
  Drop(Bonus1), Drop(Bonus2), Drop(Bonus3), Drop(Bonus4), Drop(Bonus5), Drop(Bonus6);
  Drop(Bonus7), Drop(Bonus8), Drop(Bonus9), Drop(Bonus10), Drop(Bonus11), Drop(Bonus12);
}

void CreateBonusGame(int keepOrder) {
  ReleaseBonusGame();
  // Tested after the release, so an earlier game is gone in these modes too.
  if (DoublesFlag || TrainingFlag) return;
  switch (BonusGame) {
    case 1: Make(Bonus1, 1); break;
    case 2: Make(Bonus2, 2); break;
    case 3: Make(Bonus3, 3); break;
    case 4: Make(Bonus4, 4); break;
    case 5: Make(Bonus5, 5); break;
    case 6: Make(Bonus6, 6); break;
    case 7: Make(Bonus7, 7); break;
    // The global variable hides the class of the same name, hence the word class. This game has
    // nothing to load.
    case 8: Bonus8 = new class Bonus8(); break;
    case 9: Make(Bonus9, 9); break;
    case 10: Make(Bonus10, 10, keepOrder); break;
    case 11: Make(Bonus11, 11); break;
    case 12: Make(Bonus12, 12); break;
    default: break;
  }
}

// The number of the existing game, 0 for none; BonusAimSteps uses it to leave early.
int CurrentBonusGame() {
  const void* games[12] = {Bonus1, Bonus2, Bonus3, Bonus4, Bonus5, Bonus6,
                           Bonus7, Bonus8, Bonus9, Bonus10, Bonus11, Bonus12};
  for (int i = 0; i < 12; ++i)
    if (games[i]) return i + 1;
  return 0;
}

// Bonus8 has no drawing of its own, as it moves the table's net and clamp, and Bonus9 is drawn by
// BonusRenderLate.
void BonusRender() {
  if (Bonus2) Bonus2->Render();
  if (Bonus1) Bonus1->Render();
  if (Bonus3) Bonus3->Render();
  if (Bonus4) Bonus4->Render();
  if (Bonus5) Bonus5->Render();
  if (Bonus6) Bonus6->Render();
  if (Bonus7) Bonus7->Render();
  if (Bonus10) Bonus10->Render();
  if (Bonus11) Bonus11->Render();
  if (Bonus12) Bonus12->Render();
}

void BonusRenderLate() {
  if (Bonus9) Bonus9->Render();
}

void BonusFrameUpdate(float dt) {
  if (BonusSimulated()) {
    if (Bonus1) {
      // A nonzero result is the number of a sound, which the other machine has to be told about.
      const int sound = Bonus1->Update(dt);
      if (sound) TellBonusEvent(RM_BONUS1_SOUND, sound);
    }
    if (Bonus2) Bonus2->Update(dt);
    if (Bonus3) Bonus3->Update(dt);
    if (Bonus4) Bonus4->Update(dt);
    if (Bonus6) Bonus6->Update(dt);
    if (Bonus7) Bonus7->Update(dt, 1);
    // Here the net moves by whole frames while the service is awaited; BonusSubStepBegin moves it
    // along with the ball's steps.
    if (Bonus8 && RallyState == RALLY_WAIT_SERVE) Bonus8->Update(dt);
    if (Bonus9) Bonus9->Update(dt);
    if (Bonus11) Bonus11->Update(dt);
    if (Bonus12) Bonus12->Update(dt);
    // Sent last, so that it carries the places reached in this frame.
    SendBonusState();
  } else {
    // The client draws what the host sends; it runs only its own look.
    if (Bonus2) Bonus2->Update(dt, false);
    if (Bonus4) Bonus4->UpdateDigits(dt);
    if (Bonus6) Bonus6->UpdateSmoke(dt);
    if (Bonus9) Bonus9->Glow = std::fmin(1.0f, Bonus9->Glow + dt);  // lit a moment when hit
    if (Bonus11) Bonus11->Update(dt);
    if (Bonus7) Bonus7->Update(dt, 0);
  }
  // Runs on both sides, after the net has moved, so the cloth is built for its newest place.
  if (Bonus8) Bonus8->Rebuild();
}

void BonusPlaceBallModel() {
  if (!Bonus2) return;
  if (BallModel) BallModel->SetScale(Bonus2->BallScale, Bonus2->BallScale, Bonus2->BallScale);
  Bonus2->PlaceBallModel();
}

void BonusServe() {
  // On the network client the host's lids and messages say all this.
  if (!BonusSimulated()) return;
  if (Bonus1) {
    TellBonusEvent(RM_BONUS1_STOP);
    Bonus1->Reset();
  }
  // A flag touched after the last point was decided must not change the next one.
  if (Bonus12) Bonus12->ClearPending();
}

void BonusStartPoint() {
  if (Bonus7 && BonusSimulated()) Bonus7->StartPoint();
}

void BonusNextGame() {
  // Only the simulating side starts the coins afresh, while the puzzle picture advances on both.
  if (Bonus3 && BonusSimulated()) Bonus3->NewGame();
  if (Bonus10) Bonus10->NextPicture();
}

void BonusNewMatch() {
  if (Bonus3) Bonus3->NewGame();
}

float BonusNetZ() { return Bonus8 ? Bonus8->NetZ : 0; }

void BonusSubStepBegin(float h, int predictOnly) {
  // A prediction runs ahead of real time and must not push the real net along.
  if (Bonus8 && !predictOnly) Bonus8->Update(h);
}

void BonusForce(const float* ball, int predictOnly, float* a) {
  // The whirlwinds leave a service alone; the fans below do not.
  if (Bonus6 && RallyState != RALLY_SERVE) {
    const D3DXVECTOR3 f = Bonus6->Force(ball);
    const float k = predictOnly ? WhirlFactor(Opponent.Level) : 1.0f;
    a[0] += f.x * k, a[1] += f.y * k, a[2] += f.z * k;
  }
  if (Bonus7) {
    const D3DXVECTOR3 f = Bonus7->Force(ball);
    const float k = predictOnly ? FanFactor(Opponent.Level) : 1.0f;
    a[0] += f.x * k, a[1] += f.y * k, a[2] += f.z * k;
  }
}

bool BonusSurface(const float* ball, int predictOnly) {
  // A prediction treats the table as whole, so the computer's reckoning does not see an open lid.
  return !Bonus1 || predictOnly || Bonus1->SurfaceUnder(ball);
}

// True when a spot ended the point or no usable tile lay under the ball.
bool BonusContact(const float* ball, int predictOnly) {
  if (!predictOnly && Bonus1) {
    const int sound = Bonus1->OnContact(ball);
    if (sound) TellBonusEvent(RM_BONUS1_SOUND, sound);
  }
  // A spot after the point was decided changes nothing (the service would rotate twice).
  if (!predictOnly && Bonus5 && RallyState != RALLY_POINT_OVER && Bonus5->HitTest(ball)) {
    TellBonusEvent(RM_BONUS5_SOUND);
    // Tested before the state changes below. A bounce at z = 307.5 gives side 1 the 5 points, one
    // at z = -307.5 gives them to side 2; during a service nobody gains.
    if (RallyState == RALLY_PLAY) AddPoints(ball[2] > 0 ? 1 : 2, 5);
    RallyState = RALLY_POINT_OVER;
    Referee.PointOverTimer = 0;
    Referee.LastResult = REFERY_NONE;
    Referee.RotateServe();
    // Side 0 stands for a point without a winner.
    RallyEvents::Tell(RallyEvents::POINT, 0);
    return true;
  }
  if (Bonus11 && RallyState != RALLY_POINT_OVER) {
    // Read before the call, because the message depends on where the timer stood at the moment of
    // contact.
    const bool sounded = Bonus11->SoundTimer > 1;
    if (!Bonus11->TileUnder(ball, StrikerSide, !predictOnly)) {
      if (!predictOnly && sounded) TellBonusEvent(RM_BONUS11_SOUND);
      return true;
    }
  }
  return false;
}

void BonusBounce(const float* ball) {
  // Tried before the state test, so this object can be taken even after the point is over.
  if (Bonus2 && Bonus2->HitTest(ball)) TellBonusEvent(RM_BONUS2_TAKEN, Bonus2->Kind);
  if (RallyState == RALLY_POINT_OVER) return;
  const int side = StrikerSide;
  if (Bonus3) {
    const int p = Bonus3->OnBounce(ball, side);
    AddPoints(side, p);
    // A coin hit silences the ordinary table sound, as does a ring hit below.
    if (p && GameSound && GameSound->TableSound) GameSound->TableSound->Stop();
    if (p) TellBonusEvent(RM_BONUS3_SOUND);
  }
  if (Bonus10) {
    const int p = Bonus10->TakePiece(ball, side);
    // Sent ahead of the points, while LastPiece still names the piece just taken.
    if (p) TellBonusEvent(RM_BONUS10_PIECE, Bonus10->LastPiece);
    AddPoints(side, p);
    // The puzzle ends the game the moment a side has all the pieces.
    if (PlayerSlots[side].Points >= Bonus10::GamePoints && RallyState != RALLY_POINT_OVER) {
      // The point ends here without waiting for the referee, so the timer and the service are
      // handled here too. The steps below still run for this bounce.
      RallyState = RALLY_POINT_OVER;
      Referee.PointOverTimer = 0;
      Referee.RotateServe();
      RallyEvents::Tell(RallyEvents::POINT, side);
    }
  }
  if (Bonus11) {
    Bonus11->TakeTile(ball, side);
    if (Bonus11->LastTile >= 0) TellBonusEvent(RM_BONUS11_TILE, Bonus11->LastTile);
  }
  if (Bonus4) {
    const int p = Bonus4->OnBounce(ball, side);
    // The last argument is the ring's index: 0 for side 1, 1 for side 2.
    if (p) TellBonusRingHit(ball, p, side == 2 ? 1 : 0);
    AddPoints(side, p);
    if (p && GameSound && GameSound->TableSound) GameSound->TableSound->Stop();
  }
  if (Bonus6) Bonus6->OnBounce(ball, side);
}

bool BonusBarrier(BallFlight& b, const float* previous, int predictOnly) {
  if (!Bonus9 || !Bonus9->HitTest(b.Position, BonusNetZ(), !predictOnly)) return false;
  if (!predictOnly) TellBonusEvent(RM_BONUS9_SOUND);
  // Putting the ball back where it was before this step keeps it from staying inside the barrier
  // and being turned round again. The z speed is reversed with a loss: 5000 becomes -4000. The
  // other two components are kept.
  for (int i = 0; i < 3; ++i) b.Position[i] = previous[i];
  b.Velocity[2] *= -0.8f;
  return true;
}

void BonusFlags(const float* ball, const float* velocity) {
  if (Bonus12) Bonus12->HitFlag(ball, velocity, StrikerSide);
}

bool BonusNetCarry(float* vz) {
  // With the net at 150, a ball at 4000 leaves at 150; one at -4000 is left to the caller's
  // ordinary rebound.
  if (!Bonus8 || !Bonus8->Carries(*vz)) return false;
  *vz = Bonus8->Speed;
  return true;
}

// Must run before the referee changes any points, or the puzzle could not undo them.
void BonusEvaluateBegin() {
  g_points[1] = PlayerSlots[1].Points;
  g_points[2] = PlayerSlots[2].Points;
}

void BonusPointAwarded(int winner, int volley, const float* ball) {
  if (Bonus10) {
    // A point won by a fault gains nothing; a point won by the striker takes a piece.
    PlayerSlots[1].Points = g_points[1];
    PlayerSlots[2].Points = g_points[2];
    if (volley && winner == StrikerSide) {
      Bonus10->RemoveNearestPiece(ball, StrikerSide);
      if (Bonus10->LastPiece >= 0) TellBonusPieceRemoved(Bonus10->LastPiece);
      AddPoints(StrikerSide, Bonus10::PieceValue);
    }
    return;
  }
  // In the coin and ring games the extra is paid only when the striker wins with volley set.
  if (!volley || winner != StrikerSide) return;
  if (Bonus3) AddPoints(winner, Bonus3->CurrentValue(winner));
  if (Bonus4) AddPoints(winner, 5);
}

void BonusNoDecision() {
  if (!Bonus12 || !Bonus12->PendingSide) return;
  const int side = Bonus12->PendingSide;
  // Added directly because AddPoints would drop an amount of zero or less. The pending entry stays
  // until BonusEventJudged clears it, so that call has to follow or the amount could be paid
  // twice.
  PlayerSlots[side].Points += Bonus12->PendingAmount;
  if (GameScreen) GameScreen->UpdateTable();
  RallyEvents::Tell(RallyEvents::BONUS_POINTS, side, static_cast<float>(Bonus12->PendingAmount));
}

void BonusEventJudged() {
  if (Bonus12) Bonus12->ClearPending();
}

void BonusRotateServe() {
  if (Bonus11) Bonus11->RefreshTiles();
}

// The puzzle sets its own game length, the same limit that BonusBounce tests.
int BonusPointsPerGame(int pointsPerGame) { return Bonus10 ? Bonus10::GamePoints : pointsPerGame; }
