// The math types the device layer and the sound layer share (a 3D sound's position is a
// D3DVECTOR): defined once here, so any file may include both d3d8.h and dsound.h.
#pragma once

typedef float D3DVALUE;

struct D3DVECTOR {
  float x, y, z;
};
