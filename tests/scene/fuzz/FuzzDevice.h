// A real device on a hidden window for the fuzz targets (run them under Xvfb).
#pragma once
#include <SDL2/SDL.h>
#include <unistd.h>
#include <cstdio>
#include <string>
#include "app/Globals.h"
#include "platform/d3d8/D3D8Linux.h"

inline IDirect3DDevice8* FuzzDevice() {
  static IDirect3DDevice8* device = [] {
    IDirect3DDevice8* d = nullptr;
    if (!Utility) CreateUtility(IID_IPellam, (void**)&Utility);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return d;
    SDL_Window* w = SDL_CreateWindow("fuzz", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    D3DPRESENT_PARAMETERS pp = {};
    pp.BackBufferWidth = pp.BackBufferHeight = 64;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    if (!w || FAILED(D3D8_CreateDeviceForWindow(w, &pp, &d))) d = nullptr;
    return d;
  }();
  return device;
}

// The input as a file: the loader reads files only.
inline std::string FuzzFile(const char* stem, const uint8_t* data, size_t size) {
  std::string path = "/dev/shm/" + std::string(stem) + std::to_string(::getpid()) + ".bin";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}
