// Every named model and room loads through the game's own model loader on a real device,
// with every texture its materials name and a lightmap for every lightmapped material.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "platform/d3d8/D3D8Linux.h"
#include "platform/pellam/Pellam.h"
#include "scene/GameModel.h"
#include "scene/NSLoader.h"

namespace {

std::vector<std::string> Manifest(const std::string& file) {
    std::ifstream in(std::string(std::getenv("TEST_SRC_DIR")) + "/assets/manifest/" + file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) lines.push_back(l);
    return lines;
}

}  // namespace

TEST(AssetLoader, EveryNamedModelLoadsWithItsTexturesAndLightmaps) {
    ASSERT_EQ(::chdir(std::getenv("GAME_DIR")), 0);
    if (!Utility) CreateUtility(IID_IPellam, (void**)&Utility);
    SDL_Window* window = nullptr;
    IDirect3DDevice8* dev = D3D8_CreateHiddenDevice(64, 64, &window);
    ASSERT_NE(dev, nullptr) << SDL_GetError();
    {
        NSLoader::Loader loader;
        ASSERT_TRUE(loader.Init(dev));
        for (const char* p : {"Data\\Models", "Data\\Textures\\game", "Data\\Textures\\Interface",
                              "Data\\Textures\\game\\Pictures"})
            loader.AddPath(p);
        // The game loads models by their bare names through the search paths.
        for (std::string name : Manifest("models.txt")) {
            name = name.substr(name.rfind('\\') + 1);
            SCOPED_TRACE(name);
            GameModel m;
            ASSERT_TRUE(m.Load(&loader, name.c_str()));
            EXPECT_GT(m.TriangleCount, 0u);
            EXPECT_GT(m.Radius, 0.0f);
            bool tbm = name.find(".tbm") != std::string::npos;
            for (int i = 0; i < m.MaterialCount; ++i) {
                const Material& mt = m.Materials[i];
                EXPECT_NE(mt.Texture.Get(), nullptr) << "material " << mt.MaterialName << " texture " << mt.TextureName;
                if (tbm && !mt.Overlay) { EXPECT_NE(mt.Lightmap, nullptr) << "material " << mt.MaterialName; }
            }
        }
    }
    dev->Release();
    SDL_DestroyWindow(window);
}
