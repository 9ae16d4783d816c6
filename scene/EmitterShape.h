// Shapes a particle system is born on and dies in: a flat ellipse and a box.
#pragma once
#include "platform/d3dx8/d3dx8.h"

struct EllipseDesc {
  D3DXVECTOR3 centre{0, 0, 0};
  float radius1 = 1, radius2 = 1;
  D3DXVECTOR3 axis1{1, 0, 0}, axis2{0, 0, 1};
};

struct BoxDesc {
  D3DXVECTOR3 corner{0, 0, 0};
  float sizeX = 300, sizeY = 300, sizeZ = 500;
  D3DXVECTOR3 axis1{1, 0, 0}, axis2{0, 1, 0};
};

class EmitterShape {
 public:
  virtual void Init(const void* description) = 0;
  // rand() x 2 / 32767 - 1: a value in [-1, 1].
  virtual float Random();
  virtual bool Contains(const D3DXVECTOR3& point) const = 0;
  virtual D3DXVECTOR3 RandomPoint() = 0;
  virtual ~EmitterShape() = default;
  // The point the shape is placed around (a particle system may move it).
  virtual D3DXVECTOR3& Centre() = 0;
};

class EmitterEllipse : public EmitterShape {
 public:
  explicit EmitterEllipse(const EllipseDesc& d = EllipseDesc()) { Init(&d); }
  void Init(const void* description) override;  // an EllipseDesc
  // A flat ellipse holds no volume: no point is inside it.
  bool Contains(const D3DXVECTOR3&) const override { return false; }
  D3DXVECTOR3 RandomPoint() override;
  D3DXVECTOR3& Centre() override { return centre; }

  D3DXVECTOR3 centre;
  float radius1, radius2;
  D3DXVECTOR3 axis1, axis2;
};

class EmitterBox : public EmitterShape {
 public:
  explicit EmitterBox(const BoxDesc& d = BoxDesc()) { Init(&d); }
  void Init(const void* description) override;  // a BoxDesc
  // Inside the box (faces included), measured along its three axes from the corner.
  bool Contains(const D3DXVECTOR3& point) const override;
  D3DXVECTOR3 RandomPoint() override;
  D3DXVECTOR3& Centre() override { return corner; }

  D3DXVECTOR3 corner;
  float size[3];
  D3DXVECTOR3 axis[3];
};
