// Set-up shared by the effect tests: a real device, the game directory as the current
// directory and the global model loader with the shell's search paths.
#pragma once
#include <cstdlib>
#include <memory>
#include "app/Globals.h"
#include "platform/win32/Rand15.h"
#include "tests/scene/SceneFixture.h"
#include "tests/scene/SceneRender.h"

namespace scenetest {

class GameDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* game = std::getenv("GAME_DIR");
    if (!game) GTEST_SKIP() << "GAME_DIR not set";
    dev = Gl::Device();
    if (!dev) GTEST_SKIP() << "no OpenGL display (run under Xvfb)";
    cd.reset(new ChangeDir(game));
    loader.reset(new NSLoader::Loader);
    ASSERT_TRUE(loader->Init(dev));
    AddGamePaths(*loader);
    ModelLoader = loader.get();
    SeedRand15(1234);
  }
  void TearDown() override {
    ModelLoader = nullptr;
    loader.reset();
    cd.reset();
  }
  IDirect3DDevice8* dev = nullptr;
  std::unique_ptr<ChangeDir> cd;
  std::unique_ptr<NSLoader::Loader> loader;
};

}  // namespace scenetest
