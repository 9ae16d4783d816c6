/*
 * Runs a fixed pool of particles and turns them into quads facing the eye. Load takes over the two
 * shapes, resets the counters and writes the texture coordinates; each Update then emits, moves
 * and removes particles, shifts the emitter, rebuilds the quads in cpu and copies them to the
 * vertex buffer that Render draws. Living particles stay packed in slots 0 to live - 1: Emit
 * appends behind them and Remove fills a gap from the end.
 */
#include "scene/ParticleSystem.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "platform/win32/Rand15.h"
#include "scene/Billboard.h"
#include "scene/Camera.h"
#include "scene/NSLoader.h"

namespace {

float Random() { return Rand15() * 2.0f / 32767.0f - 1.0f; }

D3DXVECTOR3 Unit(const D3DXVECTOR3& v) {
  D3DXVECTOR3 r;
  return *D3DXVec3Normalize(&r, &v);
}

D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  D3DXVECTOR3 r;
  return *D3DXVec3Cross(&r, &a, &b);
}

D3DXVECTOR3 Turned(const D3DXVECTOR3& v, const D3DXMATRIX& m) {
  D3DXVECTOR3 r;
  return *D3DXVec3TransformNormal(&r, &v, &m);
}

// Corner k of a quad: x side negative for 0, 1, 5 and y side negative for 0, 4, 5.
bool LeftCorner(int k) { return k == 0 || k == 1 || k == 5; }
bool LowCorner(int k) { return k == 0 || k == 4 || k == 5; }

}  // namespace

ParticleDesc::~ParticleDesc() {
  delete birthShape;
  delete killShape;
}

// Fields that neither the row nor the case names keep their earlier values, so the result depends
// on what was set before: preset 2 followed by 4 leaves bounce at 1.
int ParticleDesc::SetPreset(int n) {
  if (n < 1 || n > 9) return 1;
  struct Row { float gravity, speed, interval, spread, width, height, lifetime, growth; };
  static const Row rows[9] = {
      {0, 100, 0.01f, 0.0628f, 2, 2, 0.9f, 20},        {9800, 2500, 0.0001f, 0.19625f, 10, 10, 0.6f, 20},
      {0, 100, 0.01f, 0.0628f, 2, 2, 1.1f, 20},        {98, 0, 0.5f, 0.00314f, 10, 10, 5.8f, 0},
      {8000, 1500, 1000000, 0.3925f, 20, 20, 1.5f, 0.2f}, {0, 500, 0.1f, 0.19625f, 1.5f, 1.5f, 0.5f, 0},
      {0, 100, 0.5f, 0.0628f, 5, 5, 2, 0},             {0, 0, 0.5f, 0, 10, 10, 2, 40},
      {0, 1500, 0.001f, 0.0628f, 2, 25, 2.5f, 0}};
  const Row& r = rows[n - 1];
  gravity.y = r.gravity;
  speed = r.speed;
  interval = r.interval;
  spread = r.spread;
  width = r.width;
  height = r.height;
  lifetime = r.lifetime;
  growth = r.growth;
  switch (n) {
    case 1:
      vertexColor = 1;
      fade = {0, 0.8f, 0.5f, 0.9f};
      final = {1, 0.2f, 0, 0};
      birth.a = 1;
      break;
    case 2:
      direction = D3DXVECTOR3(0, 1, 0);
      vertexColor = 1;
      fade = {0, 0, 0, 0.5f};
      final = {0.8f, 0.9f, 1, 0.1f};
      bounce = 1;
      floorHeight = -10;
      bounceDivisor = 3;
      bounceSizeFactor = 1.2f;
      break;
    case 3:
      vertexColor = 1;
      fade = {-0.1f, -0.1f, -0.1f, 0.5f};
      final = {0.1f, 0.1f, 0.1f, 0};
      force.strength = 0;
      break;
    case 4:
      sway = 0.01f;
      swaySpeed = 0.01f;
      fade.a = 0;
      final.a = 1;
      break;
    case 5:
      burstSize = 100;
      radial = 1;
      fade.a = 0.8f;
      final.a = 0.5f;
      break;
    case 6:
      direction = D3DXVECTOR3(0, 1, 0);
      vertexColor = 1;
      fade = {0, 0, 0, 0.9f};
      final = {0.67f, 0.24f, 0.13f, 0};
      floorHeight = -10;
      bounceDivisor = 1;
      bounceSizeFactor = 1;
      force.strength = 0.0001f;
      break;
    case 7:
      fade = {0, 0.8f, 0.5f, 0};
      final = {1, 0.2f, 0, 0.7f};
      birth.a = 1;
      break;
    case 8:
      fade.a = 0;
      final.a = 1;
      birth.a = 1;
      break;
    case 9:
      direction = D3DXVECTOR3(0, -1, 0);
      final.a = 0.3f;
      birth.a = 1;
      fade.a = 0;
      followCamera = 0;
      followDistance = 1000;
      break;
  }
  if (n == 7 || n == 9) {
    growth = 0;
    fade.a = 0;
    spread = 0.0628f;
  }
  return 1;
}

DWORD ParticleSystem::ColorBytes(float r, float g, float b, float a) {
  using Billboard::Channel;
  return DWORD(Channel(a)) << 24 | DWORD(Channel(r)) << 16 | DWORD(Channel(g)) << 8 | Channel(b);
}

bool ParticleSystem::Load(ParticleDesc& d, NSLoader::Loader* loader) {
  desc = d;
  delete birthShape;
  delete killShape;
  birthShape = d.birthShape;
  killShape = d.killShape;
  d.birthShape = d.killShape = nullptr;
  force.Set(desc.force);
  device = loader ? loader->Dev : nullptr;
  if (loader && desc.textureName[0]) loader->LoadTexture(desc.textureName, texture);
  live = quads = 0;
  // Starting past the interval makes the first Update emit at once. Preset 5 depends on it: its
  // timer starts at 1001000 against an interval of 1000000, so its 100 particles burst immediately
  // and the next burst is 1000000 seconds away.
  emissionTimer = desc.interval + 1000.0f;
  runningTime = 0;
  // Update rewrites positions and colours but not u and v, so the texture coordinates set here
  // have to serve every later step.
  for (int q = 0; q < MAX_VERTICES / 6; ++q)
    for (int k = 0; k < 6; ++k) {
      Vertex& v = cpu[q * 6 + k];
      v.p = D3DXVECTOR3(0, 0, 0);
      v.color = 0xFF0000FF;
      v.u = LeftCorner(k) ? 1.0f : 0.0f;
      v.v = LowCorner(k) ? 1.0f : 0.0f;
    }
  if (vertexBuffer) vertexBuffer->Release();
  vertexBuffer = nullptr;
  if (!device || FAILED(device->CreateVertexBuffer(MAX_VERTICES * VERTEX_SIZE, D3DUSAGE_WRITEONLY,
                                                   VERTEX_FORMAT, D3DPOOL_MANAGED, &vertexBuffer)))
    return false;
  BYTE* out = nullptr;
  if (SUCCEEDED(vertexBuffer->Lock(0, 0, &out, 0)) && out) {
    std::memcpy(out, cpu, sizeof cpu);
    vertexBuffer->Unlock();
  }
  return true;
}

void ParticleSystem::Emit(int i) {
  Particle& p = particles[i];
  p.position = birthShape ? birthShape->RandomPoint() : D3DXVECTOR3(0, 0, 0);
  if (desc.radial) {
    // For Random between -1 and 1 the factor runs from 0.5 to 1.5: at speed 1500 a particle leaves
    // at 750 to 2250.
    p.velocity = Unit(p.position - desc.radialCentre) * (desc.speed * (Random() + 2) / 2);
  } else {
    D3DXMATRIX rx, rz, ry;
    D3DXMatrixRotationX(&rx, Random() * desc.spread);
    D3DXMatrixRotationZ(&rz, Random() * desc.spread);
    D3DXMatrixRotationY(&ry, Random() * desc.spread);
    p.velocity = Turned(Turned(Turned(desc.direction * desc.speed, rx), rz), ry);
  }
  p.age = 0;
  p.width = desc.width;
  p.height = desc.height;
  p.funnelCentre = desc.funnelCentre;
  // Separate statements fix the order of the two draws; as constructor arguments their order would
  // be unspecified.
  const float dx = Random(), dz = Random();
  p.direction = Unit(D3DXVECTOR3(dx, 0, dz));
  p.funnel = desc.funnelHeight > 0;
  p.r = desc.birth.r;
  p.g = desc.birth.g;
  p.b = desc.birth.b;
  p.a = desc.birth.a;
  p.swayPhase = (Random() + 1) / 2;
  p.swaySpeed = desc.swaySpeed;
  const float sx = Random(), sz = Random();
  p.swayDirection = Unit(D3DXVECTOR3(sx, 1, sz));
}

// The last living particle moves into slot j, so the caller must look at j again without
// advancing. Order is not kept, and live must be above 0.
void ParticleSystem::Remove(int j) {
  particles[j] = particles[live - 1];
  --live;
}

// The funnel widens with the square of the height and turns more slowly where it is wide. With
// shape 0.003 and width 2, a height of 100 gives r = 32 and w = 1000 / 33, about 30 radians per
// second; at height 0, w is about 333.
void ParticleSystem::Whirl(Particle& p, float dt, const D3DXVECTOR3& f) {
  const float h = p.position.y - p.funnelCentre.y;
  const float r = h * h * desc.funnelShape + desc.funnelWidth;
  const float w = 1000.0f / (r + 1.0f);
  const float hx = p.position.x - p.funnelCentre.x, hz = p.position.z - p.funnelCentre.z;
  // Within the ring plus a margin of 2, x and z are set from the turned direction and just the
  // height follows the velocity; gravity is left out here.
  if (std::sqrt(hx * hx + hz * hz) <= r + 2.0f) {
    D3DXMATRIX turn;
    D3DXMatrixRotationAxis(&turn, &desc.funnelAxis, dt * w);
    p.direction = Turned(p.direction, turn);
    p.velocity += f * dt;
    p.position.x = p.funnelCentre.x + r * p.direction.x;
    p.position.z = p.funnelCentre.z + r * p.direction.z;
    p.position.y += dt * p.velocity.y;
    // At the top the particle leaves along the tangent, and clearing funnel sends it down the
    // ordinary path in Update from the next step.
    if (h >= desc.funnelHeight) {
      p.funnel = 0;
      const D3DXVECTOR3 out = Unit(Cross(p.direction, desc.funnelAxis)) * (0.1f * r * w);
      p.velocity.x = out.x;
      p.velocity.z = out.z;
    }
  } else {
    p.velocity += (f - desc.gravity) * dt;
    p.position += p.velocity * dt;
    p.direction = Unit(D3DXVECTOR3(p.position.x - p.funnelCentre.x, 0, p.position.z - p.funnelCentre.z));
  }
}

void ParticleSystem::MoveEmitter(float time) {
  // The shift follows the running time, not the step length: a time of 7 gives 0.1 a call and 70
  // gives 1.
  const float step = time / 70.0f;
  const D3DXVECTOR3 old = desc.funnelCentre;
  desc.funnelCentre.x += step;
  if (birthShape) {
    D3DXVECTOR3 d = birthShape->Centre() - old;
    if (D3DXVec3Length(&d) <= desc.funnelWidth) birthShape->Centre().x += step;
  }
  for (int j = 0; j < live; ++j) particles[j].funnelCentre.x += step;
}

void ParticleSystem::Update(float dt, const Camera& camera) {
  const D3DXVECTOR3 eye = camera.Eye, view = camera.Dir, camUp = camera.Up;
  // At most one burst per call, and the timer restarts from 0: with an interval of 0.0001 and a
  // step of 0.01 one burst is born, not 100.
  if (live < MAX_PARTICLES && emissionTimer >= desc.interval) {
    const int n = std::min(std::max(desc.burstSize, 0), MAX_PARTICLES - live);
    for (int i = 0; i < n; ++i) Emit(live + i);
    live += n;
    emissionTimer = 0;
  }
  const int copies = desc.radial ? 1 + RADIAL_COPIES : 1;
  for (int j = 0; j < live;) {
    Particle& p = particles[j];
    if (p.age < 0) {
      p.age += dt;
      ++j;
      continue;
    }
    if (p.age >= desc.lifetime) {
      Remove(j);
      continue;
    }
    // The copies hold the state from before this step's move and lie past the living particles.
    // With 90 alive, particle 0 goes to slots 90, 180 and so on up to 900.
    if (copies > 1)
      for (int k = 1; k <= RADIAL_COPIES && j + k * live < MAX_PARTICLES; ++k) particles[j + k * live] = p;
    // runningTime is the same for the whole loop, so a swinging point advances once per step
    // however many particles ask.
    const D3DXVECTOR3 f = force.Apply(dt, p.position, runningTime);
    if (desc.funnelHeight > 0 && p.funnel) {
      Whirl(p, dt, f);
    } else {
      D3DXVECTOR3 s(0, 0, 0);
      if (desc.sway != 0) {
        p.swayPhase += p.swaySpeed;
        if (p.swayPhase <= 0 || p.swayPhase >= 1) p.swaySpeed = -p.swaySpeed;
        const D3DXVECTOR3 a(p.swayDirection.x, 0, p.swayDirection.z);
        // mix equals a * (1 - 2 * swayPhase): it points along a below 0.5, against it above, and
        // vanishes at 0.5, where the test avoids normalising a zero vector. The push has size sway
        // times the squared vertical speed, so 0.01 at speed 10 gives 1.
        const D3DXVECTOR3 mix = a * (1 - p.swayPhase) - a * p.swayPhase;
        if (D3DXVec3LengthSq(&mix) > 0) s = Unit(mix) * (desc.sway * p.velocity.y * p.velocity.y);
      }
      // Gravity is subtracted, so a positive y pulls down. The position then uses the velocity
      // just updated.
      p.velocity += (f - desc.gravity + s) * dt;
      p.position += p.velocity * dt;
    }
    // Drops die where they land: inside the kill shape.
    if (killShape && killShape->Contains(p.position)) {
      Remove(j);
      continue;
    }
    if (desc.bounce && p.position.y <= desc.floorHeight) {
      p.velocity.y = -p.velocity.y / desc.bounceDivisor;
      p.width *= desc.bounceSizeFactor;
      p.height *= desc.bounceSizeFactor;
    }
    p.width += dt * desc.growth;
    p.height += dt * desc.growth;
    // t falls from 1 at birth towards 0, so the colour runs from fade + final to final. In preset
    // 1 green goes from 1 to 0.2 and alpha from 0.9 to 0. The division is defined because age is
    // at least 0 and below lifetime here.
    const float t = 1.0f - p.age / desc.lifetime;
    p.a = t * desc.fade.a + desc.final.a;
    p.r = t * desc.fade.r + desc.final.r;
    p.g = t * desc.fade.g + desc.final.g;
    p.b = t * desc.fade.b + desc.final.b;
    p.age += dt;
    ++j;
  }
  emissionTimer += dt;
  if (desc.funnelHeight > 0) MoveEmitter(runningTime);
  if (desc.followCamera && birthShape) {
    const D3DXVECTOR3 ahead = Unit(D3DXVECTOR3(view.x, 0, view.z));
    birthShape->Centre().x = eye.x + desc.followDistance * ahead.x;
    birthShape->Centre().z = eye.z + desc.followDistance * ahead.z;
  }
  runningTime += dt;

  quads = std::min(live * copies, MAX_VERTICES / 6);
  for (int q = 0; q < quads; ++q) {
    const Particle& p = particles[q];
    const D3DXVECTOR3 to = p.position - eye;
    const D3DXVECTOR3 right = Unit(Cross(to, camUp));
    const D3DXVECTOR3 up = Unit(Cross(right, to));
    const DWORD color = ColorBytes(p.r, p.g, p.b, p.a);
    for (int k = 0; k < 6; ++k) {
      Vertex& v = cpu[q * 6 + k];
      // width and height are half sizes: a width of 2 spans 4 units.
      v.p = p.position + right * (LeftCorner(k) ? -p.width : p.width) +
            up * (LowCorner(k) ? -p.height : p.height);
      v.color = color;
    }
  }
  if (vertexBuffer && quads > 0) {
    BYTE* out = nullptr;
    const UINT bytes = UINT(quads * 6 * VERTEX_SIZE);
    if (SUCCEEDED(vertexBuffer->Lock(0, bytes, &out, 0)) && out) {
      std::memcpy(out, cpu, bytes);
      vertexBuffer->Unlock();
    }
  }
}

void ParticleSystem::Render() {
  if (live <= 0) return;
  Billboard::Draw(device, vertexBuffer, texture.Get(), 0, 2 * std::min(live, MAX_VERTICES / 6), true,
                  desc.vertexColor ? D3DTA_DIFFUSE : D3DTA_TEXTURE);
}

// Clearing the pointers lets the destructor call this again without freeing the shapes or the
// buffer twice; device is borrowed and not released.
void ParticleSystem::Release() {
  if (vertexBuffer) vertexBuffer->Release();
  vertexBuffer = nullptr;
  texture.Release();
  delete birthShape;
  delete killShape;
  birthShape = killShape = nullptr;
  live = quads = 0;
}
