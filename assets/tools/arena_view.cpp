// arena_view [game directory] [output directory] [name prefix]
// Draws each of the four halls as a match shows it: both room parts (lightmapped .tbm and plain
// .eff), the world's scenery models in their match places, the table net, the ball and both
// rackets, seen from the settled match camera with the match light and ambient grey, at
// 1024 x 768. Writes <prefix>_w<N>_<lm|plain>[_end2].png (end2: after a change of ends).
#include <SDL2/SDL.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "app/Globals.h"
#include "platform/d3d8/D3D8Linux.h"
#include "scene/Camera.h"
#include "scene/GameModel.h"
#include "scene/LightSet.h"
#include "scene/NSLoader.h"
#include "scene/TextureRef.h"
#include "scene/tools/ToolStart.h"
#include "scene/tools/PngWrite.h"

namespace {

const int kW = 1024, kH = 768;

DWORD FloatBits(float f) {
  DWORD d;
  std::memcpy(&d, &f, 4);
  return d;
}

struct Scene {
  IDirect3DDevice8* dev;
  NSLoader::Loader* loader;
  std::vector<std::unique_ptr<GameModel>> lit, unlit, litLate, players;
  TextureRef netTex;
  std::vector<D3DXVECTOR3> nets;  // net centres (match frame)
  float netScale = 1;

  GameModel* Add(std::vector<std::unique_ptr<GameModel>>& list, const char* file, D3DXVECTOR3 pos,
                 D3DXVECTOR3 fwd, D3DXVECTOR3 up = D3DXVECTOR3(0, 1, 0)) {
    auto m = std::make_unique<GameModel>();
    if (!m->Load(loader, file)) {
      std::fprintf(stderr, "arena_view: %s does not load\n", file);
      return nullptr;
    }
    m->SetFrame(&pos, &fwd, &up);
    list.push_back(std::move(m));
    return list.back().get();
  }
};

// The flat net as the match builds it: ten cells across, one row, z = position z.
void DrawNet(IDirect3DDevice8* d, IDirect3DTexture8* tex, D3DXVECTOR3 at, float s) {
  struct V { float x, y, z, u, v; };
  const float len = 1730 * s, h = 150 * s, bottom = 2.5f * s;
  std::vector<V> v;
  for (int i = 0; i < 10; ++i) {
    float x0 = i / 10.0f * len - len / 2 + at.x, x1 = (i + 1) / 10.0f * len - len / 2 + at.x;
    float y0 = bottom + at.y, y1 = h + bottom + at.y, z = at.z;
    V q[6] = {{x0, y0, z, 0, 1}, {x0, y1, z, 0, 0}, {x1, y0, z, 1, 1},
              {x1, y0, z, 1, 1}, {x0, y1, z, 0, 0}, {x1, y1, z, 1, 0}};
    v.insert(v.end(), q, q + 6);
  }
  D3DXMATRIX id;
  D3DXMatrixIdentity(&id);
  d->SetTransform(D3DTS_WORLD, &id);
  d->SetRenderState(D3DRS_LIGHTING, FALSE);
  d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  d->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  d->SetVertexShader(0x102);
  d->SetTexture(0, tex);
  d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 20, v.data(), sizeof(V));
  d->SetTexture(0, nullptr);
  d->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  d->SetRenderState(D3DRS_LIGHTING, TRUE);
}

// One world with scenery signs X = Z = 1 and facing e; lightmapped or plain rooms.
bool RenderWorld(IDirect3DDevice8* dev, NSLoader::Loader* loader, int w, bool lm, float e,
                 std::vector<uint32_t>& pixels) {
  Scene s{dev, loader, {}, {}, {}, {}, {}, {}, 1};
  const D3DXVECTOR3 fwd(0, 0, e);
  D3DXVECTOR3 roomAt = w == 1   ? D3DXVECTOR3(-2000 * e, -760, -3000 * e)
                       : w == 2 ? D3DXVECTOR3(0, -760, -5000 * e)
                       : w == 3 ? D3DXVECTOR3(1000 * e, -760, 1000 * e)
                                : D3DXVECTOR3(-2000 * e, -760, 0);
  for (int part = 1; part <= 2; ++part) {
    char name[32];
    std::snprintf(name, sizeof name, lm ? "roomsh0%d%d.tbm" : "room0%d%d.eff", w, part);
    if (!s.Add(s.lit, name, roomAt, fwd)) return false;
  }
  s.nets.push_back(D3DXVECTOR3(0, 0, 0));
  if (w == 1) {
    s.netScale = 0.1f;
    float sx = -e, sz = -e;
    for (D3DXVECTOR3 p : {D3DXVECTOR3(4000 * sx, 0, 0), D3DXVECTOR3(4000 * sx, 0, 6000 * sz),
                          D3DXVECTOR3(0, 0, 6000 * sz)})
      s.nets.push_back(p * 0.1f);
  }
  if (w == 2) {
    s.Add(s.unlit, "sky001.eff", roomAt, fwd);
    s.Add(s.unlit, "Klksa001.eff", roomAt, fwd);
    s.Add(s.litLate, "fire001.eff", roomAt, fwd);
    const float c[6][2] = {{-2300, 1300}, {0, 2700}, {2300, 1300}, {2300, -1300}, {0, -2700}, {-2300, -1300}};
    for (auto& p : c) {
      // Flames face away from the eye.
      D3DXVECTOR3 at(p[0], -460, p[1]), eye(0, 1000, -2870);
      D3DXVECTOR3 f = at - eye;
      f.y = 0;
      s.Add(s.unlit, "fire002.eff", at, f);
    }
  }
  if (w == 4) {
    s.Add(s.unlit, "ekran001.eff", roomAt, fwd);
    s.Add(s.unlit, "krepl001.eff", D3DXVECTOR3(0, 0, 0), fwd);
  }
  // Near racket behind the player's end, far racket over the opponent's; the ball in flight.
  s.Add(s.players, "raket001.eff", D3DXVECTOR3(260, 180, -1550), D3DXVECTOR3(0.2f, 0, 1));
  s.Add(s.players, "raket001.eff", D3DXVECTOR3(-300, 220, 1600), D3DXVECTOR3(0.3f, 0, -1));
  s.Add(s.players, "ball001.eff", D3DXVECTOR3(120, 260, -300), D3DXVECTOR3(0, 0, 1));
  loader->LoadTexture("Data\\Textures\\Game\\Setka001.tga", s.netTex);

  D3DXVECTOR3 eye(0, 1000, -2870), dir(0, -1000, 2870), up(0, 1, 0);
  D3DXVec3Normalize(&dir, &dir);
  if (w == 1) {
    // The match draws world 1 at one tenth of its size.
    for (auto* list : {&s.lit, &s.players})
      for (auto& m : *list) {
        D3DXVECTOR3 p, f, u;
        m->GetFrame(&p, &f, &u);
        m->SetScale(0.1f, 0.1f, 0.1f);
        p = p * 0.1f;
        m->SetFrame(&p, &f, &u);
      }
    eye = eye * 0.1f;
  }
  Camera cam;
  cam.SetDevice(dev);
  cam.SetProjection(1.0471976f, 0.8028515f, 0.0001f, 100.0f);
  cam.SetView(&eye, &dir, &up);
  LightSet lights;
  lights.SetDevice(dev);
  int li = 0;
  lights.AddLight(D3DLIGHT_POINT, &li);
  D3DXVECTOR3 lp(0, 3000, -3000);
  lights.SetVector(li, LightSet::VEC_POSITION, &lp);
  lights.SetParam(li, LightSet::PARAM_RANGE, 8000);
  lights.Enable(li, true);

  dev->SetRenderState(D3DRS_ZENABLE, TRUE);
  dev->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
  dev->SetRenderState(D3DRS_LIGHTING, TRUE);
  dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  dev->SetRenderState(D3DRS_AMBIENT, w <= 2 ? 0x78787878 : 0x96969696);
  dev->BeginScene();
  dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0);
  if (w == 2) {
    dev->SetRenderState(D3DRS_FOGENABLE, TRUE);
    dev->SetRenderState(D3DRS_FOGCOLOR, 0xFFFFFFFF);
    dev->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    dev->SetRenderState(D3DRS_FOGSTART, FloatBits(0));
    dev->SetRenderState(D3DRS_FOGEND, FloatBits(40000));
  }
  for (auto& m : s.lit) m->RenderIfVisible(0);
  dev->SetRenderState(D3DRS_LIGHTING, FALSE);
  for (auto& m : s.unlit) m->RenderIfVisible(0);
  dev->SetRenderState(D3DRS_LIGHTING, TRUE);
  for (auto& m : s.litLate) m->RenderIfVisible(0);
  if (w == 1) dev->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
  for (auto& m : s.players) m->RenderIfVisible(0);
  dev->SetRenderState(D3DRS_NORMALIZENORMALS, FALSE);
  for (const D3DXVECTOR3& n : s.nets) DrawNet(dev, s.netTex.Get(), n, s.netScale);
  dev->SetRenderState(D3DRS_FOGENABLE, FALSE);
  dev->EndScene();
  pixels.assign((size_t)kW * kH, 0);
  D3D8_ReadBackBuffer(dev, 0, 0, kW, kH, pixels.data());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string prefix = argc > 3 ? argv[3] : "arena";
  RenderTool tool;
  if (!StartRenderTool("arena_view", argc, argv, "arena_shots", kW, kH, tool)) return 1;
  const std::string& outDir = tool.outDir;
  IDirect3DDevice8* dev = tool.device;
  SDL_Window* window = tool.window;
  int failed = 0;
  {
    NSLoader::Loader loader;
    loader.Init(dev);
    AddGameSearchPaths(loader);
    std::vector<uint32_t> px;
    for (int w = 1; w <= 4; ++w)
      for (int variant = 0; variant < 3; ++variant) {
        bool lm = variant != 1;
        float e = variant == 2 ? -1.0f : 1.0f;
        if (!RenderWorld(dev, &loader, w, lm, e, px)) {
          ++failed;
          continue;
        }
        std::string out = outDir + "/" + prefix + "_w" + std::to_string(w) + (lm ? "_lm" : "_plain") +
                          (e < 0 ? "_end2" : "") + ".png";
        if (!WritePng(out.c_str(), kW, kH, px.data())) ++failed;
        else std::printf("%s\n", out.c_str());
      }
    loader.Release();
  }
  dev->Release();
  SDL_DestroyWindow(window);
  SDL_Quit();
  return failed ? 2 : 0;
}
