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
    if (!Utility) CreateUtility(IID_IPellam, (void**)&Utility);
    return D3D8_CreateHiddenDevice(64, 64);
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
