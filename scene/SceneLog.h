// The scene's two ways of reporting through the utility object: a checkpoint trace of the
// step reached, and an error line in the log for damaged input.
#pragma once

void SceneTrace(const char* text);
void SceneLog(const char* text);
