/*
 * Keeps a history of two points carried by the model's frame and draws the strip between them as
 * textured quads. Load sizes the history, writes the fixed texture coordinates and makes the
 * vertex buffer; Update then records a step when one is due, rewrites positions and colour in the
 * CPU copy and uploads it. Render draws only while the last Update left Visible set. Load comes
 * first, since Update returns at once on an empty history.
 */
#include "scene/Shleyf.h"
#include <algorithm>
#include "scene/GameModel.h"
#include "scene/NSLoader.h"

float Shleyf::SegmentsBetween(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float dt) {
  const D3DXVECTOR3 d = a - b;
  return dt > 0 ? D3DXVec3Length(&d) / dt : 0.0f;
}

void Shleyf::EdgePoints(D3DXVECTOR3& a, D3DXVECTOR3& b) const {
  // Without a model the frame stays at the origin, where forward x up gives right = (-1, 0, 0).
  D3DXVECTOR3 p(0, 0, 0), forward(0, 0, 1), up(0, 1, 0), right;
  if (Desc.model) Desc.model->GetFrame(&p, &forward, &up);
  D3DXVec3Cross(&right, &forward, &up);
  D3DXVec3Normalize(&right, &right);
  a = p + right * Desc.edgeA.x + up * Desc.edgeA.y + forward * Desc.edgeA.z;
  b = p + right * Desc.edgeB.x + up * Desc.edgeB.y + forward * Desc.edgeB.z;
}

bool Shleyf::Load(const ShleyfDesc& d, NSLoader::Loader* loader) {
  Release();
  Desc = d;
  // Two points make one segment, the least that keeps the divisor n - 1 of the texture coordinates
  // above zero.
  Desc.points = std::max(2, std::min(Desc.points, int(MAX_POINTS)));
  device = loader ? loader->Dev : nullptr;
  if (loader && Desc.textureName.Length() > 0) loader->LoadTexture(Desc.textureName.GetText(), texture);
  A.assign(Desc.points, D3DXVECTOR3(0, 0, 0));
  B.assign(Desc.points, D3DXVECTOR3(0, 0, 0));
  Reset();
  const int n = Desc.points;
  cpu.assign(n * 6, Billboard::Vertex{});
  // Segment j from point j to j + 1: u along the ribbon, v = 1 on the B edge.
  for (int j = 0; j + 1 < n; ++j) {
    const float u0 = float(j) / (n - 1), u1 = float(j + 1) / (n - 1);
    const float uv[6][2] = {{u0, 1}, {u0, 0}, {u1, 0}, {u1, 0}, {u1, 1}, {u0, 1}};
    for (int k = 0; k < 6; ++k) {
      cpu[j * 6 + k].color = 0xFF0000FF;
      cpu[j * 6 + k].u = uv[k][0];
      cpu[j * 6 + k].v = uv[k][1];
    }
  }
  if (!device || FAILED(device->CreateVertexBuffer(UINT(n * 6 * Billboard::VERTEX_SIZE), D3DUSAGE_WRITEONLY,
                                                   Billboard::VERTEX_FORMAT, D3DPOOL_MANAGED, &vb)))
    return false;
  Billboard::Upload(vb, cpu.data(), n * 6);
  return true;
}

void Shleyf::Reset() {
  D3DXVECTOR3 a, b;
  EdgePoints(a, b);
  std::fill(A.begin(), A.end(), a);
  std::fill(B.begin(), B.end(), b);
}

void Shleyf::Update(float dt, bool allowed) {
  if (A.empty()) return;
  D3DXVECTOR3 a, b;
  EdgePoints(a, b);
  // The ribbon keeps what the last recorded step decided until the next step (steps are
  // 20 ms apart, frames shorter): shown only while the swing is fast, hidden when the racket
  // stands still or the caller does not allow it.
  const bool moved = a != A[0] && b != B[0];
  if (!allowed || (!moved && Timer > Desc.interval)) Visible = 0;
  if (moved && Timer > Desc.interval && allowed) {
    Visible = SegmentsBetween(a, A[0], dt) >= Desc.threshold || SegmentsBetween(b, B[0], dt) >= Desc.threshold;
    // Shifts from the oldest end so that no point is overwritten before it is copied; index 0 is
    // then free for the new step.
    for (size_t i = A.size() - 1; i > 0; --i) {
      A[i] = A[i - 1];
      B[i] = B[i - 1];
    }
    A[0] = a;
    B[0] = b;
    Timer = 0;
  }
  Timer += dt;
  const DWORD colour = DWORD(Billboard::Channel(Desc.alpha)) << 24 | 0x00FFFFFF;
  for (int j = 0; j + 1 < Desc.points; ++j) {
    // Same corner order as the uv table in Load, so the A edge gets v = 0.
    const D3DXVECTOR3 corners[6] = {B[j], A[j], A[j + 1], A[j + 1], B[j + 1], B[j]};
    for (int k = 0; k < 6; ++k) {
      cpu[j * 6 + k].p = corners[k];
      cpu[j * 6 + k].color = colour;
    }
  }
  Billboard::Upload(vb, cpu.data(), Desc.points * 6);
}

void Shleyf::Render() {
  // n points span n - 1 quads of two triangles: 6 points draw 10 triangles, and the buffer's last
  // six vertices go unused.
  if (Visible) Billboard::Draw(device, vb, texture.Get(), 0, 2 * Desc.points - 2, true);
}

void Shleyf::Release() {
  if (vb) vb->Release();
  vb = nullptr;
  texture.Release();
}
