/*
 * Builds a shadow volume from a caster's triangles and counts it into the stencil buffer. Create
 * copies the faces out of the model's vertex buffer, links their shared edges and builds the first
 * volume. Update marks the lit faces, writes a cap for each and walls along the edges where lit
 * meets unlit, and uploads the result unless nothing has moved. Render draws that buffer twice,
 * while ScreenBounds projects the CPU copy to find the pixels it can touch.
 */
#include "scene/ShadowVolume.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "scene/Model.h"

namespace {

D3DXVECTOR3 Normalized(const D3DXVECTOR3& v) {
  D3DXVECTOR3 r;
  return *D3DXVec3Normalize(&r, &v);
}

D3DXVECTOR3 Transformed(const D3DXVECTOR3& v, const D3DXMATRIX& m) {
  D3DXVECTOR3 r;
  return *D3DXVec3TransformCoord(&r, &v, &m);
}

bool SamePoints(const ShadowEdge& a, const ShadowEdge& b) {
  // Both directions count as equal, because two triangles wound the same way run along their
  // shared edge in opposite directions.
  return (a.start == b.start && a.end == b.end) || (a.start == b.end && a.end == b.start);
}

}  // namespace

bool ShadowVolumeImpl::Create(IDirect3DDevice8* dev, const D3DXVECTOR3* position,
                              const D3DXVECTOR3* direction, Model* caster, int volumeMode,
                              float extrusionLength) {
  if (!dev || !caster) return false;
  device = dev;
  hasPosition = position != nullptr;
  if (position) lightPosition = *position;
  hasDirection = direction != nullptr;
  directionDerived = false;
  if (direction) lightDirection = *direction;
  model = caster;
  // A lit face can emit 3 cap vertices and 12 for each of its 3 edges, 39 in all; the room is
  // reserved once for that worst case.
  const size_t room = (size_t)caster->TriangleCount * VERTICES_PER_FACE;
  vertices.assign(room, D3DXVECTOR3(0, 0, 0));
  vertexCount = 0;
  built = false;
  if (vertexBuffer) vertexBuffer->Release();
  vertexBuffer = nullptr;
  if (room == 0 ||
      FAILED(device->CreateVertexBuffer(UINT(room * sizeof(D3DXVECTOR3)), 0, D3DFVF_XYZ,
                                        D3DPOOL_MANAGED, &vertexBuffer)))
    return false;
  mode = volumeMode;
  bool ok = BuildFaces(extrusionLength) && Update(nullptr, nullptr);
  // The light given to Create serves the first build alone: the next Update must pass a position
  // or a direction, or it returns false.
  hasPosition = hasDirection = directionDerived = false;
  return ok;
}

bool ShadowVolumeImpl::BuildFaces(float extrusionLength) {
  extrusion = extrusionLength;
  faces.clear();
  if (!model || !model->VertexBuffer) return false;
  BYTE* data = nullptr;
  const UINT bytes = model->TriangleCount * 3 * Model::VERTEX_SIZE;
  if (FAILED(model->VertexBuffer->Lock(0, bytes, &data, D3DLOCK_READONLY)) || !data) return false;
  faces.resize(model->TriangleCount);
  for (uint32_t t = 0; t < model->TriangleCount; ++t) {
    ShadowFace& f = faces[t];
    // Each vertex starts with its position, and every three consecutive vertices form a face.
    for (int k = 0; k < 3; ++k)
      std::memcpy(&f.p[k], data + (t * 3 + k) * Model::VERTEX_SIZE, sizeof(D3DXVECTOR3));
    for (int e = 0; e < 3; ++e) {
      f.edges[e].start = f.p[e];
      f.edges[e].end = f.p[(e + 1) % 3];
    }
    D3DXVECTOR3 n;
    // The order of the factors decides the normal's sign, and so which faces count as lit. For
    // corners (0,0,0), (1,0,0), (0,1,0) this gives (0,0,-1).
    D3DXVECTOR3 a = f.p[2] - f.p[0], b = f.p[1] - f.p[0];
    f.normal = Normalized(*D3DXVec3Cross(&n, &a, &b));
  }
  model->VertexBuffer->Unlock();

  // Neighbours by exact end points: for each edge of face i the first matching edge of
  // every later face j. Done once per model; the casters are small.
  const int n = (int)faces.size();
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      for (int e = 0; e < 3; ++e)
        for (int f = 0; f < 3; ++f)
          if (SamePoints(faces[i].edges[e], faces[j].edges[f])) {
            // Links are stored on both sides because j starts at i + 1, so each pair of faces is
            // visited once.
            faces[i].edges[e].neighbours.push_back({j, f});
            faces[j].edges[f].neighbours.push_back({i, e});
            break;
          }
  return true;
}

bool ShadowVolumeImpl::Update(const D3DXVECTOR3* position, const D3DXVECTOR3* direction) {
  if (!model) return false;
  if (position) {
    lightPosition = *position;
    hasPosition = true;
    // A direction derived from an older position would keep pointing the old way.
    if (!direction && directionDerived) hasDirection = false;
  }
  if (direction) {
    lightDirection = *direction;
    hasDirection = true;
    directionDerived = false;
  }
  if (!hasPosition && !hasDirection) return false;

  const D3DXMATRIX& m = model->World;
  D3DXVECTOR3 boxCentre((model->BoxMax[0] + model->BoxMin[0]) * 0.5f,
                        (model->BoxMax[1] + model->BoxMin[1]) * 0.5f,
                        (model->BoxMax[2] + model->BoxMin[2]) * 0.5f);
  // The volume is built in world space; a mode-0 volume is taken back into model space at
  // the end and drawn with the model's whole matrix.
  const D3DXVECTOR3 centre = Transformed(boxCentre, m);
  if (!hasDirection) {
    // A point light is reduced to one direction, towards the centre of the caster's box; the
    // extrusion uses it for all vertices.
    lightDirection = Normalized(centre - lightPosition);
    hasDirection = directionDerived = true;
  }
  const bool pointLight = directionDerived;

  // The comparison is exact, so the smallest change rebuilds. The position counts just for a point
  // light, since a given direction alone decides the volume.
  if (built && std::memcmp(&builtMatrix, &m, sizeof m) == 0 && builtDirection == lightDirection &&
      (!pointLight || builtPosition == lightPosition))
    return true;  // neither the caster nor the light moved

  // Faces turned away from the light (or edge-on to it) are lit: they form the volume's
  // cap. A point light gives each face its own direction, from the light to the face.
  for (ShadowFace& f : faces) {
    D3DXVECTOR3 n;
    D3DXVec3TransformNormal(&n, &f.normal, &m);
    D3DXVECTOR3 l = lightDirection;
    if (pointLight) l = Transformed((f.p[0] + f.p[1] + f.p[2]) * (1.0f / 3.0f), m) - lightPosition;
    // Only the sign matters, so neither vector needs unit length.
    f.lit = D3DXVec3Dot(&l, &n) >= 0.0f ? 1 : 0;
    for (ShadowEdge& e : f.edges) e.done = 0;
  }

  vertexCount = 0;
  const D3DXVECTOR3 push = lightDirection * extrusion;
  // The far end is closed by a fan of triangles from the pushed edges to this point.
  const D3DXVECTOR3 apex = centre + push;
  for (ShadowFace& f : faces) {
    if (!f.lit) continue;
    D3DXVECTOR3 p[3] = {Transformed(f.p[0], m), Transformed(f.p[1], m), Transformed(f.p[2], m)};
    // The cap is written against the face's own winding so that it is wound the same way
    // as the side walls and the far fan: the volume's surface is consistently oriented and
    // the two stencil passes cancel outside it.
    Emit(p[0]);
    Emit(p[2]);
    Emit(p[1]);
    for (int e = 0; e < 3; ++e) {
      ShadowEdge& edge = f.edges[e];
      // An edge gets a wall when a neighbouring face is unlit. Marking the neighbours' edges done
      // keeps a shared edge from being handled again from the other side; between two lit faces it
      // is simply skipped. An edge without neighbours gets no wall, so the method relies on a
      // closed mesh.
      if (edge.done) continue;
      edge.done = 1;
      bool silhouette = false;
      for (const ShadowEdge::Link& link : edge.neighbours) {
        ShadowEdge& other = faces[link.face].edges[link.edge];
        if (!silhouette && !faces[link.face].lit && !other.done) silhouette = true;
        other.done = 1;
      }
      if (!silhouette) continue;
      const D3DXVECTOR3 s = p[e], t = p[(e + 1) % 3];
      const D3DXVECTOR3 s2 = s + push, t2 = t + push;
      // Two triangles make the wall and the third belongs to the far fan. The fourth uses apex
      // twice, so it has no area and covers no pixels.
      Emit(s); Emit(t); Emit(s2);
      Emit(t); Emit(t2); Emit(s2);
      Emit(s2); Emit(t2); Emit(apex);
      Emit(t2); Emit(apex); Emit(apex);
    }
  }
  if (mode == 0) {
    D3DXMATRIX inverse;
    if (D3DXMatrixInverse(&inverse, nullptr, &m))
      for (int i = 0; i < vertexCount; ++i) vertices[i] = Transformed(vertices[i], inverse);
  }

  if (vertexBuffer && vertexCount > 0) {
    BYTE* out = nullptr;
    const UINT bytes = UINT(vertexCount * sizeof(D3DXVECTOR3));
    if (FAILED(vertexBuffer->Lock(0, bytes, &out, 0)) || !out) return false;
    std::memcpy(out, vertices.data(), bytes);
    vertexBuffer->Unlock();
  }
  // The state is recorded after the upload, so when the lock fails the next Update with the same
  // caster and light tries again.
  built = true;
  builtMatrix = m;
  builtDirection = lightDirection;
  builtPosition = lightPosition;
  ++rebuilds;
  return true;
}

// False means that no bound could be found, and the rectangle is then still the empty one set at
// the start, so the result must be checked first. A volume without vertices gives true and that
// empty rectangle.
bool ShadowVolumeImpl::ScreenBounds(const D3DXMATRIX& viewProj, const D3DVIEWPORT8& vp, RECT* r) const {
  *r = RECT{LONG(vp.X), LONG(vp.Y), LONG(vp.X), LONG(vp.Y)};
  if (vertices.empty() || vertexCount <= 0) return true;
  D3DXMATRIX m = viewProj;
  if (mode == 0 && model) D3DXMatrixMultiply(&m, &model->World, &viewProj);
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (int i = 0; i < vertexCount; ++i) {
    const D3DXVECTOR3& p = vertices[i];
    const float cx = p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41;
    const float cy = p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42;
    const float cw = p.x * m._14 + p.y * m._24 + p.z * m._34 + m._44;
    // A corner at or behind the eye has no usable projection. The negated test also catches NaN.
    if (!(cw > 1e-6f)) return false;
    // Maps -1..1 to the viewport, with y turned over: at X = 0 and width 640, cx / cw = 0 gives
    // 320.
    const float sx = float(vp.X) + (cx / cw + 1) * 0.5f * float(vp.Width);
    const float sy = float(vp.Y) + (1 - cy / cw) * 0.5f * float(vp.Height);
    if (!std::isfinite(sx) || !std::isfinite(sy)) return false;
    if (i == 0 || sx < x0) x0 = sx;
    if (i == 0 || sx > x1) x1 = sx;
    if (i == 0 || sy < y0) y0 = sy;
    if (i == 0 || sy > y1) y1 = sy;
  }
  // Triangles with every corner in front of the eye lie inside their corners' projection.
  const float left = float(vp.X), top = float(vp.Y), right = left + float(vp.Width), bottom = top + float(vp.Height);
  auto clampTo = [](float v, float lo, float hi) { return std::min(std::max(v, lo), hi); };
  // Two pixels of margin are added after rounding outwards: 100.7 becomes 98 on the left and 200.2
  // becomes 203 on the right. Clamping comes before the cast, so huge values cannot overflow LONG.
  r->left = LONG(clampTo(std::floor(x0) - 2, left, right));
  r->right = LONG(clampTo(std::ceil(x1) + 2, left, right));
  r->top = LONG(clampTo(std::floor(y0) - 2, top, bottom));
  r->bottom = LONG(clampTo(std::ceil(y1) + 2, top, bottom));
  return true;
}

bool ShadowVolumeImpl::Render() {
  if (!device || vertices.empty() || vertexCount <= 0 || !vertexBuffer) return false;
  IDirect3DDevice8* d = device;
  d->SetTexture(0, nullptr);
  D3DXMATRIX world;
  if (mode == 0 && model) world = model->World;
  else D3DXMatrixIdentity(&world);
  d->SetTransform(D3DTS_WORLD, &world);
  d->SetVertexShader(D3DFVF_XYZ);
  d->SetStreamSource(0, vertexBuffer, sizeof(D3DXVECTOR3));
  // Without this the volume's near side would hide its own far side from the depth test.
  d->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  d->SetRenderState(D3DRS_STENCILENABLE, TRUE);
  d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  d->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
  d->SetRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
  d->SetRenderState(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
  d->SetRenderState(D3DRS_STENCILREF, 1);
  d->SetRenderState(D3DRS_STENCILMASK, 0xFFFFFFFF);
  d->SetRenderState(D3DRS_STENCILWRITEMASK, 0xFFFFFFFF);
  // The first pass adds 1 for each surface of one facing that passes the depth test, and the
  // second subtracts 1 for the opposite facing. A pixel in front of or behind the whole volume
  // returns to its old count; one inside keeps a difference.
  d->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_INCR);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  // Source times zero plus destination times one leaves the picture unchanged, so the passes
  // affect just the stencil.
  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  bool ok = SUCCEEDED(d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, vertexCount / 3));
  if (ok) {
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    d->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_DECR);
    ok = SUCCEEDED(d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, vertexCount / 3));
  }
  // These are fixed values, not the caller's saved ones; the world matrix, vertex shader, stream
  // source and empty texture stage also stay as set here.
  d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  d->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  d->SetRenderState(D3DRS_STENCILENABLE, FALSE);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  return ok;
}

// device and model are borrowed, so they are just forgotten. With them null, Update and Render
// return false until the next Create.
void ShadowVolumeImpl::Release() {
  device = nullptr;
  model = nullptr;
  hasPosition = hasDirection = directionDerived = false;
  vertices.clear();
  vertices.shrink_to_fit();
  vertexCount = 0;
  faces.clear();
  built = false;
  if (vertexBuffer) vertexBuffer->Release();
  vertexBuffer = nullptr;
}
