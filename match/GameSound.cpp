// The game's own sounds through the sound component.
#include "match/GameSound.h"
#include <initializer_list>
#include "app/Globals.h"
#include "sound/tonbrel/client/CreateTonbrelSound.h"

// PlayRacket and PlayTable both overwrite this pair, so the later of two sounds is the one kept.
uint8_t ReplaySoundCode = 0;
float ReplaySoundValue = 0;

bool GameSound::Load(HWND window) {
  // The creation order of the sounds: net, table, racket 1, racket 2, point.
  if (!LoadTonbrelSound(NetSound, window, "Setka")) return false;
  if (!LoadTonbrelSound(TableSound, window, "Table")) return false;
  if (!LoadTonbrelSound(Racket1, window, "Raketka1")) return false;
  if (!LoadTonbrelSound(Racket2, window, "Raketka2")) return false;
  if (!LoadTonbrelSound(PointSound, window, "Sound9")) return false;
  PointSound->SetVolume(GameSoundVolume);
  return true;
}

void GameSound::PlayRacket(int n) {
  // Tick fills the gap, so a second racket hit within 0.1 s is dropped and is not noted for the
  // replay either.
  if (!GameSoundOn || RacketSoundGap < 0.1f) return;
  RacketSoundGap = 0;
  ITonbrelSound* s = n == 2 ? Racket2 : Racket1;
  if (s) {
    s->SetVolume(GameSoundVolume);
    s->Play();
  }
  ReplaySoundCode = 1;
  ReplaySoundValue = static_cast<float>(n);
}

void GameSound::PlayTable(float impact) {
  // The negated test also turns away a NaN impact, which a plain "less than" would let through.
  if (!GameSoundOn || !(impact >= 0.05f)) return;
  if (impact > 1) impact = 1;
  if (TableSound) {
    // Volume runs in a straight line from -5000 at no impact to GameSoundVolume at 1. With a
    // setting of -1000, an impact of 0.5 gives -3000.
    TableSound->SetVolume(static_cast<long>(impact * (GameSoundVolume + 5000) - 5000));
    TableSound->Play();
  }
  ReplaySoundCode = 2;
  ReplaySoundValue = impact;
}

void GameSound::PlayPoint() {
  if (!GameSoundOn || !PointSound) return;
  PointSound->SetVolume(GameSoundVolume);
  PointSound->Play();
}

void GameSound::Release() {
  // Looping over the members' addresses lets each be nulled, so a repeated Release does nothing.
  for (ITonbrelSound** s : {&Racket1, &Racket2, &TableSound, &NetSound, &PointSound})
    if (*s) {
      (*s)->Release();
      *s = nullptr;
    }
}
