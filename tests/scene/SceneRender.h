// Drawing a scene as a match frame does (lights, ambient, culling, camera, normal pass then
// overlay pass) and reading it back, shared by the render test, the benchmark and tools.
#pragma once
#include <cmath>
#include <vector>
#include "platform/d3d8/D3D8Linux.h"
#include "scene/Camera.h"
#include "scene/LightSet.h"
#include "scene/Model.h"

namespace scenetest {

// The match's light and camera: one point light above side 1, grey ambient 120, clockwise
// triangles culled; eye behind side 1 looking at the net.
struct MatchView {
  LightSet lights;
  Camera camera;
  float eyeScale = 1.0f;  // world 1 draws its hall at one tenth of the size

  bool Setup(IDirect3DDevice8* dev) {
    lights.SetDevice(dev);
    int index = -1;
    if (FAILED(lights.AddLight(D3DLIGHT_POINT, &index))) return false;
    lights.SetColor(index, LightSet::COLOR_DIFFUSE, 1, 1, 1, 1);
    lights.SetColor(index, LightSet::COLOR_SPECULAR, 1, 1, 1, 1);
    lights.SetParam(index, LightSet::PARAM_RANGE, 8000);
    lights.SetParam(index, LightSet::PARAM_ATTENUATION0, 1);
    D3DXVECTOR3 pos(0, 3000, -3000);
    lights.SetVector(index, LightSet::VEC_POSITION, &pos);
    lights.Enable(index, true);
    camera.SetDevice(dev);
    camera.SetProjection(1.0471976f, 0.8028515f, 0.0001f, 100.0f);
    D3DXVECTOR3 eye(700 * eyeScale, 1200 * eyeScale, -2800 * eyeScale);
    float len = std::sqrt(700.f * 700 + 1200.f * 1200 + 2800.f * 2800);
    D3DXVECTOR3 dir(-700 / len, -1200 / len, 2800 / len), up(0, 1, 0);
    camera.SetView(&eye, &dir, &up);
    return true;
  }
};

inline void BeginFrame(IDirect3DDevice8* dev, D3DCOLOR clear) {
  dev->SetRenderState(D3DRS_LIGHTING, TRUE);
  dev->SetRenderState(D3DRS_ZENABLE, TRUE);
  dev->SetRenderState(D3DRS_AMBIENT, 0x78787878);
  dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  dev->BeginScene();
  dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, clear, 1.0f, 0);
}

// Normal materials of every model first, then the overlay materials.
inline void DrawModels(const std::vector<Model*>& models) {
  for (Model* m : models) m->Render(Model::RENDER_NORMAL);
  for (Model* m : models) m->Render(Model::RENDER_OVERLAY);
}

struct Image {
  int width = 0, height = 0;
  std::vector<DWORD> argb;
  DWORD At(int x, int y) const { return argb[(size_t)y * width + x]; }
  int R(int x, int y) const { return (At(x, y) >> 16) & 255; }
  int G(int x, int y) const { return (At(x, y) >> 8) & 255; }
  int B(int x, int y) const { return At(x, y) & 255; }
};

inline Image ReadBack(IDirect3DDevice8* dev, int width, int height) {
  Image img;
  img.width = width;
  img.height = height;
  img.argb.resize((size_t)width * height);
  D3D8_ReadBackBuffer(dev, 0, 0, width, height, img.argb.data());
  return img;
}

// Where a world point lands on a width x height back buffer through the camera.
inline bool Project(const Camera& cam, const D3DXVECTOR3& p, int width, int height, float& sx, float& sy) {
  float v[4] = {p.x, p.y, p.z, 1}, e[4], c[4];
  for (int j = 0; j < 4; ++j) e[j] = v[0] * cam.View.m[0][j] + v[1] * cam.View.m[1][j] + v[2] * cam.View.m[2][j] + cam.View.m[3][j];
  for (int j = 0; j < 4; ++j)
    c[j] = e[0] * cam.Projection.m[0][j] + e[1] * cam.Projection.m[1][j] + e[2] * cam.Projection.m[2][j] + e[3] * cam.Projection.m[3][j];
  if (c[3] <= 0) return false;
  sx = (c[0] / c[3] + 1) * 0.5f * width;
  sy = (1 - c[1] / c[3]) * 0.5f * height;
  return true;
}

}  // namespace scenetest

#include "scene/GameModel.h"
#include "scene/NSLoader.h"

namespace scenetest {

// The search paths the shell gives the loader (relative to the game directory).
inline void AddGamePaths(NSLoader::Loader& loader) {
  for (const char* p : {"Data\\Models", "Data\\Textures\\game", "Data\\Textures\\Interface",
                        "Data\\Textures\\game\\Pictures"})
    loader.AddPath(p);
}

// The world-1 hall as a match places it: both room parts 760 below the table top at the
// room centre (signs +1), the two rackets at the table ends, the ball over the near half;
// drawn at one tenth of the size with the eye moved in by the same factor.
struct World1Scene {
  GameModel room1, room2, nearRacket, farRacket, ball;

  bool Load(NSLoader::Loader& loader, bool lightmapped) {
    const char* r1 = lightmapped ? "roomsh011.tbm" : "room011.eff";
    const char* r2 = lightmapped ? "roomsh012.tbm" : "room012.eff";
    if (!room1.Load(&loader, r1) || !room2.Load(&loader, r2) ||
        !nearRacket.Load(&loader, "Raket001.eff") || !farRacket.Load(&loader, "Raket001.eff") ||
        !ball.Load(&loader, "ball001.eff"))
      return false;
    Place(room1, -2000, -760, -3000, 1);
    Place(room2, -2000, -760, -3000, 1);
    Place(nearRacket, 0, 200, -1370, 1);
    Place(farRacket, 0, 200, 1370, -1);
    Place(ball, 150, 250, -600, 1);
    for (Model* m : Models()) {
      m->SetScale(0.1f, 0.1f, 0.1f);
      D3DXVECTOR3 p;
      m->GetFrame(&p, nullptr, nullptr);
      p *= 0.1f;
      m->SetFrame(&p, nullptr, &m->FrameUp);
    }
    return true;
  }
  std::vector<Model*> Models() { return {&room1, &room2, &nearRacket, &farRacket, &ball}; }

 private:
  static void Place(GameModel& m, float x, float y, float z, float forwardZ) {
    D3DXVECTOR3 p(x, y, z), f(0, 0, forwardZ);
    m.SetFrame(&p, &f, nullptr);
  }
};

}  // namespace scenetest
