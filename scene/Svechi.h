// Candle flames around the table: six flame models turned away from the eye, each cycling
// through six flame pictures twice a second from its own random phase.
#pragma once
#include "platform/d3dx8/d3dx8.h"
#include "scene/TextureRef.h"

class GameModel;

class Svechi {
 public:
  enum { MAX_FLAMES = 10, FLAMES = 6, FRAMES = 6 };
  Svechi() = default;
  virtual ~Svechi();
  Svechi(const Svechi&) = delete;
  Svechi& operator=(const Svechi&) = delete;

  bool Load();  // through the global ModelLoader
  void Update(const D3DXVECTOR3& eye, float dt);
  void Render();
  void Release();

  static int Frame(float phase) { return phase >= 1.0f ? FRAMES - 1 : int(phase * FRAMES); }

  GameModel* Flames[MAX_FLAMES] = {};
  int FlameCount = FLAMES;
  TextureRef Frames[FRAMES];
  float Phase[FLAMES] = {};
  float FrameLength = 1.0f / FRAMES;
};
