/*
 * Keeps the viewing parameters beside the two matrices built from them. SetView and SetProjection
 * store their input, rebuild one matrix and then go through Apply, which sends both to the device.
 */
#include "scene/Camera.h"
#include <cstring>
#include "scene/MatrixFunctions.h"

Camera::Camera()
    : Eye(0, 0, 0), Dir(0, 0, 1), Up(0, 1, 0), Near(0), Far(0), FovV(0), FovH(0), Device(nullptr) {
  std::memset(&View, 0, sizeof View);
  std::memset(&Projection, 0, sizeof Projection);
  View._11 = View._22 = View._33 = View._44 = 1.0f;
  Projection._11 = Projection._22 = Projection._33 = Projection._44 = 1.0f;
}

HRESULT Camera::Apply() {
  // The setters store and rebuild before they get here, so without a device they return E_FAIL but
  // the new values stay and go out with the next successful Apply.
  if (!Device) return E_FAIL;
  HRESULT hr = Device->SetTransform(D3DTS_VIEW, &View);
  if (FAILED(hr)) return hr;
  hr = Device->SetTransform(D3DTS_PROJECTION, &Projection);
  return FAILED(hr) ? hr : S_OK;
}

HRESULT Camera::SetProjection(float fovH, float fovV, float nearZ, float farZ) {
  FovH = fovH;
  FovV = fovV;
  Near = nearZ;
  Far = farZ;
  D3DXMatrixProjectionFovHV(&Projection, fovH, fovV, nearZ, farZ);
  return Apply();
}

HRESULT Camera::SetView(const D3DXVECTOR3* eye, const D3DXVECTOR3* dir, const D3DXVECTOR3* up) {
  // A null argument keeps the stored vector, so the eye can move without restating direction and
  // up.
  if (eye) Eye = *eye;
  if (dir) Dir = *dir;
  if (up) Up = *up;
  D3DXMatrixViewLH(&View, &Eye, &Dir, &Up);
  return Apply();
}

HRESULT Camera::GetView(D3DXVECTOR3* eye, D3DXVECTOR3* dir, D3DXVECTOR3* up) const {
  if (eye) *eye = Eye;
  if (dir) *dir = Dir;
  if (up) *up = Up;
  return S_OK;
}
