// The standings shown inside a match between two matches of a championship, without leaving
// the arena. The interface provides them (CreateMatchStandings, installed when the interface
// is built); the match makes them with its other objects, shows them when a match has been
// decided, feeds them the input and draws them while they are visible, and reads where they
// lead when they hide themselves.
#pragma once
#include "gui/Screen.h"

class MatchStandings : public Screen {
 public:
  // Brings the standings up to date with the current profile's table (no award).
  virtual void Load() = 0;

  int visible = 0;    // shown over the match
  int NextMatch = 0;  // 1: closed to play the next match in place; 0: closed to leave
};

// Makes new, not yet created standings; null while no interface installed it (a match
// without the menus then has none).
extern MatchStandings* (*CreateMatchStandings)();
