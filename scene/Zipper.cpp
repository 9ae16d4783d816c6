/*
 * Runs a storm on timers that Update advances by the frame time: one restarts the rain, one waits
 * for the next strike and one delays its thunder. The distance drawn for a strike picks the
 * thunder and decides whether Render shows the bolt. Load begins with Release, so it can be called
 * again.
 */
#include "scene/Zipper.h"
#include <cmath>
#include <cstdio>
#include "app/Globals.h"
#include "platform/win32/Rand15.h"
#include "scene/GameModel.h"
#include "sound/tonbrel/client/CreateTonbrelSound.h"

namespace {
void Play(ITonbrelSound* s) {
  if (!s) return;
  s->SetVolume(OtherSoundVolume);
  s->Play();
}
void Free(ITonbrelSound*& s) {
  if (s) s->Release();
  // Nulling the pointer lets Release run twice, as an explicit call followed by the destructor
  // does.
  s = nullptr;
}
}  // namespace

Zipper::~Zipper() { Release(); }

int Zipper::ThunderIndex(int distance) {
  if (distance <= 1) return 4;
  if (distance <= 3) return 3;
  if (distance <= 5) return 2;
  if (distance <= 7) return 1;
  return 0;
}

bool Zipper::Load(HWND window) {
  Release();
  Bolt = new GameModel;
  if (!Bolt->Load(ModelLoader, "zippe001.eff")) return false;
  StrikeTimer = 0;
  NextStrike = 10.0f + Rand15() * 0.0003051851f;
  if (!LoadTonbrelSound(Rain, window, "Rain")) return false;
  // Already past RAIN_LOOP, so the first Update with sound on starts the rain at once.
  RainTimer = 10;
  Rain->SetVolume(OtherSoundVolume);
  for (int i = 0; i < THUNDERS; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "Grom%d", i + 1);
    if (!LoadTonbrelSound(Thunder[i], window, name)) return false;
    Thunder[i]->SetVolume(OtherSoundVolume);
  }
  ThunderNumber = 0;
  ThunderTimer = 0;
  StrikeDistance = 9;
  StrikeDrawn = false;  // the first strike has its distance and thunder as well
  ThunderPlayed = 1;
  return true;
}

int Zipper::Update(float dt) {
  RainTimer += dt;
  if (RainTimer >= RAIN_LOOP && OtherSoundOn) {
    // Whole loops are dropped: a timer that starts far past the loop restarts the rain once.
    RainTimer = std::fmod(RainTimer, RAIN_LOOP);
    Play(Rain);
  }
  ThunderTimer += dt;
  // Thunder 4 sounds on the next frame, the others after a second. With sound off the thunder
  // stays pending.
  if (!ThunderPlayed && OtherSoundOn &&
      ((ThunderTimer > 1 && ThunderNumber >= 0 && ThunderNumber <= 3) ||
       (ThunderTimer > 0 && ThunderNumber == 4))) {
    Play(Thunder[ThunderNumber]);
    ThunderPlayed = 1;
  }
  StrikeTimer += dt;
  const float n = NextStrike;
  if (StrikeTimer > n + 0.2f) {
    StrikeTimer = 0;
    NextStrike = 10.0f + Rand15() * 0.0003051851f;
    StrikeDistance = 0;
    StrikeDrawn = false;
    return 2;
  }
  // After n the result is 1, then 2 between 0.06 and 0.12 s, then 1 again, with a last 2 once 0.2
  // s have passed.
  if (StrikeTimer > n + 0.06f && StrikeTimer < n + 0.12f) return 2;
  if (StrikeTimer <= n) return 0;
  if (!StrikeDrawn) {
    StrikeDrawn = true;
    StrikeDistance = int(Rand15() * 0.0003051851f);
    ThunderNumber = ThunderIndex(StrikeDistance);
    // Timed from the strike, not from the previous thunder.
    ThunderTimer = 0;
    ThunderPlayed = 0;
  }
  return 1;
}

void Zipper::Render() {
  if (Bolt && StrikeTimer > NextStrike && StrikeDistance < 2) Bolt->RenderIfVisible(0);
}

void Zipper::Release() {
  Free(Rain);
  for (ITonbrelSound*& t : Thunder) Free(t);
  delete Bolt;
  Bolt = nullptr;
}
