/*
 * Keeps a copy of each light under the same index the device uses. AddLight fills the next index,
 * the setters change the copy and resend the whole light, and Clear switches the lights off and
 * drops the device. SetDevice must come before AddLight, and a new light still needs Enable.
 */
#include "scene/LightSet.h"
#include <cmath>
#include <cstring>

LightSet::LightSet() : Device(nullptr), count(0) { std::memset(lights, 0, sizeof lights); }

HRESULT LightSet::AddLight(int type, int* index) {
  if (count >= MAX_LIGHTS || !Device) return E_FAIL;
  D3DLIGHT8 l;
  std::memset(&l, 0, sizeof l);
  l.Type = (D3DLIGHTTYPE)type;
  l.Diffuse.r = l.Diffuse.g = l.Diffuse.b = l.Diffuse.a = 1.0f;
  l.Specular = l.Diffuse;
  l.Attenuation0 = 1.0f;
  l.Range = 1000.0f;
  if (type == D3DLIGHT_POINT) l.Position.y = 500.0f;
  if (type == D3DLIGHT_DIRECTIONAL) l.Direction.y = -1.0f;
  // The device is asked first; if it refuses, count is unchanged and the index stays free.
  if (FAILED(Device->SetLight(count, &l))) return E_FAIL;
  lights[count] = l;
  if (index) *index = count;
  ++count;
  return S_OK;
}

void LightSet::SetVector(int index, int kind, const D3DXVECTOR3* v) {
  if (!Valid(index) || !v) return;
  D3DLIGHT8& l = lights[index];
  // A position applies to point lights and a direction to directional ones; another pairing leaves
  // the stored light as it was.
  if (kind == VEC_POSITION && l.Type == D3DLIGHT_POINT) {
    l.Position.x = v->x;
    l.Position.y = v->y;
    l.Position.z = v->z;
  } else if (kind == VEC_DIRECTION && l.Type == D3DLIGHT_DIRECTIONAL) {
    // Stored at unit length: (0, -3, 4) becomes (0, -0.6, 0.8). A zero vector has no direction, so
    // the earlier one is kept.
    float len = std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
    if (len > 0) {
      l.Direction.x = v->x / len;
      l.Direction.y = v->y / len;
      l.Direction.z = v->z / len;
    }
  }
  Device->SetLight(index, &l);
}

void LightSet::SetParam(int index, int kind, float value) {
  if (!Valid(index)) return;
  D3DLIGHT8& l = lights[index];
  switch (kind) {
    case PARAM_RANGE: l.Range = value; break;
    case PARAM_ATTENUATION0: l.Attenuation0 = value; break;
    case PARAM_ATTENUATION1: l.Attenuation1 = value; break;
    case PARAM_ATTENUATION2: l.Attenuation2 = value; break;
    default: break;
  }
  Device->SetLight(index, &l);
}

void LightSet::SetColor(int index, int kind, float r, float g, float b, float a) {
  if (!Valid(index)) return;
  D3DCOLORVALUE c = {r, g, b, a};
  D3DLIGHT8& l = lights[index];
  if (kind == COLOR_DIFFUSE) l.Diffuse = c;
  else if (kind == COLOR_SPECULAR) l.Specular = c;
  else if (kind == COLOR_AMBIENT) l.Ambient = c;
  Device->SetLight(index, &l);
}

void LightSet::Enable(int index, bool on) {
  if (!Valid(index)) return;
  Device->LightEnable(index, on ? TRUE : FALSE);
}

void LightSet::Clear() {
  // The lights must be switched off before the pointer is dropped. Afterwards Valid refuses every
  // index until a device is set and lights are added again.
  if (Device)
    for (int i = 0; i < count; ++i) Device->LightEnable(i, FALSE);
  Device = nullptr;
  count = 0;
}
