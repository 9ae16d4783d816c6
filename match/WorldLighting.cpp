// The world's light and ambient grey from the illumination setting.
#include "app/Globals.h"
#include "app/Settings.h"
#include "match/ArenaScenery.h"
#include "match/MatchGlobals.h"
#include "scene/LightSet.h"

int WorldAmbientGrey = 120;

// Adds step * 20000 to the setting, so 0.01 adds 200. A step too small for a whole unit still
// moves it by one, and a step of 0 just reapplies and saves.
void SetWorldLighting(float step) {
  int s = int(step * 20000);
  if (s == 0 && step > 0) s = 1;
  if (s == 0 && step < 0) s = -1;
  Illumination += s;
  if (Illumination < -4999) Illumination = -4999;
  if (Illumination > 4999) Illumination = 4999;
  const int k = int(Illumination * 0.014f);
  if (GameLights) {
    GameLights->SetParam(0, LightSet::PARAM_RANGE, 8000);
    if (World == 1 || World == 2) {
      GameLights->SetColor(0, LightSet::COLOR_DIFFUSE, 1, 1, 1, 1);
      GameLights->SetColor(0, LightSet::COLOR_SPECULAR, 1, 1, 1, 1);
      GameLights->SetParam(0, LightSet::PARAM_ATTENUATION0, 1);
      GameLights->SetParam(0, LightSet::PARAM_ATTENUATION1, 0);
      GameLights->SetParam(0, LightSet::PARAM_ATTENUATION2, 0);
      GameLights->Enable(0, true);
    }
    const D3DXVECTOR3 at(0, 3000, -3000);
    GameLights->SetVector(0, LightSet::VEC_POSITION, &at);
  }
  // k runs from -69 to 69, giving 51 to 189 in worlds 1 and 2. Elsewhere the mask wraps the
  // negative sum: k = 0 gives 150.
  WorldAmbientGrey = World == 1 || World == 2 ? 120 + k : (k - 106) & 0xFF;
  // The multiplication repeats the grey in all four colour bytes: 120 becomes 0x78787878.
  if (MatchDevice) MatchDevice->SetRenderState(D3DRS_AMBIENT, DWORD(WorldAmbientGrey) * 0x01010101u);
  // Loaded afresh so that saving changes only the illumination.
  Settings settings;
  settings.LoadOrCreate();
  settings.Illumination = Illumination;
  settings.Save();
}
