/*
 * Shadows are made in the stencil buffer: each caster's volume is drawn into it, then one blended
 * quad darkens the pixels whose count is at least one. CreateShadowVolumes has to run first, with
 * the device and models in place; after that UpdateShadowVolumes turns the volumes to the models'
 * current places before RenderShadowVolumes draws them. ShadowQuad holds the quad's vertices, and
 * g_quadRect remembers which rectangle they describe. Creation failures are thrown as text to the
 * caller, while the render pass catches its own text errors and returns false.
 */
#include "match/ShadowPass.h"
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include "app/Globals.h"
#include "match/ArenaScenery.h"
#include "match/MatchGlobals.h"
#include "match/TrainingGame.h"
#include "scene/GameModel.h"
#include "scene/ShadowVolume.h"

namespace {

// Positions are already screen pixels, so Direct3D skips transform and lighting. The fields must
// keep the order and size that kQuadFormat declares.
struct QuadVertex {
  float x, y, z, rhw;
  DWORD colour;
};
const DWORD kQuadFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

// Callers pass either a light point or a parallel direction and null for the other. An absent or
// unloaded model is skipped quietly; only a failed creation throws.
void MakeVolume(GameModel* m, const D3DXVECTOR3* position, const D3DXVECTOR3* direction) {
  if (!m || !m->Loaded) return;
  const float extrusion = World == 1 ? 50.0f : 500.0f;
  if (!m->CreateShadowVolume(MatchDevice, position, direction, 1, extrusion)) throw "Error create shadow volume";
  m->ShadowMode = 1;
  m->ShadowReady = 1;
}

// The light falls from `from` onto the model.
void Follow(GameModel* m, D3DXVECTOR3 from) {
  if (!m || !m->Shadow) return;
  if (World == 1) from *= 0.1f;  // the models stand at one tenth of their places now
  D3DXVECTOR3 at, dir;
  m->GetFrame(&at, nullptr, nullptr);
  dir = at - from;
  D3DXVec3Normalize(&dir, &dir);
  m->UpdateShadowVolume(nullptr, &dir);
}

// The darkening quad covers the part of the surface where the volumes can have counted
// stencil (every other pixel fails its stencil test): `g_quadRect` now, at most `g_surface`.
RECT g_quadRect = {0, 0, 0, 0}, g_surface = {0, 0, 0, 0};

// The buffer is locked only when the rectangle changes. g_quadRect is updated after the copy, so a
// failed lock is tried again on the next call.
bool PlaceQuad(const RECT& r) {
  if (std::memcmp(&r, &g_quadRect, sizeof r) == 0) return true;
  const float x0 = float(r.left), y0 = float(r.top), x1 = float(r.right), y1 = float(r.bottom);
  // The first triangle runs bottom-left, top-left, bottom-right, clockwise on screen, so it
  // survives D3DCULL_CCW. Alpha 0x2F is 47 of 255: a colour channel of 200 drops to about 163.
  const QuadVertex strip[4] = {{x0, y1, 0, 1, 0x2F000000}, {x0, y0, 0, 1, 0x2F000000},
                               {x1, y1, 0, 1, 0x2F000000}, {x1, y0, 0, 1, 0x2F000000}};
  BYTE* out = nullptr;
  if (!ShadowQuad || FAILED(ShadowQuad->Lock(0, 0, &out, 0)) || !out) return false;
  std::memcpy(out, strip, sizeof strip);
  ShadowQuad->Unlock();
  g_quadRect = r;
  return true;
}

// Grows `r` by the screen rectangle of a model's drawn shadow volume; false when the volume's
// projection bounds nothing.
bool AddVolumeBounds(GameModel* m, const D3DXMATRIX& viewProj, const D3DVIEWPORT8& vp, RECT* r) {
  if (!m || !m->Shadow || !m->ShadowReady) return true;
  RECT b;
  if (!static_cast<ShadowVolumeImpl*>(m->Shadow)->ScreenBounds(viewProj, vp, &b)) return false;
  if (b.right <= b.left || b.bottom <= b.top) return true;
  // An empty `r` is replaced, not merged: joining {300, 200, 420, 260} with {0, 0, 0, 0} would
  // stretch the quad to the screen corner.
  if (r->right <= r->left || r->bottom <= r->top) {
    *r = b;
  } else {
    r->left = std::min(r->left, b.left), r->top = std::min(r->top, b.top);
    r->right = std::max(r->right, b.right), r->bottom = std::max(r->bottom, b.bottom);
  }
  return true;
}

}  // namespace

bool CreateShadowQuad() {
  if (ShadowQuad) ShadowQuad->Release();
  ShadowQuad = nullptr;
  if (!MatchDevice) return false;
  IDirect3DSurface8* depth = nullptr;
  if (FAILED(MatchDevice->GetDepthStencilSurface(&depth)) || !depth) return false;
  D3DSURFACE_DESC desc;
  const HRESULT got = depth->GetDesc(&desc);
  // GetDepthStencilSurface added a reference, which is given back before the result is tested so
  // that the failure path returns it too.
  depth->Release();
  if (FAILED(got)) return false;
  if (FAILED(MatchDevice->CreateVertexBuffer(4 * sizeof(QuadVertex), D3DUSAGE_WRITEONLY, kQuadFormat,
                                             D3DPOOL_MANAGED, &ShadowQuad)))
    return false;
  g_surface = RECT{0, 0, LONG(desc.Width), LONG(desc.Height)};
  // No real rectangle matches this, so PlaceQuad must fill the new buffer. Otherwise re-creating
  // it at an unchanged size would leave its vertices unwritten.
  g_quadRect = RECT{-1, -1, -1, -1};
  return PlaceQuad(g_surface);
}

void CreateShadowVolumes() {
  if (!MatchDevice) return;
  if (!CreateShadowQuad()) throw "Error create shadow volume";
  const D3DXVECTOR3 light(0, 3000, -3000), down(0, -1, 0);
  MakeVolume(BallModel, &light, nullptr);
  MakeVolume(PlayerRaketka, &light, nullptr);
  MakeVolume(OpponentRaketka, &light, nullptr);
  MakeVolume(OpponentRaketka2, nullptr, &down);
  MakeVolume(PartnerRaketka, nullptr, &down);
}

void UpdateShadowVolumes() {
  if (!ShadowsOn) return;
  // In World 1 Follow shrinks the light points to a tenth, so its calls must stay between the two
  // scaling calls.
  ScaleWorldDown();
  Follow(PlayerRaketka, D3DXVECTOR3(0, 4000, -4000));
  Follow(OpponentRaketka2, D3DXVECTOR3(0, 4000, -4000));
  if (!TrainingFlag) Follow(OpponentRaketka, D3DXVECTOR3(0, 4000, 4000));
  Follow(PartnerRaketka, D3DXVECTOR3(0, 4000, 4000));
  if (BallModel) {
    D3DXVECTOR3 at;
    BallModel->GetFrame(&at, nullptr, nullptr);
    // The light hangs at the ball's own z, so its direction has no z part. In World 1 a z of 137
    // becomes 1370 here and 137 again in Follow.
    Follow(BallModel, D3DXVECTOR3(0, 4000, World == 1 ? at.z * 10 : at.z));
  }
  ScaleWorldUp();
}

bool RenderShadowVolumes() {
  IDirect3DDevice8* d = MatchDevice;
  if (!d) return true;
  try {
    d->SetTexture(0, nullptr);
    d->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);
    d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    d->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    d->SetTransform(D3DTS_WORLD, &identity);
    // In training the ball casts its shadow while the lesson has it in play.
    const bool ballShadow = !TrainingFlag || (TrainingGame && TrainingGame->BallInPlay);
    if (BallModel && ballShadow && !BallModel->RenderShadowVolume()) throw "Error render ball shadow";
    GameModel* const casters[4] = {PlayerRaketka, TrainingFlag ? nullptr : OpponentRaketka, OpponentRaketka2,
                                   PartnerRaketka};
    for (GameModel* m : casters)
      if (m && !m->RenderShadowVolume()) throw "Error render klushka shadow";
    if (!ShadowQuad) return true;
    // Only where the volumes were drawn can the stencil count be above zero.
    D3DXMATRIX view, proj, viewProj;
    D3DVIEWPORT8 vp;
    RECT counted = {0, 0, 0, 0};
    bool bounded = SUCCEEDED(d->GetTransform(D3DTS_VIEW, &view)) &&
                   SUCCEEDED(d->GetTransform(D3DTS_PROJECTION, &proj)) && SUCCEEDED(d->GetViewport(&vp));
    if (bounded) {
      D3DXMatrixMultiply(&viewProj, &view, &proj);
      bounded = !ballShadow || AddVolumeBounds(BallModel, viewProj, vp, &counted);
      for (GameModel* m : casters) bounded = bounded && AddVolumeBounds(m, viewProj, vp, &counted);
    }
    // Unknown bounds fall back to the whole surface; known but empty bounds skip the draw.
    const bool anything = !bounded || (counted.right > counted.left && counted.bottom > counted.top);
    if (anything && !PlaceQuad(bounded ? counted : g_surface)) throw "Error render shadow volume";
    // Only the depth setting is saved and restored; the other render states changed below are left
    // at fixed values.
    DWORD z = TRUE;
    d->GetRenderState(D3DRS_ZENABLE, &z);
    d->SetRenderState(D3DRS_ZENABLE, FALSE);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    d->SetRenderState(D3DRS_STENCILENABLE, TRUE);
    d->SetRenderState(D3DRS_FOGENABLE, FALSE);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    d->SetRenderState(D3DRS_STENCILREF, 1);
    // The reference is compared with the stored count: 1 <= 0 fails, 1 <= 2 passes. Overlapping
    // volumes therefore darken a pixel once, not once per volume.
    d->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_LESSEQUAL);
    d->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    d->SetVertexShader(kQuadFormat);
    d->SetStreamSource(0, ShadowQuad, sizeof(QuadVertex));
    if (anything) d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    d->SetRenderState(D3DRS_ZENABLE, z);
    d->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    // The fog of the hall comes back for what is drawn after the shadows.
    if (FogMarker) d->SetRenderState(D3DRS_FOGENABLE, TRUE);
    return true;
  } catch (const char* text) {
    if (Utility) Utility->Checkpoint(text);
    MatchLog("Render level. %s", text);
    return false;
  }
}

// Only the quad is released; until CreateShadowQuad runs again, RenderShadowVolumes returns before
// the darkening.
void ReleaseShadowPass() {
  if (ShadowQuad) ShadowQuad->Release();
  ShadowQuad = nullptr;
}
