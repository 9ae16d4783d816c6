// The device's settable state, and state blocks: a set of recorded states with their values.
// A block records only what was set while it was recorded (or, when created by type, the
// states of that type); Capture refreshes the values from the device, Apply sets them.
#pragma once
#include <bitset>
#include <vector>

#include "platform/d3d8/d3d8.h"

class D3D8Device;

struct D3D8LightSlot {
  D3DLIGHT8 light{};
  bool enabled = false;
};

// Transform slots the device keeps: world, view, projection and eight texture matrices.
enum D3D8TransformSlot { kTransformWorld = 0, kTransformView = 1, kTransformProjection = 2, kTransformTexture0 = 3,
                         kTransformCount = 11 };
int D3D8_TransformSlot(D3DTRANSFORMSTATETYPE state);  // -1 for unknown transforms
D3DTRANSFORMSTATETYPE D3D8_TransformOfSlot(int slot);

class D3D8StateBlock {
 public:
  explicit D3D8StateBlock(D3D8Device* device) : device_(device) {}
  ~D3D8StateBlock();
  D3D8StateBlock(const D3D8StateBlock&) = delete;
  D3D8StateBlock& operator=(const D3D8StateBlock&) = delete;

  // Recording: each setter marks the state as part of the block and stores the value.
  void RecordRenderState(DWORD state, DWORD value);
  void RecordTextureStageState(DWORD stage, DWORD type, DWORD value);
  void RecordTexture(DWORD stage, IDirect3DBaseTexture8* texture);
  void RecordTransform(int slot, const D3DMATRIX& m);
  void RecordMaterial(const D3DMATERIAL8& m);
  void RecordLight(DWORD index, const D3DLIGHT8& light);
  void RecordLightEnable(DWORD index, bool enable);
  void RecordViewport(const D3DVIEWPORT8& vp);
  void RecordClipPlane(DWORD index, const float* plane);
  void RecordVertexShader(DWORD fvf);
  void RecordStreamSource(IDirect3DVertexBuffer8* vb, UINT stride);
  void RecordIndices(IDirect3DIndexBuffer8* ib, UINT base);
  void RecordPixelShader(DWORD ps);

  // Marks every state of a type (for CreateStateBlock), then captures.
  void MarkAll(D3DSTATEBLOCKTYPE type);
  void Capture();
  void Apply();

 private:
  struct LightEntry {
    DWORD index;
    bool hasLight, hasEnable;
    D3DLIGHT8 light;
    bool enable;
  };
  LightEntry& Light(DWORD index);

  D3D8Device* device_;
  std::bitset<D3D8_RENDERSTATE_COUNT> rsMask_;
  DWORD rs_[D3D8_RENDERSTATE_COUNT] = {};
  std::bitset<D3D8_TSS_COUNT> tssMask_[D3D8_MAX_TEXTURE_STAGES];
  DWORD tss_[D3D8_MAX_TEXTURE_STAGES][D3D8_TSS_COUNT] = {};
  DWORD textureMask_ = 0;
  IDirect3DBaseTexture8* textures_[D3D8_MAX_TEXTURE_STAGES] = {};
  DWORD transformMask_ = 0;
  D3DMATRIX transforms_[kTransformCount] = {};
  bool hasMaterial_ = false;
  D3DMATERIAL8 material_{};
  std::vector<LightEntry> lights_;
  bool hasViewport_ = false;
  D3DVIEWPORT8 viewport_{};
  DWORD clipMask_ = 0;
  float clipPlanes_[6][4] = {};
  bool hasVertexShader_ = false;
  DWORD fvf_ = 0;
  bool hasStream_ = false;
  IDirect3DVertexBuffer8* stream_ = nullptr;
  UINT stride_ = 0;
  bool hasIndices_ = false;
  IDirect3DIndexBuffer8* indices_ = nullptr;
  UINT baseVertex_ = 0;
  bool hasPixelShader_ = false;
  DWORD pixelShader_ = 0;
};
