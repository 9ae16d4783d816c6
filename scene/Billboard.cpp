/*
 * Builds upright quads on the CPU, copies them into a vertex buffer and draws them alpha-blended.
 * CreateBuffer fills in colours and texture coordinates once; after that Face changes only
 * positions, and Upload must follow before Draw shows them. Draw brackets its call with
 * BeginBlended and EndBlended, which set device state shared with all other drawing.
 */
#include "scene/Billboard.h"
#include <algorithm>
#include <cstring>

namespace Billboard {

BYTE Channel(float v) {
  v = std::min(1.0f, std::max(0.0f, v));
  // Adding a half rounds to nearest: 0.5 gives 127.5, then 128.
  return BYTE(v * 255.0f + 0.5f);
}

DWORD Grey(float alpha, float grey) {
  const DWORD g = Channel(grey);
  // Alpha takes the top byte, so Grey(1, 0.5) is 0xFF808080.
  return DWORD(Channel(alpha)) << 24 | g << 16 | g << 8 | g;
}

void Prefill(Vertex* quad, bool flipV) {
  for (int k = 0; k < 6; ++k) {
    quad[k].p = D3DXVECTOR3(0, 0, 0);
    quad[k].color = 0xFFFFFFFF;
    quad[k].u = RightCorner(k) ? 1.0f : 0.0f;
    // The inequality acts as an exclusive or: top corners get v = 1, or 0 when flipV is set.
    quad[k].v = (TopCorner(k) != flipV) ? 1.0f : 0.0f;
  }
}

void Face(Vertex* quad, const D3DXVECTOR3& position, const D3DXVECTOR3& eye, float a, float b) {
  // Height is left out of the direction, so the quad stays vertical however high the eye is.
  D3DXVECTOR3 d(position.x - eye.x, 0, position.z - eye.z);
  D3DXVec3Normalize(&d, &d);
  for (int k = 0; k < 6; ++k) {
    const float sa = RightCorner(k) ? a : -a, sb = TopCorner(k) ? b : -b;
    // (d.z, -d.x) is the horizontal direction at right angles to the view. With the eye at the
    // origin and the quad at z = 10, d is (0, 0, 1) and the right corners move by +a in x.
    quad[k].p = D3DXVECTOR3(position.x + d.z * sa, position.y + sb, position.z - d.x * sa);
  }
}

IDirect3DVertexBuffer8* CreateBuffer(IDirect3DDevice8* device, int quads, Vertex* cpu, bool flipV) {
  if (!device || quads <= 0) return nullptr;
  // The caller's array must hold quads * 6 vertices; it is filled even if creating the buffer then
  // fails.
  for (int q = 0; q < quads; ++q) Prefill(cpu + q * 6, flipV);
  IDirect3DVertexBuffer8* vb = nullptr;
  if (FAILED(device->CreateVertexBuffer(UINT(quads * 6 * VERTEX_SIZE), D3DUSAGE_WRITEONLY,
                                        VERTEX_FORMAT, D3DPOOL_MANAGED, &vb)))
    return nullptr;
  Upload(vb, cpu, quads * 6);
  return vb;
}

// Copies always start at the front of the buffer, so a smaller count refreshes just the leading
// vertices.
void Upload(IDirect3DVertexBuffer8* vb, const Vertex* cpu, int vertices) {
  if (!vb || vertices <= 0) return;
  BYTE* out = nullptr;
  const UINT bytes = UINT(vertices * VERTEX_SIZE);
  if (SUCCEEDED(vb->Lock(0, bytes, &out, 0)) && out) {
    std::memcpy(out, cpu, bytes);
    vb->Unlock();
  }
}

void BeginBlended(IDirect3DDevice8* d, bool lightingOff, DWORD colorArg) {
  if (lightingOff) d->SetRenderState(D3DRS_LIGHTING, FALSE);
  d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  d->SetTextureStageState(0, D3DTSS_COLORARG1, colorArg);
  // Multiplying by the diffuse alpha lets the vertex colour fade a quad even when its colour comes
  // from the texture alone.
  d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  // Without depth writes, overlapping translucent quads do not cut holes in one another.
  d->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
}

// Writes fixed values, not the ones found by BeginBlended, so a caller that had other states must
// set them again.
void EndBlended(IDirect3DDevice8* d) {
  d->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  d->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
  d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  d->SetRenderState(D3DRS_LIGHTING, TRUE);
}

void Draw(IDirect3DDevice8* d, IDirect3DVertexBuffer8* vb, IDirect3DBaseTexture8* texture,
          int first, int triangles, bool lightingOff, DWORD colorArg) {
  if (!d || !vb || triangles <= 0) return;
  // Face already yields world positions, so the world matrix must not move them again.
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  d->SetTransform(D3DTS_WORLD, &identity);
  BeginBlended(d, lightingOff, colorArg);
  d->SetRenderState(D3DRS_DITHERENABLE, TRUE);
  d->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
  d->SetTexture(0, texture);
  d->SetStreamSource(0, vb, VERTEX_SIZE);
  d->SetVertexShader(VERTEX_FORMAT);
  // The start is counted in vertices but the length in triangles: the third quad alone is first =
  // 12, triangles = 2.
  d->DrawPrimitive(D3DPT_TRIANGLELIST, UINT(first), UINT(triangles));
  EndBlended(d);
}

}  // namespace Billboard
