// The match save record: filled from the live match, checked, written back, and its copy on
// disk.
#include "match/MatchSave.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/FileWriter.h"
#include "app/Globals.h"
#include "match/ArenaScenery.h"
#include "match/GameScreen.h"
#include "match/MatchGlobals.h"
#include "match/Replay.h"
#include "match/TrainingGame.h"
#include "match/bonus/Bonus1.h"
#include "match/bonus/Bonus10.h"
#include "match/bonus/Bonus11.h"
#include "match/bonus/Bonus12.h"
#include "match/bonus/Bonus2.h"
#include "match/bonus/Bonus3.h"
#include "match/bonus/Bonus4.h"
#include "match/bonus/Bonus6.h"
#include "match/bonus/Bonus7.h"
#include "match/bonus/Bonus8.h"
#include "match/bonus/Bonus9.h"
#include "match/bonus/BonusCommon.h"
#include "platform/win32/Kernel.h"
#include "scene/GameModel.h"
#include "scene/Setka.h"

// Carries a running match into one flat SavedGame record and back, in memory or through a file on
// disk. FillSavedGame reads the live globals into the record, CheckSavedGame returns null or a
// short name for the first part it refuses, and ApplySavedGame writes the record back. The record
// does not say which kind of match it came from: the three look at the live mode flags and at
// which bonus objects exist, so the same match must be set up before checking or applying.
// ApplySavedGame checks no values itself, so CheckSavedGame has to pass first. The disk functions
// move the record's bytes as they are and test only the size.
const char SavedGameFile[] = "Save\\savg.s";

namespace {

constexpr int kScoreLimit = 100000;  // far beyond any game; keeps the score display's digits sane

// Both ends are included, so array index checks below pass the count minus one as hi.
bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }
bool Flag(int v) { return v == 0 || v == 1; }

bool Finite(const float* p, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(p[i])) return false;
  return true;
}

// Both ends count as inside. NaN and infinity are refused whatever the limits are.
bool Within(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

// A frame whose forward and up have a direction (a model cannot be turned to a null vector).
bool FrameSane(const float* f) {
  // The nine floats are position, forward and up, three each, the order GetFrame writes. The
  // position only has to be finite.
  if (!Finite(f, 9)) return false;
  const float fwd = f[3] * f[3] + f[4] * f[4] + f[5] * f[5];
  const float up = f[6] * f[6] + f[7] * f[7] + f[8] * f[8];
  // Squared lengths are compared, which saves the roots: a forward of (0, 0, 1) gives 1 and
  // passes, while (1e-7, 0, 0) gives 1e-14 and is refused.
  return fwd > 1e-12f && up > 1e-12f;
}

void Copy3(float* out, const float* in) { std::memcpy(out, in, 3 * sizeof(float)); }
void Copy3(float* out, const D3DXVECTOR3& v) { out[0] = v.x, out[1] = v.y, out[2] = v.z; }
D3DXVECTOR3 Vec(const float* p) { return D3DXVECTOR3(p[0], p[1], p[2]); }

// With no model, out is left as it was, so callers pass a zeroed buffer or record, or test the
// model first. Those zeros have no direction, so a frame saved from a missing model is later
// refused by FrameSane.
void GetFrame(const GameModel* model, float* out) {
  if (!model) return;
  D3DXVECTOR3 p, f, u;
  model->GetFrame(&p, &f, &u);
  Copy3(out, p), Copy3(out + 3, f), Copy3(out + 6, u);
}

void SetFrame(GameModel* model, const float* in) {
  if (!model) return;
  const D3DXVECTOR3 p = Vec(in), f = Vec(in + 3), u = Vec(in + 6);
  model->SetFrame(&p, &f, &u);
}

void SetPosition(GameModel* model, const D3DXVECTOR3& p) {
  if (model) model->SetFrame(&p, nullptr, nullptr);
}

// The record keeps where a computer racket is and the straight path it moves along, not how
// far along the path it has come: that is where the racket stands on the path, so it goes on
// from there instead of jumping back to the path's start. Measured across the table (x and
// z): the racket's height may have been lifted above the path to keep its face off the table.
float TimeAlong(const float* start, const float* target, const GameModel* racket, float speed) {
  // Written as a negated comparison so that a NaN speed also ends here, before the division.
  if (!racket || !(speed > 0)) return 0;
  D3DXVECTOR3 p, f, u;
  racket->GetFrame(&p, &f, &u);
  const D3DXVECTOR3 d = Vec(target) - Vec(start), q = p - Vec(start);
  const float len = D3DXVec3Length(&d);
  if (!(len > 0)) return 0;
  const float flat = d.x * d.x + d.z * d.z;
  // A path that runs almost straight up or down has no usable length across the table, so the
  // projection then uses all three axes. The length test above keeps that divisor above zero.
  float t = flat > 1e-6f ? (q.x * d.x + q.z * d.z) / flat : D3DXVec3Dot(&q, &d) / (len * len);
  // A racket standing before the start or past the target counts as being at that end, so the time
  // stays between 0 and the whole path's duration.
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return t * len / speed;
}

// While the ball flies away from the near racket its height eases from the rest height the
// last prediction gave towards 100: the rest height that gives the saved height, so the
// racket stays at it (y = 100 k + (1 - k) rest with k = |ball z| / rest below 1).
void KeepNearRacketHeight() {
  if (!PlayerRaketka || !(Ball.Velocity[2] > 0)) return;
  D3DXVECTOR3 p, f, u;
  PlayerRaketka->GetFrame(&p, &f, &u);
  const float z = std::fabs(Ball.Position[2]), b = p.y + z, q = b * b - 400 * z;
  // No real root means that no rest height gives this racket height at this ball distance. The
  // rest height then stays as it is.
  if (!(q >= 0)) return;
  const float rest = (b + std::sqrt(q)) / 2;
  // The formula holds only for k below 1, so a root that is not greater than the ball's distance
  // is dropped.
  if (rest > z && rest > 0) PlayerModel.StrokeRacket[1] = rest;
}

// ---------------------------------------------------------------------------------------
// Doubles: the partner's path.
void FillPartnerPath(SavedGame& r) {
  std::memcpy(r.PartnerStart, Partner.Start, sizeof r.PartnerStart);
  std::memcpy(r.PartnerTarget, Partner.Target, sizeof r.PartnerTarget);
}

void ApplyPartnerPath(const SavedGame& r) {
  std::memcpy(Partner.Start, r.PartnerStart, sizeof Partner.Start);
  std::memcpy(Partner.Target, r.PartnerTarget, sizeof Partner.Target);
  // MoveTime is not in the record. It is worked out from the partner racket's model, so that
  // model's frame has to be set before this call.
  Partner.MoveTime = TimeAlong(Partner.Start, Partner.Target, PartnerRaketka, Partner.Speed);
}

// ---------------------------------------------------------------------------------------
// Training: the aim, the gun and the lesson.
bool TrainingSection() { return TrainingFlag && TrainingGame; }

void FillTraining(SavedGame& r) {
  // The global variable has the same name as its type and hides it, so the type has to be written
  // with the class keyword.
  const class TrainingGame* t = TrainingGame;
  float f[9] = {};
  GetFrame(t->Aim, f);
  // Only the aim's position and forward are kept. ApplyTraining gives it a straight up vector
  // again.
  Copy3(r.AimPosition, f), Copy3(r.AimForward, f + 3);
  r.AimShown = t->AimShown;
  GetFrame(t->Gun, r.GunFrame);
  GetFrame(t->GunStand, r.GunStandFrame);
  r.GunShown = t->GunShown;
  r.LessonRallyState = t->LessonRallyState;
  r.Lesson = t->Lesson;
  r.Step = t->Step;
  r.ShotCount = t->ShotCount;
  r.MoveAllowed = t->MoveAllowed;
  r.MenuOpen = t->MenuOpen;
}

// Returns null when the lesson fields can be used, otherwise a short name of the first bad one.
// The lesson number is tested first because the step count is looked up with it.
const char* CheckTraining(const SavedGame& r) {
  if (!In(r.Lesson, 1, kLessonCount)) return "lesson";
  const bool endOfLast = r.Lesson == kLessonCount && r.Step == 100;  // the last lesson's closing step
  // One step past the lesson's count is accepted too: a lesson of 4 steps takes 1 to 5. Step 100
  // passes only for the last lesson.
  if (!In(r.Step, 1, LessonStepCount(r.Lesson) + 1) && !endOfLast) return "lesson step";
  switch (r.LessonRallyState) {
    case 0: case RALLY_PLAY: case RALLY_WAIT_SERVE: case RALLY_SERVE: case RALLY_POINT_OVER: break;
    default: return "lesson rally state";
  }
  for (int v : {r.AimShown, r.GunShown, r.MoveAllowed, r.MenuOpen})
    if (!Flag(v)) return "lesson flags";
  if (!In(r.ShotCount, 0, kScoreLimit)) return "lesson shots";
  // The up vector is the fixed (0, 1, 0) that ApplyTraining uses, so the test covers the frame the
  // aim will really be given.
  const float aim[9] = {r.AimPosition[0], r.AimPosition[1], r.AimPosition[2], r.AimForward[0], r.AimForward[1],
                        r.AimForward[2], 0, 1, 0};
  if (!FrameSane(aim) || !FrameSane(r.GunFrame) || !FrameSane(r.GunStandFrame)) return "training models";
  return nullptr;
}

void ApplyTraining(const SavedGame& r) {
  class TrainingGame* t = TrainingGame;
  if (t->Aim) {
    const D3DXVECTOR3 p = Vec(r.AimPosition), f = Vec(r.AimForward), up(0, 1, 0);
    t->Aim->SetFrame(&p, &f, &up);
  }
  t->AimShown = r.AimShown;
  SetFrame(t->Gun, r.GunFrame);
  SetFrame(t->GunStand, r.GunStandFrame);
  t->GunShown = r.GunShown;
  t->LessonRallyState = r.LessonRallyState;
  t->Lesson = r.Lesson;
  t->Step = r.Step;
  t->ShotCount = r.ShotCount;
  t->MoveAllowed = r.MoveAllowed;
  t->MenuOpen = r.MenuOpen;
  // A ball served or fired is still in flight: it flies on (for the lesson's full time)
  // instead of hanging where the device was lost.
  t->BallInPlay = r.LessonRallyState == RALLY_SERVE || r.LessonRallyState == RALLY_PLAY ? 1 : 0;
  t->InPlayTime = 0;
  // These two calls come after the lesson, the step and the other saved fields are back in the
  // object.
  t->SyncStepGlobals();
  t->LoadLessonText();
}

// ---------------------------------------------------------------------------------------
// The bonus games.
void FillBonus(SavedGame& r) {
  if (Bonus1) {
    r.LidsSoundFlag = Bonus1->SoundFlag;
    for (int h = 0; h < 2; ++h) {
      r.LidsPhase[h] = Bonus1->Phase[h];
      r.LidsDirection[h] = Bonus1->Direction[h];
      r.LidsResting[h] = Bonus1->Resting[h];
      r.LidsSinkTimer[h] = Bonus1->SinkTimer[h];
    }
  }
  if (Bonus2) r.TokenKind = Bonus2->Kind;
  if (Bonus3) {
    // Index picks which coin of the array is in use, the far one in slot 0 and the near one in
    // slot 1. Only those two positions are saved, with their indexes.
    Copy3(r.CoinFarPosition, bonus::PositionOf(Bonus3->Coins[Bonus3->Index[0]]));
    Copy3(r.CoinNearPosition, bonus::PositionOf(Bonus3->Coins[Bonus3->Index[1]]));
    r.CoinFarIndex = Bonus3->Index[0];
    r.CoinNearIndex = Bonus3->Index[1];
    for (int h = 0; h < 2; ++h) r.CoinMisses[h] = Bonus3->Misses[h], r.CoinSpin[h] = Bonus3->Spin[h];
  }
  if (Bonus4) {
    for (int i = 0; i < 2; ++i) {
      Copy3(r.TargetPosition[i], bonus::PositionOf(Bonus4->Targets[i]));
      Copy3(r.TargetDirection[i], Bonus4->Direction[i]);
    }
  }
  if (Bonus6) {
    for (int i = 0; i < 2; ++i) {
      Copy3(r.WhirlPosition[i], bonus::PositionOf(Bonus6->Bases[i]));
      Copy3(r.WhirlDirection[i], Bonus6->Direction[i]);
    }
  }
  if (Bonus7) {
    for (int i = 0; i < 2; ++i) r.FanSpeed[i] = Bonus7->FanSpeed[i], r.FanZ[i] = Bonus7->FanZ[i];
  }
  // The net model's own place is preferred, and the game's number serves when there is no net
  // model.
  if (Bonus8) r.NetZ = TableNet ? TableNet->Position.z : Bonus8->NetZ;
  if (Bonus9) r.BarrierSpeed = Bonus9->Speed, r.BarrierX = Bonus9->X;
  if (Bonus10) {
    for (int j = 0; j < Bonus10::PIECES; ++j) r.PiecePresent[j] = Bonus10->Present[j];
    r.PictureIndex = Bonus10->PictureIndex;
    r.LastPiece = Bonus10->LastPiece;
  }
  if (Bonus11) {
    for (int j = 0; j < Bonus11::TILES; ++j) r.TileOn[j] = Bonus11->On[j], r.TileFade[j] = Bonus11->Fade[j];
    r.TileSoundTimer = Bonus11->SoundTimer;
    r.LastTile = Bonus11->LastTile;
  }
  if (Bonus12) {
    for (int i = 0; i < Bonus12::FLAGS; ++i) {
      float f[9] = {};
      GetFrame(Bonus12->Flags[i], f);
      Copy3(r.FlagPosition[i], f), Copy3(r.FlagForward[i], f + 3), Copy3(r.FlagUp[i], f + 6);
      r.FlagAngularVelocity[i] = Bonus12->AngularVelocity[i];
      r.FlagAngle[i] = Bonus12->Angle[i];
    }
    r.RowSpeed = Bonus12->RowSpeed;
    r.RowX = Bonus12->RowX;
    r.PendingSide = Bonus12->PendingSide;
    r.PendingAmount = Bonus12->PendingAmount;
  }
}

// Values that ApplyBonus uses as array indexes or loop limits are held to their ranges here, since
// ApplyBonus does not look at them again. Returns null or the name of the first bad part.
const char* CheckBonus(const SavedGame& r) {
  if (Bonus1) {
    if (!Flag(r.LidsSoundFlag)) return "lids sound flag";
    for (int h = 0; h < 2; ++h) {
      if (!Within(r.LidsPhase[h], 0, Bonus1::Cycle)) return "lids phase";
      if (r.LidsDirection[h] != 1 && r.LidsDirection[h] != -1) return "lids direction";
      if (!Flag(r.LidsResting[h])) return "lids rest flag";
      if (!Within(r.LidsSinkTimer[h], 0, 2)) return "lids sink timer";
    }
  }
  if (Bonus2 && !In(r.TokenKind, 0, Bonus2::KINDS)) return "token kind";
  if (Bonus3) {
    // The far coin comes from the first three entries and the near one from the next three.
    // ApplyBonus indexes both Coins and Shadows with these numbers.
    if (!In(r.CoinFarIndex, 0, 2) || !In(r.CoinNearIndex, 3, 5)) return "coin index";
    if (!In(r.CoinMisses[0], 0, 5) || !In(r.CoinMisses[1], 0, 5)) return "coin misses";
    if (!Finite(r.CoinFarPosition, 3) || !Finite(r.CoinNearPosition, 3) || !Finite(r.CoinSpin, 2))
      return "coin place";
  }
  // Twelve floats from the first position take in both positions and, straight after them, both
  // directions. The two arrays must therefore stay next to each other in the record, in that
  // order. The whirlwind test below relies on the same layout.
  if (Bonus4 && !Finite(&r.TargetPosition[0][0], 12)) return "ring targets";
  if (Bonus6 && !Finite(&r.WhirlPosition[0][0], 12)) return "whirlwinds";
  if (Bonus7) {
    if (!Finite(r.FanSpeed, 2)) return "fan speed";
    for (float z : r.FanZ)
      if (!Within(z, -Bonus7::Range, Bonus7::Range)) return "fan place";
  }
  if (Bonus8 && !Within(r.NetZ, -Bonus8::Range, Bonus8::Range)) return "net place";
  if (Bonus9 && (!std::isfinite(r.BarrierSpeed) || !Within(r.BarrierX, -Bonus9::Bound, Bonus9::Bound)))
    return "barrier";
  if (Bonus10) {
    for (int v : r.PiecePresent)
      if (!Flag(v)) return "puzzle piece flag";
    if (!In(r.PictureIndex, 0, Bonus10::PICTURES - 1)) return "picture index";
    // -1 is allowed besides the real piece numbers, and LastTile below follows the same rule.
    if (!In(r.LastPiece, -1, Bonus10::PIECES - 1)) return "last piece";
  }
  if (Bonus11) {
    for (int j = 0; j < Bonus11::TILES; ++j)
      if (!Flag(r.TileOn[j]) || !Within(r.TileFade[j], 0, 1)) return "tile";
    if (!std::isfinite(r.TileSoundTimer)) return "tile sound timer";
    if (!In(r.LastTile, -1, Bonus11::TILES - 1)) return "last tile";
  }
  if (Bonus12) {
    for (int i = 0; i < Bonus12::FLAGS; ++i) {
      float f[9];
      Copy3(f, r.FlagPosition[i]), Copy3(f + 3, r.FlagForward[i]), Copy3(f + 6, r.FlagUp[i]);
      if (!FrameSane(f)) return "flag frame";
    }
    if (!std::isfinite(r.RowSpeed) || !Within(r.RowX, -Bonus12::RowBound, Bonus12::RowBound)) return "flag row";
    if (!Finite(r.FlagAngularVelocity, 5) || !Finite(r.FlagAngle, 5)) return "flag swing";
    if (!In(r.PendingSide, 0, 2) || !In(r.PendingAmount, -1, 1)) return "flag pending change";
  }
  return nullptr;
}

void ApplyBonus(const SavedGame& r) {
  if (Bonus1) {
    Bonus1->SoundFlag = r.LidsSoundFlag;
    for (int h = 0; h < 2; ++h) {
      Bonus1->Phase[h] = r.LidsPhase[h];
      Bonus1->Direction[h] = r.LidsDirection[h];
      Bonus1->Resting[h] = r.LidsResting[h];
      Bonus1->SinkTimer[h] = r.LidsSinkTimer[h];
    }
    // Called once the state of both halves is back, so the update works from restored values.
    Bonus1->Update(0);
  }
  if (Bonus2) Bonus2->ApplyToken(r.TokenKind);
  if (Bonus3) {
    // The indexes are restored before the loop below, which uses them to choose the coin and
    // shadow models to move.
    Bonus3->Index[0] = r.CoinFarIndex;
    Bonus3->Index[1] = r.CoinNearIndex;
    for (int h = 0; h < 2; ++h) Bonus3->Misses[h] = r.CoinMisses[h], Bonus3->Spin[h] = r.CoinSpin[h];
    const float* place[2] = {r.CoinFarPosition, r.CoinNearPosition};
    for (int h = 0; h < 2; ++h) {
      // The coin's place is the game's own state too: its hit test reads it.
      Bonus3->CoinX[h] = place[h][0], Bonus3->CoinZ[h] = place[h][2];
      SetPosition(Bonus3->Coins[Bonus3->Index[h]], Vec(place[h]));
      // The shadow shares the coin's x and z but lies at a fixed height of 2, so it needs no place
      // of its own in the record.
      SetPosition(Bonus3->Shadows[Bonus3->Index[h]], D3DXVECTOR3(place[h][0], 2, place[h][2]));
    }
  }
  if (Bonus4) {
    for (int i = 0; i < 2; ++i) {
      Bonus4->Direction[i] = Vec(r.TargetDirection[i]);
      // The x and z are kept twice, in the game's own numbers and in the model, and both must be
      // set or the two would disagree. The whirlwinds below do the same, with two models for each.
      Bonus4->TargetX[i] = r.TargetPosition[i][0], Bonus4->TargetZ[i] = r.TargetPosition[i][2];
      SetPosition(Bonus4->Targets[i], Vec(r.TargetPosition[i]));
    }
  }
  if (Bonus6) {
    for (int i = 0; i < 2; ++i) {
      Bonus6->Direction[i] = Vec(r.WhirlDirection[i]);
      Bonus6->WhirlX[i] = r.WhirlPosition[i][0], Bonus6->WhirlZ[i] = r.WhirlPosition[i][2];
      SetPosition(Bonus6->Bases[i], Vec(r.WhirlPosition[i]));
      SetPosition(Bonus6->Whirls[i], Vec(r.WhirlPosition[i]));
    }
  }
  if (Bonus7) {
    for (int i = 0; i < 2; ++i) Bonus7->FanSpeed[i] = r.FanSpeed[i], Bonus7->FanZ[i] = r.FanZ[i];
    // After a point the fans glide back at the speed their farthest reach gave.
    Bonus7->ReturnSpeed = std::fmax(std::fabs(r.FanZ[0]), std::fabs(r.FanZ[1]));
  }
  if (Bonus8) {
    Bonus8->NetZ = r.NetZ;
    // The net's new place is stored before the rebuild is asked for.
    Bonus8->Rebuild();
  }
  if (Bonus9) {
    Bonus9->Speed = r.BarrierSpeed;
    Bonus9->X = r.BarrierX;
    Bonus9->Update(0);  // the barrier's model at its place
  }
  if (Bonus10) {
    // The picture order came from the settings with the rebuild; the board shows the
    // picture of the saved index, then the pieces take their flags.
    while (Bonus10->PictureIndex < r.PictureIndex) Bonus10->NextPicture();
    for (int j = 0; j < Bonus10::PIECES; ++j) Bonus10->Present[j] = r.PiecePresent[j];
    Bonus10->LastPiece = r.LastPiece;
    // The points of the puzzle are the pieces taken from the half each side plays to.
    int taken[2] = {0, 0};
    // Pieces below 25 count for slot 1 and the rest for slot 2. With pieces 3, 7 and 30 gone, slot
    // 1 gets two piece values and slot 2 gets one. This replaces the points ApplySavedGame has
    // just copied from the record, so ApplyBonus must run after that copy.
    for (int j = 0; j < Bonus10::PIECES; ++j)
      if (!Bonus10->Present[j]) taken[j < 25 ? 0 : 1] += 1;
    PlayerSlots[1].Points = Bonus10::PieceValue * taken[0];
    PlayerSlots[2].Points = Bonus10::PieceValue * taken[1];
  }
  if (Bonus11) {
    for (int j = 0; j < Bonus11::TILES; ++j) Bonus11->On[j] = r.TileOn[j], Bonus11->Fade[j] = r.TileFade[j];
    Bonus11->SoundTimer = r.TileSoundTimer;
    Bonus11->LastTile = r.LastTile;
  }
  if (Bonus12) {
    for (int i = 0; i < Bonus12::FLAGS; ++i) {
      float f[9];
      // The record holds the three vectors in separate arrays, so they are joined into the
      // nine-float order that SetFrame expects.
      Copy3(f, r.FlagPosition[i]), Copy3(f + 3, r.FlagForward[i]), Copy3(f + 6, r.FlagUp[i]);
      SetFrame(Bonus12->Flags[i], f);
      Bonus12->AngularVelocity[i] = r.FlagAngularVelocity[i];
      Bonus12->Angle[i] = r.FlagAngle[i];
    }
    Bonus12->RowSpeed = r.RowSpeed;
    Bonus12->RowX = r.RowX;
    Bonus12->PendingSide = r.PendingSide;
    Bonus12->PendingAmount = r.PendingAmount;
  }
}

}  // namespace

void FillSavedGame(SavedGame& r) {
  // Clearing first gives the parts that do not apply to this match, such as doubles or absent
  // bonus games, a known value of zero in memory and in the file.
  std::memset(&r, 0, sizeof r);
  for (int g = 0; g < 5; ++g) {
    r.GameScores1[g] = PlayerSlots[1].GameScores[g];
    r.GameScores2[g] = PlayerSlots[2].GameScores[g];
  }
  for (int s = 0; s < 2; ++s) {
    // The record counts sides from 0 and PlayerSlots from 1, so side s lives in slot s + 1.
    r.Games[s] = PlayerSlots[s + 1].Games;
    r.Points[s] = PlayerSlots[s + 1].Points;
    r.PointsPlayed[s] = PlayerSlots[s + 1].PointsPlayed;
  }
  r.CurrentServer = Referee.CurrentServer;
  r.StrikerSide = StrikerSide;
  r.GameFirstServer = Referee.GameFirstServer;
  r.DoublesServer = Referee.DoublesServer;
  r.DoublesReceiver = Referee.DoublesReceiver;
  r.GameFirstDoublesServer = Referee.GameFirstDoublesServer;
  r.GameFirstDoublesReceiver = Referee.GameFirstDoublesReceiver;
  // A replay is never saved as such: the match goes on from waiting for the serve, which fits the
  // kept positions copied in at the end.
  r.RallyState = RallyState == RALLY_REPLAY ? RALLY_WAIT_SERVE : RallyState;

  if (PlayerRaketka) {
    float f[9];
    GetFrame(PlayerRaketka, f);
    // Only the position is taken from the near racket's frame. Its directions are rebuilt from yaw
    // and pitch when the record is applied.
    Copy3(r.PlayerPosition, f);
  }
  r.PlayerYaw = PlayerModel.Yaw;
  r.PlayerPitch = PlayerModel.Pitch;
  r.PlayerSwingPower = PlayerModel.SwingPower;
  GetFrame(OpponentRaketka, r.OpponentFrame);
  // In a net game the far racket has no computer path to keep, so these fields stay zero, and
  // checking and applying skip them as well.
  if (!NetGameFlag) {
    Copy3(r.OpponentStart, Opponent.Start);
    Copy3(r.OpponentTarget, Opponent.Target);
  }
  if (DoublesFlag) {
    GetFrame(OpponentRaketka2, r.Opponent2Frame);
    Copy3(r.OpponentRestStart, Opponent.RestStart);
    Copy3(r.OpponentRestTarget, Opponent.RestTarget);
    GetFrame(PartnerRaketka, r.PartnerFrame);
    FillPartnerPath(r);
  }
  Copy3(r.BallPosition, Ball.Position);
  Copy3(r.BallVelocity, Ball.Velocity);
  Copy3(r.BallSpin, Ball.Spin);
  r.ScenerySignX = ScenerySignX;
  r.ScenerySignZ = ScenerySignZ;
  r.SceneryEnd = SceneryEnd;
  if (TrainingSection()) FillTraining(r);
  FillBonus(r);
  // The flag is checked with the rest, but ApplySavedGame does not read it.
  r.LeaveQuestionOpen = LeaveQuestionOpen() ? 1 : 0;
  // During the instant replay the models show the last rally: the match itself is the live
  // state the replay keeps, waiting for the serve.
  if (RallyState == RALLY_REPLAY && Replay) {
    Copy3(r.PlayerPosition, Replay->KeptFrames[0]);
    std::memcpy(r.OpponentFrame, Replay->KeptFrames[1], sizeof r.OpponentFrame);
    if (DoublesFlag) {
      std::memcpy(r.Opponent2Frame, Replay->KeptFrames[2], sizeof r.Opponent2Frame);
      std::memcpy(r.PartnerFrame, Replay->KeptFrames[3], sizeof r.PartnerFrame);
    }
    Copy3(r.BallPosition, Replay->KeptBallPosition);
    r.Points[0] = Replay->KeptPoints[0];
    r.Points[1] = Replay->KeptPoints[1];
  }
}

// Tests the record against the match now set up and changes none of the live state, so a refused
// record leaves the match as it was. Returns null if the record can be applied, otherwise a short
// name of the first bad part.
const char* CheckSavedGame(const SavedGame& r) {
  for (int g = 0; g < 5; ++g)
    if (!In(r.GameScores1[g], -kScoreLimit, kScoreLimit) || !In(r.GameScores2[g], -kScoreLimit, kScoreLimit))
      return "game scores";
  const int G = Referee.GamesPerMatch;
  for (int s = 0; s < 2; ++s) {
    if (!In(r.Games[s], 0, G)) return "games";
    if (!In(r.Points[s], -kScoreLimit, kScoreLimit)) return "points";
    if (!In(r.PointsPlayed[s], 0, kScoreLimit)) return "points played";
  }
  // Both sides cannot have reached the full count of games. With G = 3 the sum may be at most 5,
  // so 3 to 2 passes and 3 to 3 does not, though each number alone is in range.
  if (r.Games[0] + r.Games[1] > 2 * G - 1) return "games";
  for (int side : {r.CurrentServer, r.StrikerSide, r.GameFirstServer})
    if (!In(side, 1, 2)) return "server";
  // Unlike the sides above, the doubles players may also be 0.
  for (int player : {r.DoublesServer, r.DoublesReceiver, r.GameFirstDoublesServer, r.GameFirstDoublesReceiver})
    if (!In(player, 0, 2)) return "doubles order";
  switch (r.RallyState) {
    case RALLY_LEAVE:
      break;
    // These states belong to an ordinary match, and a training one must carry RALLY_TRAINING
    // instead. The lesson's own rally state is a separate field, tested in CheckTraining. A replay
    // state passes because ApplySavedGame turns it into waiting for the serve.
    case RALLY_PLAY: case RALLY_WAIT_SERVE: case RALLY_SERVE: case RALLY_POINT_OVER: case RALLY_REPLAY:
      if (TrainingFlag) return "rally state";
      break;
    case RALLY_TRAINING:
      if (!TrainingFlag) return "rally state";
      break;
    default:
      return "rally state";
  }
  // The second test reads three floats starting at PlayerYaw, so pitch and swing power must
  // directly follow it in the record.
  if (!Finite(r.PlayerPosition, 3) || !Finite(&r.PlayerYaw, 3)) return "near racket";
  if (!FrameSane(r.OpponentFrame)) return "far racket";
  if (!NetGameFlag && (!Finite(r.OpponentStart, 3) || !Finite(r.OpponentTarget, 3))) return "computer's path";
  if (DoublesFlag) {
    if (!FrameSane(r.Opponent2Frame) || !FrameSane(r.PartnerFrame)) return "doubles rackets";
    if (!Finite(r.OpponentRestStart, 3) || !Finite(r.OpponentRestTarget, 3) || !Finite(r.PartnerStart, 3) ||
        !Finite(r.PartnerTarget, 3))
      return "doubles paths";
  }
  // The ball is put together in a local copy, so the live Ball is untouched while the record is
  // still in doubt.
  BallFlight ball;
  Copy3(ball.Position, r.BallPosition);
  Copy3(ball.Velocity, r.BallVelocity);
  Copy3(ball.Spin, r.BallSpin);
  if (!BallStateSane(ball)) return "ball";
  // The two signs may be 0, but SceneryEnd must be 1 or -1.
  if (!In(r.ScenerySignX, -1, 1) || !In(r.ScenerySignZ, -1, 1) || (r.SceneryEnd != 1 && r.SceneryEnd != -1))
    return "scenery signs";
  if (TrainingSection())
    if (const char* bad = CheckTraining(r)) return bad;
  if (const char* bad = CheckBonus(r)) return bad;
  if (!Flag(r.LeaveQuestionOpen)) return "question flag";
  return nullptr;
}

// Order matters here: racket models are placed before the times along their paths are measured,
// and the scores are set before the bonus games, one of which replaces the points. The record must
// already have passed CheckSavedGame.
void ApplySavedGame(const SavedGame& r) {
  for (int g = 0; g < 5; ++g) {
    PlayerSlots[1].GameScores[g] = r.GameScores1[g];
    PlayerSlots[2].GameScores[g] = r.GameScores2[g];
  }
  for (int s = 0; s < 2; ++s) {
    PlayerSlots[s + 1].Games = r.Games[s];
    PlayerSlots[s + 1].Points = r.Points[s];
    PlayerSlots[s + 1].PointsPlayed = r.PointsPlayed[s];
  }
  Referee.CurrentServer = r.CurrentServer;
  StrikerSide = r.StrikerSide;
  // The sides are 1 and 2, so 3 minus one gives the other. It is derived, not saved, and the two
  // cannot disagree after loading.
  OtherSide = 3 - StrikerSide;
  Referee.GameFirstServer = r.GameFirstServer;
  Referee.DoublesServer = r.DoublesServer;
  Referee.DoublesReceiver = r.DoublesReceiver;
  Referee.GameFirstDoublesServer = r.GameFirstDoublesServer;
  Referee.GameFirstDoublesReceiver = r.GameFirstDoublesReceiver;
  RallyState = r.RallyState == RALLY_REPLAY ? RALLY_WAIT_SERVE : r.RallyState;

  // The angles go in before Orient is called below, since the near racket's directions are worked
  // out from them.
  PlayerModel.Yaw = r.PlayerYaw;
  PlayerModel.Pitch = r.PlayerPitch;
  PlayerModel.SwingPower = r.PlayerSwingPower;
  if (PlayerRaketka) {
    // The racket turned by its restored angles, at rest (no swing carried over the reset).
    const D3DXVECTOR3 p = Vec(r.PlayerPosition);
    D3DXVECTOR3 f, u;
    PlayerModel.Orient(p, &f, &u);
    PlayerRaketka->SetFrame(&p, &f, &u);
    PlayerModel.ClearHistory(p.x, p.z);
  }
  SetFrame(OpponentRaketka, r.OpponentFrame);
  if (!NetGameFlag) {
    Copy3(Opponent.Start, r.OpponentStart);
    Copy3(Opponent.Target, r.OpponentTarget);
    // The far racket's model has just been set above, and TimeAlong reads its place from there.
    // The speed comes from the live match, not from the record.
    Opponent.MoveTime = TimeAlong(Opponent.Start, Opponent.Target, OpponentRaketka, Opponent.Speed);
  }
  if (DoublesFlag) {
    SetFrame(OpponentRaketka2, r.Opponent2Frame);
    Copy3(Opponent.RestStart, r.OpponentRestStart);
    Copy3(Opponent.RestTarget, r.OpponentRestTarget);
    Opponent.RestMoveTime = TimeAlong(Opponent.RestStart, Opponent.RestTarget, OpponentRaketka2, Opponent.Speed);
    SetFrame(PartnerRaketka, r.PartnerFrame);
    ApplyPartnerPath(r);
  }
  Copy3(Ball.Position, r.BallPosition);
  Copy3(Ball.Velocity, r.BallVelocity);
  Copy3(Ball.Spin, r.BallSpin);
  // Ball and its model are separate, so the model is moved as well.
  SetPosition(BallModel, Vec(r.BallPosition));
  // Needs both the near racket's frame and the ball's position and velocity, so it waits until
  // they are restored.
  KeepNearRacketHeight();

  ScenerySignX = r.ScenerySignX;
  ScenerySignZ = r.ScenerySignZ;
  SceneryEnd = r.SceneryEnd;
  // Called after the three scenery values are back.
  PlaceScenery(1);
  if (TrainingSection()) ApplyTraining(r);
  ApplyBonus(r);
  // Comes last, when the scores have their final values, including points that a bonus game has
  // recounted.
  if (GameScreen) GameScreen->UpdateTable();
}

bool WriteSavedGameFile(const SavedGame& r) {
  // The result is not looked at, because the call also fails when the folder already exists. If
  // the folder really cannot be made, the write below reports it.
  CreateDirectory(InStartDirectory("Save").c_str(), nullptr);
  // The file is the record's plain memory image, so a change to the order, type or number of its
  // fields changes the file format too.
  if (WriteFileReplacing(InStartDirectory(SavedGameFile), &r, sizeof r, "the saved match")) return true;
  MatchLog("SaveGame: %s could not be written; the match is kept in memory", SavedGameFile);
  return false;
}

// Says only whether a record of the right size was read. The values still have to go through
// CheckSavedGame before use.
bool ReadSavedGameFile(SavedGame& r) {
  const std::string path = InStartDirectory(SavedGameFile);
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    MatchLog("ContinueGame: cannot open %s (%s)", SavedGameFile, std::strerror(errno));
    return false;
  }
  // Reading goes into a local record, so the caller's r is unchanged if the file is missing or has
  // the wrong size.
  SavedGame read;
  const size_t got = std::fread(&read, 1, sizeof read, f);
  // One more read tells a file with extra bytes from one that ends exactly here. After a short
  // read it finds the end of the file as well, so longer stays false and the message says shorter.
  const bool longer = std::fgetc(f) != EOF;
  std::fclose(f);
  if (got != sizeof read || longer) {
    MatchLog("ContinueGame: %s is %s than the %u bytes of a saved match", SavedGameFile, longer ? "longer" : "shorter",
             static_cast<unsigned>(sizeof read));
    return false;
  }
  r = read;
  return true;
}
