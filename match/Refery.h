// The referee: judges every serve and stroke from a short queue of ball events, awards
// points, rotates the service and ends the games.
#pragma once
#include "app/String260.h"

class Refery {
 public:
  Refery();
  virtual ~Refery() = default;

  // Queues one ball event and judges at once.
  void AddEvent(int event);
  // The result of the queue (RefereeResult); called by AddEvent.
  int Evaluate();
  // After every decided point: service rotation and the end of a game.
  void RotateServe();
  // The first server and the doubles order of a new match.
  void StartMatch();
  void ClearEvents() { EventIndex = -1; }

  int Events[8];
  int EventIndex;
  float PointOverTimer;
  float PointOverDelay;
  int CurrentServer;
  int PointsPerGame;
  int GamesPerMatch;
  int GameFirstServer;
  int DoublesServer, DoublesReceiver;
  int GameFirstDoublesServer, GameFirstDoublesReceiver;
  int NetTouch;
  int ShowMessages;
  int LastResult;     // the last result code Evaluate gave
  int GameEnded;      // the result table's game-end flag: a game just ended
};

class PlayerSlot {
 public:
  PlayerSlot();
  virtual ~PlayerSlot() = default;
  String260 Name;
  int Points;
  int Games;
  int GameScores[7];
  int PointsPlayed;
};

extern Refery Referee;
extern int LetPending;
extern PlayerSlot PlayerSlots[5];

// Plays the point sound of the referee (when game sounds are on).
void PlayPointSound();
// The side that has won the match (games = GamesPerMatch), 0 while it runs.
int MatchWinner();
