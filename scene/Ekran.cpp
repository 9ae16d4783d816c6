/*
 * Runs a flickering screen model from one timer. Load picks a random start, Update moves between
 * the quiet spell and the flicker, and Render turns Lit into a lighting switch around the draw.
 */
#include "scene/Ekran.h"
#include "app/Globals.h"
#include "platform/win32/Rand15.h"
#include "scene/GameModel.h"

bool Ekran::Load() {
  Release();
  Screen = new GameModel;
  if (!Screen->Load(ModelLoader, "ekran001.EFF")) return false;
  Timer = Rand15() * 0.0003051851f;
  Quiet = Timer + 5.0f + Rand15() * 0.00015259255f;
  NextToggle = 0;
  Lit = (Rand15() & 1) ? 1 : 0;
  return true;
}

void Ekran::Update(float dt) {
  Timer += dt;
  if (Timer > Quiet + 0.7f) {
    Timer = 0;
    NextToggle = 0;
    Quiet = 5.0f + Rand15() * 0.0003051851f;
  }
  if (Timer > Quiet + NextToggle) {
    // At most one toggle happens per call; the next threshold moves on by 0.005 to 0.055 seconds.
    Lit = !Lit;
    NextToggle += 0.005f + Rand15() * 1.5259255e-6f;
  }
}

void Ekran::Render() {
  if (!Screen) return;
  IDirect3DDevice8* d = Screen->Device;
  if (Lit && d) d->SetRenderState(D3DRS_LIGHTING, FALSE);
  Screen->RenderIfVisible(0);
  if (Lit && d) d->SetRenderState(D3DRS_LIGHTING, TRUE);
}

void Ekran::Release() {
  delete Screen;
  Screen = nullptr;
}
