// A device drawing into a hidden SDL window of the given size (the render command, the
// scene tests and the fuzz targets; run under Xvfb without a display). Null on failure.
#pragma once
#include <SDL2/SDL.h>
#include "platform/d3d8/D3D8Linux.h"

inline IDirect3DDevice8* CreateHiddenDevice(int width, int height, SDL_Window** windowOut = nullptr) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return nullptr;
  SDL_Window* window = SDL_CreateWindow("scene", 0, 0, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) return nullptr;
  D3DPRESENT_PARAMETERS pp = {};
  pp.BackBufferWidth = width;
  pp.BackBufferHeight = height;
  pp.BackBufferFormat = D3DFMT_X8R8G8B8;
  pp.BackBufferCount = 1;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.Windowed = TRUE;
  pp.EnableAutoDepthStencil = TRUE;
  pp.AutoDepthStencilFormat = D3DFMT_D24S8;
  IDirect3DDevice8* device = nullptr;
  if (FAILED(D3D8_CreateDeviceForWindow(window, &pp, &device)) || !device) {
    SDL_DestroyWindow(window);
    return nullptr;
  }
  if (windowOut) *windowOut = window;
  return device;
}
