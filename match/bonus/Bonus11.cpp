/*
 * Tracks 50 tiles that can be switched off and faded. On says whether a tile carries the ball and
 * changes at once, while Fade only drives the opacity, which Update advances over one second.
 * TileUnder asks about the surface, TakeTile removes a tile, and RefreshTiles brings back the ones
 * that are off.
 */
#include "match/bonus/Bonus11.h"
#include "app/Globals.h"
#include "match/bonus/BonusCommon.h"
#include "match/bonus/BonusGrid.h"
#include "scene/GameModel.h"

Bonus11::~Bonus11() {
  for (GameModel*& m : Tiles) bonus::Free(m);
  bonus::Free(Sound);
}

bool Bonus11::Load() {
  for (int j = 0; j < TILES; ++j) {
    if (!bonus::LoadModel(Tiles[j], "pltka001.EFF")) return false;
    bonus::Place(Tiles[j], D3DXVECTOR3(bonus::TileGrid.X(j), 0, bonus::TileGrid.Z(j)));
    On[j] = 1;
    Fade[j] = 0;
  }
  if (!bonus::LoadSound(Sound, "Sound6")) return false;
  SoundTimer = 10;
  // A full second takes Fade from 0 to 1, so the tiles start opaque instead of fading in.
  Update(1);
  return true;
}

void Bonus11::Update(float dt) {
  for (int j = 0; j < TILES; ++j) {
    Fade[j] = Fade[j] + dt > 1 ? 1 : Fade[j] + dt;
    bonus::SetOpacity(Tiles[j], Opacity(j));
  }
  SoundTimer = SoundTimer + dt > 2 ? 2 : SoundTimer + dt;
}

bool Bonus11::TileUnder(const float* ball, int striker, bool real) {
  const int j = bonus::TileGrid.Find(striker, ball[0], ball[2], TileSize / 2);
  // A negative index means no tile of the target half is under the ball, and the table counts as
  // solid there.
  if (j < 0 || On[j]) return true;
  if (real) {
    FellThrough = 1;
    // SoundTimer holds the seconds since the last sound, capped at 2, so the sound plays at most
    // about once a second.
    if (SoundTimer > 1 && OtherSoundOn) {
      SoundTimer = 0;
      bonus::Play(Sound);
    }
  }
  return false;
}

void Bonus11::TakeTile(const float* ball, int striker) {
  LastTile = -1;
  const int j = bonus::TileGrid.Find(striker, ball[0], ball[2], TileSize / 2);
  // A tile that is already off is left alone, or its fade would start again from opaque.
  if (j < 0 || !On[j]) return;
  On[j] = 0;
  Fade[j] = 0;
  LastTile = j;
}

void Bonus11::RefreshTiles() {
  for (int j = 0; j < TILES; ++j) {
    // Turning Fade over keeps the opacity steady when On flips: a tile at Fade 0.3 going out has
    // opacity 0.7, and as a returning tile it goes on from Fade 0.7.
    if (!On[j]) Fade[j] = 1 - Fade[j];
    On[j] = 1;
  }
}

void Bonus11::Render() {
  for (GameModel* m : Tiles) bonus::Draw(m);
}
