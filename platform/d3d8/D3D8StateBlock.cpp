/*
 * Keeps a chosen set of device state, reads it from the device and sets it back. Masks and has
 * flags say which states belong to the block, and a value counts only where its bit or flag is
 * set. Membership comes from the Record methods, one state at a time, or from MarkAll, which marks
 * a whole type and leaves the values to Capture. Capture and Apply then walk the same masks in
 * opposite directions. Textures and buffers are raw pointers covered by internal references, taken
 * when a pointer is stored and given back when it is replaced or the block goes.
 */
#include "platform/d3d8/D3D8StateBlock.h"

#include <cstring>

#include "platform/d3d8/D3D8Device.h"
#include "platform/d3d8/D3D8IndexBuffer.h"
#include "platform/d3d8/D3D8Texture.h"
#include "platform/d3d8/D3D8VertexBuffer.h"

namespace {
// A block keeps the resources it names alive (without counting as the caller's reference).
void Hold(IDirect3DBaseTexture8* t) {
  // The cast takes for granted that the pointer is one of this layer's own D3D8Texture objects.
  // Null is a valid value here, since a stage may have no texture.
  if (t) static_cast<D3D8Texture*>(t)->AddInternalRef();
}
void Drop(IDirect3DBaseTexture8* t) {
  if (t) static_cast<D3D8Texture*>(t)->ReleaseInternalRef();
}
void Hold(IDirect3DVertexBuffer8* b) {
  if (b) static_cast<D3D8VertexBuffer*>(b)->AddInternalRef();
}
void Drop(IDirect3DVertexBuffer8* b) {
  if (b) static_cast<D3D8VertexBuffer*>(b)->ReleaseInternalRef();
}
void Hold(IDirect3DIndexBuffer8* b) {
  if (b) static_cast<D3D8IndexBuffer*>(b)->AddInternalRef();
}
void Drop(IDirect3DIndexBuffer8* b) {
  if (b) static_cast<D3D8IndexBuffer*>(b)->ReleaseInternalRef();
}

// Render states that belong to the pixel and to the vertex pipeline (for CreateStateBlock).
const DWORD kPixelStates[] = {
    D3DRS_ZENABLE, D3DRS_FILLMODE, D3DRS_SHADEMODE, D3DRS_LINEPATTERN, D3DRS_ZWRITEENABLE, D3DRS_ALPHATESTENABLE,
    D3DRS_LASTPIXEL, D3DRS_SRCBLEND, D3DRS_DESTBLEND, D3DRS_ZFUNC, D3DRS_ALPHAREF, D3DRS_ALPHAFUNC,
    D3DRS_DITHERENABLE, D3DRS_ALPHABLENDENABLE, D3DRS_FOGCOLOR, D3DRS_FOGTABLEMODE, D3DRS_FOGSTART, D3DRS_FOGEND,
    D3DRS_FOGDENSITY, D3DRS_EDGEANTIALIAS, D3DRS_ZBIAS, D3DRS_STENCILENABLE, D3DRS_STENCILFAIL, D3DRS_STENCILZFAIL,
    D3DRS_STENCILPASS, D3DRS_STENCILFUNC, D3DRS_STENCILREF, D3DRS_STENCILMASK, D3DRS_STENCILWRITEMASK,
    D3DRS_TEXTUREFACTOR, D3DRS_WRAP0, D3DRS_WRAP1, D3DRS_WRAP2, D3DRS_WRAP3, D3DRS_WRAP4, D3DRS_WRAP5, D3DRS_WRAP6,
    D3DRS_WRAP7, D3DRS_COLORWRITEENABLE, D3DRS_BLENDOP};
// Shade mode and the fog colour, table mode, start, end and density stand in both lists, so a
// pixel block and a vertex block each carry them.
const DWORD kVertexStates[] = {
    D3DRS_SHADEMODE, D3DRS_SPECULARENABLE, D3DRS_CULLMODE, D3DRS_FOGENABLE, D3DRS_FOGVERTEXMODE, D3DRS_FOGCOLOR,
    D3DRS_FOGTABLEMODE, D3DRS_FOGSTART, D3DRS_FOGEND, D3DRS_FOGDENSITY, D3DRS_RANGEFOGENABLE, D3DRS_AMBIENT,
    D3DRS_COLORVERTEX, D3DRS_LIGHTING, D3DRS_NORMALIZENORMALS, D3DRS_LOCALVIEWER,
    D3DRS_DIFFUSEMATERIALSOURCE, D3DRS_SPECULARMATERIALSOURCE, D3DRS_AMBIENTMATERIALSOURCE,
    D3DRS_EMISSIVEMATERIALSOURCE, D3DRS_VERTEXBLEND, D3DRS_CLIPPING, D3DRS_CLIPPLANEENABLE,
    D3DRS_SOFTWAREVERTEXPROCESSING, D3DRS_POINTSIZE, D3DRS_POINTSIZE_MIN, D3DRS_POINTSPRITEENABLE,
    D3DRS_POINTSCALEENABLE, D3DRS_POINTSCALE_A, D3DRS_POINTSCALE_B, D3DRS_POINTSCALE_C,
    D3DRS_MULTISAMPLEANTIALIAS, D3DRS_MULTISAMPLEMASK, D3DRS_PATCHEDGESTYLE, D3DRS_PATCHSEGMENTS,
    D3DRS_POINTSIZE_MAX, D3DRS_INDEXEDVERTEXBLENDENABLE, D3DRS_TWEENFACTOR};
const DWORD kPixelStageStates[] = {
    D3DTSS_COLOROP, D3DTSS_COLORARG1, D3DTSS_COLORARG2, D3DTSS_ALPHAOP, D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2,
    D3DTSS_BUMPENVMAT00, D3DTSS_BUMPENVMAT01, D3DTSS_BUMPENVMAT10, D3DTSS_BUMPENVMAT11, D3DTSS_TEXCOORDINDEX,
    D3DTSS_ADDRESSU, D3DTSS_ADDRESSV, D3DTSS_BORDERCOLOR, D3DTSS_MAGFILTER, D3DTSS_MINFILTER, D3DTSS_MIPFILTER,
    D3DTSS_MIPMAPLODBIAS, D3DTSS_MAXMIPLEVEL, D3DTSS_MAXANISOTROPY, D3DTSS_BUMPENVLSCALE, D3DTSS_BUMPENVLOFFSET,
    D3DTSS_TEXTURETRANSFORMFLAGS, D3DTSS_ADDRESSW, D3DTSS_COLORARG0, D3DTSS_ALPHAARG0, D3DTSS_RESULTARG};
}  // namespace

// Gives back references under the same mask and flags that the Record methods set when taking
// them. A member that is still null, as after MarkAll without Capture, is skipped inside Drop.
D3D8StateBlock::~D3D8StateBlock() {
  for (DWORD s = 0; s < D3D8_MAX_TEXTURE_STAGES; ++s)
    if (textureMask_ & (1u << s)) Drop(textures_[s]);
  if (hasStream_) Drop(stream_);
  if (hasIndices_) Drop(indices_);
}

void D3D8StateBlock::RecordRenderState(DWORD state, DWORD value) {
  // The bit is set first: set() throws for a state past the end of the bitset, before the array is
  // written.
  rsMask_.set(state);
  rs_[state] = value;
}

void D3D8StateBlock::RecordTextureStageState(DWORD stage, DWORD type, DWORD value) {
  tssMask_[stage].set(type);
  tss_[stage][type] = value;
}

// The new texture is held before the old one is dropped, so recording the same texture twice
// cannot take its count to zero in between. The caller must pass a stage below
// D3D8_MAX_TEXTURE_STAGES.
void D3D8StateBlock::RecordTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
  Hold(texture);
  if (textureMask_ & (1u << stage)) Drop(textures_[stage]);
  textureMask_ |= 1u << stage;
  textures_[stage] = texture;
}

// Takes a slot of D3D8TransformSlot, 0 to 10, not a D3D transform type; Apply turns it back into
// the type.
void D3D8StateBlock::RecordTransform(int slot, const D3DMATRIX& m) {
  transformMask_ |= 1u << slot;
  transforms_[slot] = m;
}

void D3D8StateBlock::RecordMaterial(const D3DMATERIAL8& m) {
  hasMaterial_ = true;
  material_ = m;
}

// Finds the entry of a light by linear search, or appends one with both flags false, which Apply
// ignores until a flag is set. Setting and then enabling light 5 therefore gives one entry with
// both flags. The reference is good only until the next call that appends, because the vector may
// move its entries.
D3D8StateBlock::LightEntry& D3D8StateBlock::Light(DWORD index) {
  for (auto& e : lights_)
    if (e.index == index) return e;
  lights_.push_back(LightEntry{index, false, false, D3DLIGHT8{}, false});
  return lights_.back();
}

void D3D8StateBlock::RecordLight(DWORD index, const D3DLIGHT8& light) {
  LightEntry& e = Light(index);
  e.hasLight = true;
  e.light = light;
}

// Without a recorded light, hasLight stays false, so Apply switches the light on or off and leaves
// its description on the device alone.
void D3D8StateBlock::RecordLightEnable(DWORD index, bool enable) {
  LightEntry& e = Light(index);
  e.hasEnable = true;
  e.enable = enable;
}

void D3D8StateBlock::RecordViewport(const D3DVIEWPORT8& vp) {
  hasViewport_ = true;
  viewport_ = vp;
}

// Copies the four floats of the plane, so the caller's array need not outlive the call. The index
// must be 0 to 5.
void D3D8StateBlock::RecordClipPlane(DWORD index, const float* plane) {
  clipMask_ |= 1u << index;
  std::memcpy(clipPlanes_[index], plane, sizeof(clipPlanes_[index]));
}

void D3D8StateBlock::RecordVertexShader(DWORD fvf) {
  hasVertexShader_ = true;
  fvf_ = fvf;
}

// There is room for one stream, which Apply sets as stream 0. As with textures, the new buffer is
// held before the old one is dropped.
void D3D8StateBlock::RecordStreamSource(IDirect3DVertexBuffer8* vb, UINT stride) {
  Hold(vb);
  if (hasStream_) Drop(stream_);
  hasStream_ = true;
  stream_ = vb;
  stride_ = stride;
}

void D3D8StateBlock::RecordIndices(IDirect3DIndexBuffer8* ib, UINT base) {
  Hold(ib);
  if (hasIndices_) Drop(indices_);
  hasIndices_ = true;
  indices_ = ib;
  baseVertex_ = base;
}

void D3D8StateBlock::RecordPixelShader(DWORD ps) {
  hasPixelShader_ = true;
  pixelShader_ = ps;
}

// Changes membership only; the values are not current until Capture has run. It expects a block
// that holds no vertex or index buffer yet, because those pointers are cleared at the end without
// a Drop.
void D3D8StateBlock::MarkAll(D3DSTATEBLOCKTYPE type) {
  const bool all = type == D3DSBT_ALL;
  if (all) {
    // D3D numbers its render states and texture stage states from above 0, so index 0 is left out
    // of both loops.
    for (DWORD s = 1; s < D3D8_RENDERSTATE_COUNT; ++s) rsMask_.set(s);
    for (DWORD st = 0; st < D3D8_MAX_TEXTURE_STAGES; ++st)
      for (DWORD t = 1; t < D3D8_TSS_COUNT; ++t) tssMask_[st].set(t);
    textureMask_ = (1u << D3D8_MAX_TEXTURE_STAGES) - 1;
    // One bit per slot: with 11 transforms this is (1 << 11) - 1 = 0x7FF. The clip mask 0x3F below
    // covers planes 0 to 5 in the same way.
    transformMask_ = (1u << kTransformCount) - 1;
    hasMaterial_ = hasViewport_ = hasVertexShader_ = hasStream_ = hasIndices_ = hasPixelShader_ = true;
    clipMask_ = 0x3F;
  } else if (type == D3DSBT_PIXELSTATE) {
    for (DWORD s : kPixelStates) rsMask_.set(s);
    for (DWORD st = 0; st < D3D8_MAX_TEXTURE_STAGES; ++st)
      for (DWORD t : kPixelStageStates) tssMask_[st].set(t);
    hasPixelShader_ = true;
  } else {
    for (DWORD s : kVertexStates) rsMask_.set(s);
    // Of the stage states, a vertex block takes just the choice of texture coordinates.
    for (DWORD st = 0; st < D3D8_MAX_TEXTURE_STAGES; ++st) tssMask_[st].set(D3DTSS_TEXCOORDINDEX);
    hasVertexShader_ = true;
  }
  if (all || type == D3DSBT_VERTEXSTATE) {
    // Every light the device knows.
    for (DWORD i = 0; i < device_->LightCount(); ++i) {
      // LightAt serves here to tell whether index i has a light; the values it returns are
      // dropped, and Capture reads them again.
      D3DLIGHT8 l;
      bool on;
      if (!device_->LightAt(i, &l, &on)) continue;
      LightEntry& e = Light(i);
      e.hasLight = e.hasEnable = true;
    }
  }
  // Placeholders for the captured resources (Capture takes the references).
  if (hasStream_) stream_ = nullptr;
  if (hasIndices_) indices_ = nullptr;
}

// Overwrites the values of the block's members with the device's current ones. Membership stays as
// it is, so a block can be captured again and again.
void D3D8StateBlock::Capture() {
  for (DWORD s = 0; s < D3D8_RENDERSTATE_COUNT; ++s)
    if (rsMask_.test(s)) rs_[s] = device_->RenderStateValue(s);
  for (DWORD st = 0; st < D3D8_MAX_TEXTURE_STAGES; ++st)
    for (DWORD t = 0; t < D3D8_TSS_COUNT; ++t)
      if (tssMask_[st].test(t)) tss_[st][t] = device_->TextureStageValue(st, t);
  for (DWORD st = 0; st < D3D8_MAX_TEXTURE_STAGES; ++st) {
    if (!(textureMask_ & (1u << st))) continue;
    IDirect3DBaseTexture8* t = device_->TextureAt(st);
    Hold(t);
    // On the first capture after MarkAll this drops null; on later ones it gives back the texture
    // captured before, which may be the same one and is why Hold comes first.
    Drop(textures_[st]);
    textures_[st] = t;
  }
  for (int i = 0; i < kTransformCount; ++i)
    if (transformMask_ & (1u << i)) transforms_[i] = device_->TransformAt(i);
  if (hasMaterial_) material_ = device_->MaterialValue();
  for (auto& e : lights_) {
    D3DLIGHT8 l;
    bool on = false;
    // A light the device no longer reports keeps the values the block already had. Only the
    // flagged halves of an entry are refreshed.
    if (device_->LightAt(e.index, &l, &on)) {
      if (e.hasLight) e.light = l;
      if (e.hasEnable) e.enable = on;
    }
  }
  if (hasViewport_) viewport_ = device_->ViewportValue();
  for (DWORD i = 0; i < 6; ++i)
    if (clipMask_ & (1u << i)) std::memcpy(clipPlanes_[i], device_->ClipPlaneAt(i), sizeof(clipPlanes_[i]));
  if (hasVertexShader_) fvf_ = device_->FVF();
  if (hasStream_) {
    UINT stride = 0;
    IDirect3DVertexBuffer8* vb = device_->StreamValue(&stride);
    Hold(vb);
    Drop(stream_);
    stream_ = vb;
    stride_ = stride;
  }
  if (hasIndices_) {
    UINT base = 0;
    IDirect3DIndexBuffer8* ib = device_->IndicesValue(&base);
    Hold(ib);
    Drop(indices_);
    indices_ = ib;
    baseVertex_ = base;
  }
  if (hasPixelShader_) pixelShader_ = device_->PixelShaderValue();
}

// Sends the members through the device's own setters, the same calls a program would make. Return
// values are not looked at, so one refused state does not stop the rest.
void D3D8StateBlock::Apply() {
  for (DWORD s = 0; s < D3D8_RENDERSTATE_COUNT; ++s)
    if (rsMask_.test(s)) device_->SetRenderState(D3DRENDERSTATETYPE(s), rs_[s]);
  for (DWORD st = 0; st < D3D8_MAX_TEXTURE_STAGES; ++st)
    for (DWORD t = 0; t < D3D8_TSS_COUNT; ++t)
      if (tssMask_[st].test(t)) device_->SetTextureStageState(st, D3DTEXTURESTAGESTATETYPE(t), tss_[st][t]);
  for (DWORD st = 0; st < D3D8_MAX_TEXTURE_STAGES; ++st)
    if (textureMask_ & (1u << st)) device_->SetTexture(st, textures_[st]);
  // Slots are this layer's dense numbering, while SetTransform wants the D3D type, hence the
  // conversion.
  for (int i = 0; i < kTransformCount; ++i)
    if (transformMask_ & (1u << i)) device_->SetTransform(D3D8_TransformOfSlot(i), &transforms_[i]);
  if (hasMaterial_) device_->SetMaterial(&material_);
  for (auto& e : lights_) {
    // The description goes first, so a light being enabled already has its recorded values.
    if (e.hasLight) device_->SetLight(e.index, &e.light);
    if (e.hasEnable) device_->LightEnable(e.index, e.enable ? TRUE : FALSE);
  }
  if (hasViewport_) device_->SetViewport(&viewport_);
  for (DWORD i = 0; i < 6; ++i)
    if (clipMask_ & (1u << i)) device_->SetClipPlane(i, clipPlanes_[i]);
  if (hasVertexShader_) device_->SetVertexShader(fvf_);
  // A null buffer is passed on as it is: a block captured with no stream set clears stream 0
  // again.
  if (hasStream_) device_->SetStreamSource(0, stream_, stride_);
  if (hasIndices_) device_->SetIndices(indices_, baseVertex_);
  if (hasPixelShader_) device_->SetPixelShader(pixelShader_);
}
