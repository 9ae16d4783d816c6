/*
 * Keeps a CPU copy of a grid of quads and bends it in z while a wave runs. Load sizes the array
 * and the buffer from Cells and Rows and lays the net flat; StartWave arms a damped swing, and
 * each Update until it ends recomputes the column offsets, refills the vertices and uploads them
 * for Render. Changing Cells or Rows calls for a new Load, since the buffer and the triangle count
 * are fixed there.
 */
#include "scene/Setka.h"
#include <cmath>
#include <cstring>
#include "app/Globals.h"
#include "scene/Billboard.h"
#include "scene/NSLoader.h"

// Two parabolas meet at d with the value 1.57, whose sine is almost 1, so the peak gets the full
// height of the wave. With d = 1.57, a = 0.785 gives 1.57 * 0.75, about 1.18.
float Setka::WaveProfile(float a, float d) {
  // A peak at (or next to) the end of the range has no rising or falling side.
  if (a <= d) return d > 1e-6f ? 1.57f * (2 * a * d - a * a) / (d * d) : 0.0f;
  const float rest = 3.14f - d;
  return rest > 1e-6f ? 1.57f * (1 - (a - d) * (a - d) / (rest * rest)) : 0.0f;
}

bool Setka::Load(IDirect3DDevice8* device, const D3DXVECTOR3& position) {
  Release();
  Position = position;
  Device = device;
  if (ModelLoader) ModelLoader->LoadTexture("Data\\Textures\\Game\\Setka001.tga", Texture);
  TriangleCount = 2 * Cells * Rows;
  VertexCount = 6 * Cells * Rows;
  Vertices.assign(VertexCount, Vertex{});
  if (!device || FAILED(device->CreateVertexBuffer(UINT(VertexCount * VERTEX_SIZE), 0, VERTEX_FORMAT,
                                                   D3DPOOL_MANAGED, &VertexBuffer)))
    return false;
  Rebuild();
  return true;
}

void Setka::Fill(const float* zLeft, const float* zRight) {
  int n = 0;
  for (int j = 0; j < Rows; ++j)
    for (int i = 0; i < Cells; ++i) {
      const float x0 = float(i) / Cells * Length - Length / 2 + Position.x;
      const float x1 = float(i + 1) / Cells * Length - Length / 2 + Position.x;
      const float y0 = float(j) / Rows * Height + Bottom, y1 = float(j + 1) / Rows * Height + Bottom;
      // Null offsets mean a flat net. In a wave, right[i] is computed at the same place as left[i
      // + 1], so neighbouring cells meet without a gap.
      const float z0 = Position.z + (zLeft ? zLeft[i] : 0), z1 = Position.z + (zRight ? zRight[i] : 0);
      const Vertex cell[6] = {{x0, y0, z0, 0, 1}, {x0, y1, z0, 0, 0}, {x1, y0, z1, 1, 1},
                              {x1, y0, z1, 1, 1}, {x0, y1, z0, 0, 0}, {x1, y1, z1, 1, 0}};
      for (const Vertex& v : cell)
        if (n < (int)Vertices.size()) Vertices[n++] = v;
    }
}

void Setka::Upload() {
  if (!VertexBuffer || Vertices.empty()) return;
  BYTE* out = nullptr;
  if (SUCCEEDED(VertexBuffer->Lock(0, 0, &out, 0)) && out) {
    std::memcpy(out, Vertices.data(), Vertices.size() * sizeof(Vertex));
    VertexBuffer->Unlock();
  }
}

void Setka::Rebuild() {
  Fill(nullptr, nullptr);
  Upload();
}

void Setka::StartWave(float amplitude, float peakOffset) {
  Amplitude = amplitude;
  PeakOffset = peakOffset;
  WaveTime = 0;
  WaveActive = 1;
}

void Setka::Update(float dt) {
  if (!WaveActive) return;
  // Wave time runs ten times as fast as dt, so the limit of 60 is six seconds. The swing g starts
  // at 1 and its envelope is down to a tenth at wave time 9; it moves the peak as well as scaling
  // it.
  WaveTime += 10 * dt;
  const float g = std::cos(3 * WaveTime) / (WaveTime + 1);
  const float d = 1.57f + g * PeakOffset;
  enum { MAX_CELLS = 64 };
  float left[MAX_CELLS] = {}, right[MAX_CELLS] = {};
  // The offsets stay zero in this branch, so the last Fill and Upload leave the net flat.
  if (std::fabs(Amplitude) < 1 || WaveTime > 60) {
    WaveActive = 0;
    Amplitude = PeakOffset = 0;
  } else {
    const float w = g * Amplitude * WaveScale;
    for (int i = 0; i < Cells && i < MAX_CELLS; ++i) {
      left[i] = std::sin(WaveProfile(float(i) / Cells * 3.14f, d)) * w;
      right[i] = std::sin(WaveProfile(float(i + 1) / Cells * 3.14f, d)) * w;
    }
  }
  Fill(left, right);
  Upload();
}

void Setka::Render() {
  if (!Device || !VertexBuffer) return;
  IDirect3DDevice8* d = Device;
  D3DXMATRIX kept, identity;
  // The vertices already include Position, so the world matrix must be identity while drawing; the
  // old one is put back afterwards.
  d->GetTransform(D3DTS_WORLD, &kept);
  D3DXMatrixIdentity(&identity);
  d->SetTransform(D3DTS_WORLD, &identity);
  Billboard::BeginBlended(d, true);
  d->SetVertexShader(VERTEX_FORMAT);
  d->SetTexture(0, Texture.Get());
  d->SetStreamSource(0, VertexBuffer, VERTEX_SIZE);
  d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, UINT(TriangleCount));
  d->SetTexture(0, nullptr);
  d->SetTransform(D3DTS_WORLD, &kept);
  Billboard::EndBlended(d);
}

void Setka::Release() {
  Vertices.clear();
  if (VertexBuffer) VertexBuffer->Release();
  VertexBuffer = nullptr;
  Texture.Release();
}
