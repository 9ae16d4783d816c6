// The match view of one hall, as the arena viewer, the arena benchmark and the picture tests
// draw it: both room parts (lightmapped .tbm or plain .eff), the world's scenery models in
// their match places, the table net, the ball and both rackets, seen from the settled match
// camera with the match light and ambient grey. Loaded once, drawn as often as asked, in the
// order the match draws: lit models, unlit scenery, late lit models, players, nets.
#pragma once
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>
#include "platform/d3d8/d3d8.h"
#include "platform/d3dx8/d3dx8.h"
#include "scene/Camera.h"
#include "scene/GameModel.h"
#include "scene/LightSet.h"
#include "scene/NSLoader.h"
#include "scene/TextureRef.h"

class ArenaScene {
 public:
  // world 1..4; lightmapped rooms or plain ones; ends 1, or -1 after a change of ends.
  // False (after a line on stderr) when a room part does not load.
  bool Load(IDirect3DDevice8* dev, NSLoader::Loader* loader, int world, bool lightmapped, float ends = 1.0f) {
    dev_ = dev;
    loader_ = loader;
    world_ = world;
    const float e = ends;
    const D3DXVECTOR3 fwd(0, 0, e);
    D3DXVECTOR3 roomAt = world == 1   ? D3DXVECTOR3(-2000 * e, -760, -3000 * e)
                         : world == 2 ? D3DXVECTOR3(0, -760, -5000 * e)
                         : world == 3 ? D3DXVECTOR3(1000 * e, -760, 1000 * e)
                                      : D3DXVECTOR3(-2000 * e, -760, 0);
    for (int part = 1; part <= 2; ++part) {
      char name[32];
      std::snprintf(name, sizeof name, lightmapped ? "roomsh0%d%d.tbm" : "room0%d%d.eff", world, part);
      if (!Add(lit_, name, roomAt, fwd)) return false;
    }
    nets_.push_back(D3DXVECTOR3(0, 0, 0));
    if (world == 1) {
      netScale_ = 0.1f;
      float sx = -e, sz = -e;
      for (D3DXVECTOR3 p : {D3DXVECTOR3(4000 * sx, 0, 0), D3DXVECTOR3(4000 * sx, 0, 6000 * sz),
                            D3DXVECTOR3(0, 0, 6000 * sz)})
        nets_.push_back(p * 0.1f);
    }
    if (world == 2) {
      Add(unlit_, "sky001.eff", roomAt, fwd);
      Add(unlit_, "Klksa001.eff", roomAt, fwd);
      Add(litLate_, "fire001.eff", roomAt, fwd);
      const float c[6][2] = {{-2300, 1300}, {0, 2700}, {2300, 1300}, {2300, -1300}, {0, -2700}, {-2300, -1300}};
      for (auto& p : c) {
        // Flames face away from the eye.
        D3DXVECTOR3 at(p[0], -460, p[1]), eye(0, 1000, -2870);
        D3DXVECTOR3 f = at - eye;
        f.y = 0;
        Add(unlit_, "fire002.eff", at, f);
      }
    }
    if (world == 4) {
      Add(unlit_, "ekran001.eff", roomAt, fwd);
      Add(unlit_, "krepl001.eff", D3DXVECTOR3(0, 0, 0), fwd);
    }
    // Near racket behind the player's end, far racket over the opponent's; the ball in flight.
    Add(players_, "raket001.eff", D3DXVECTOR3(260, 180, -1550), D3DXVECTOR3(0.2f, 0, 1));
    Add(players_, "raket001.eff", D3DXVECTOR3(-300, 220, 1600), D3DXVECTOR3(0.3f, 0, -1));
    Add(players_, "ball001.eff", D3DXVECTOR3(120, 260, -300), D3DXVECTOR3(0, 0, 1));
    loader->LoadTexture("Data\\Textures\\Game\\Setka001.tga", netTex_);

    eye_ = D3DXVECTOR3(0, 1000, -2870);
    dir_ = D3DXVECTOR3(0, -1000, 2870);
    D3DXVec3Normalize(&dir_, &dir_);
    if (world == 1) {
      // The match draws world 1 at one tenth of its size.
      for (auto* list : {&lit_, &players_})
        for (auto& m : *list) {
          D3DXVECTOR3 p, f, u;
          m->GetFrame(&p, &f, &u);
          m->SetScale(0.1f, 0.1f, 0.1f);
          p = p * 0.1f;
          m->SetFrame(&p, &f, &u);
        }
      eye_ = eye_ * 0.1f;
    }
    lights_.SetDevice(dev);
    int li = 0;
    lights_.AddLight(D3DLIGHT_POINT, &li);
    D3DXVECTOR3 lp(0, 3000, -3000);
    lights_.SetVector(li, LightSet::VEC_POSITION, &lp);
    lights_.SetParam(li, LightSet::PARAM_RANGE, 8000);
    lights_.Enable(li, true);
    BuildNet();
    return true;
  }

  // One frame between BeginScene and EndScene (no Present).
  void Draw() {
    IDirect3DDevice8* dev = dev_;
    Camera cam;
    cam.SetDevice(dev);
    cam.SetProjection(1.0471976f, 0.8028515f, 0.0001f, 100.0f);
    D3DXVECTOR3 up(0, 1, 0);
    cam.SetView(&eye_, &dir_, &up);
    dev->SetRenderState(D3DRS_ZENABLE, TRUE);
    dev->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    dev->SetRenderState(D3DRS_LIGHTING, TRUE);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    dev->SetRenderState(D3DRS_AMBIENT, world_ <= 2 ? 0x78787878 : 0x96969696);
    dev->BeginScene();
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0);
    if (world_ == 2) {
      dev->SetRenderState(D3DRS_FOGENABLE, TRUE);
      dev->SetRenderState(D3DRS_FOGCOLOR, 0xFFFFFFFF);
      dev->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
      dev->SetRenderState(D3DRS_FOGSTART, FloatBits(0));
      dev->SetRenderState(D3DRS_FOGEND, FloatBits(40000));
    }
    for (auto& m : lit_) m->RenderIfVisible(0);
    dev->SetRenderState(D3DRS_LIGHTING, FALSE);
    for (auto& m : unlit_) m->RenderIfVisible(0);
    dev->SetRenderState(D3DRS_LIGHTING, TRUE);
    for (auto& m : litLate_) m->RenderIfVisible(0);
    if (world_ == 1) dev->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    for (auto& m : players_) m->RenderIfVisible(0);
    dev->SetRenderState(D3DRS_NORMALIZENORMALS, FALSE);
    for (const D3DXVECTOR3& n : nets_) DrawNet(n);
    dev->SetRenderState(D3DRS_FOGENABLE, FALSE);
    dev->EndScene();
  }

 private:
  static DWORD FloatBits(float f) {
    DWORD d;
    std::memcpy(&d, &f, 4);
    return d;
  }

  GameModel* Add(std::vector<std::unique_ptr<GameModel>>& list, const char* file, D3DXVECTOR3 pos, D3DXVECTOR3 fwd) {
    auto m = std::make_unique<GameModel>();
    if (!m->Load(loader_, file)) {
      std::fprintf(stderr, "arena: %s does not load\n", file);
      return nullptr;
    }
    D3DXVECTOR3 up(0, 1, 0);
    m->SetFrame(&pos, &fwd, &up);
    list.push_back(std::move(m));
    return list.back().get();
  }

  // The flat net as the match builds it: ten cells across, one row, centred on the origin.
  void BuildNet() {
    const float s = netScale_, len = 1730 * s, h = 150 * s, bottom = 2.5f * s;
    net_.clear();
    for (int i = 0; i < 10; ++i) {
      float x0 = i / 10.0f * len - len / 2, x1 = (i + 1) / 10.0f * len - len / 2;
      float y0 = bottom, y1 = h + bottom;
      NetVertex q[6] = {{x0, y0, 0, 0, 1}, {x0, y1, 0, 0, 0}, {x1, y0, 0, 1, 1},
                        {x1, y0, 0, 1, 1}, {x0, y1, 0, 0, 0}, {x1, y1, 0, 1, 0}};
      net_.insert(net_.end(), q, q + 6);
    }
  }

  void DrawNet(D3DXVECTOR3 at) {
    IDirect3DDevice8* d = dev_;
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, at.x, at.y, at.z);
    d->SetTransform(D3DTS_WORLD, &world);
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
    d->SetVertexShader(D3DFVF_XYZ | D3DFVF_TEX1);
    d->SetTexture(0, netTex_.Get());
    d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, UINT(net_.size() / 3), net_.data(), sizeof(NetVertex));
    d->SetTexture(0, nullptr);
    d->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    d->SetRenderState(D3DRS_LIGHTING, TRUE);
  }

  struct NetVertex {
    float x, y, z, u, v;
  };
  IDirect3DDevice8* dev_ = nullptr;
  NSLoader::Loader* loader_ = nullptr;
  int world_ = 1;
  std::vector<std::unique_ptr<GameModel>> lit_, unlit_, litLate_, players_;
  TextureRef netTex_;
  std::vector<D3DXVECTOR3> nets_;  // net centres (match frame)
  float netScale_ = 1;
  std::vector<NetVertex> net_;
  D3DXVECTOR3 eye_, dir_;
  LightSet lights_;
};
