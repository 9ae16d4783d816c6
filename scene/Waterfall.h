// One waterfall sheet: a strip that bends over an edge as a parabola and falls, with the
// water texture running one repeat per second. The match draws the sheets of a world from
// their vertex arrays in one buffer.
#pragma once
#include <vector>
#include "app/String260.h"
#include "platform/d3d8/d3d8.h"
#include "platform/d3dx8/d3dx8.h"
#include "scene/TextureRef.h"

class WaterfallDesc {
 public:
  virtual ~WaterfallDesc() = default;
  IDirect3DDevice8* device = nullptr;
  float fallHeight = 100, width = 70, reach = 40, extension = 0;
  D3DXVECTOR3 base{-10, 0, -35};
  D3DXVECTOR3 direction{1, 0, 0};
  int segments = 5;
  String260 textureName;
};

class Waterfall {
 public:
  enum { VERTEX_FORMAT = 0x152, VERTEX_SIZE = 36 };
  struct Vertex {
    D3DXVECTOR3 p, n;
    DWORD color;
    float u, v;
  };

  Waterfall() = default;
  virtual ~Waterfall() { Release(); }
  Waterfall(const Waterfall&) = delete;
  Waterfall& operator=(const Waterfall&) = delete;

  bool Load(const WaterfallDesc& description);
  void BuildMesh();
  void Update(float dt);
  void Release();

  int VertexCount() const { return (int)Vertices.size(); }  // (segments + 1) x 6

  IDirect3DDevice8* Device = nullptr;
  float FallHeight = 0, Width = 0, Reach = 0, Extension = 0;
  int Segments = 0;
  D3DXVECTOR3 Base{0, 0, 0}, Direction{1, 0, 0};
  std::vector<Vertex> Vertices;  // first half (s near, s far, s' far), second (s near, s' far, s' near)
  TextureRef Texture;
  float Offset = 0;  // texture scroll, 0..1

 private:
  std::vector<float> along;  // s of every vertex
};
