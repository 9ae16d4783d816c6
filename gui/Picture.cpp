/*
 * Draws a textured rectangle as a strip of four vertices under its own orthographic projection.
 * Create must succeed first: it makes the vertex buffer, the matrices and the texture. Moving or
 * resizing changes rect and rewrites the vertices, while turning changes only the world matrix.
 * Draw then sends both to the device, together with the states the blend mode needs. The device is
 * borrowed, the vertex buffer is owned.
 */
#include "gui/Picture.h"

#include <cstring>

#include "gui/ScreenSize.h"

Picture::Picture() {
  D3DXMatrixIdentity(&placement_);
  D3DXMatrixIdentity(&projection_);
  D3DXMatrixIdentity(&view_);
  D3DXMatrixIdentity(&rotation_);
  D3DXMatrixIdentity(&world_);
  std::memset(&material_, 0, sizeof(material_));
}

// A null device leaves an existing picture as it was. Past that check the old contents are gone,
// and any failure ends in Release, so no half-built picture remains.
bool Picture::Create(const PictureProperty& p) {
  if (!p.device) return false;
  Release();
  device_ = p.device;
  rect.Assign(p.rect);

  // Four vertices of five floats take 80 bytes. A buffer in the default pool does not survive a
  // device reset, so the picture must be released before one and created again after it.
  if (FAILED(device_->CreateVertexBuffer(4 * sizeof(PictureVertex), D3DUSAGE_WRITEONLY, kFVF, D3DPOOL_DEFAULT, &vb_)) ||
      !vb_) {
    vb_ = nullptr;
    Release();
    return false;
  }
  // Must come before UpdateVertices, which does nothing while this is false.
  created_ = true;
  UpdateVertices();

  D3DXMatrixIdentity(&placement_);
  D3DXMatrixIdentity(&projection_);
  D3DXMatrixIdentity(&view_);
  D3DXMatrixIdentity(&rotation_);
  D3DXMatrixIdentity(&world_);
  int w = 0, h = 0;
  if (!DepthStencilSize(device_, &w, &h)) {
    Release();
    return false;
  }
  D3DXMatrixOrthoLH(&projection_, static_cast<float>(w), static_cast<float>(h), 0.0f, 1.0f);
  // Turns pixels counted from the top left, y down, into the centred, y-up space of the
  // projection. At 1024 by 768, pixel (0, 0) becomes (-512, 384) and pixel (1024, 768) becomes
  // (512, -384).
  placement_._22 = -1.0f;
  placement_._41 = static_cast<float>(-(w / 2));
  placement_._42 = static_cast<float>(h / 2);
  // Rotation comes first, while the vertices are still relative to the pivot; the other order
  // would turn the picture about the screen centre.
  D3DXMatrixMultiply(&world_, &rotation_, &placement_);

  visible = p.visible;
  enabled = p.enabled;
  texture_.Release();
  TextureProperty tp;
  tp.device = device_;
  tp.textureFile = p.textureFile;
  tp.alphaTexture = p.alphaTexture;
  if (!texture_.Create(tp)) {
    Release();
    return false;
  }
  blendMode_ = p.blendMode;
  material_ = p.material;
  hasHint = p.hasHint;
  HintText = p.HintText;
  OnCreate = p.OnCreate;
  FireCreate();
  TakeCallbacks(p, EVENT_ON_DRAW);
  return true;
}

// Vertices are stored relative to the pivot: with a left edge of 100 and a pivot of 150 the vertex
// gets -50, and placement_ adds the 150 back. If the lock fails, rect keeps its new value and the
// next successful call catches up.
void Picture::UpdateVertices() {
  if (!created_ || !vb_) return;
  BYTE* data = nullptr;
  if (FAILED(vb_->Lock(0, 0, &data, 0)) || !data) return;
  float l = rect.left - pivotX_, r = rect.right - pivotX_;
  float t = rect.top - pivotY_, b = rect.bottom - pivotY_;
  PictureVertex v[4] = {{l, t, 0.5f, 0, 0}, {r, t, 0.5f, 1, 0}, {l, b, 0.5f, 0, 1}, {r, b, 0.5f, 1, 1}};
  std::memcpy(data, v, sizeof(v));
  vb_->Unlock();
}

// A nonzero flag uses the picture's own transforms and puts the caller's back afterwards. With 0
// the quad is drawn under whatever transforms the device holds. The result is 0 if nothing was
// attempted.
int Picture::Draw(int flag) {
  if (!device_ || !created_ || !visible) return 0;
  IDirect3DDevice8* d = device_;
  D3DMATRIX oldWorld, oldProj, oldView;
  if (flag) {
    d->GetTransform(D3DTS_WORLD, &oldWorld);
    d->GetTransform(D3DTS_PROJECTION, &oldProj);
    d->GetTransform(D3DTS_VIEW, &oldView);
    d->SetTransform(D3DTS_WORLD, &world_);
    d->SetTransform(D3DTS_PROJECTION, &projection_);
    d->SetTransform(D3DTS_VIEW, &view_);
  }
  // Runs before the states below are set, so they override any of the same states changed by a
  // callback.
  FireDraw();
  // The quad covers what is already drawn, whatever its depth. Culling is off because a turn about
  // X or Y can show its back.
  d->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
  d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  d->SetVertexShader(kFVF);
  d->SetStreamSource(0, vb_, sizeof(PictureVertex));
  d->SetMaterial(&material_);
  d->SetTexture(0, texture_.Get());
  d->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
  d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_NONE);
  d->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_NONE);

  int alpha = texture_.AlphaTexture();
  // With any other mode no primitive is drawn, though Draw still returns 1.
  if (blendMode_ == 0 || blendMode_ == 1) {
    if (alpha) {
      d->SetRenderState(D3DRS_DITHERENABLE, TRUE);
      d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
      d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
      d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
      d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
      // Here opacity comes from the texture alone, so SetAlpha has no visible effect.
      if (blendMode_ == 0) {
        d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
        d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        d->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
        d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
      } else {
        d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
        // Multiplies the texture's alpha by the material's: 0.5 times 0.5 gives 0.25. The vertices
        // carry no colour, so the material's alpha arrives only through the device's lighting.
        d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        d->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
        d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
        d->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
        d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
      }
      d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
      d->SetRenderState(D3DRS_DITHERENABLE, FALSE);
    } else if (blendMode_ == 0) {
      // Opaque drawing. Blending is not switched off here; the branch relies on it being off
      // already, as the blending branches leave it.
      d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
      d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
      d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
      d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
      d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
      d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
      d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
      d->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
      d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
      d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
      d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    } else {
      d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
      d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
      d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
      d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
      // Takes alpha from the material only, so the whole picture fades evenly: at 0.25 a quarter
      // of it shows over three quarters of the background.
      d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
      d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
      d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
      d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
      d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
      d->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
      d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
      d->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
      d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
      d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
      d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
      d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
      d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    }
  }
  // These are fixed values, not the ones found on entry, so code that needs others must set them
  // after drawing a picture.
  d->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
  d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  // The device holds a reference to a bound texture; unbinding drops it and keeps the texture out
  // of later drawing.
  d->SetTexture(0, nullptr);
  if (flag) {
    d->SetTransform(D3DTS_WORLD, &oldWorld);
    d->SetTransform(D3DTS_PROJECTION, &oldProj);
    d->SetTransform(D3DTS_VIEW, &oldView);
  }
  return 1;
}

void Picture::Move(float dx, float dy) {
  rect.Assign(rect.Offset(dx, dy));
  UpdateVertices();
}

void Picture::SetPosition(float x, float y) {
  rect.Set(x, y, x + rect.width, y + rect.height);
  UpdateVertices();
}

void Picture::SetRect(const FloatRect& r) {
  rect.Assign(r);
  UpdateVertices();
}

// Shows only in blend mode 1. Create and Release overwrite the material, so call this after
// Create.
void Picture::SetAlpha(float alpha) {
  material_.Diffuse.a = alpha;
  material_.Ambient.a = alpha;
}

void Picture::ApplyTexture(IDirect3DTexture8* texture) { texture_.Apply(texture); }

// Takes the pivot in screen pixels. An unturned picture stays where it is, since the vertices lose
// exactly what placement_ gains. Before Create there is no device, and the call changes nothing.
void Picture::SetPivot(float x, float y, float z) {
  int w = 0, h = 0;
  if (!DepthStencilSize(device_, &w, &h)) return;
  placement_._41 = static_cast<float>(-(w / 2)) + x;
  placement_._42 = static_cast<float>(h / 2) - y;
  pivotX_ = x;
  pivotY_ = y;
  pivotZ_ = z;
  D3DXMatrixMultiply(&world_, &rotation_, &placement_);
  UpdateVertices();
}

// Turns add up: two turns of 0.1 about Z make 0.2. With different axes the order of the calls
// matters. Create resets the rotation; Release does not.
void Picture::Rotate(const D3DXMATRIX& turn) {
  D3DXMATRIX r;
  D3DXMatrixMultiply(&r, &rotation_, &turn);
  rotation_ = r;
  D3DXMatrixMultiply(&world_, &rotation_, &placement_);
}

// The angle is in radians, as D3DX expects.
void Picture::RotateX(float angle) {
  D3DXMATRIX m;
  Rotate(*D3DXMatrixRotationX(&m, angle));
}

void Picture::RotateY(float angle) {
  D3DXMATRIX m;
  Rotate(*D3DXMatrixRotationY(&m, angle));
}

void Picture::RotateZ(float angle) {
  D3DXMATRIX m;
  Rotate(*D3DXMatrixRotationZ(&m, angle));
}

// Gives the placement without the rotation; WorldMatrix has both.
void Picture::GetMatrix(D3DXMATRIX* out) {
  if (out) *out = placement_;
}

void Picture::SetMatrix(const D3DXMATRIX& m) { placement_ = m; }

// May be called repeatedly. It also hides the picture and drops its callbacks, but keeps rect,
// pivot and matrices.
void Picture::Release() {
  texture_.Release();
  created_ = false;
  if (vb_) {
    vb_->Release();
    vb_ = nullptr;
  }
  device_ = nullptr;
  visible = 0;
  enabled = 0;
  ClearCallbacks();
  std::memset(&material_, 0, sizeof(material_));
  blendMode_ = 0;
}
