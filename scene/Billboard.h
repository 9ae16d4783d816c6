// What the small billboard effects share (smoke trail, steam, point digits, stars): quads
// of six 24-byte vertices that face the eye about the vertical axis, colour bytes from
// channel values, and the render states of an alpha-blended billboard draw.
#pragma once
#include "platform/d3d8/d3d8.h"
#include "platform/d3dx8/d3dx8.h"

namespace Billboard {

enum { VERTEX_FORMAT = 0x142, VERTEX_SIZE = 24 };

struct Vertex {
  D3DXVECTOR3 p;
  DWORD color;
  float u, v;
};

// Corner k of a quad: right side for 2, 3, 5, top side for 1, 4, 5.
inline bool RightCorner(int k) { return k == 2 || k == 3 || k == 5; }
inline bool TopCorner(int k) { return k == 1 || k == 4 || k == 5; }

// A channel in [0, 1] as a byte, clamped and rounded.
BYTE Channel(float v);
DWORD Grey(float alpha, float grey);  // all four channels from two values

// Colour 0xFFFFFFFF and the corner texture coordinates (`flipV` for the digits, whose
// texture stands the other way up).
void Prefill(Vertex* quad, bool flipV = false);
// The six corners of a quad of half-size `a` across and `b` up around `position`, turned
// about the vertical axis to face `eye`; the colour is left as it is.
void Face(Vertex* quad, const D3DXVECTOR3& position, const D3DXVECTOR3& eye, float a, float b);
// A dynamic buffer of `quads` quads, pre-filled.
IDirect3DVertexBuffer8* CreateBuffer(IDirect3DDevice8* device, int quads, Vertex* cpu, bool flipV = false);
void Upload(IDirect3DVertexBuffer8* vb, const Vertex* cpu, int vertices);
// The states of every alpha-blended effect pass: culling off, source-alpha blending, colour
// from `colorArg`, alpha = texture x diffuse, no z-writes (and lighting off when asked);
// EndBlended puts back the match's defaults (lighting on, culling clockwise, z-writes on,
// no blending, stage 1 off, stage 0 alpha from the texture).
void BeginBlended(IDirect3DDevice8* device, bool lightingOff, DWORD colorArg = D3DTA_TEXTURE);
void EndBlended(IDirect3DDevice8* device);
// Draws `triangles` triangles from `first` with the billboard states and restores the
// match's defaults afterwards (lighting on, culling clockwise, z-writes on, no blending).
void Draw(IDirect3DDevice8* device, IDirect3DVertexBuffer8* vb, IDirect3DBaseTexture8* texture,
          int first, int triangles, bool lightingOff, DWORD colorArg = D3DTA_TEXTURE);

}  // namespace Billboard
