// The start of a point and the serve.
#include "match/GameScreen.h"
#include "match/GameSound.h"
#include "match/MatchGlobals.h"
#include "match/NetMatch.h"
#include "net/MatchMessages.h"
#include "match/bonus/BonusFrame.h"
#include "match/Replay.h"
#include "match/WinsMenu.h"
#include "scene/GameModel.h"

void StartPoint() {
  StrikerSide = Referee.CurrentServer;
  OtherSide = 3 - StrikerSide;
  AlignDoublesOrder();
  RallyNumber += 1;
  PlayerModel.Yaw = PlayerModel.Pitch = 0;
  PlayerModel.StrokeFlag = 0;
  PlayerModel.Reset();
  RallyState = RALLY_WAIT_SERVE;
  ShowMark = 0;
  Opponent.StartPointSetup();
  Partner.StartPointSetup();
  PlayerModel.StrokeRacket[1] = 200;
  StrokeTimer = 10;
  if (PlayerRaketka) {
    D3DXVECTOR3 p, f, u;
    PlayerRaketka->GetFrame(&p, &f, &u);
    PlayerModel.ClearHistory(p.x, p.z);
  }
  if (Referee.GameEnded) {
    // The finished game goes into the players' records; the result table shows it.
    int game = PlayerSlots[1].Games + PlayerSlots[2].Games;
    int winner = PlayerSlots[1].Points > PlayerSlots[2].Points ? 1 : 2;
    if (game >= 0 && game < 7) {
      PlayerSlots[1].GameScores[game] = PlayerSlots[1].Points;
      PlayerSlots[2].GameScores[game] = PlayerSlots[2].Points;
    }
    PlayerSlots[winner].Games += 1;
    for (int s = 1; s <= 2; ++s) PlayerSlots[s].Points = PlayerSlots[s].PointsPlayed = 0;
    Referee.GameEnded = 0;
    if (GameScreen) GameScreen->UpdateTable();
    if (WinsMenu) WinsMenu->Fill();
    // Without a result table (headless) the next game's bonus objects are reset here; with
    // one, when it is closed.
    if (!MatchWinner() && !WinsMenu) BonusNextGame();
  }
  BonusStartPoint();
  ReplayRecordTick(2 * Replay::Interval);
  RallyEvents::Tell(RallyEvents::POINT_START, StrikerSide);
}

void Toss() {
  RallyState = RALLY_SERVE;
  Referee.ClearEvents();
  Ball.Velocity[0] = 0, Ball.Velocity[1] = 3000, Ball.Velocity[2] = 0;
  Ball.Spin[0] = Ball.Spin[1] = Ball.Spin[2] = 0;
  RallyEvents::Tell(RallyEvents::SERVE_TOSS, StrikerSide);
  // The replay holds the current rally only.
  if (::Replay) {
    ::Replay->Clear();
    ::Replay->ResumeRecording();
  }
}

void Serve(float dt, const FrameInput& input) {
  Referee.NetTouch = 0;
  // The lids bonus game's serve hook; the token game's per-frame hook (dt).
  BonusServe();
  StrikerSide = Referee.CurrentServer;
  OtherSide = 3 - StrikerSide;
  Ball.StrokeCount = 0;
  Referee.ClearEvents();
  bool tossed = false;
  if (StrikerSide == 1 && PartnerFlag && Referee.DoublesServer == 2) {
    // The partner holds the ball in front of its racket and tosses it once it has stood
    // ready long enough.
    D3DXVECTOR3 p(550, 250, -1600), f, u;
    if (PartnerRaketka) PartnerRaketka->GetFrame(&p, &f, &u);
    Ball.Position[0] = p.x, Ball.Position[1] = 200, Ball.Position[2] = p.z + 150;
    const D3DXVECTOR3 sp = Partner.ServePosition();
    Partner.Target[0] = sp.x, Partner.Target[1] = sp.y, Partner.Target[2] = sp.z;
    if (Partner.MoveTime > 2.5f) {
      Toss();
      tossed = true;
    }
  } else if (StrikerSide == 1) {
    D3DXVECTOR3 p(0, 200, -1370), f, u;
    if (PlayerRaketka) PlayerRaketka->GetFrame(&p, &f, &u);
    if (MatchReady == 1) Ball.Position[0] = p.x, Ball.Position[1] = 300, Ball.Position[2] = p.z + 19;
    else Ball.Position[0] = p.x, Ball.Position[1] = 200, Ball.Position[2] = p.z + 150;
    if (!ChatOpen && input.Pressed(PlayerBinding(KEY_SERVE))) {
      Toss();
      tossed = true;
      if (NetGameFlag) SendServe();  // and again each frame until the stroke (NetMatchFrame)
    }
  } else if (!NetGameFlag) {
    D3DXVECTOR3 p(0, 150, 1600), f, u;
    if (OpponentRaketka) OpponentRaketka->GetFrame(&p, &f, &u);
    Ball.Position[0] = p.x, Ball.Position[1] = 200, Ball.Position[2] = p.z - 300;
    if (!ServeTossFlag) {
      D3DXVECTOR3 sp = Opponent.ServePosition();
      Opponent.Target[0] = sp.x, Opponent.Target[1] = sp.y, Opponent.Target[2] = sp.z;
      Partner.TakeReceivePosition();
      ServeTossFlag = 1;
    }
    if (Opponent.MoveTime > 2.5f) {
      Opponent.ReactionTime();
      Toss();
      tossed = true;
      ServeTossFlag = 0;
    }
  }
  for (int i = 0; i < 3; ++i) Ball.Velocity[i] = tossed ? Ball.Velocity[i] : 0;
  SyncBallModel();
  // In a network match the ball follows the peer's frame while it serves, and ours goes to
  // the peer while we serve.
  NetServeBall();
  (void)dt;
}
