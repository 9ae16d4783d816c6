// Tiles: each half is tiled 5 x 5; a bounce switches its tile off, a ball that comes down on
// a missing tile falls through the table, and every tile fades back after each point.
#pragma once

class GameModel;
struct ITonbrelSound;

class Bonus11 {
 public:
  enum { TILES = 50 };
  Bonus11() = default;
  virtual ~Bonus11();
  Bonus11(const Bonus11&) = delete;
  Bonus11& operator=(const Bonus11&) = delete;

  bool Load();
  void Render();
  void Update(float dt);
  // The tile under the ball on the striker's target half is there (true also off the grid).
  // `real` (a real contact) plays the fall-through sound.
  bool TileUnder(const float* ball, int striker, bool real);
  void TakeTile(const float* ball, int striker);
  void RefreshTiles();
  float Opacity(int j) const { return On[j] ? Fade[j] : 1 - Fade[j]; }

  GameModel* Tiles[TILES] = {};
  int On[TILES];
  float Fade[TILES];
  float TileSize = 260;
  ITonbrelSound* Sound = nullptr;
  float SoundTimer = 10;
  int LastTile = -1;
  int FellThrough = 0;  // a real contact found no tile (the host tells the client)
};
