// The two matrix builders of the camera. The game program exports them under these names.
#pragma once
#include "platform/d3dx8/d3dx8.h"

#define GAME_EXPORT extern "C" __attribute__((visibility("default")))

// Perspective projection from separate horizontal and vertical fields of view. Unlike the
// usual one it keeps _44 = 1 (w = z + 1), which pushes the far plane out to about zf / zn.
GAME_EXPORT D3DXMATRIX* D3DXMatrixProjectionFovHV(D3DXMATRIX* out, float fovH, float fovV,
                                                  float zn, float zf);
// Left-handed view matrix from an eye, a viewing direction (used as given) and an up vector.
GAME_EXPORT D3DXMATRIX* D3DXMatrixViewLH(D3DXMATRIX* out, const D3DXVECTOR3* eye,
                                         const D3DXVECTOR3* dir, const D3DXVECTOR3* up);
