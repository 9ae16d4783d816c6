/*
 * Turns a vertex format code into byte offsets by walking the parts in the fixed order Direct3D
 * stores them, adding the size of each part present to a running offset, and works out how many
 * vertices a draw needs.
 */
#include "platform/d3d8/D3D8Fvf.h"

bool D3D8_ComputeFvfLayout(DWORD fvf, D3D8FvfLayout* l) {
  *l = D3D8FvfLayout();
  UINT off = 0;
  // Blend weights count towards the offset but are not recorded: XYZB2 takes 12 + 2 * 4 = 20
  // bytes.
  switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ: off = 12; break;
    case D3DFVF_XYZRHW: off = 16; l->rhw = true; break;
    case D3DFVF_XYZB1: off = 16; break;
    case D3DFVF_XYZB2: off = 20; break;
    case D3DFVF_XYZB3: off = 24; break;
    case D3DFVF_XYZB4: off = 28; break;
    case D3DFVF_XYZB5: off = 32; break;
    default: return false;
  }
  if (fvf & D3DFVF_NORMAL) { l->normal = int(off); off += 12; }
  if (fvf & D3DFVF_PSIZE) off += 4;
  if (fvf & D3DFVF_DIFFUSE) { l->diffuse = int(off); off += 4; }
  if (fvf & D3DFVF_SPECULAR) { l->specular = int(off); off += 4; }
  UINT count = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  if (count > 8) count = 8;
  l->texCount = count;
  for (UINT i = 0; i < count; ++i) {
    // Indexed by the two-bit size code of each set, where 0 means two floats and 3 means one.
    static const UINT kSizes[4] = {2, 3, 4, 1};
    UINT n = kSizes[(fvf >> (16 + 2 * i)) & 3];
    l->tex[i] = int(off);
    l->texSize[i] = n;
    off += 4 * n;
  }
  l->size = off;
  return true;
}

UINT D3D8_VertexCount(D3DPRIMITIVETYPE type, UINT n) {
  switch (type) {
    case D3DPT_POINTLIST: return n;
    case D3DPT_LINELIST: return 2 * n;
    case D3DPT_LINESTRIP: return n + 1;
    case D3DPT_TRIANGLELIST: return 3 * n;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return n + 2;
    default: return 0;
  }
}
