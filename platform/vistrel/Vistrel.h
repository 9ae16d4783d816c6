// The renderer library: creates the game's Direct3D 8 device on the game window in the display
// mode of the settings record, hands the device out, and lists the display modes (from SDL2)
// for the Options screen.
#pragma once
#include "platform/com/com.h"
#include "platform/vistrel/DisplayMode.h"
#include "platform/d3d8/d3d8.h"
#include "platform/win32/win32.h"

// {87095342-6EE0-4836-910D-B88200355A1E}
extern const IID IID_Vistrel;

struct Vistrel {
  // Releases the device and the object.
  virtual ULONG Release() = 0;
  // Creates the device on deviceWindow in the given mode (Width, Height, RefreshRate, Format;
  // the settings record's first four fields): the picture is drawn at that size and scaled to the window, so any size up to
  // 8192 works; 0 x 0 takes the window's size. The back buffer has the mode's format
  // (X8R8G8B8, A8R8G8B8, R5G6B5 or X1R5G5B5; 0 means X8R8G8B8); another format is refused. fullScreen 1 asks for a full-screen device (it
  // is lost when its window is minimised or loses the focus), 0 for a windowed one;
  // rendererParam has no effect; vsync non-zero waits for the display refresh in Present.
  // Negative on failure (no window, no GL context, a nonsensical size).
  virtual HRESULT Init(HWND focusWindow, HWND deviceWindow, int fullScreen, int rendererParam,
                       const DisplayMode* mode, int vsync) = 0;
  // The device (null before Init succeeded). The caller does not release it.
  virtual IDirect3DDevice8* GetDevice() = 0;
  // Writes mode [index] into *mode; D3DERR_INVALIDCALL for a bad index.
  virtual HRESULT SelectDisplayMode(int index, DisplayMode* mode) = 0;
  // "W x H, R Hz" for mode [index] into a buffer of 260 characters (empty for a bad index).
  virtual HRESULT GetDisplayModeText(int index, char* text) = 0;
  virtual HRESULT GetDisplayModeCount(int* count) = 0;
  // Fills count entries, in index order.
  virtual HRESULT GetDisplayModes(DisplayMode* modes) = 0;

 protected:
  ~Vistrel() = default;
};

// Creates the renderer object. iid must be IID_Vistrel (E_NOINTERFACE otherwise).
HRESULT CreateDirect3DInterface(REFIID iid, Vistrel** object);
HRESULT CreateDirect3DInterface(REFIID iid, void** object);
