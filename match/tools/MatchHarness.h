// A whole match without a window: the real InitGame, CalculateGame and ReleaseGame, with the
// near side driven through the real PlayerControl by a scripted player that moves the racket
// to where the ball will be and serves with the serve key. Used by the tests and match_sim.
#pragma once
#include <string>
#include <vector>
#include "app/FrameInput.h"

namespace NSLoader { class Loader; }

struct HarnessOptions {
  int level = 6;        // the computer's level 1..12
  int world = 1;        // hall of a single game (game 0)
  int points = 11;      // points per game
  int games = 1;        // games per match
  unsigned seed = 1;
  int game = 0;         // numbered game of the level table (sets world and bonus game), 0 single
  int training = 0;     // a training session in this lesson 1..6 instead of a match (0: a match)
  float frameStep = 1.0f / 60;
  float serveDelay = 0.4f;  // seconds the scripted player waits before it serves
  float missChance = 0.08f; // share of the computer's strokes the scripted player misses
  // A doubles match (two-on-two in world 1): the levels of the second far player and of the
  // near side's computer partner. The scripted player steps aside on the partner's turns.
  bool doubles = false;
  int level2 = 3, partnerLevel = 7;
  // Draw on a hidden device of this size with the game's models (from the game directory,
  // $GAME_DIR or "."); 0: headless, bare frames without models.
  int drawWidth = 0, drawHeight = 0;
};

struct PointRecord {
  int match = 0, point = 0, server = 0, result = 0, winner = 0;
  std::vector<int> events;
  int score[2] = {0, 0};
  int games[2] = {0, 0};
  int strokes = 0;
};

class MatchHarness {
 public:
  // Makes a temporary start directory with a settings file and a profile for the options.
  explicit MatchHarness(const HarnessOptions& options);
  ~MatchHarness();
  // InitGame, then the seed and a new match. False when InitGame failed.
  bool Start();
  // One frame: the scripted input, then CalculateGame. Returns what CalculateGame returned.
  int Frame();
  // With a device: GameRender between BeginScene and EndScene, the back buffer read into
  // `pixels` when given (rows top first, 0xAARRGGBB). False without a device.
  bool Draw(std::vector<unsigned>* pixels = nullptr);
  // Plays to the end of the match (at most maxFrames); returns the points played.
  int PlayMatch(int maxFrames = 60 * 60 * 60);
  // Starts another match in the same hall.
  void Again();
  // The input the scripted player gives for this frame.
  void ScriptInput(FrameInput& input);
  // The computer has struck: the scripted player decides whether it meets this ball.
  void NextReturn();

  HarnessOptions options;
  std::vector<PointRecord> points;
  int matchIndex = 1;
  int frames = 0;
  double calculateSeconds = 0;  // time spent inside CalculateGame
  bool matchOver = false;
  std::string directory;
  struct IDirect3DDevice8* device = nullptr;

 private:
  float waited_ = 0;
  unsigned missState_ = 1;
  struct SDL_Window* window_ = nullptr;
  NSLoader::Loader* loader_ = nullptr;
  class XmlDocument* menu_ = nullptr;
  float missOffset_ = 0;
};

// One point as match_sim prints it.
std::string PointJson(const PointRecord& p);
