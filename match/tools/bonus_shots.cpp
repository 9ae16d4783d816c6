// bonus_shots [game directory] [output folder]
// Plays a few seconds of each numbered game 1..12 with its bonus game and writes what the
// player sees: bonus_<game>.png.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "match/MatchGlobals.h"
#include "match/tools/ArenaView.h"
#include "scene/tools/PngWrite.h"

int main(int argc, char** argv) {
  const std::string game = argc > 1 ? argv[1] : (std::getenv("GAME_DIR") ? std::getenv("GAME_DIR") : ".");
  std::string out = argc > 2 ? argv[2] : "bonus_shots";
  if (out[0] != '/') {
    char cwd[1024];
    if (getcwd(cwd, sizeof cwd)) out = std::string(cwd) + "/" + out;
  }
  std::system(("mkdir -p '" + out + "'").c_str());
  const int frames = argc > 3 ? std::atoi(argv[3]) : 150;
  for (int k = 1; k <= 12; ++k) {
    ArenaViewOptions o;
    o.game = k;
    ArenaView view(game, o);
    if (!view.Start()) return 1;
    for (int i = 0; i < frames; ++i) view.Frame(false);
    view.Frame(true);
    char name[256];
    std::snprintf(name, sizeof name, "%s/bonus_%02d.png", out.c_str(), k);
    std::vector<uint32_t> argb = view.Picture();
    if (!WritePng(name, o.width, o.height, argb.data())) return 1;
    std::printf("%s (world %d, bonus game %d)\n", name, World, BonusGame);
  }
  return 0;
}
