// Up to eight Direct3D lights; every change is mirrored onto the device at once.
#pragma once
#include "platform/d3d8/d3d8.h"
#include "platform/d3dx8/d3dx8.h"

// Indices run from 0 to count - 1 and are not reused singly; Clear gives them up together.
class LightSet {
 public:
  enum { MAX_LIGHTS = 8 };
  enum { VEC_POSITION = 0, VEC_DIRECTION = 1 };
  enum { PARAM_RANGE = 2, PARAM_ATTENUATION0 = 3, PARAM_ATTENUATION1 = 4, PARAM_ATTENUATION2 = 5 };
  enum { COLOR_DIFFUSE = 0, COLOR_SPECULAR = 1, COLOR_AMBIENT = 2 };

  LightSet();
  virtual ~LightSet() { Clear(); }

  // Stores the pointer without AddRef and does not resend lights already held, so the device must
  // outlive its use here.
  void SetDevice(IDirect3DDevice8* device) { Device = device; }
  HRESULT AddLight(int type, int* index);
  void SetVector(int index, int kind, const D3DXVECTOR3* v);
  void SetParam(int index, int kind, float value);
  void SetColor(int index, int kind, float r, float g, float b, float a);
  void Enable(int index, bool on);
  void Clear();

  int Count() const { return count; }
  // Unlike the setters this does not check the index; the caller must stay below Count().
  const D3DLIGHT8& Light(int i) const { return lights[i]; }

 private:
  bool Valid(int index) const { return Device && index >= 0 && index < count; }

  IDirect3DDevice8* Device;
  D3DLIGHT8 lights[MAX_LIGHTS];
  short count;
};
