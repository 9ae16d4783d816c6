// What the OpenGL-backed device offers beyond the Direct3D 8 interfaces: creating a device on
// an SDL window directly (the renderer library and the tests use this), forcing a device loss,
// and reading the back buffer for tests and screenshots.
#pragma once
#include <functional>

#include "platform/d3d8/d3d8.h"

struct SDL_Window;

// Creates a GL context on the window (made with SDL_WINDOW_OPENGL) and a device drawing into
// it. The device draws into an off-screen buffer of the back-buffer size with 24-bit depth and
// 8-bit stencil; Present scales it to the window, which is left as it is (the window layer
// makes it full screen). BackBufferWidth/Height of 0 take the window's size. Windowed FALSE
// makes the device one that is lost with its window (minimised, hidden, focus lost). The
// device owns the context and deletes it when its last reference goes.
HRESULT D3D8_CreateDeviceForWindow(SDL_Window* window, D3DPRESENT_PARAMETERS* params,
                                   IDirect3DDevice8** device);

// A windowed device on a new hidden SDL window of the given size (for tools, tests and
// benchmarks; under Xvfb there is no display to show it anyway): 24-bit depth, 8-bit stencil,
// no wait for vertical sync and no frame pacing. Initialises SDL's video. Null when no window or device could be
// made; *window (when given) receives the window, which the caller destroys after the device.
IDirect3DDevice8* D3D8_CreateHiddenDevice(UINT width, UINT height, SDL_Window** window = nullptr);
// The same with a window of another size than the back buffer, which Present scales to.
IDirect3DDevice8* D3D8_CreateHiddenDeviceInWindow(UINT width, UINT height, int windowWidth, int windowHeight,
                                                  SDL_Window** window = nullptr);
// The same device on a window the caller made (and destroys after the device), shown or not.
IDirect3DDevice8* D3D8_CreateDeviceInWindow(UINT width, UINT height, SDL_Window* window);

// Marks the device lost, as minimising its full-screen window would: TestCooperativeLevel then
// answers D3DERR_DEVICELOST until the window is usable again (immediately, for a forced loss:
// the next call answers D3DERR_DEVICENOTRESET) and Reset brings it back.
void D3D8_ForceDeviceLost(IDirect3DDevice8* device);

// Reads a rectangle of the back buffer (x, y from the top-left corner, as Direct3D counts)
// into argb, rows top first, each pixel 0xAARRGGBB. Call before Present.
HRESULT D3D8_ReadBackBuffer(IDirect3DDevice8* device, UINT x, UINT y, UINT width, UINT height,
                            DWORD* argb);

// With no wait for vertical sync (D3DPRESENT_INTERVAL_IMMEDIATE, or a display that cannot
// wait), Present holds each frame to the refresh rate of the mode (FullScreen_RefreshRateInHz,
// 60 when 0) by sleeping out the rest of the frame. Benchmarks that measure what a frame costs
// turn that off; hidden devices start without it.
void D3D8_SetFramePacing(IDirect3DDevice8* device, bool paced);

// Counters of the work the device has done since it was created (for benchmarks).
struct D3D8Stats {
  DWORD drawCalls;        // draw calls that reached GL
  DWORD programSwitches;  // GL program changes
  DWORD programsBuilt;    // distinct fixed-function programs generated
  DWORD textureUploads;   // texture levels uploaded to GL
  DWORD bufferUploads;    // vertex or index buffer uploads to GL
  DWORD presentsScaled;     // Presents that scaled the back buffer to a window of another size
  DWORD presentsUnchanged;  // of those, the ones whose picture was the last one again (not scaled again)
  DWORD presentsAsImages;   // of those, the ones put into the window as an X image of the device's own
  DWORD drawsWithoutDepthBuffer;  // draws of frames that tested no depth, into the colour buffer alone
};
void D3D8_GetStats(IDirect3DDevice8* device, D3D8Stats* stats);

// Gives a texture the work that writes its levels (through LockRect), run the first time its
// texels are needed (a draw, a lock, a copy) instead of now, so a texture that is never used
// costs no texel memory. While it is kept, a draw that samples no mipmap puts only the top level
// in GL, and the work runs again when a later draw samples the others; any other write to the
// texture ends it. A fill that answers false leaves the texture zero and is not run again.
void D3D8_SetTextureFill(IDirect3DTexture8* texture, std::function<bool(IDirect3DTexture8*)> fill);
