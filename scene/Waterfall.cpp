/*
 * Builds a sheet of triangles from a description and scrolls its texture by rewriting v. Load
 * copies the description and calls BuildMesh, which stores the distance s of each vertex in a
 * second array under the same index. Update works from those distances, so the two arrays must be
 * filled together.
 */
#include "scene/Waterfall.h"
#include <cmath>
#include "app/Globals.h"
#include "scene/NSLoader.h"

bool Waterfall::Load(const WaterfallDesc& d) {
  if (!d.device) return false;
  Device = d.device;
  FallHeight = d.fallHeight;
  Width = d.width;
  Reach = d.reach;
  Extension = d.extension;
  Base = d.base;
  Direction = d.direction;
  Segments = d.segments < 1 ? 1 : d.segments;
  if (ModelLoader && d.textureName.Length() > 0) ModelLoader->LoadTexture(d.textureName.GetText(), Texture);
  BuildMesh();
  return true;
}

void Waterfall::BuildMesh() {
  const int count = Segments + 1;
  Vertices.assign(count * 6, Vertex{});
  along.assign(count * 6, 0.0f);
  const D3DXVECTOR3 across = D3DXVECTOR3(-Direction.z, 0, Direction.x) * Width;
  auto point = [&](float s, bool far, Vertex& v) {
    v.p = Base + Direction * s;
    // s is -Reach at the foot and 0 at the edge, beyond which the sheet stays level. With fall 100
    // and reach 40, s = -20 lies 25 below the edge.
    v.p.y = Base.y + FallHeight - (s < 0 ? FallHeight * s * s / (Reach * Reach) : 0.0f);
    if (far) v.p += across;
    v.n = D3DXVECTOR3(0, 0, 0);
    v.color = 0xFFFFFFFF;
    v.u = far ? 1.0f : 0.0f;
    v.v = -s / ((Extension + 1) * Reach);
  };
  const int half = count * 3;
  for (int i = 0; i < count; ++i) {
    const float s = i * Reach / Segments - Reach;
    float s2 = (i + 1) * Reach / Segments - Reach;
    // The extension stretches only the last piece, which starts at the edge.
    if (i == count - 1) s2 += Reach * Extension;
    const struct { float s; bool far; } first[3] = {{s, false}, {s, true}, {s2, true}},
                                        second[3] = {{s, false}, {s2, true}, {s2, false}};
    for (int k = 0; k < 3; ++k) {
      point(first[k].s, first[k].far, Vertices[i * 3 + k]);
      along[i * 3 + k] = first[k].s;
      point(second[k].s, second[k].far, Vertices[half + i * 3 + k]);
      along[half + i * 3 + k] = second[k].s;
    }
  }
  Offset = 0;
}

void Waterfall::Update(float dt) {
  Offset += dt;
  // Whole repeats are dropped to keep the offset below 1: 0.9 plus 0.3 becomes 0.2.
  Offset -= std::floor(Offset);
  const float scale = (Extension + 1) * Reach;
  for (size_t i = 0; i < Vertices.size(); ++i) Vertices[i].v = -along[i] / scale - Offset;
}

void Waterfall::Release() { Texture.Release(); }
