/*
 * Owns a mesh's buffers and materials, keeps its placement in World, and draws it one material at
 * a time. Render binds the buffers, lets UpdateVisibility test each material's box against the
 * view volume, then sets the device state each material needs and draws it through DrawMaterial.
 * The boxes are in model space, so they are made once per vertex buffer and stay right when the
 * model moves. Failing to make them merely turns culling off.
 */
#include "scene/Model.h"
#include <cmath>
#include <cstring>

namespace {

D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  D3DXVECTOR3 r;
  return *D3DXVec3Cross(&r, &a, &b);
}

D3DXVECTOR3 Normalized(const D3DXVECTOR3& v) {
  D3DXVECTOR3 r;
  return *D3DXVec3Normalize(&r, &v);
}

// Row-vector product Scale(x, y, z) x m.
D3DXMATRIX Scaled(float x, float y, float z, const D3DXMATRIX& m) {
  D3DXMATRIX s, r;
  D3DXMatrixScaling(&s, x, y, z);
  return *D3DXMatrixMultiply(&r, &s, &m);
}

void SetRow(D3DXMATRIX& m, int row, const D3DXVECTOR3& v, float w) {
  m.m[row][0] = v.x;
  m.m[row][1] = v.y;
  m.m[row][2] = v.z;
  m.m[row][3] = w;
}

}  // namespace

Model::Model()
    : Device(nullptr), VertexBuffer(nullptr), IndexBuffer(nullptr), Stride(VERTEX_SIZE),
      VertexFormat(VERTEX_FORMAT), TriangleCount(0), MaterialCount(0), Radius(0), RadiusFlag(0),
      FileWord(0), FramePosition(0, 0, 0), FrameForward(0, 0, 1), FrameUp(0, 1, 0),
      Materials(nullptr) {
  D3DXMatrixIdentity(&World);
  // SetScale divides by the current factors, so they have to start at 1 to match the identity
  // World.
  Scale[0] = Scale[1] = Scale[2] = 1.0f;
  for (int i = 0; i < 3; ++i) BoxMax[i] = BoxMin[i] = 0.0f;
  std::memset(Name, 0, sizeof Name);
}

Model::~Model() { Release(); }

// Pointers are nulled after release, so a second call, such as the destructor's, does nothing
// more.
void Model::Release() {
  if (VertexBuffer) VertexBuffer->Release();
  if (IndexBuffer) IndexBuffer->Release();
  VertexBuffer = nullptr;
  IndexBuffer = nullptr;
  delete[] Materials;
  Materials = nullptr;
  MaterialCount = 0;
  materialBounds_.clear();
  materialVisible_.clear();
  // A new vertex buffer may get the old one's address, which the pointer comparison in
  // MakeMaterialBounds could not tell apart; clearing the flag forces fresh boxes.
  boundsTried_ = false;
  cullThisDraw_ = false;
}

void Model::GetMatrix(D3DXMATRIX* out) const {
  if (out) *out = World;
}

void Model::GetFrame(D3DXVECTOR3* position, D3DXVECTOR3* forward, D3DXVECTOR3* up) const {
  if (position) *position = D3DXVECTOR3(World._41, World._42, World._43);
  // World's rows carry the scale, so they are normalised to give pure directions.
  if (forward) *forward = Normalized(D3DXVECTOR3(World._31, World._32, World._33));
  if (up) *up = Normalized(D3DXVECTOR3(World._21, World._22, World._23));
}

void Model::SetFrame(const D3DXVECTOR3* position, const D3DXVECTOR3* forward,
                     const D3DXVECTOR3* up) {
  D3DXVECTOR3 pos = position ? *position : FramePosition;
  D3DXVECTOR3 fwd = Normalized(forward ? *forward : FrameForward);
  // A missing up means the world's up, not the last FrameUp, whereas position and forward fall
  // back to their last values.
  D3DXVECTOR3 u = up ? *up : D3DXVECTOR3(0, 1, 0);
  D3DXVECTOR3 right = Cross(u, fwd);
  // The given up may lean towards forward; crossing forward with right leaves just its
  // perpendicular part. An up parallel to forward would give zero rows.
  D3DXVECTOR3 up2 = Normalized(Cross(fwd, right));
  FramePosition = pos;
  FrameForward = fwd;
  FrameUp = up2;
  D3DXMATRIX frame;
  // Made again from two perpendicular unit vectors, so it has length 1, which the earlier `right`
  // need not have.
  SetRow(frame, 0, Cross(up2, fwd), 0);
  SetRow(frame, 1, up2, 0);
  SetRow(frame, 2, fwd, 0);
  SetRow(frame, 3, pos, 1);
  // Scaling on the left acts along the model's own axes before the turn and leaves the position
  // row alone.
  World = Scaled(Scale[0], Scale[1], Scale[2], frame);
}

void Model::SetScale(float x, float y, float z) {
  // A zero factor could never be divided out again: such a call is ignored.
  if (x == 0.0f || y == 0.0f || z == 0.0f) return;
  // Factors are absolute, not cumulative: going from 2 to 3 multiplies by 1/2 and then by 3.
  World = Scaled(1.0f / Scale[0], 1.0f / Scale[1], 1.0f / Scale[2], World);
  World = Scaled(x, y, z, World);
  Scale[0] = x;
  Scale[1] = y;
  Scale[2] = z;
}

void Model::GetBoundingSphere(D3DXVECTOR3* centre, float* radius) const {
  if (centre) {
    float c[3];
    for (int i = 0; i < 3; ++i) c[i] = (BoxMax[i] + BoxMin[i]) * 0.5f;
    centre->x = c[0] * World._11 + c[1] * World._21 + c[2] * World._31;
    centre->y = c[0] * World._12 + c[1] * World._22 + c[2] * World._32;
    centre->z = c[0] * World._13 + c[1] * World._23 + c[2] * World._33;
  }
  // 1.7320508 is the square root of 3; with the flag at 1, a Radius of 17.32 is returned as about
  // 10.
  if (radius) *radius = RadiusFlag == 1 ? Radius / 1.7320508f : Radius;
}

void Model::GetMaterial(int index, Material* out) const {
  if (!out || !Materials || index < 0 || index >= MaterialCount) return;
  out->Assign(Materials[index]);
}

void Model::SetMaterialColors(int index, const D3DMATERIAL8* colors) {
  if (!colors || !Materials || index < 0 || index >= MaterialCount) return;
  Materials[index].Colors = *colors;
}

bool Model::FrustumCulling = true;

void Model::DrawMaterial(const Material& m, int index) const {
  // materialVisible_ is indexed only when UpdateVisibility has completed for this draw, which
  // guarantees one entry per material.
  if (cullThisDraw_ && !materialVisible_[size_t(index)]) return;
  Device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, TriangleCount * 3, m.FirstIndex,
                               m.IndexCount / 3);
}

bool Model::MakeMaterialBounds() {
  // Made again when the loader gave the model new buffers.
  if (boundsTried_ && boundsFrom_ == VertexBuffer) return !materialBounds_.empty();
  // Set before the work starts, so a failure is remembered too and not tried again on each draw.
  boundsTried_ = true;
  boundsFrom_ = VertexBuffer;
  materialBounds_.clear();
  if (!VertexBuffer || !IndexBuffer || MaterialCount <= 0) return false;
  D3DVERTEXBUFFER_DESC vd;
  D3DINDEXBUFFER_DESC id;
  // The loop below reads indices as two-byte words, so another format is turned down.
  if (FAILED(VertexBuffer->GetDesc(&vd)) || FAILED(IndexBuffer->GetDesc(&id)) || id.Format != D3DFMT_INDEX16)
    return false;
  BYTE* v = nullptr;
  BYTE* i = nullptr;
  if (FAILED(VertexBuffer->Lock(0, 0, &v, D3DLOCK_READONLY)) || !v) return false;
  if (FAILED(IndexBuffer->Lock(0, 0, &i, D3DLOCK_READONLY)) || !i) {
    VertexBuffer->Unlock();
    return false;
  }
  const UINT vertexCount = vd.Size / VERTEX_SIZE, indexCount = id.Size / 2;
  std::vector<Box> boxes(static_cast<size_t>(MaterialCount));
  bool ok = true;
  for (int m = 0; m < MaterialCount && ok; ++m) {
    Box& b = boxes[size_t(m)];
    for (int k = 0; k < 3; ++k) {
      // The box starts inside out, so the first vertex sets both its minimum and its maximum.
      b.min[k] = 3.4e38f;
      b.max[k] = -3.4e38f;
    }
    const Material& mat = Materials[m];
    // The sum is taken in 64 bits so that two large 32-bit values cannot wrap round and pass the
    // test.
    if (mat.FirstIndex < 0 || mat.IndexCount < 0 || uint64_t(mat.FirstIndex) + uint64_t(mat.IndexCount) > indexCount) {
      ok = false;  // a range the draw would refuse: such a model is never culled
      break;
    }
    for (int n = 0; n < mat.IndexCount; ++n) {
      WORD at;
      std::memcpy(&at, i + (size_t(mat.FirstIndex) + size_t(n)) * 2, 2);
      // An index past the vertex buffer would read beyond the locked memory; it ends the work and
      // the model is drawn unculled.
      if (at >= vertexCount) {
        ok = false;
        break;
      }
      float p[3];
      std::memcpy(p, v + size_t(at) * VERTEX_SIZE, sizeof p);
      for (int k = 0; k < 3; ++k) {
        b.min[k] = std::fmin(b.min[k], p[k]);
        b.max[k] = std::fmax(b.max[k], p[k]);
      }
    }
  }
  IndexBuffer->Unlock();
  VertexBuffer->Unlock();
  // Results are stored only when complete. An empty materialBounds_ is how later calls recognise a
  // failure.
  if (ok) {
    materialBounds_ = std::move(boxes);
    materialVisible_.assign(materialBounds_.size(), 1);
  }
  return ok;
}

namespace {

// A box is out of sight when all its corners lie outside one plane of the view volume
// (Direct3D's clip space: -w <= x, y <= w, 0 <= z <= w); the box is convex, so nothing of it
// can show then.
bool BoxOutside(const float mn[3], const float mx[3], const D3DXMATRIX& m) {
  // One bit per plane; a bit survives the AND only if each corner is outside that plane. One
  // corner off to the left (1) and another to the right (2) give 0, so the box is kept, as it may
  // span the view.
  unsigned outside = 0x3F;
  for (int c = 0; c < 8 && outside; ++c) {
    // The three low bits of c choose minimum or maximum per axis: c = 5 takes max x, min y, max z.
    float x = (c & 1) ? mx[0] : mn[0], y = (c & 2) ? mx[1] : mn[1], z = (c & 4) ? mx[2] : mn[2];
    float cx = x * m._11 + y * m._21 + z * m._31 + m._41;
    float cy = x * m._12 + y * m._22 + z * m._32 + m._42;
    float cz = x * m._13 + y * m._23 + z * m._33 + m._43;
    float cw = x * m._14 + y * m._24 + z * m._34 + m._44;
    unsigned out = (cx < -cw ? 1u : 0u) | (cx > cw ? 2u : 0u) | (cy < -cw ? 4u : 0u) | (cy > cw ? 8u : 0u) |
                   (cz < 0 ? 16u : 0u) | (cz > cw ? 32u : 0u);
    outside &= out;
  }
  return outside != 0;
}

}  // namespace

void Model::UpdateVisibility() {
  // Starts off, so each early return below leads to a full draw instead of one with stale flags.
  cullThisDraw_ = false;
  if (!FrustumCulling || !MakeMaterialBounds()) return;
  D3DXMATRIX view, proj, wv, wvp;
  if (FAILED(Device->GetTransform(D3DTS_VIEW, &view)) || FAILED(Device->GetTransform(D3DTS_PROJECTION, &proj)))
    return;
  // Row vectors apply the leftmost matrix first: world, then view, then projection.
  D3DXMatrixMultiply(&wv, &World, &view);
  D3DXMatrixMultiply(&wvp, &wv, &proj);
  for (size_t m = 0; m < materialBounds_.size(); ++m)
    materialVisible_[m] = !BoxOutside(materialBounds_[m].min, materialBounds_[m].max, wvp);
  cullThisDraw_ = true;
}

int Model::Render(int mode) {
  if (!Device || !VertexBuffer || !IndexBuffer) return 0;
  IDirect3DDevice8* d = Device;
  Stride = VERTEX_SIZE;
  d->SetStreamSource(0, VertexBuffer, Stride);
  d->SetIndices(IndexBuffer, 0);
  d->SetVertexShader(VERTEX_FORMAT);
  d->SetTransform(D3DTS_WORLD, &World);
  // Runs on each Render because World, the view or the projection may have changed since the last
  // one. The null check on Device above covers its use there.
  UpdateVisibility();

  // Back to the state every material starts from after a blended draw.
  auto resetBlended = [d]() {
    // Vertex colours drive the diffuse term again, blending and alpha test go off, and stage 1 is
    // closed.
    d->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  };
  auto colorTexTimes = [d](DWORD arg2) {
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, arg2);
  };
  // Alpha test at 15 and source-alpha blend factors; blending itself only when asked.
  auto alphaTestOn = [d](bool blend) {
    d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    // With GREATEREQUAL, alpha 15 of 255 passes and 14 is dropped, so nearly clear pixels do not
    // write depth.
    d->SetRenderState(D3DRS_ALPHAREF, 15);
    d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    if (blend) d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  };

  int drawn = 0;
  for (int i = 0; i < MaterialCount; ++i) {
    const Material& m = Materials[i];
    // Normal mode skips overlays and overlay mode draws nothing else; other modes let both kinds
    // through.
    if (m.Overlay && mode == RENDER_NORMAL) continue;
    if (!m.Overlay && mode == RENDER_OVERLAY) continue;
    if (m.Blend != 0 && m.Blend != 3 && m.Blend != 4) continue;
    IDirect3DBaseTexture8* tex = m.Texture.Get();

    if (!m.Overlay) {
      for (DWORD s = 0; s < 2; ++s) {
        d->SetTextureStageState(s, D3DTSS_MIPFILTER, D3DTEXF_POINT);
        d->SetTextureStageState(s, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        d->SetTextureStageState(s, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
      }
      d->SetMaterial(&m.Colors);
      d->SetTexture(0, tex);
      if (mode != RENDER_NO_LIGHTMAP) d->SetTexture(1, m.Lightmap);
      bool lightmapped = m.Lightmap && mode != RENDER_NO_LIGHTMAP;
      if (m.Blend == 0) {
        d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
        if (!lightmapped) {
          colorTexTimes(D3DTA_DIFFUSE);
          if (mode != RENDER_NO_LIGHTMAP) {
            d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
            d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
            d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
          }
        } else {
          // On stage 0 Direct3D reads CURRENT as the diffuse colour, so this too is texture times
          // diffuse.
          colorTexTimes(D3DTA_CURRENT);
          // The lightmap's alpha weighs it against stage 0: alpha 0.25 gives a quarter lightmap
          // and three quarters textured colour.
          d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA);
          d->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
          d->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
        }
        d->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
        DrawMaterial(m, i);
        // Puts stage 0 alpha back and closes stage 1, then unbinds both textures, so the next
        // material does not inherit this lightmap.
        d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        d->SetTexture(0, nullptr);
        d->SetTexture(1, nullptr);
      } else {
        colorTexTimes(D3DTA_DIFFUSE);
        d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        // Blend 3 is a cut-out: its alpha comes from the texture, which stays bound, and
        // only the alpha test uses it (no blending). Blend 4 fades the whole material by
        // its diffuse alpha.
        d->SetTextureStageState(0, D3DTSS_ALPHAARG1, m.Blend == 3 ? D3DTA_TEXTURE : D3DTA_DIFFUSE);
        alphaTestOn(m.Blend == 4);
        // Diffuse, alpha included, now comes from Colors while lighting is on, so
        // SetMaterialColors can fade a Blend 4 material.
        d->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
        DrawMaterial(m, i);
        resetBlended();
      }
    } else {
      d->SetTexture(1, nullptr);
      // Overlays are sampled without filtering or mipmaps, so texels keep hard edges.
      d->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
      d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
      d->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
      d->SetMaterial(&m.Colors);
      d->SetTexture(0, tex);
      d->SetRenderState(D3DRS_DITHERENABLE, TRUE);
      alphaTestOn(true);
      colorTexTimes(D3DTA_DIFFUSE);
      if (m.Blend == 0) {
        d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        d->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
        DrawMaterial(m, i);
      } else {
        if (m.Blend == 3) {
          d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
          d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        } else {
          // Blend 4 multiplies the two alphas: texture 0.5 and material 0.5 give 0.25.
          d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
          d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
          d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        }
        d->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
        DrawMaterial(m, i);
        resetBlended();
      }
      // The Blend 0 branch does not call resetBlended, so blending and alpha test must be ended
      // here for it.
      d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
      d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
      d->SetRenderState(D3DRS_DITHERENABLE, FALSE);
      d->SetTexture(0, nullptr);
    }
    // Counts materials that passed the mode and blend filters, including those DrawMaterial
    // culled.
    ++drawn;
  }
  return drawn;
}
