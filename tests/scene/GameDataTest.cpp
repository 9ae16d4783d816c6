// Every model and room of the generated data tree loads through the loader as the game
// loads it (from the game directory with the shell's search paths), with its textures.
#include <dirent.h>
#include <strings.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "platform/win32/Path.h"
#include "tests/scene/SceneFixture.h"
#include "tests/scene/SceneRender.h"

using namespace scenetest;

namespace {

// Returns bare file names, not paths, because the loader has to find them through its search
// paths. A directory that cannot be opened gives an empty list, which the test turns into a skip.
std::vector<std::string> ModelFiles() {
  std::vector<std::string> files;
  std::string dir = ResolvePath("Data\\Models");
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      // The length check keeps the pointer to the last four characters inside the name, and it
      // drops a name that is nothing but the extension.
      if (n.size() > 4 && (::strcasecmp(n.c_str() + n.size() - 4, ".eff") == 0 ||
                           ::strcasecmp(n.c_str() + n.size() - 4, ".tbm") == 0))
        files.push_back(n);
    }
    ::closedir(d);
  }
  // readdir promises no order, so sorting keeps runs comparable.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(GameData, EveryModelAndRoomLoadsWithItsTextures) {
  const char* game = std::getenv("GAME_DIR");
  if (!game) GTEST_SKIP() << "GAME_DIR not set";
  REQUIRE_DEVICE(dev);
  // This must come before ModelFiles and AddGamePaths, since both work with paths relative to the
  // current directory.
  ChangeDir cd(game);
  std::vector<std::string> files = ModelFiles();
  if (files.empty()) GTEST_SKIP() << "no generated models under " << game << "/Data/Models";
  NSLoader::Loader loader;
  ASSERT_TRUE(loader.Init(dev));
  AddGamePaths(loader);
  int rooms = 0;
  for (const std::string& f : files) {
    GameModel m;
    ASSERT_TRUE(m.Load(&loader, f.c_str())) << f << ": " << Utility->LastCheckpoint();
    EXPECT_GT(m.TriangleCount, 0u) << f;
    EXPECT_TRUE(std::isfinite(m.Radius) && m.Radius > 0) << f;
    bool tbm = ::strcasecmp(f.c_str() + f.size() - 4, ".tbm") == 0;
    rooms += tbm;
    int lightmaps = 0;
    uint32_t covered = 0;
    for (int i = 0; i < m.MaterialCount; ++i) {
      const Material& mat = m.Materials[i];
      covered += mat.IndexCount / 3;
      lightmaps += mat.Lightmap != nullptr;
      // Material ranges count indices, three to a triangle.
      EXPECT_LE((uint32_t)(mat.FirstIndex + mat.IndexCount), m.TriangleCount * 3) << f << " material " << i;
      // A leading space marks the placeholder " None Texture", for which no texture is expected.
      if (mat.TextureName[0] != ' ') {
        EXPECT_NE(mat.Texture.Get(), nullptr) << f << ": texture " << mat.TextureName << " not found";
      }
    }
    EXPECT_EQ(covered, m.TriangleCount) << f << ": materials cover every triangle once";
    if (tbm) {
      EXPECT_GT(lightmaps, 0) << f << ": a lightmapped room without lightmaps";
    }
  }
  // The loop above tests only what the directory holds, so it cannot notice an absent file; these
  // are asked for by name.
  for (const char* needed : {"room011.eff", "room012.eff", "roomsh011.tbm", "roomsh012.tbm",
                             "Raket001.eff", "ball001.eff"}) {
    char found[NSLoader::PATH_SIZE];
    EXPECT_TRUE(loader.FindFile(found, needed)) << needed;
  }
  EXPECT_GE(rooms, 8) << "the eight lightmapped rooms";
}

}  // namespace
