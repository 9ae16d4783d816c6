// arena_shots [game directory] [output folder]
// Plays a few seconds of a match in each of the four worlds and writes what the player sees
// at both ends of the table, with the effects on and off: arena_<world>_<end>_<fx|plain>.png.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "match/ArenaScenery.h"
#include "match/MatchGlobals.h"
#include "match/tools/ArenaView.h"
#include "scene/tools/PngWrite.h"

int main(int argc, char** argv) {
  const std::string game = argc > 1 ? argv[1] : (std::getenv("GAME_DIR") ? std::getenv("GAME_DIR") : ".");
  std::string out = argc > 2 ? argv[2] : "arena_shots";
  if (out[0] != '/') {
    char cwd[1024];
    if (getcwd(cwd, sizeof cwd)) out = std::string(cwd) + "/" + out;
  }
  std::system(("mkdir -p '" + out + "'").c_str());
  // A numbered game of each world (the level table): 0 world 1, 5 world 2, 2 world 3, 3 world 4.
  const int games[4] = {0, 5, 2, 3};
  for (int w = 0; w < 4; ++w)
    for (int fx = 1; fx >= 0; --fx) {
      ArenaViewOptions o;
      o.game = games[w];
      o.effects = fx != 0;
      ArenaView view(game, o);
      if (!view.Start()) return 1;
      for (int end = 0; end < 2; ++end) {
        if (end == 1) ChangeEnds();
        for (int i = 0; i < 150; ++i) view.Frame(false);
        view.Frame(true);
        char name[256];
        std::snprintf(name, sizeof name, "%s/arena_%d_%s_%s.png", out.c_str(), World, end ? "b" : "a",
                      fx ? "fx" : "plain");
        std::vector<uint32_t> argb = view.Picture();
        if (!WritePng(name, o.width, o.height, argb.data())) return 1;
        std::printf("%s (signs %d %d %d)\n", name, ScenerySignX, ScenerySignZ, SceneryEnd);
      }
    }
  return 0;
}
