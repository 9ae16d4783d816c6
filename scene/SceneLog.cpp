/*
 * Forwards text to the Utility object, and drops it when that is null.
 */
#include "scene/SceneLog.h"
#include "app/Globals.h"

void SceneTrace(const char* text) {
  if (Utility) Utility->Checkpoint(text);
}

void SceneLog(const char* text) {
  if (!Utility) return;
  Utility->Checkpoint(text);
  Utility->Error("%s\n", text);
}
