// The renderer library on a game window made through the window layer: display modes, the
// device in the settings' mode, and the loss of a full-screen device when its window goes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d8/D3D8Linux.h"
#include "platform/vistrel/Vistrel.h"
#include "platform/win32/win32.h"
#include "tests/app/XScreen.h"

namespace {

LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

// Every test has its own screen-sized window and a zeroed mode record. If SetUp stops early, the
// test body is skipped but TearDown still runs, hence its null check.
class VistrelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A display of its own, started once for the program: another test's window on a shared
    // display would take the focus, which loses a full-screen device.
    static PrivateDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "the test's own Xvfb did not start: " << display.Error();
    // Has to come before the first call that opens a display, because the variable is read at that
    // moment.
    setenv("DISPLAY", display.Name().c_str(), 1);
    WNDCLASS wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "VistrelTest";
    // The class stays registered after the first test, so later calls find the name taken. The
    // result is therefore not checked, and the window creation below tells whether the class is
    // usable.
    RegisterClass(&wc);
    hwnd_ = CreateWindowEx(0, "VistrelTest", "renderer test", WS_POPUP | WS_VISIBLE, 0, 0,
                           GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, nullptr,
                           nullptr);
    ASSERT_NE(hwnd_, nullptr);
  }
  void TearDown() override {
    if (hwnd_) DestroyWindow(hwnd_);
  }
  HWND hwnd_ = nullptr;
  DisplayMode mode_{};
};

}  // namespace

TEST_F(VistrelTest, ListsModesAndWritesTheChosenOneIntoTheRecord) {
  Vistrel* r = nullptr;
  // This factory takes the renderer's own id and not the general IID_IUnknown. A refusal leaves a
  // null pointer.
  EXPECT_EQ(CreateDirect3DInterface(IID_IUnknown, &r), E_NOINTERFACE);
  EXPECT_EQ(r, nullptr);
  ASSERT_EQ(CreateDirect3DInterface(IID_Vistrel, &r), S_OK);
  int count = 0;
  ASSERT_EQ(r->GetDisplayModeCount(&count), S_OK);
  ASSERT_GT(count, 0);
  // The caller supplies the array, so the count must be asked for first.
  std::vector<DisplayMode> modes(static_cast<size_t>(count));
  ASSERT_EQ(r->GetDisplayModes(modes.data()), S_OK);
  int i800 = -1;
  for (int i = 0; i < count; ++i) {
    EXPECT_GT(modes[size_t(i)].Width, 0);
    EXPECT_EQ(modes[size_t(i)].Format, D3DFMT_X8R8G8B8);
    if (modes[size_t(i)].Width == 800 && modes[size_t(i)].Height == 600) i800 = i;
  }
  ASSERT_GE(i800, 0) << "the default mode is offered";
  char text[MAX_PATH];
  ASSERT_EQ(r->GetDisplayModeText(i800, text), S_OK);
  // The text may go on after the size, so just its first nine characters are compared, the length
  // of "800 x 600".
  EXPECT_EQ(std::string(text).substr(0, 9), "800 x 600");
  ASSERT_EQ(r->SelectDisplayMode(i800, &mode_), S_OK);
  EXPECT_EQ(mode_.Width, 800);
  EXPECT_EQ(mode_.Height, 600);
  EXPECT_EQ(mode_.RefreshRate, modes[size_t(i800)].RefreshRate);
  EXPECT_EQ(mode_.Format, D3DFMT_X8R8G8B8);
  // Valid indices run from 0 to count - 1, so count is the first one too high and -1 the first too
  // low.
  EXPECT_EQ(r->SelectDisplayMode(count, &mode_), D3DERR_INVALIDCALL);
  EXPECT_EQ(r->GetDisplayModeText(-1, text), D3DERR_INVALIDCALL);
  // The buffer still held the 800 x 600 text, so the failing call must have emptied it.
  EXPECT_STREQ(text, "");
  r->Release();
}

TEST_F(VistrelTest, FullScreenDeviceInTheRecordsModeIsLostWithItsWindow) {
  Vistrel* r = nullptr;
  ASSERT_EQ(CreateDirect3DInterface(IID_Vistrel, &r), S_OK);
  EXPECT_EQ(r->GetDevice(), nullptr);
  mode_.Width = 800;
  mode_.Height = 600;
  mode_.RefreshRate = 60;
  mode_.Format = D3DFMT_X8R8G8B8;
  ASSERT_EQ(r->Init(hwnd_, hwnd_, 1, 0, &mode_, 0), D3D_OK);
  IDirect3DDevice8* dev = r->GetDevice();
  ASSERT_NE(dev, nullptr);
  D3DDISPLAYMODE mode;
  dev->GetDisplayMode(&mode);
  EXPECT_EQ(mode.Width, 800u);
  EXPECT_EQ(mode.Height, 600u);
  IDirect3DSurface8* zs = nullptr;
  ASSERT_EQ(dev->GetDepthStencilSurface(&zs), D3D_OK);
  D3DSURFACE_DESC desc;
  zs->GetDesc(&desc);
  EXPECT_EQ(desc.Format, D3DFMT_D24S8);
  // GetDepthStencilSurface added a reference, which is given back here.
  zs->Release();
  Win32_PumpEvents();
  EXPECT_EQ(dev->TestCooperativeLevel(), D3D_OK);
  EXPECT_EQ(dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF204060, 1, 0), D3D_OK);
  DWORD px = 0;
  // (799, 599) is the last pixel of an 800 x 600 buffer, so the clear reached the far corner. It
  // is read before Present, after which the back buffer's contents need not survive. The mask
  // drops the top byte, which has no meaning in an X8 format.
  ASSERT_EQ(D3D8_ReadBackBuffer(dev, 799, 599, 1, 1, &px), D3D_OK);
  EXPECT_EQ(px & 0xFFFFFF, 0x204060u);
  EXPECT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

  // Hiding the window loses the device; showing it again asks for a reset.
  ShowWindow(hwnd_, SW_HIDE);
  Win32_PumpEvents();
  EXPECT_EQ(dev->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  ShowWindow(hwnd_, SW_SHOW);
  Win32_PumpEvents();
  // The two equal calls are meant: the first after the window returns still says lost, the second
  // asks for the reset. One more query in between would shift both answers.
  EXPECT_EQ(dev->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(dev->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);

  // The game's way back: a new renderer object in a new mode.
  r->Release();
  // The earlier device pointer came from the released renderer, so from here the device is fetched
  // anew. Refresh rate and format stay in the record, and just the size changes.
  ASSERT_EQ(CreateDirect3DInterface(IID_Vistrel, &r), S_OK);
  mode_.Width = 640;
  mode_.Height = 480;
  ASSERT_EQ(r->Init(hwnd_, hwnd_, 1, 0, &mode_, 0), D3D_OK);
  r->GetDevice()->GetDisplayMode(&mode);
  EXPECT_EQ(mode.Width, 640u);
  EXPECT_EQ(r->GetDevice()->TestCooperativeLevel(), D3D_OK);
  // This second Init is called on a renderer that already has a device, and the object must still
  // be releasable after the refusal.
  mode_.Width = -5;
  EXPECT_LT(r->Init(hwnd_, hwnd_, 1, 0, &mode_, 0), 0) << "a nonsensical mode is refused";
  r->Release();
}

TEST_F(VistrelTest, TheBackBufferHasTheModesFormat) {
  struct Case {
    // A plain integer as in the mode record, so that a number outside D3DFORMAT, such as 12345,
    // can be passed in.
    int32_t format;
    D3DFORMAT expected;  // D3DFMT_UNKNOWN: refused
  } cases[] = {
      {D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8}, {D3DFMT_R5G6B5, D3DFMT_R5G6B5}, {D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8},
      {0, D3DFMT_X8R8G8B8},  // no format given: the usual one
      {12345, D3DFMT_UNKNOWN},
  };
  for (const Case& c : cases) {
    // A new renderer for each case keeps one format's device from affecting the next. It is
    // released after a refused Init as well.
    Vistrel* r = nullptr;
    ASSERT_EQ(CreateDirect3DInterface(IID_Vistrel, &r), S_OK);
    mode_ = DisplayMode{640, 480, 60, c.format};
    HRESULT hr = r->Init(hwnd_, hwnd_, 1, 0, &mode_, 0);
    if (c.expected == D3DFMT_UNKNOWN) {
      EXPECT_LT(hr, 0) << "format " << c.format << " is refused";
    } else {
      ASSERT_EQ(hr, D3D_OK) << c.format;
      D3DDISPLAYMODE mode;
      r->GetDevice()->GetDisplayMode(&mode);
      // The reported mode and the surface itself are checked separately, since either could have
      // the wrong format alone.
      EXPECT_EQ(mode.Format, c.expected) << c.format;
      IDirect3DSurface8* back = nullptr;
      ASSERT_EQ(r->GetDevice()->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
      D3DSURFACE_DESC desc;
      back->GetDesc(&desc);
      EXPECT_EQ(desc.Format, c.expected) << c.format;
      back->Release();
    }
    r->Release();
  }
}
