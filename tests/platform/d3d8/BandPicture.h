// The picture the tests of a scaled Present show on a 40 x 30 back buffer: red top half, blue
// bottom half, a green band ten columns wide at bandLeft in the top half; and the frames they
// show in turn: the same picture again (a still screen, not scaled again), then the band moved.
#pragma once
#include "platform/d3d8/D3D8Linux.h"
#include "platform/d3d8/d3d8.h"

inline void DrawBandPicture(IDirect3DDevice8* dev, LONG bandLeft) {
  dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1, 0);
  D3DRECT top{0, 0, 40, 15}, band{bandLeft, 0, bandLeft + 10, 15};
  dev->Clear(1, &top, D3DCLEAR_TARGET, 0xFFFF0000, 1, 0);
  dev->Clear(1, &band, D3DCLEAR_TARGET, 0xFF00FF00, 1, 0);
}

struct BandFrame {
  LONG bandLeft;
  bool unchanged;  // the same picture as the frame before
};
inline constexpr BandFrame kBandFrames[] = {{0, false}, {0, true}, {0, true}, {30, false}, {30, true}, {0, false}};

// What Present counted for one frame of the picture, drawn and presented.
struct PresentCounts {
  HRESULT result;
  DWORD scaled, unchanged, asImages;
};
inline PresentCounts PresentBandFrame(IDirect3DDevice8* dev, LONG bandLeft) {
  DrawBandPicture(dev, bandLeft);
  D3D8Stats before, after;
  D3D8_GetStats(dev, &before);
  const HRESULT result = dev->Present(nullptr, nullptr, nullptr, nullptr);
  D3D8_GetStats(dev, &after);
  return {result, after.presentsScaled - before.presentsScaled, after.presentsUnchanged - before.presentsUnchanged,
          after.presentsAsImages - before.presentsAsImages};
}
