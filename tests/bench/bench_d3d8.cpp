// Frame cost of the device at 1024 x 768 under Xvfb: 1000 textured screen quads drawn one
// draw each (the interface's way) or from one locked buffer (the particles' way), and a
// scene of lit, two-stage textured models. Each iteration is a whole frame: clear, draws,
// present. Counters give GL draws and program switches per frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/d3d8/D3D8Linux.h"
#include "platform/d3dx8/d3dx8.h"
#include "platform/d3d8/D3D8Linux.h"

namespace {

const UINT kW = 1024, kH = 768;

// The static runs its initialiser once, so the benchmarks share one device and a failure is
// remembered as null, which callers must check. Render state therefore carries over from one
// benchmark to the next.
IDirect3DDevice8* Device() {
  static IDirect3DDevice8* device = [] {
    IDirect3DDevice8* d = nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return d;
    SDL_Window* w = nullptr;
    d = D3D8_CreateHiddenDevice(kW, kH, &w);
    return d;
  }();
  return device;
}

// The caller owns the returned texture and must release it. Red and green rise by 4 a texel, up to
// 252, and alpha is full.
IDirect3DTexture8* Texture(IDirect3DDevice8* d) {
  IDirect3DTexture8* t = nullptr;
  d->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t);
  D3DLOCKED_RECT lr;
  t->LockRect(0, &lr, nullptr, 0);
  // Rows are stepped by Pitch in bytes, since a locked row may be longer than 64 texels.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      reinterpret_cast<DWORD*>(static_cast<BYTE*>(lr.pBits) + y * lr.Pitch)[x] =
          0xFF000000u | DWORD(x * 4) << 16 | DWORD(y * 4) << 8 | 0x80;
  t->UnlockRect(0);
  return t;
}

// The field order and the 28-byte size must match kQuadFvf, because the device reads the vertices
// by that format.
struct QuadVertex {
  float x, y, z, rhw;
  DWORD color;
  float u, v;
};
const DWORD kQuadFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Nothing here is restored afterwards, so a benchmark that needs depth or lighting has to switch
// them on itself.
void QuadState(IDirect3DDevice8* d, IDirect3DTexture8* t) {
  d->SetRenderState(D3DRS_ZENABLE, FALSE);
  d->SetRenderState(D3DRS_LIGHTING, FALSE);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  d->SetTexture(0, t);
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
  d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  d->SetVertexShader(kQuadFvf);
}

// Writes four vertices for a strip or six for a list, so v must have that much room. The
// remainders scatter the quads repeatably: quad 30 lands at x = 1110 % 980 = 130 and y = 1590 %
// 730 = 130.
void Quad(QuadVertex* v, int i, bool strip) {
  float x = float((i * 37) % 980), y = float((i * 53) % 730), s = 40;
  // Alpha 0xC0 is about three quarters, so each quad really blends with what lies below it.
  QuadVertex a{x, y, 0.5f, 1, 0xC0FFFFFF, 0, 0}, b{x + s, y, 0.5f, 1, 0xC0FFFFFF, 1, 0};
  QuadVertex c{x, y + s, 0.5f, 1, 0xC0FFFFFF, 0, 1}, e{x + s, y + s, 0.5f, 1, 0xC0FFFFFF, 1, 1};
  if (strip) {
    v[0] = a, v[1] = b, v[2] = c, v[3] = e;
  } else {
    // A list shares no vertices, so the corners b and c of the diagonal are written twice.
    v[0] = a, v[1] = b, v[2] = c, v[3] = c, v[4] = b, v[5] = e;
  }
}

// The device's counters keep running, so the figures are the difference from a snapshot taken
// before the loop, divided by the frames. Call it after the loop, when the iteration count is
// final.
void Report(benchmark::State& state, IDirect3DDevice8* d, const D3D8Stats& before) {
  D3D8Stats after;
  D3D8_GetStats(d, &after);
  double frames = double(state.iterations());
  state.counters["draws/frame"] = double(after.drawCalls - before.drawCalls) / frames;
  state.counters["programs/frame"] = double(after.programSwitches - before.programSwitches) / frames;
}

void BM_ThousandQuadsOneDrawEach(benchmark::State& state) {
  IDirect3DDevice8* d = Device();
  if (!d) {
    state.SkipWithError("no GL device (run under xvfb-run)");
    return;
  }
  IDirect3DTexture8* t = Texture(d);
  QuadState(d, t);
  QuadVertex v[4];
  // Taken after the setup, so the counters cover the frames alone.
  D3D8Stats before;
  D3D8_GetStats(d, &before);
  for (auto _ : state) {
    // Depth testing is off for the quads, so clearing the colour is enough.
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
    for (int i = 0; i < 1000; ++i) {
      Quad(v, i, true);
      // The same four vertices are refilled for the next quad; that works because DrawPrimitiveUP
      // is done with the caller's memory when it returns.
      d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(QuadVertex));
    }
    d->Present(nullptr, nullptr, nullptr, nullptr);
  }
  Report(state, d, before);
  // The shared device outlives this function, so the texture is unbound before its release.
  d->SetTexture(0, nullptr);
  t->Release();
}
// Wall time is used because rendering may run on other threads, which the main thread's CPU time
// would miss.
BENCHMARK(BM_ThousandQuadsOneDrawEach)->Unit(benchmark::kMillisecond)->UseRealTime();

// A textured quad buffer bound for drawing, released with the object.
struct QuadBuffer {
  // Borrowed from Device() and not released here; the texture and the buffer below are owned.
  IDirect3DDevice8* d;
  IDirect3DTexture8* t = nullptr;
  IDirect3DVertexBuffer8* vb = nullptr;
  explicit QuadBuffer(IDirect3DDevice8* device, UINT bytes) : d(device) {
    t = Texture(d);
    d->CreateVertexBuffer(bytes, 0, kQuadFvf, D3DPOOL_MANAGED, &vb);
    QuadState(d, t);
    // The stride has to equal the vertex size the buffer is filled with.
    d->SetStreamSource(0, vb, sizeof(QuadVertex));
  }
  // Unbinds both objects before releasing them, so the device is not left pointing at them for the
  // next benchmark.
  ~QuadBuffer() {
    d->SetStreamSource(0, nullptr, 0);
    d->SetTexture(0, nullptr);
    vb->Release();
    t->Release();
  }
};

void BM_ThousandQuadsFromOneBuffer(benchmark::State& state) {
  IDirect3DDevice8* d = Device();
  if (!d) {
    state.SkipWithError("no GL device (run under xvfb-run)");
    return;
  }
  // 1000 quads of six vertices: 6000 x 28 = 168000 bytes.
  QuadBuffer qb(d, 6000 * sizeof(QuadVertex));
  IDirect3DVertexBuffer8* vb = qb.vb;
  D3D8Stats before;
  D3D8_GetStats(d, &before);
  for (auto _ : state) {
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
    BYTE* p = nullptr;
    vb->Lock(0, 0, &p, 0);
    // Quad i starts at vertex 6 * i, so quad 2 fills vertices 12 to 17.
    for (int i = 0; i < 1000; ++i) Quad(reinterpret_cast<QuadVertex*>(p) + 6 * i, i, false);
    vb->Unlock();
    // Two triangles a quad; the count must follow the number of quads written above.
    d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2000);
    d->Present(nullptr, nullptr, nullptr, nullptr);
  }
  Report(state, d, before);
}
BENCHMARK(BM_ThousandQuadsFromOneBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();

// 200 labels a frame, each written into the same managed buffer and drawn at once (the
// interface's text: lock, fill, unlock, draw, 200 times over one buffer).
void BM_TwoHundredRefillsOfOneBuffer(benchmark::State& state) {
  IDirect3DDevice8* d = Device();
  if (!d) {
    state.SkipWithError("no GL device (run under xvfb-run)");
    return;
  }
  // One label takes 8 x 6 = 48 vertices, or 1344 bytes, so it fills just the front of the buffer.
  QuadBuffer qb(d, 0x9000);
  IDirect3DVertexBuffer8* vb = qb.vb;
  D3D8Stats before;
  D3D8_GetStats(d, &before);
  for (auto _ : state) {
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
    for (int label = 0; label < 200; ++label) {
      BYTE* p = nullptr;
      // Each label overwrites the one before it, yet every draw must show what the buffer held at
      // that moment. The refills of a frame therefore cannot be merged into one upload.
      vb->Lock(0, 0, &p, 0);
      // The numbering continues across labels, so the 200 labels place quads 0 to 1599.
      for (int g = 0; g < 8; ++g) Quad(reinterpret_cast<QuadVertex*>(p) + 6 * g, label * 8 + g, false);
      vb->Unlock();
      d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 16);
    }
    d->Present(nullptr, nullptr, nullptr, nullptr);
  }
  Report(state, d, before);
}
BENCHMARK(BM_TwoHundredRefillsOfOneBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();

// 60 models of 96 triangles (about 5800 triangles), lit by a point light, with a base texture
// and a lightmap on two stages, in a perspective view with fog: a match frame's shape.
void BM_LitTwoStageModels(benchmark::State& state) {
  IDirect3DDevice8* d = Device();
  if (!d) {
    state.SkipWithError("no GL device (run under xvfb-run)");
    return;
  }
  // Ten floats in the order that format 0x212 expects; the buffer's creation and SetVertexShader
  // below name the same format.
  struct V {
    float x, y, z, nx, ny, nz, u0, v0, u1, v1;
  };
  const int kGrid = 8;  // 8 x 8 quads = 128 triangles per model
  std::vector<V> verts;
  std::vector<WORD> idx;
  // Both loops include the end, since 8 quads in a row need 9 vertices: 81 in all, shared between
  // neighbouring quads.
  for (int y = 0; y <= kGrid; ++y)
    for (int x = 0; x <= kGrid; ++x) {
      // The sine gives the sheet a slight ripple in depth, while the normals all point to -z,
      // towards the eye.
      float fx = float(x) / kGrid, fy = float(y) / kGrid;
      verts.push_back({fx - 0.5f, fy - 0.5f, 0.1f * std::sin(fx * 6), 0, 0, -1, fx, fy, fx, fy});
    }
  for (int y = 0; y < kGrid; ++y)
    for (int x = 0; x < kGrid; ++x) {
      // a and b are neighbours in one row, c and e the same columns in the next. For x = 0, y = 1
      // they are 9, 10, 18 and 19, giving the triangles 9, 18, 10 and 10, 18, 19.
      WORD a = WORD(y * (kGrid + 1) + x), b = WORD(a + 1), c = WORD(a + kGrid + 1), e = WORD(c + 1);
      const WORD t[6] = {a, c, b, b, c, e};
      idx.insert(idx.end(), t, t + 6);
    }
  IDirect3DVertexBuffer8* vb = nullptr;
  IDirect3DIndexBuffer8* ib = nullptr;
  d->CreateVertexBuffer(UINT(verts.size() * sizeof(V)), 0, 0x212, D3DPOOL_MANAGED, &vb);
  // Two bytes an index, to agree with D3DFMT_INDEX16; the highest index, 80, fits easily.
  d->CreateIndexBuffer(UINT(idx.size() * 2), 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib);
  BYTE* p;
  vb->Lock(0, 0, &p, 0);
  std::memcpy(p, verts.data(), verts.size() * sizeof(V));
  vb->Unlock();
  ib->Lock(0, 0, &p, 0);
  std::memcpy(p, idx.data(), idx.size() * 2);
  ib->Unlock();
  IDirect3DTexture8* base = Texture(d);
  IDirect3DTexture8* light = Texture(d);
  D3DXMATRIX view, proj, world;
  // From 8 units away the 60 degree view takes in the whole 10 x 6 arrangement of models, so none
  // falls outside the picture.
  D3DXVECTOR3 eye(0, 0, -8), at(0, 0, 0), up(0, 1, 0);
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixPerspectiveFovLH(&proj, D3DX_PI / 3, 4.0f / 3.0f, 0.1f, 100);
  d->SetTransform(D3DTS_VIEW, &view);
  d->SetTransform(D3DTS_PROJECTION, &proj);
  // Depth, lighting and blending are set explicitly because the quad benchmarks leave the shared
  // device with the opposite values.
  d->SetRenderState(D3DRS_ZENABLE, TRUE);
  d->SetRenderState(D3DRS_LIGHTING, TRUE);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  // With culling off, the winding of the triangles does not decide whether they are drawn.
  d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  d->SetRenderState(D3DRS_AMBIENT, 0x78787878);
  d->SetRenderState(D3DRS_FOGENABLE, TRUE);
  d->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
  D3DLIGHT8 l{};
  l.Type = D3DLIGHT_POINT;
  l.Diffuse = {1, 1, 1, 1};
  l.Position = {0, 3, -3};
  l.Range = 80;
  // The other attenuation terms stay zero from the initialiser, so the light does not fade with
  // distance inside its range.
  l.Attenuation0 = 1;
  d->SetLight(0, &l);
  d->LightEnable(0, TRUE);
  d->SetStreamSource(0, vb, sizeof(V));
  d->SetIndices(ib, 0);
  d->SetVertexShader(0x212);
  d->SetTexture(0, base);
  d->SetTexture(1, light);
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  // In stage 0 there is no earlier result, so D3DTA_CURRENT means the lit vertex colour.
  d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  // Stage 1 mixes its texture over the result of stage 0, weighted by that texture's own alpha.
  d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA);
  d->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
  D3DMATERIAL8 m{};
  m.Diffuse = m.Ambient = {0.8f, 0.8f, 0.8f, 1};
  D3D8Stats before;
  D3D8_GetStats(d, &before);
  for (auto _ : state) {
    // Depth testing is on here, so the depth buffer must be cleared too, or the last frame's
    // depths would reject fragments.
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1, 0);
    for (int i = 0; i < 60; ++i) {
      // Ten columns, six rows and three depths; i / 10 is an integer division on purpose. Model 37
      // stands at (2.5, 0.5, 1).
      D3DXMatrixTranslation(&world, float(i % 10) - 4.5f, float(i / 10) - 2.5f, float(i % 3));
      d->SetTransform(D3DTS_WORLD, &world);
      // Diffuse red goes from 0.5 to 0.95 across a row, so the material changes between draws as
      // well as the transform.
      m.Diffuse.r = 0.5f + 0.05f * float(i % 10);
      d->SetMaterial(&m);
      // 384 indices make 128 triangles, drawn from the same 81 vertices for every model.
      d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, UINT(verts.size()), 0, UINT(idx.size() / 3));
    }
    d->Present(nullptr, nullptr, nullptr, nullptr);
  }
  Report(state, d, before);
  // Fog and the second stage are switched off again because the next benchmark, or a repeated run
  // of the quads, uses this device without resetting them.
  d->SetRenderState(D3DRS_FOGENABLE, FALSE);
  d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  d->SetTexture(0, nullptr);
  d->SetTexture(1, nullptr);
  // The buffers and textures are unbound first, so the releases below drop objects the device no
  // longer uses.
  d->SetStreamSource(0, nullptr, 0);
  d->SetIndices(nullptr, 0);
  vb->Release();
  ib->Release();
  base->Release();
  light->Release();
}
BENCHMARK(BM_LitTwoStageModels)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
