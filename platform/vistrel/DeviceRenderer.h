// A renderer that lists no display modes and only hands out the device it is given: what a
// tool or a test drawing on a hidden device offers the code that takes its device from the
// renderer (dialogs, the match's screens).
#pragma once
#include "platform/vistrel/Vistrel.h"

class DeviceRenderer : public Vistrel {
 public:
  ULONG Release() override { return 0; }
  HRESULT Init(HWND, HWND, int, int, const DisplayMode*, int) override { return S_OK; }
  IDirect3DDevice8* GetDevice() override { return device; }
  HRESULT SelectDisplayMode(int, DisplayMode*) override { return E_FAIL; }
  HRESULT GetDisplayModeText(int, char* text) override {
    if (text) text[0] = 0;
    return E_FAIL;
  }
  HRESULT GetDisplayModeCount(int* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT GetDisplayModes(DisplayMode*) override { return S_OK; }
  IDirect3DDevice8* device = nullptr;
};
