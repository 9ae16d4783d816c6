// A billboard particle system: particles born on an emitter shape at a fixed rate move
// under gravity, a point force, sway and an optional whirl, grow and fade over their life,
// may bounce on a floor, die at the end of their life or inside a kill shape, and are drawn
// as alpha-blended quads facing the eye. All storage is fixed at Load: an update allocates
// nothing.
#pragma once
#include "platform/d3d8/d3d8.h"
#include "platform/d3dx8/d3dx8.h"
#include "scene/EmitterShape.h"
#include "scene/ParticleForce.h"
#include "scene/TextureRef.h"

class Camera;
namespace NSLoader { class Loader; }

struct ParticleColor {
  float r = 0, g = 0, b = 0, a = 0;
};

// Every value of a description but its two shapes.
struct ParticleValues {
  D3DXVECTOR3 direction{0, 1, 0};
  D3DXVECTOR3 gravity{0, 0, 0};
  D3DXVECTOR3 radialCentre{0, 0, 0};
  float speed = 100;
  float interval = 0.1f;
  float spread = 0.392f;
  float width = 2, height = 2;
  float lifetime = 1.0f;
  float growth = 10;
  ParticleColor birth{0, 0, 0, 1.0f};
  ParticleColor fade{0, 0, 0, 1.0f};
  ParticleColor final{0, 0, 0, 0};
  int vertexColor = 0;
  D3DXVECTOR3 funnelCentre{-150, 0, 0};
  D3DXVECTOR3 funnelAxis{0, 1, 0};
  float funnelShape = 0.003f;
  float funnelHeight = 0;
  float funnelWidth = 2.0f;
  ForceDesc force;
  float sway = 0, swaySpeed = 0;
  int bounce = 0;
  float floorHeight = 0, bounceDivisor = 1, bounceSizeFactor = 1;
  int radial = 0;
  int burstSize = 1;
  char textureName[260] = {0};
  int followCamera = 0;
  float followDistance = 0;
};

class ParticleDesc : public ParticleValues {
 public:
  ParticleDesc() = default;
  // Frees the shapes it still holds (a system that loads the description takes them).
  virtual ~ParticleDesc();
  ParticleDesc(const ParticleDesc&) = delete;
  ParticleDesc& operator=(const ParticleDesc&) = delete;

  // Overwrites the fields of preset 1..9; returns 1 (other numbers change nothing).
  int SetPreset(int number);

  EmitterShape* birthShape = nullptr;  // taken over by the system that loads this description
  EmitterShape* killShape = nullptr;
};

struct Particle {
  D3DXVECTOR3 position, velocity;
  float age;
  float width, height;
  D3DXVECTOR3 funnelCentre;
  D3DXVECTOR3 direction;  // horizontal unit vector
  int funnel;
  float r, g, b, a;
  float swayPhase, swaySpeed;
  D3DXVECTOR3 swayDirection;
};

class ParticleSystem {
 public:
  enum { MAX_PARTICLES = 1000, MAX_VERTICES = 6000, VERTEX_SIZE = 24, VERTEX_FORMAT = 0x142 };
  enum { RADIAL_COPIES = 10 };

  ParticleSystem() = default;
  virtual ~ParticleSystem() { Release(); }
  ParticleSystem(const ParticleSystem&) = delete;
  ParticleSystem& operator=(const ParticleSystem&) = delete;

  // Copies the description and takes over its two shapes (the description's pointers are
  // cleared, so they are freed once, by the system).
  bool Load(ParticleDesc& description, NSLoader::Loader* loader);
  // One step of `dt` seconds seen from `camera` (its eye, direction and up).
  void Update(float dt, const Camera& camera);
  void Render();
  void Release();

  int LiveCount() const { return live; }
  int QuadCount() const { return quads; }
  const Particle& At(int i) const { return particles[i]; }
  Particle& At(int i) { return particles[i]; }
  EmitterShape* BirthShape() const { return birthShape; }
  EmitterShape* KillShape() const { return killShape; }
  const ParticleValues& Desc() const { return desc; }
  // The vertex written for quad `q`, corner `k` by the last update.
  struct Vertex {
    D3DXVECTOR3 p;
    DWORD color;
    float u, v;
  };
  const Vertex& WrittenVertex(int q, int k) const { return cpu[q * 6 + k]; }

  static DWORD ColorBytes(float r, float g, float b, float a);

 private:
  void Emit(int i);
  void Whirl(Particle& p, float dt, const D3DXVECTOR3& force);
  void MoveEmitter(float time);
  void Remove(int j);

  ParticleValues desc;
  int live = 0;
  int quads = 0;
  Particle particles[MAX_PARTICLES];
  EmitterShape* birthShape = nullptr;
  EmitterShape* killShape = nullptr;
  ParticleForce force;
  float emissionTimer = 0;
  float runningTime = 0;
  Vertex cpu[MAX_VERTICES];
  IDirect3DDevice8* device = nullptr;
  IDirect3DVertexBuffer8* vertexBuffer = nullptr;
  TextureRef texture;
};
