// A textured screen quad with its own orthographic projection: backgrounds, panels, button
// faces, icons, the mouse pointer. It can turn about a pivot, fade through its material's
// alpha and blend by its texture's alpha.
#pragma once
#include "gui/Control.h"
#include "gui/PictureProperty.h"
#include "gui/Texture.h"
#include "platform/d3d8/d3d8.h"
#include "platform/d3dx8/d3dx8.h"

struct PictureVertex {
  float x, y, z;
  float u, v;
};

class Picture : public Control {
 public:
  static constexpr DWORD kFVF = D3DFVF_XYZ | D3DFVF_TEX1;

  Picture();
  ~Picture() override { Release(); }

  virtual bool Create(const PictureProperty& property);
  int Draw(int flag) override;
  void Move(float dx, float dy) override;
  void SetPosition(float x, float y) override;
  void SetRect(const FloatRect& rect) override;
  void SetAlpha(float alpha) override;
  void Release() override;

  virtual void ApplyTexture(IDirect3DTexture8* texture);
  virtual void SetPivot(float x, float y, float z);
  virtual void RotateX(float angle);
  virtual void RotateY(float angle);
  virtual void RotateZ(float angle);
  virtual void GetMatrix(D3DXMATRIX* out);
  virtual void SetMatrix(const D3DXMATRIX& m);

  Texture& GetTexture() { return texture_; }
  const D3DXMATRIX& WorldMatrix() const { return world_; }
  bool IsCreated() const { return created_; }
  int BlendMode() const { return blendMode_; }
  void SetBlendMode(int mode) { blendMode_ = mode; }

 private:
  void UpdateVertices();
  void Rotate(const D3DXMATRIX& turn);

  IDirect3DDevice8* device_ = nullptr;
  D3DXMATRIX placement_;
  D3DXMATRIX projection_;
  D3DXMATRIX view_;
  D3DXMATRIX rotation_;
  D3DXMATRIX world_;
  bool created_ = false;
  IDirect3DVertexBuffer8* vb_ = nullptr;
  float pivotX_ = 0, pivotY_ = 0, pivotZ_ = 0;
  Texture texture_;
  D3DMATERIAL8 material_;
  int blendMode_ = 0;
};
