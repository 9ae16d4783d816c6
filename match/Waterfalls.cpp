/*
 * Keeps fifteen textured sheets in CPU memory and copies their vertices into one managed buffer,
 * which the draw pass splits at fixed offsets. InitWaterfalls has to succeed first; after that
 * UpdateWaterfalls moves the sheets and recopies them, and RenderWaterfalls only reads the buffer.
 * Sheets and buffer are globals that live until ReleaseWaterfalls, which also clears up after an
 * Init that failed halfway.
 */
#include "match/Waterfalls.h"
#include <cmath>
#include <cstring>
#include "match/MatchGlobals.h"
#include "scene/Billboard.h"
#include "scene/Waterfall.h"

namespace {

// A sheet takes (5 + 1) * 6 = 36 vertices, so fifteen sheets need 540 = 6 * 90.
enum { SHEETS = WaterfallCount * 5, SEGMENTS = 5, VERTICES = (SEGMENTS + 1) * 90 };

// The buffer holds the twelve secondary sheets first, then the three first sheets.
void Fill() {
  if (!WaterfallBuffer) return;
  BYTE* out = nullptr;
  if (FAILED(WaterfallBuffer->Lock(0, 0, &out, 0)) || !out) return;
  size_t at = 0;
  auto copy = [&](const Waterfall* w) {
    if (!w) return;
    const size_t bytes = w->Vertices.size() * sizeof(Waterfall::Vertex);
    // A sheet that would run past the buffer's end is left out whole. The draw offsets count on
    // all fifteen being copied, since a skipped one does not advance `at`.
    if (at + bytes > size_t(VERTICES) * Waterfall::VERTEX_SIZE) return;
    std::memcpy(out + at, w->Vertices.data(), bytes);
    at += bytes;
  };
  for (int f = 0; f < WaterfallCount; ++f)
    for (int k = 1; k < 5; ++k) copy(WaterfallSheets[f * 5 + k]);
  for (int f = 0; f < WaterfallCount; ++f) copy(WaterfallSheets[f * 5]);
  WaterfallBuffer->Unlock();
}

}  // namespace

bool InitWaterfalls() {
  ReleaseWaterfalls();
  if (!MatchDevice) return false;
  struct Fall { float x, y, z, angle; const char *first, *other; };
  static const Fall falls[WaterfallCount] = {
      {-3340, 500, 9410, -1.1775f, "Data\\Textures\\game\\wf001.tga", "Data\\Textures\\game\\wf002.tga"},
      {3269, 500, -9481, 5.495f, "Data\\Textures\\game\\wf003.tga", "Data\\Textures\\game\\wf004.tga"},
      {-3340, 500, -9410, 3.925f, "Data\\Textures\\game\\wf003.tga", "Data\\Textures\\game\\wf004.tga"}};
  for (int f = 0; f < WaterfallCount; ++f)
    for (int k = 0; k < 5; ++k) {
      WaterfallDesc d;
      d.device = MatchDevice;
      d.fallHeight = 670;
      d.width = 110;
      // The secondary sheets reach 97, 99, 101 and 103, on both sides of the first sheet's 100.
      d.reach = k == 0 ? 100.0f : 100.0f - 5 + 2 * k;
      d.extension = 0;
      d.segments = SEGMENTS;
      d.base = D3DXVECTOR3(falls[f].x, falls[f].y, falls[f].z);
      d.direction = D3DXVECTOR3(std::cos(falls[f].angle), 0, std::sin(falls[f].angle));
      d.textureName = k == 0 ? falls[f].first : falls[f].other;
      Waterfall* w = new Waterfall();
      // Stored before Load, so that ReleaseWaterfalls can still delete the sheet when Load fails.
      WaterfallSheets[f * 5 + k] = w;
      if (!w->Load(d)) return false;
      if (k > 0) w->Offset = 0.1f * k;
    }
  if (FAILED(MatchDevice->CreateVertexBuffer(VERTICES * Waterfall::VERTEX_SIZE, 0, Waterfall::VERTEX_FORMAT,
                                             D3DPOOL_MANAGED, &WaterfallBuffer)))
    return false;
  Fill();
  return true;
}

void UpdateWaterfalls(float dt) {
  // i % 5 is the sheet's place in its fall: the first gets 0.5 * dt, the fifth 0.7 * dt.
  for (int i = 0; i < SHEETS; ++i)
    if (WaterfallSheets[i]) WaterfallSheets[i]->Update((i % 5 + 10) * dt * 0.05f);
  Fill();
}

void RenderWaterfalls() {
  IDirect3DDevice8* d = MatchDevice;
  if (!d || !WaterfallBuffer || ScenerySignZ != SceneryEnd) return;
  const int fall = ScenerySignZ == -1 ? 1 : 0;
  const Waterfall* first = WaterfallSheets[fall * 5];
  const Waterfall* other = WaterfallSheets[fall * 5 + 1];
  if (!first || !other) return;
  const int sheet = (SEGMENTS + 1) * 6;
  Billboard::BeginBlended(d, true);
  d->SetVertexShader(Waterfall::VERTEX_FORMAT);
  d->SetStreamSource(0, WaterfallBuffer, Waterfall::VERTEX_SIZE);
  d->SetTexture(0, first->Texture.Get());
  // The first sheets start at vertex 12 * 36 = 432 and make 36 triangles; the second draw takes
  // the 144 triangles before them.
  d->DrawPrimitive(D3DPT_TRIANGLELIST, 12 * sheet, 3 * sheet / 3);
  d->SetTexture(0, other->Texture.Get());
  d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 12 * sheet / 3);
  d->SetTexture(0, nullptr);
  Billboard::EndBlended(d);
}

void ReleaseWaterfalls() {
  for (Waterfall*& w : WaterfallSheets) {
    delete w;
    w = nullptr;
  }
  if (WaterfallBuffer) WaterfallBuffer->Release();
  WaterfallBuffer = nullptr;
}
