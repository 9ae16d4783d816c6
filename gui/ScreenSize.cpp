/*
 * Reads the size from the surface's description; on failure width and height stay unwritten.
 */
#include "gui/ScreenSize.h"

#include <cstring>

bool DepthStencilSize(IDirect3DDevice8* device, int* width, int* height) {
  if (!device) return false;
  IDirect3DSurface8* ds = nullptr;
  if (FAILED(device->GetDepthStencilSurface(&ds)) || !ds) return false;
  D3DSURFACE_DESC desc;
  std::memset(&desc, 0, sizeof(desc));
  ds->GetDesc(&desc);
  // GetDepthStencilSurface added a reference, which is returned here.
  ds->Release();
  *width = static_cast<int>(desc.Width);
  *height = static_cast<int>(desc.Height);
  return true;
}
