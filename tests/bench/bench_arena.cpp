// The match view of each of the four worlds (both room parts lightmapped or plain, scenery,
// table, nets, ball and rackets) drawn at 1024 x 768 in a loop, with Present and without frame
// pacing, so a frame costs what it draws. Reports, per world and room kind: frames per second
// of wall time (fps), CPU time of the whole process per frame (cpu_ms_per_frame, all threads:
// the software renderer draws on threads of its own) and per second of wall time (cores), and
// how many screens of fragments one frame shades (screens_shaded, when GL can count them) and
// how many of those pass the depth and stencil tests (screens_passed).
// Run under Xvfb with GAME_DIR set to the built game directory (default build/game).
#include <benchmark/benchmark.h>
#include <SDL2/SDL.h>
#include <unistd.h>
#include <cstdlib>
#include <memory>
#include <string>
#include "platform/d3d8/D3D8GL.h"
#include "platform/d3d8/D3D8Linux.h"
#include "platform/d3dx8/d3dx8.h"
#include "scene/tools/ArenaScene.h"
#include "tests/bench/BenchClock.h"

namespace {

const UINT kW = 1024, kH = 768;

struct Device {
  IDirect3DDevice8* dev = nullptr;
  SDL_Window* window = nullptr;
  std::unique_ptr<NSLoader::Loader> loader;
  bool tried = false;
};

Device& Shared() {
  static Device d;
  if (!d.tried) {
    d.tried = true;
    const char* game = std::getenv("GAME_DIR");
    if (::chdir(game ? game : "build/game") != 0) return d;
    d.dev = D3D8_CreateHiddenDevice(kW, kH, &d.window);
    if (!d.dev) return d;
    d.loader = std::make_unique<NSLoader::Loader>();
    d.loader->Init(d.dev);
    for (const char* p : {"Data\\Models", "Data\\Textures\\game", "Data\\Textures\\Interface",
                          "Data\\Textures\\game\\Pictures"})
      d.loader->AddPath(p);
  }
  return d;
}

// Fragments shaded by one drawing of the scene, in screens (0 when GL cannot count them; the
// software renderer counts every 4x4 block a triangle touches in full), and of them those that
// passed the depth and stencil tests.
double ScreensShaded(ArenaScene& scene, double* passed) {
  *passed = 0;
  if (!SDL_GL_ExtensionSupported("GL_ARB_pipeline_statistics_query")) return 0;
  GLuint q[2] = {};
  glGenQueries(2, q);
  glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, q[0]);
  glBeginQuery(GL_SAMPLES_PASSED, q[1]);
  scene.Draw();
  glEndQuery(GL_SAMPLES_PASSED);
  glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
  GLuint64 n = 0, p = 0;
  glGetQueryObjectui64v(q[0], GL_QUERY_RESULT, &n);
  glGetQueryObjectui64v(q[1], GL_QUERY_RESULT, &p);
  glDeleteQueries(2, q);
  *passed = double(p) / double(kW * kH);
  return double(n) / double(kW * kH);
}

void BM_MatchView(benchmark::State& state) {
  Device& d = Shared();
  if (!d.dev) {
    state.SkipWithError("no game directory or no OpenGL display (run under Xvfb, set GAME_DIR)");
    return;
  }
  ArenaScene scene;
  if (!scene.Load(d.dev, d.loader.get(), int(state.range(0)), state.range(1) != 0)) {
    state.SkipWithError("the world's models are missing (build game_data)");
    return;
  }
  DWORD pixel;
  for (int i = 0; i < 3; ++i) {  // warm: programs built, textures and buffers uploaded
    scene.Draw();
    d.dev->Present(nullptr, nullptr, nullptr, nullptr);
  }
  double passed = 0;
  double screens = ScreensShaded(scene, &passed);
  d.dev->Present(nullptr, nullptr, nullptr, nullptr);
  D3D8_ReadBackBuffer(d.dev, 0, 0, 1, 1, &pixel);
  FrameClock clock;
  for (auto _ : state) {
    scene.Draw();
    d.dev->Present(nullptr, nullptr, nullptr, nullptr);
    D3D8_ReadBackBuffer(d.dev, 0, 0, 1, 1, &pixel);  // waits for the frame to finish
  }
  clock.Report(state, double(state.iterations()));
  if (screens > 0) {
    state.counters["screens_shaded"] = screens;
    state.counters["screens_passed"] = passed;
  }
}
BENCHMARK(BM_MatchView)
    ->ArgsProduct({{1, 2, 3, 4}, {1, 0}})
    ->ArgNames({"world", "lightmapped"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.5)
    ->UseRealTime();

// The floor under every frame: clear, Present (the copy to the window and the swap) and the
// wait for the frame; with present 0 only the clear and the wait.
void BM_EmptyFrame(benchmark::State& state) {
  Device& d = Shared();
  if (!d.dev) {
    state.SkipWithError("no game directory or no OpenGL display (run under Xvfb, set GAME_DIR)");
    return;
  }
  DWORD pixel;
  FrameClock clock;
  for (auto _ : state) {
    d.dev->BeginScene();
    d.dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0);
    d.dev->EndScene();
    if (state.range(0)) d.dev->Present(nullptr, nullptr, nullptr, nullptr);
    D3D8_ReadBackBuffer(d.dev, 0, 0, 1, 1, &pixel);
  }
  clock.Report(state, double(state.iterations()));
}
BENCHMARK(BM_EmptyFrame)->Arg(1)->Arg(0)->ArgName("present")->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

// The game's own case: an 800 x 600 back buffer shown scaled in a 1024 x 768 window (the
// desktop keeps its mode), so Present copies and scales every frame. With moving 1 the
// picture changes every frame, as in a match (a still picture is scaled once).
void BM_EmptyScaledFrame(benchmark::State& state) {
  if (!Shared().dev) {
    state.SkipWithError("no game directory or no OpenGL display (run under Xvfb, set GAME_DIR)");
    return;
  }
  SDL_Window* window = nullptr;
  IDirect3DDevice8* dev = D3D8_CreateHiddenDeviceInWindow(800, 600, int(kW), int(kH), &window);
  if (!dev) {
    state.SkipWithError("no second device");
    return;
  }
  const bool moving = state.range(0) != 0;
  DWORD pixel, frame = 0;
  const double thread = BenchSeconds(CLOCK_THREAD_CPUTIME_ID);
  FrameClock clock;
  for (auto _ : state) {
    const DWORD colour = moving ? 0xFF000000u | (++frame & 0xFFu) << 8 : 0xFF000000u;
    dev->BeginScene();
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, colour, 1.0f, 0);
    dev->EndScene();
    dev->Present(nullptr, nullptr, nullptr, nullptr);
    D3D8_ReadBackBuffer(dev, 0, 0, 1, 1, &pixel);
  }
  clock.Report(state, double(state.iterations()));
  state.counters["main_thread_cpu_ms_per_frame"] =
      (BenchSeconds(CLOCK_THREAD_CPUTIME_ID) - thread) * 1000 / double(state.iterations());
  dev->Release();
  SDL_DestroyWindow(window);
}
BENCHMARK(BM_EmptyScaledFrame)->Arg(0)->Arg(1)->ArgName("moving")->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

// Eight full-screen layers per frame, to price a screen of fragments by what a layer uses.
// The argument is a set of features: 1 lit (a world quad in an orthographic view, else
// pre-transformed), 2 depth test (each layer in front of the last), 4 bilinear filter (else
// point), 8 mip-mapped texture, 16 a lightmap stage, 32 alpha blend.
enum LayerFeature { kLit = 1, kDepth = 2, kBilinear = 4, kMip = 8, kLightmap = 16, kBlend = 32 };
void BM_FullScreenLayers(benchmark::State& state) {
  Device& d = Shared();
  if (!d.dev) {
    state.SkipWithError("no game directory or no OpenGL display (run under Xvfb, set GAME_DIR)");
    return;
  }
  IDirect3DDevice8* dev = d.dev;
  const int f = int(state.range(0));
  IDirect3DTexture8* tex = nullptr;
  IDirect3DTexture8* lm = nullptr;
  D3DXCreateTexture(dev, 512, 512, (f & kMip) ? 0 : 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &tex);
  dev->CreateTexture(256, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &lm);
  for (IDirect3DTexture8* t : {tex, lm}) {
    for (DWORD l = 0; l < t->GetLevelCount(); ++l) {
      D3DSURFACE_DESC desc;
      t->GetLevelDesc(l, &desc);
      D3DLOCKED_RECT r;
      t->LockRect(l, &r, nullptr, 0);
      for (UINT y = 0; y < desc.Height; ++y)
        for (UINT x = 0; x < desc.Width; ++x)
          reinterpret_cast<DWORD*>(static_cast<BYTE*>(r.pBits) + y * r.Pitch)[x] =
              0x80000000u | ((x * 7) & 255) << 16 | ((y * 5) & 255) << 8 | ((x ^ y) & 255);
      t->UnlockRect(l);
    }
  }
  struct RhwVertex {
    float x, y, z, rhw, u, v, u2, v2;
  };
  struct WorldVertex {
    float x, y, z, nx, ny, nz, u, v, u2, v2;
  };
  const float W = float(kW), H = float(kH);
  RhwVertex rhw[4] = {{0, 0, 0.5f, 1, 0, 0, 0, 0}, {W, 0, 0.5f, 1, 4, 0, 1, 0}, {0, H, 0.5f, 1, 0, 3, 0, 1},
                      {W, H, 0.5f, 1, 4, 3, 1, 1}};
  WorldVertex world[4] = {{-W / 2, H / 2, 0.5f, 0, 0, -1, 0, 0, 0, 0},
                          {W / 2, H / 2, 0.5f, 0, 0, -1, 4, 0, 1, 0},
                          {-W / 2, -H / 2, 0.5f, 0, 0, -1, 0, 3, 0, 1},
                          {W / 2, -H / 2, 0.5f, 0, 0, -1, 4, 3, 1, 1}};
  D3DXMATRIX id, ortho;
  D3DXMatrixIdentity(&id);
  D3DXMatrixOrthoLH(&ortho, W, H, 0.0f, 1.0f);
  D3DMATERIAL8 mat{};
  mat.Diffuse = mat.Ambient = D3DCOLORVALUE{1, 1, 1, 1};
  D3DLIGHT8 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = D3DCOLORVALUE{1, 1, 1, 1};
  light.Direction = D3DVECTOR{0, 0, 1};
  auto frame = [&]() {
    dev->BeginScene();
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0);
    dev->SetTransform(D3DTS_WORLD, &id);
    dev->SetTransform(D3DTS_VIEW, &id);
    dev->SetTransform(D3DTS_PROJECTION, &ortho);
    dev->SetMaterial(&mat);
    dev->SetLight(0, &light);
    dev->LightEnable(0, TRUE);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    dev->SetRenderState(D3DRS_LIGHTING, (f & kLit) != 0);
    dev->SetRenderState(D3DRS_ZENABLE, (f & kDepth) != 0);
    dev->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    dev->SetRenderState(D3DRS_ALPHABLENDENABLE, (f & kBlend) != 0);
    dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    dev->SetTexture(0, tex);
    dev->SetTextureStageState(0, D3DTSS_COLOROP, (f & kLit) ? D3DTOP_MODULATE : D3DTOP_SELECTARG1);
    dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    const DWORD filter = (f & kBilinear) ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    for (DWORD s = 0; s < 2; ++s) {
      dev->SetTextureStageState(s, D3DTSS_MINFILTER, filter);
      dev->SetTextureStageState(s, D3DTSS_MAGFILTER, filter);
      dev->SetTextureStageState(s, D3DTSS_MIPFILTER, (f & kMip) ? D3DTEXF_POINT : D3DTEXF_NONE);
    }
    if (f & kLightmap) {
      dev->SetTexture(1, lm);
      dev->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA);
      dev->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
      dev->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
      dev->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    }
    for (int i = 0; i < 8; ++i) {
      const float z = 0.9f - 0.1f * float(i);  // each layer in front of the last
      if (!(f & kLit)) {
        for (auto& v : rhw) v.z = z;
        dev->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_TEX2);
        dev->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, rhw, sizeof(RhwVertex));
      } else {
        for (auto& v : world) v.z = z;
        dev->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX2);
        dev->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, world, sizeof(WorldVertex));
      }
    }
    dev->SetTexture(0, nullptr);
    dev->SetTexture(1, nullptr);
    dev->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    dev->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    dev->EndScene();
    dev->Present(nullptr, nullptr, nullptr, nullptr);
  };
  DWORD pixel;
  frame();
  D3D8_ReadBackBuffer(dev, 0, 0, 1, 1, &pixel);
  FrameClock clock;
  for (auto _ : state) {
    frame();
    D3D8_ReadBackBuffer(dev, 0, 0, 1, 1, &pixel);
  }
  clock.Report(state, double(state.iterations()));
  tex->Release();
  lm->Release();
}
BENCHMARK(BM_FullScreenLayers)
    ->ArgName("features")
    ->Arg(0)
    ->Arg(kBlend)
    ->Arg(kBilinear)
    ->Arg(kLit)
    ->Arg(kDepth)
    ->Arg(kLit | kDepth)
    ->Arg(kLit | kDepth | kBilinear)
    ->Arg(kLit | kDepth | kBilinear | kMip)
    ->Arg(kLit | kDepth | kBilinear | kMip | kLightmap)
    ->Arg(kLit | kDepth | kBilinear | kLightmap)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
