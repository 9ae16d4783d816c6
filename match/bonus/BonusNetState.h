// What the host of a network match sends the client about the bonus game, as plain data:
// every frame the state of the current game in the host's view, and the events of the ball
// step (a piece or tile taken, a token kind, a ring hit). The client applies them in its own
// view: x and z negated, the two halves (and the grid index j as 49 - j) swapped. Anything a
// peer sends is checked before it is used: a state of another game, a wrong length, an index
// out of range or a value that is not finite changes nothing.
#pragma once

struct BonusNetState {
  enum { MaxValues = 72 };
  int Game = 0;    // the bonus game 1..12 the values belong to
  int Count = 0;   // values used
  float Values[MaxValues] = {};
};

enum BonusNetEventKind : int {
  BONUS_EVENT_TOKEN = 1,    // value: the token kind taken (the client applies it to its ball)
  BONUS_EVENT_PIECE = 2,    // index: the puzzle piece taken
  BONUS_EVENT_TILE = 3,     // index: the tile switched off
  BONUS_EVENT_RING = 4,     // index: the target 0/1 hit, value: its points 1..5, x/z: where
};

struct BonusNetEvent {
  int Kind = 0;
  int Index = 0;
  int Value = 0;
  float X = 0, Z = 0;
};

// The host's state of the current game; false when the game sends no state (spots, puzzle,
// tiles, none).
bool BuildBonusState(BonusNetState& out);
// The client applies a state received from the host; false (nothing changed) when it is not
// well formed for the current game.
bool ApplyBonusState(const BonusNetState& in);
// The client applies an event received from the host; false (nothing changed) when it is
// not well formed.
bool ApplyBonusEvent(const BonusNetEvent& event);
