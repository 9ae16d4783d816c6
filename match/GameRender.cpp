// One match frame drawn in its fixed order.
#include <cstring>
#include "app/Globals.h"
#include "gui/Hint.h"
#include "gui/MatchStandings.h"
#include "gui/MsgBox.h"
#include "gui/YesNo.h"
#include "match/ArenaObjects.h"
#include "match/Chat.h"
#include "match/ArenaScenery.h"
#include "match/ShadowPass.h"
#include "match/GameScreen.h"
#include "match/MatchGlobals.h"
#include "match/bonus/BonusFrame.h"
#include "match/Replay.h"
#include "match/TrainingGame.h"
#include "match/WinsMenu.h"
#include "scene/GameModel.h"

namespace {
DWORD FloatBits(float f) {
  DWORD d;
  std::memcpy(&d, &f, 4);
  return d;
}
}  // namespace

void SetFog(DWORD colour, float start, float end) {
  if (!MatchDevice) return;
  MatchDevice->SetRenderState(D3DRS_FOGENABLE, TRUE);
  MatchDevice->SetRenderState(D3DRS_FOGCOLOR, colour);
  MatchDevice->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
  MatchDevice->SetRenderState(D3DRS_FOGSTART, FloatBits(start));
  MatchDevice->SetRenderState(D3DRS_FOGEND, FloatBits(end));
}

int GameRender() {
  IDirect3DDevice8* d = MatchDevice;
  if (!d) return 0;
  ScaleWorldDown();
  try {
    d->SetRenderState(D3DRS_EDGEANTIALIAS, TRUE);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    d->SetTransform(D3DTS_WORLD, &identity);
    d->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    d->SetRenderState(D3DRS_LIGHTING, TRUE);
    if (FogMarker) SetFog(0xFFFFFFFF, 0, 40000);

    if (TrainingGame && !TrainingGame->BallInPlay) ShowMark = 0;
    const bool drawMark = MarkOn && ShowMark && StrokeTimer > 0.1f && BonusGame != 5;
    // The championship standings cover the whole screen: the arena is not drawn under them.
    // (The help overlay is drawn by the frame loop over this frame.)
    const bool standings = MChampionshipGame && MChampionshipGame->visible;
    const bool scene = !standings;
    if (drawMark && Metka && scene) Metka->RenderIfVisible(0);
    if (scene) {
      for (GameModel* m : RoomParts)
        if (m) m->RenderIfVisible(0);
      d->SetRenderState(D3DRS_LIGHTING, FALSE);
      if (SkyModel) SkyModel->RenderIfVisible(0);
      RenderStorm();
      if (ClampModel) ClampModel->RenderIfVisible(0);
      if (WallModel && ScenerySignZ == 1) WallModel->RenderIfVisible(0);
      RenderCandles();
      d->SetRenderState(D3DRS_LIGHTING, TRUE);
      if (FireModel && ScenerySignZ == 1 && EffectsOn) FireModel->RenderIfVisible(0);
      RenderWaterfallsAndScreen();

      // The bonus-game objects: Bonus2, 1, 3, 4, 5, 6, 7, 8, 10, 11, 12.
      BonusRender();
      if (ShadowsOn && !RenderShadowVolumes()) throw "Error render shadow volume";

      d->SetRenderState(D3DRS_LIGHTING, TRUE);
      if (World == 1) d->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
      if (PlayerRaketka) PlayerRaketka->RenderIfVisible(0);
      if (OpponentRaketka && !TrainingFlag) OpponentRaketka->RenderIfVisible(0);
      if (OpponentRaketka2) OpponentRaketka2->RenderIfVisible(0);
      if (PartnerRaketka) PartnerRaketka->RenderIfVisible(0);
      // In training the ball is the lesson's: in play, or held where the step shows it.
      if (BallModel && (!TrainingFlag || TrainingGame)) BallModel->RenderIfVisible(0);
      d->SetRenderState(D3DRS_NORMALIZENORMALS, FALSE);

      // Bonus9's objects.
      BonusRenderLate();
      if (TrainingGame) TrainingGame->Draw3D();
      RenderRacketTrail();
      d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
      RenderNetsAndSteam();
      if (Replay) Replay->DrawOverlay();
      d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
      RenderBallGhosts();
      RenderRain();
    }
    d->SetRenderState(D3DRS_FOGENABLE, FALSE);
    if (GameScreen && !standings) {
      GameScreen->Draw(1);
      GameScreen->DrawHints(BonusGame == 0 && !TrainingFlag);
    }
    // The lesson's panel; while its end menu is open, the pointer too.
    if (TrainingGame) TrainingGame->DrawOverlay();
    // Overlays: the dialogs, then the pointer.
    bool pointer = TrainingGame && TrainingGame->MenuOpen;
    if (WinsMenu && WinsMenu->visible) WinsMenu->Draw(1), pointer = true;
    if (standings) MChampionshipGame->Draw(1), pointer = true;
    if (MMsgBox && MMsgBox->open) MMsgBox->Draw(1), pointer = true;
    if (MYesNo && MYesNo->open) MYesNo->Draw(1), pointer = true;
    if (Continue && Continue->open) Continue->Draw(1), pointer = true;
    // The network notices show only while no dialog is open; a silent peer pauses play.
    if (!pointer && GameScreen && NetGameFlag) {
      const bool paused = AliveTimer > PeerTimeout && RallyState != RALLY_LEAVE && RallyState != RALLY_REPLAY;
      GameScreen->DrawNotices(PeerLeft, paused && !PeerLeft);
    }
    if (pointer && CursorHint) CursorHint->Draw(1);
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    // The chat of a network match (the help overlay, when open, is drawn over it).
    if (Chat && NetGameFlag) Chat->Draw(1);
    d->SetRenderState(D3DRS_LIGHTING, TRUE);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    ScaleWorldUp();
    return 1;
  } catch (const char* text) {
    if (Utility) {
      Utility->Checkpoint("Game render fatal error");
      Utility->Checkpoint(text);
    }
    ScaleWorldUp();
    return 0;
  }
}
