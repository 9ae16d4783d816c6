// The hall screen: holds its state (lit or dark) through a quiet spell of 5 to 15 seconds,
// then flickers for 0.7 seconds. Drawn unlit (full brightness) while lit.
#pragma once

class GameModel;

class Ekran {
 public:
  Ekran() = default;
  virtual ~Ekran() { Release(); }
  Ekran(const Ekran&) = delete;
  Ekran& operator=(const Ekran&) = delete;

  bool Load();  // through the global ModelLoader
  void Update(float dt);
  void Render();
  void Release();

  GameModel* Screen = nullptr;
  float Timer = 0;
  float Quiet = 0;
  float NextToggle = 0;
  int Lit = 0;
};
