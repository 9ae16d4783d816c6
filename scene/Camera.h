// The eye, viewing direction and up vector with the projection parameters; sets the view
// and projection matrices on the device.
#pragma once
#include "platform/d3d8/d3d8.h"
#include "platform/d3dx8/d3dx8.h"

class Camera {
 public:
  Camera();
  virtual ~Camera() = default;

  void SetDevice(IDirect3DDevice8* device) { Device = device; }
  HRESULT SetProjection(float fovH, float fovV, float nearZ, float farZ);
  HRESULT SetView(const D3DXVECTOR3* eye, const D3DXVECTOR3* dir, const D3DXVECTOR3* up);
  HRESULT GetView(D3DXVECTOR3* eye, D3DXVECTOR3* dir, D3DXVECTOR3* up) const;

  D3DXMATRIX View;
  D3DXMATRIX Projection;
  D3DXVECTOR3 Eye, Dir, Up;
  float Near, Far, FovV, FovH;
  IDirect3DDevice8* Device;

 private:
  HRESULT Apply();
};
