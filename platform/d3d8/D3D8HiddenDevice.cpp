/*
 * Creates windowed devices in three layers: the first call passes the back buffer's size on as the
 * window's, the second makes the hidden window, and the third fills in the present parameters and
 * creates the device. A failure gives null, and a window made here is destroyed when its device
 * cannot be made.
 */
#include <SDL2/SDL.h>
#include "platform/d3d8/D3D8Linux.h"

IDirect3DDevice8* D3D8_CreateHiddenDevice(UINT width, UINT height, SDL_Window** windowOut) {
  return D3D8_CreateHiddenDeviceInWindow(width, height, int(width), int(height), windowOut);
}

IDirect3DDevice8* D3D8_CreateHiddenDeviceInWindow(UINT width, UINT height, int windowWidth, int windowHeight,
                                                  SDL_Window** windowOut) {
  // Cleared first, so that a failure below leaves the caller a null window.
  if (windowOut) *windowOut = nullptr;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  // The window's own buffers with alpha, depth and stencil bits let the device draw into them.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_Window* window =
      SDL_CreateWindow("device", 0, 0, windowWidth, windowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    // No window came with those buffer sizes, so the requests are dropped and SDL's defaults
    // tried.
    SDL_GL_ResetAttributes();
    window = SDL_CreateWindow("device", 0, 0, windowWidth, windowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  }
  if (!window) return nullptr;
  IDirect3DDevice8* device = D3D8_CreateDeviceInWindow(width, height, window);
  if (!device) {
    SDL_DestroyWindow(window);
    return nullptr;
  }
  if (windowOut) *windowOut = window;
  return device;
}

IDirect3DDevice8* D3D8_CreateDeviceInWindow(UINT width, UINT height, SDL_Window* window) {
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
  pp.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  IDirect3DDevice8* device = nullptr;
  if (FAILED(D3D8_CreateDeviceForWindow(window, &pp, &device)) || !device) return nullptr;
  // With the immediate interval, Present would otherwise sleep out each frame to the refresh rate.
  D3D8_SetFramePacing(device, false);
  return device;
}
