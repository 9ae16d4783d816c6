// The common start of the render tools: enter the game directory, make the output folder
// (absolute, so it survives the chdir), open the log object and a hidden device, and give a
// loader the game's search paths.
#pragma once
#include <SDL2/SDL.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "app/Globals.h"
#include "scene/NSLoader.h"
#include "platform/d3d8/D3D8Linux.h"

struct RenderTool {
  std::string outDir;
  IDirect3DDevice8* device = nullptr;
  SDL_Window* window = nullptr;
};

// argv[1] is the game directory (default $GAME_DIR or "."), argv[2] the output folder.
// False after printing why.
inline bool StartRenderTool(const char* tool, int argc, char** argv, const char* defaultOut, int width,
                            int height, RenderTool& out) {
  std::string gameDir = argc > 1 ? argv[1] : (std::getenv("GAME_DIR") ? std::getenv("GAME_DIR") : ".");
  out.outDir = argc > 2 ? argv[2] : defaultOut;
  if (out.outDir[0] != '/') {
    char cwd[1024];
    if (::getcwd(cwd, sizeof cwd)) out.outDir = std::string(cwd) + "/" + out.outDir;
  }
  if (::chdir(gameDir.c_str()) != 0) {
    std::fprintf(stderr, "%s: no game directory %s\n", tool, gameDir.c_str());
    return false;
  }
  ::mkdir(out.outDir.c_str(), 0755);
  CreateUtility(IID_IPellam, (void**)&Utility);
  out.device = D3D8_CreateHiddenDevice(width, height, &out.window);
  if (!out.device) {
    std::fprintf(stderr, "%s: no display or device (%s)\n", tool, SDL_GetError());
    return false;
  }
  return true;
}

inline void AddGameSearchPaths(NSLoader::Loader& loader) {
  for (const char* p : {"Data\\Models", "Data\\Textures\\game", "Data\\Textures\\Interface",
                        "Data\\Textures\\game\\Pictures"})
    loader.AddPath(p);
}
