// The size of the device's depth-stencil surface: the screen size every orthographic
// projection of the interface is built from.
#pragma once
#include "platform/d3d8/d3d8.h"

// False without a device or a depth-stencil surface.
bool DepthStencilSize(IDirect3DDevice8* device, int* width, int* height);
