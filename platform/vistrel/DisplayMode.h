#pragma once
#include <cstdint>

// A display mode as the Options screen lists it and the renderer takes it: 16 bytes, in the
// order of the settings record's first four fields.
struct DisplayMode {
  int32_t Width;
  int32_t Height;
  int32_t RefreshRate;  // Hz
  int32_t Format;       // a D3DFORMAT value (D3DFMT_X8R8G8B8)
};
static_assert(sizeof(DisplayMode) == 16, "DisplayMode is four 32-bit ints");
