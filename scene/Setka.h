// The table net as a cloth: a strip of cells that lies flat until a hit starts a wave; the
// wave's bump travels along the net and dies down within six seconds.
#pragma once
#include <vector>
#include "platform/d3d8/d3d8.h"
#include "platform/d3dx8/d3dx8.h"
#include "scene/TextureRef.h"

class Setka {
 public:
  enum { VERTEX_FORMAT = 0x102, VERTEX_SIZE = 20 };
  struct Vertex {
    float x, y, z, u, v;
  };

  Setka() = default;
  virtual ~Setka() { Release(); }
  Setka(const Setka&) = delete;
  Setka& operator=(const Setka&) = delete;

  bool Load(IDirect3DDevice8* device, const D3DXVECTOR3& position);
  void Rebuild();  // the flat net at the current position
  void Update(float dt);
  void Render();
  void Release();

  // A bump over [0, 3.14] that is 0 at both ends and tops at 1.57 at `d`.
  static float WaveProfile(float a, float d);
  // The match starts a wave after a net hit.
  void StartWave(float amplitude, float peakOffset);

  D3DXVECTOR3 Position{0, 0, 0};
  IDirect3DVertexBuffer8* VertexBuffer = nullptr;
  int Cells = 10, Rows = 1;
  int TriangleCount = 20, VertexCount = 60;
  IDirect3DDevice8* Device = nullptr;
  TextureRef Texture;
  std::vector<Vertex> Vertices;
  float Height = 150, Length = 1730, Bottom = 2.5f;
  float WaveScale = 1;  // 0.01 for the hall drawn at one tenth of the size
  float WaveTime = 0, Amplitude = 0, PeakOffset = 0;
  int WaveActive = 1;

 private:
  void Fill(const float* zLeft, const float* zRight);
  void Upload();
};
