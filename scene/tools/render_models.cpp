// render_models [game directory] [output directory]
// Draws every model (.eff) and room (.tbm) under "Data\Models" of the game directory from
// four angles and writes one PNG per file with the four views side by side (front, side,
// three-quarter from above, top; rooms show the match camera's view instead of the top),
// for the contact sheet of the data.
#include <SDL2/SDL.h>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "app/Globals.h"
#include "platform/d3d8/D3D8Linux.h"
#include "platform/win32/Path.h"
#include "scene/Camera.h"
#include "scene/GameModel.h"
#include "scene/LightSet.h"
#include "scene/NSLoader.h"
#include "scene/tools/ToolStart.h"
#include "scene/tools/PngWrite.h"

namespace {

const int kView = 320, kViewH = 240;

bool HasExtension(const std::string& name, const char* ext) {
  size_t n = std::strlen(ext);
  return name.size() > n && ::strcasecmp(name.c_str() + name.size() - n, ext) == 0;
}

// Looks along -from (so from points from the model to the eye) at the sphere (centre, radius); with inside set, from the match camera's
// place in a room (the match table of a room file stands at (2000, 760, 3000)).
void DrawView(IDirect3DDevice8* dev, GameModel& m, const D3DXVECTOR3& centre, float radius,
              const D3DXVECTOR3& from, bool inside) {
  D3DXVECTOR3 dir = from * -1.0f;
  float len = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
  dir = dir / len;
  float dist = radius / std::sin(0.8028515f / 2);
  D3DXVECTOR3 eye = centre - dir * dist;
  if (inside) {
    eye = D3DXVECTOR3(2700, 1960, 200);
    D3DXVECTOR3 to = D3DXVECTOR3(2000, 760, 3000) - eye;
    dir = to / std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
    dist = 3000;
  }
  D3DXVECTOR3 up = std::fabs(dir.y) > 0.99f ? D3DXVECTOR3(0, 0, 1) : D3DXVECTOR3(0, 1, 0);
  Camera cam;
  cam.SetDevice(dev);
  cam.SetProjection(1.0471976f, 0.8028515f, 0.0001f, 100.0f);
  cam.SetView(&eye, &dir, &up);
  LightSet lights;
  lights.SetDevice(dev);
  int index;
  lights.AddLight(D3DLIGHT_POINT, &index);
  D3DXVECTOR3 lightAt = eye + D3DXVECTOR3(0, dist * 0.5f, 0);
  lights.SetVector(index, LightSet::VEC_POSITION, &lightAt);
  lights.SetParam(index, LightSet::PARAM_RANGE, dist * 10 + 100000);
  lights.Enable(index, true);
  dev->SetRenderState(D3DRS_LIGHTING, TRUE);
  dev->SetRenderState(D3DRS_ZENABLE, TRUE);
  dev->SetRenderState(D3DRS_AMBIENT, 0x60606060);
  dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  dev->BeginScene();
  dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF303848, 1.0f, 0);
  m.Render(Model::RENDER_NORMAL);
  m.Render(Model::RENDER_OVERLAY);
  dev->EndScene();
}

}  // namespace

int main(int argc, char** argv) {
  RenderTool tool;
  if (!StartRenderTool("render_models", argc, argv, "model_shots", kView, kViewH, tool)) return 1;
  const std::string& outDir = tool.outDir;
  IDirect3DDevice8* dev = tool.device;
  SDL_Window* window = tool.window;
  NSLoader::Loader loader;
  loader.Init(dev);
  AddGameSearchPaths(loader);

  std::vector<std::string> files;
  std::string modelDir = ResolvePath("Data\\Models");
  if (DIR* d = ::opendir(modelDir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (HasExtension(n, ".eff") || HasExtension(n, ".tbm")) files.push_back(n);
    }
    ::closedir(d);
  }
  std::sort(files.begin(), files.end());
  int failed = 0;
  // Directions from the model to the eye: the player's side (-z), the right side, three-quarter
  // from above on the player's side, and straight down.
  const D3DXVECTOR3 angles[4] = {D3DXVECTOR3(0, 0, -1), D3DXVECTOR3(1, 0, 0),
                                 D3DXVECTOR3(-1, 0.8f, -1), D3DXVECTOR3(0, 1, 0.001f)};
  std::vector<uint32_t> sheet((size_t)kView * 2 * kViewH * 2), view((size_t)kView * kViewH);
  for (const std::string& name : files) {
    GameModel m;
    if (!m.Load(&loader, name.c_str())) {
      std::fprintf(stderr, "render_models: %s does not load (%s)\n", name.c_str(),
                   Utility->LastCheckpoint());
      ++failed;
      continue;
    }
    D3DXVECTOR3 origin(0, 0, 0), fwd(0, 0, 1);
    m.SetFrame(&origin, &fwd, nullptr);
    D3DXVECTOR3 centre;
    float radius;
    m.GetBoundingSphere(&centre, &radius);
    radius = std::max(m.Radius, 1.0f);
    for (int a = 0; a < 4; ++a) {
      bool room = ::strncasecmp(name.c_str(), "room", 4) == 0;
      DrawView(dev, m, centre, radius, angles[a], room && a == 3);
      D3D8_ReadBackBuffer(dev, 0, 0, kView, kViewH, view.data());
      for (int y = 0; y < kViewH; ++y)
        std::copy(view.begin() + (size_t)y * kView, view.begin() + (size_t)(y + 1) * kView,
                  sheet.begin() + ((size_t)(a / 2) * kViewH + y) * kView * 2 + (a % 2) * kView);
    }
    std::string out = outDir + "/" + name + ".png";
    if (!WritePng(out.c_str(), kView * 2, kViewH * 2, sheet.data())) ++failed;
    std::printf("%s: %u triangles, %d materials, radius %.0f -> %s\n", name.c_str(),
                m.TriangleCount, m.MaterialCount, m.Radius, out.c_str());
  }
  loader.Release();
  dev->Release();
  SDL_DestroyWindow(window);
  SDL_Quit();
  std::printf("%zu files, %d failed\n", files.size(), failed);
  return failed ? 2 : 0;
}
