// The match camera: behind the local player's end, high above it, looking at the table
// centre; it trails the racket along the table and swings out sideways.
#pragma once

extern float CameraZ;  // the camera's depth along the table; keeps its value between matches

void CameraFollow(float dt);
