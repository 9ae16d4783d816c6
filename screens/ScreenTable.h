// The table of the sixteen menu screens: one row per screen number with the screen's
// creator, the checkpoint text of its building, its refresh from the current profile and
// the order in which it takes the mouse and the keys. The interface manager builds, runs,
// draws and frees the screens through this table only, so a new screen is one file and one
// row here.
#pragma once
#include "gui/Screen.h"

constexpr int kScreenCount = 16;

struct ScreenRow {
  int number;                 // ScreenId 0..15
  const char* checkpoint;     // "Init StartMenu." ...
  Screen* (*create)();        // a new, not yet created instance, also stored in its global
  void (*forget)();           // nulls the screen's global once the manager deleted it
  const char* refreshCheckpoint;  // null when the screen has no refresh
  void (*refresh)();          // brings the screen up to date with the current profile
  int keysFirst;              // 1: the key handler runs before the mouse handler
};

// The row of a screen number, or null for numbers that name no screen.
const ScreenRow* FindScreenRow(int number);
// The rows in screen-number order.
const ScreenRow* ScreenRows();
// The order of the refresh step after building (screen numbers; rows without refresh are
// skipped).
extern const int kRefreshOrder[kScreenCount];

// Row helpers: a creator that stores the new instance in its typed global, and the matching
// forget.
template <class T, T** Global>
Screen* CreateScreenInto() {
  *Global = new T;
  return *Global;
}
template <class T, T** Global>
void ForgetScreen() {
  *Global = nullptr;
}
