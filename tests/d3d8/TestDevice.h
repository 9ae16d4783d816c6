// A hidden SDL window with a windowed device of its size drawing into it, for the drawing
// tests and the benchmark (SDL's video must be initialised).
#pragma once
#include <SDL.h>

#include "platform/d3d8/D3D8Linux.h"

inline IDirect3DDevice8* CreateTestDevice(UINT width, UINT height, SDL_Window** window) {
  *window = SDL_CreateWindow("d3d8 test", 0, 0, int(width), int(height), SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!*window) return nullptr;
  D3DPRESENT_PARAMETERS pp{};
  pp.BackBufferWidth = width;
  pp.BackBufferHeight = height;
  pp.BackBufferFormat = D3DFMT_X8R8G8B8;
  pp.Windowed = TRUE;
  pp.EnableAutoDepthStencil = TRUE;
  pp.AutoDepthStencilFormat = D3DFMT_D24S8;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  IDirect3DDevice8* device = nullptr;
  if (D3D8_CreateDeviceForWindow(*window, &pp, &device) != D3D_OK) return nullptr;
  return device;
}
