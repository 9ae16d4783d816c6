// match_sim --level N --world W --points P --games G --seed S [--matches M] [--game K]
//           [--doubles PARTNER_LEVEL --level2 N]
// Plays the computer (side 2) against the scripted player (side 1) to the end of each match
// and prints one JSON object per point, then a summary line. With --doubles the scripted
// player has a computer partner of that level and the far side a second player (--level2).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "match/MatchGlobals.h"
#include "match/tools/MatchHarness.h"

namespace {
bool IntArg(const char* text, int lo, int hi, int* out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!text[0] || *end || v < lo || v > hi) return false;
  *out = static_cast<int>(v);
  return true;
}
int Usage() {
  std::fprintf(stderr,
               "usage: match_sim --level N(1-12) --world W(1-4) --points P(1-100) --games G(1-3) --seed S "
               "[--matches M] [--game K(0-12)] [--doubles PARTNER(1-12) --level2 N(1-12)]\n");
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  HarnessOptions o;
  int matches = 1, seed = 1;
  for (int i = 1; i < argc; ++i) {
    if (i + 1 >= argc) return Usage();
    const char* k = argv[i];
    const char* v = argv[++i];
    bool ok = !std::strcmp(k, "--level")     ? IntArg(v, 1, 12, &o.level)
              : !std::strcmp(k, "--world")   ? IntArg(v, 1, 4, &o.world)
              : !std::strcmp(k, "--points")  ? IntArg(v, 1, 100, &o.points)
              : !std::strcmp(k, "--games")   ? IntArg(v, 1, 3, &o.games)
              : !std::strcmp(k, "--seed")    ? IntArg(v, 0, 2147483647, &seed)
              : !std::strcmp(k, "--matches") ? IntArg(v, 1, 10000, &matches)
              : !std::strcmp(k, "--game")    ? IntArg(v, 0, 12, &o.game)
              : !std::strcmp(k, "--doubles") ? (o.doubles = IntArg(v, 1, 12, &o.partnerLevel))
              : !std::strcmp(k, "--level2")  ? IntArg(v, 1, 12, &o.level2)
                                             : false;
    if (!ok) {
      std::fprintf(stderr, "match_sim: bad option %s %s\n", k, v);
      return Usage();
    }
  }
  o.seed = static_cast<unsigned>(seed);
  MatchHarness h(o);
  if (!h.Start()) {
    std::fprintf(stderr, "match_sim: the match could not be set up\n");
    return 1;
  }
  int won[2] = {0, 0}, gamesWon[2] = {0, 0};
  size_t printed = 0;
  long strokes = 0;
  for (int m = 1; m <= matches; ++m) {
    if (m > 1) h.Again();
    h.PlayMatch();
    for (; printed < h.points.size(); ++printed) {
      std::printf("%s\n", PointJson(h.points[printed]).c_str());
      strokes += h.points[printed].strokes;
    }
    gamesWon[0] += PlayerSlots[1].Games;
    gamesWon[1] += PlayerSlots[2].Games;
    int w = MatchWinner();
    if (w) won[w - 1] += 1;
  }
  double mean = h.points.empty() ? 0 : static_cast<double>(strokes) / h.points.size();
  double perFrame = h.frames ? h.calculateSeconds / h.frames * 1e6 : 0;
  std::printf("{\"summary\":{\"games\":[%d,%d],\"matches\":[%d,%d],\"points\":%zu,\"mean_rally\":%.3f,"
              "\"frames\":%d,\"frame_us\":%.2f}}\n",
              gamesWon[0], gamesWon[1], won[0], won[1], h.points.size(), mean, h.frames, perFrame);
  return 0;
}
