// arena_view [game directory] [output directory] [name prefix]
// Draws each of the four halls as a match shows it: both room parts (lightmapped .tbm and plain
// .eff), the world's scenery models in their match places, the table net, the ball and both
// rackets, seen from the settled match camera with the match light and ambient grey, at
// 1024 x 768. Writes <prefix>_w<N>_<lm|plain>[_end2].png (end2: after a change of ends).
#include <SDL2/SDL.h>
#include <cstdio>
#include <string>
#include <vector>
#include "app/Globals.h"
#include "platform/d3d8/D3D8Linux.h"
#include "scene/tools/ArenaScene.h"
#include "scene/tools/PngWrite.h"
#include "scene/tools/ToolStart.h"

namespace {

const int kW = 1024, kH = 768;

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
        ArenaScene scene;
        if (!scene.Load(dev, &loader, w, lm, e)) {
          ++failed;
          continue;
        }
        scene.Draw();
        px.assign((size_t)kW * kH, 0);
        D3D8_ReadBackBuffer(dev, 0, 0, kW, kH, px.data());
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
