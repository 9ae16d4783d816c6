// Shared set-up of the scene tests: a real device on a hidden SDL window (Mesa under Xvfb),
// the utility object for the loader's traces, and a temporary folder for files.
#pragma once
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "app/Globals.h"
#include "platform/d3d8/D3D8Linux.h"
#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/D3D8Linux.h"

namespace scenetest {

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/scenetestXXXXXX";
    path = ::mkdtemp(tmpl);
  }
  ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string operator/(const std::string& name) const { return path + "/" + name; }
  std::string path;
};

// Runs the test body with the current directory set to a folder (AddPath and FindFile
// work from the current directory).
class ChangeDir {
 public:
  explicit ChangeDir(const std::string& dir) {
    char buf[1024];
    old = ::getcwd(buf, sizeof buf) ? buf : ".";
    if (::chdir(dir.c_str()) != 0) std::perror("chdir");
  }
  ~ChangeDir() {
    if (::chdir(old.c_str()) != 0) std::perror("chdir");
  }
  std::string old;
};

// One device for a whole test program; GL tests skip when no display is available.
class Gl {
 public:
  static IDirect3DDevice8* Device(int width = 256, int height = 256) {
    static Gl gl(width, height);
    return gl.device;
  }
  static void EnsureUtility() {
    if (!Utility) CreateUtility(IID_IPellam, (void**)&Utility);
  }

 private:
  Gl(int width, int height) {
    EnsureUtility();
    device = D3D8_CreateHiddenDevice(width, height);
  }
  IDirect3DDevice8* device = nullptr;
};

#define REQUIRE_DEVICE(dev)                                        \
  IDirect3DDevice8* dev = scenetest::Gl::Device();                 \
  if (!dev) GTEST_SKIP() << "no OpenGL display (run under Xvfb)"

}  // namespace scenetest
