// The byte layout of a flexible vertex format.
#pragma once
#include "platform/d3d8/d3d8.h"

struct D3D8FvfLayout {
  UINT size = 0;        // bytes per vertex
  bool rhw = false;     // pre-transformed position (x, y, z, rhw)
  int normal = -1;      // byte offsets, -1 when absent
  int diffuse = -1;
  int specular = -1;
  UINT texCount = 0;
  int tex[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  UINT texSize[8] = {};  // components of each coordinate set
};

// False for a format without a position.
bool D3D8_ComputeFvfLayout(DWORD fvf, D3D8FvfLayout* layout);
// Vertices a primitive count needs (0 for an unknown primitive type).
UINT D3D8_VertexCount(D3DPRIMITIVETYPE type, UINT primitives);
