// The referee: serve and rally rules, points, service rotation, the end of a game.
#include "match/Refery.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "match/GameScreen.h"
#include "match/GameSound.h"
#include "match/MatchGlobals.h"
#include "match/NetMatch.h"
#include "net/MatchMessages.h"
#include "match/bonus/BonusFrame.h"
#include "platform/win32/Rand15.h"

Refery Referee;
int LetPending = 0;
PlayerSlot PlayerSlots[5];

Refery::Refery()
    : Events{}, EventIndex(-1), PointOverTimer(0), PointOverDelay(2.5f), CurrentServer(1), PointsPerGame(1),
      GamesPerMatch(1), GameFirstServer(1), DoublesServer(1), DoublesReceiver(1), GameFirstDoublesServer(1),
      GameFirstDoublesReceiver(1), NetTouch(0), ShowMessages(0), LastResult(0), GameEnded(0) {}

PlayerSlot::PlayerSlot() : Points(0), Games(0), GameScores{}, PointsPlayed(0) { Name = String260(""); }

void PlayPointSound() {
  if (GameSound) GameSound->PlayPoint();
}

int MatchWinner() {
  if (PlayerSlots[1].Games >= Referee.GamesPerMatch) return 1;
  if (PlayerSlots[2].Games >= Referee.GamesPerMatch) return 2;
  return 0;
}

void Refery::AddEvent(int e) {
  if (RallyState == RALLY_POINT_OVER) return;
  if (EventIndex == 0 && Events[0] == EVENT_HIT && e == EVENT_HIT) return;
  if (EventIndex < 7) ++EventIndex;
  Events[EventIndex] = e;
  RallyEvents::Tell(RallyEvents::BALL_EVENT, e);
  int r = Evaluate();
  LastResult = r;
  RallyEvents::Tell(RallyEvents::JUDGEMENT, r);
  // The network host sends the result (only a decision, not 0).
  SendRefereeResult(r, StrikerSide);
  // The flags bonus game updates the score display and its pending change.
  BonusEventJudged();
}

int Refery::Evaluate() {
  // The puzzle bonus game sets its per-stroke marker and keeps both sides' points.
  BonusEvaluateBegin();
  if (TrainingFlag) return 0;
  if (RallyState == RALLY_POINT_OVER) return 0;
  const int* q = Events;
  const int n = EventIndex;
  const int S = StrikerSide;
  bool fault = false, volley = false;
  int result = 0;
  if (RallyState == RALLY_SERVE) {
    LetPending = 0;
    if (q[0] != EVENT_HIT) fault = true, result = REFERY_NOT_HIT;
    else if (n >= 1 && q[1] != EVENT_BOUNCE_OWN)
      fault = true, result = DoublesFlag ? REFERY_SERVE_OWN_HALF_DOUBLES : REFERY_SERVE_OWN_HALF;
    else if (n >= 2 && q[2] != EVENT_BOUNCE_OTHER) {
      if (q[2] == EVENT_HIT || q[2] == EVENT_HIT_OTHER) volley = true, result = REFERY_VOLLEY;
      else fault = true, result = DoublesFlag ? REFERY_SERVE_OTHER_HALF_DOUBLES : REFERY_SERVE_OTHER_HALF;
    } else if (n == 2 && NetTouch) {
      LetPending = NetTouch;
    }
  } else if (RallyState == RALLY_PLAY) {
    if (q[0] != EVENT_HIT) {
      fault = true;
      result = q[0] == EVENT_LOW ? REFERY_NOT_HIT
             : q[0] == EVENT_BOUNCE_OWN ? REFERY_MISSED
             : q[0] == EVENT_WRONG_PARTNER ? REFERY_WRONG_PARTNER : 0;
    } else if (n >= 1 && q[1] != EVENT_BOUNCE_OTHER) {
      result = REFERY_RETURN_OUT;
      if (q[1] == EVENT_HIT || q[1] == EVENT_HIT_OTHER) volley = true, result = REFERY_VOLLEY;
      else fault = true;
    }
  } else {
    return 0;
  }

  int winner = -1;
  if (fault || volley) {
    // A fault gives the point to the other side, a volley to the striker.
    winner = fault ? OtherSide : StrikerSide;
    PlayPointSound();
    RallyState = RALLY_POINT_OVER;
    PointOverTimer = 0;
    PlayerSlots[winner].Points += 1;
    PlayerSlots[winner].PointsPlayed += 1;
    // On a volley, the bonus extras to StrikerSide (coins, ring target, puzzle piece).
    BonusPointAwarded(winner, volley ? 1 : 0, Ball.Position);
    RotateServe();
  } else {
    // The flags bonus game's pending score change.
    BonusNoDecision();
    bool good = false;
    if (RallyState == RALLY_SERVE && n == 2) {
      if (LetPending) {
        PlayPointSound();
        RallyState = RALLY_POINT_OVER;
        PointOverTimer = 0;
        RotateServe();
        result = REFERY_LET;
        winner = 0;
      } else {
        good = true;
      }
    } else if (RallyState == RALLY_PLAY && n == 1) {
      good = true;
    }
    if (good) {
      StrikerSide = 3 - StrikerSide;
      OtherSide = 3 - OtherSide;
      EventIndex = -1;
      RallyState = RALLY_PLAY;
      SendRallySignal();  // network match: the client's rally goes on too
    }
  }
  // The puzzle bonus game's points. (The network host's score state goes with each
  // decided point, from RotateServe.)
  LastResult = result;
  if (winner >= 0) RallyEvents::Tell(RallyEvents::POINT, winner);
  if (GameScreen) {
    GameScreen->UpdateTable();
    if (ShowMessages) GameScreen->ShowRefereeMessage(result, S);
  }
  return result;
}

void Refery::RotateServe() {
  // The tiles bonus game refreshes its tiles; the puzzle game ends at 100 points.
  BonusRotateServe();
  const int P = BonusPointsPerGame(PointsPerGame);
  const int p1 = PlayerSlots[1].Points, p2 = PlayerSlots[2].Points;
  const int sum = PlayerSlots[1].PointsPlayed + PlayerSlots[2].PointsPlayed;
  bool over = false, change = false;
  if (p1 < P - 1 || p2 < P - 1) {
    if (p1 >= P || p2 >= P) over = true;
    else if (sum % 5 == 0 && !LetPending) change = true;
  } else {
    int d = p1 - p2;
    if (d >= 2 || d <= -2) over = true;
    else if (!LetPending) change = true;
  }
  if (change) {
    CurrentServer = 3 - CurrentServer;
    if (DoublesFlag) {
      int oldServer = DoublesServer;
      DoublesServer = DoublesReceiver;
      DoublesReceiver = oldServer == 1 ? 2 : 1;
    }
  }
  if (over) {
    int gameWinner = p1 > p2 ? 1 : 2;
    if (DoublesFlag) {
      int firstServer = GameFirstDoublesReceiver;
      int firstReceiver = GameFirstDoublesServer == 1 ? 2 : 1;
      GameFirstDoublesServer = DoublesServer = firstServer;
      GameFirstDoublesReceiver = DoublesReceiver = firstReceiver;
    }
    GameFirstServer = 3 - GameFirstServer;
    CurrentServer = StrikerSide = GameFirstServer;
    OtherSide = 3 - StrikerSide;
    GameEnded = 1;
    RallyEvents::Tell(RallyEvents::GAME_OVER, gameWinner);
  }
  // The network host sends the score state.
  SendScoreState(1);
}

void Refery::StartMatch() {
  int r = Rand15();
  for (int i = 0; i < r; ++i) Rand15();
  int first = Rand15() / 32767.0f < 0.5f ? 1 : 2;
  CurrentServer = StrikerSide = GameFirstServer = first;
  OtherSide = 3 - first;
  DoublesServer = GameFirstDoublesServer = Rand15() / 32767.0f < 0.5f ? 1 : 2;
  DoublesReceiver = GameFirstDoublesReceiver = Rand15() / 32767.0f < 0.5f ? 1 : 2;
  Settings s;
  s.LoadOrCreate();
  ShowMessages = s.BonusCheck[2];
  GameEnded = 0;
}
