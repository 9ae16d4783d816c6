// A match drawn as the game draws it, without the shell: a hidden device at the screen size
// handed to the match as the renderer's, the game directory's data through the loader, and
// the scripted player of the headless harness. Used by arena_shots and the frame benchmark.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "match/tools/MatchHarness.h"
#include "platform/d3d8/d3d8.h"
#include "scene/NSLoader.h"

struct SDL_Window;
class DeviceRenderer;

struct ArenaViewOptions {
  int game = 0;        // numbered game of the level table (0: single game, world 1)
  bool effects = true;
  bool shadows = true;
  int width = 1024, height = 768;       // the back buffer
  int windowWidth = 0, windowHeight = 0;  // 0: the back buffer's size; else Present scales to it
  unsigned seed = 1;
};

class ArenaView {
 public:
  // `gameDir`: the folder with the data tree (made current for the loader).
  ArenaView(const std::string& gameDir, const ArenaViewOptions& options);
  ~ArenaView();
  // Device, loader and match; false after printing why.
  bool Start();
  // One frame: the scripted input and CalculateGame, then GameRender between BeginScene and
  // EndScene and Present; waits for the picture when `finish` is set.
  void Frame(bool finish);
  // The back buffer, ARGB rows from the top.
  std::vector<uint32_t> Picture() const;
  // Seconds spent inside CalculateGame so far.
  double UpdateSeconds() const;

  ArenaViewOptions options;
  IDirect3DDevice8* device = nullptr;

 private:
  std::string gameDir_;
  std::unique_ptr<MatchHarness> harness_;
  std::unique_ptr<NSLoader::Loader> loader_;
  std::unique_ptr<DeviceRenderer> renderer_;
  SDL_Window* window_ = nullptr;  // the hidden device's, gone with it
};
