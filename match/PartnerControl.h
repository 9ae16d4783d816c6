// The computer partner of a doubles match: it plays the second near racket (PartnerRaketka)
// by turns with the local player. It runs its racket in a straight line to a target, steps
// aside while it is the player's turn, follows its own tossed serve, keeps to the near court
// and never comes within reach of the player's racket; its strokes are chosen by its level
// (match/OpponentStroke.cpp, PartnerRecipe).
#pragma once
#include "platform/d3dx8/d3dx8.h"

class PartnerControl {
 public:
  PartnerControl();
  virtual ~PartnerControl() = default;

  // The turn passes: outside doubles it only makes the partner's turn (Turn 1); in doubles
  // Turn flips and the partner runs to the centre (its turn) or steps aside (the player's).
  void StartMove();
  // One frame of the racket: the move, the serve follow, the orientation, the court limits
  // and the keep-away from the player's racket.
  void Move(float dt);
  // The contact test after a ball sub-step and, on contact, the stroke.
  void Strike();
  // A random offset of the predicted interception point by level.
  D3DXVECTOR3 AimError();
  D3DXVECTOR3 ServePosition() const;
  D3DXVECTOR3 ReceivePosition() const;
  D3DXVECTOR3 RestPosition() const;
  // The per-point set-up of StartPoint: from where the racket stands to its serve position,
  // or aside when it is the player's turn; the serve clock starts again.
  void StartPointSetup();
  // The far side serves and it is the partner's turn: it goes to its receive position.
  void TakeReceivePosition();
  // After a far-side stroke, on the partner's turn: the ball as it was at that stroke is
  // stepped to its near-half bounce and on by a reaction time; the racket runs there.
  void FollowPrediction();
  // True when a near racket moving from `from` to `to` would come too close to the partner
  // racket (and closer than it was).
  bool KeepsAway(const D3DXVECTOR3& from, const D3DXVECTOR3& to) const;

  float Start[3];
  float Target[3];
  float MoveTime;   // also the partner's serve wait timer
  int Turn;         // 1: the partner takes the next near-side stroke
  float Speed;
  int Level;        // 1..12

 private:
  // Orients the racket at *p, keeps it to the near court (the kept frame's position when p
  // is not finite) and sets its frame.
  void Place(D3DXVECTOR3* p, D3DXVECTOR3* f, D3DXVECTOR3* u, const D3DXVECTOR3& kept);
};

extern PartnerControl Partner;

// Doubles: makes the active players of both sides match the referee's serve order, the
// serving side first (the partner's turn on the near side, the far player carrying the first
// far racket). Nothing outside doubles.
void AlignDoublesOrder();
