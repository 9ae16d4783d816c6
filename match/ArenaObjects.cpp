/*
 * Makes, steps and draws the scenery and effects of a match, which are held in global pointers.
 * The load functions fill the pointers and throw a text on failure; the update and render
 * functions skip what is null, so an absent effect needs no other flag. PlaceWorld moves the hall
 * models and calls the helpers here to put nets, bolt and steam in place. A listener on the rally
 * events starts the net's wave and changes ends between games.
 */
#include "match/ArenaObjects.h"
#include <cmath>
#include <cstdio>
#include "app/Globals.h"
#include "match/ArenaScenery.h"
#include "match/MatchGlobals.h"
#include "match/ShadowPass.h"
#include "match/Waterfalls.h"
#include "scene/BallGhosts.h"
#include "scene/Camera.h"
#include "scene/Ekran.h"
#include "scene/GameModel.h"
#include "scene/LightSet.h"
#include "scene/NSLoader.h"
#include "scene/Par.h"
#include "scene/ParticleSystem.h"
#include "scene/BodyParams.h"
#include "scene/Setka.h"
#include "scene/Shleyf.h"
#include "scene/Svechi.h"
#include "scene/Zipper.h"

namespace {

// Takes the pointer by reference so that the global itself becomes null; the update and render
// functions rely on that test.
template <class T>
void Free(T*& p) {
  delete p;
  p = nullptr;
}

int fogMarker = 0;          // FogMarker points here while the fog is on
BodyParams ballBody;        // kept by the ball's body for as long as it lives
bool trailShown = false;    // the racket trail is drawn this frame
int pendingEnds = 0;        // a game ended: the players change ends at the next point

// A hall model of the world, loaded 760 below the table top facing +z.
GameModel* HallModel(const char* file, const char* failure) {
  auto* m = new GameModel();
  // The failed model is deleted before the throw, and callers free their global first, so that
  // global stays null.
  if (!m->Load(ModelLoader, file)) {
    delete m;
    throw failure;
  }
  D3DXVECTOR3 p(0, -760, 0), f(0, 0, 1), u(0, 1, 0);
  m->SetFrame(&p, &f, &u);
  return m;
}

// The net waves where the ball touched it; the players change ends after every game that
// does not end the match.
void RallyListener(int kind, int, float extra) {
  if (kind == RallyEvents::NET) StartNetWave(extra, Ball.Position[0]);
  // The change is only noted here and carried out at the next point's start, so the hall does not
  // turn right after the last rally.
  if (kind == RallyEvents::GAME_OVER) pendingEnds = 1;
  if (kind != RallyEvents::POINT_START || !pendingEnds) return;
  pendingEnds = 0;
  // With GamesPerMatch 2, a score of 1:0 changes ends and 2:0 does not. The flag is already
  // cleared, so a decided match leaves no change waiting.
  if (PlayerSlots[1].Games >= Referee.GamesPerMatch || PlayerSlots[2].Games >= Referee.GamesPerMatch) return;
  try {
    // PlaceWorld may rebuild the steam, which throws on failure; the text is logged here and does
    // not pass into the code that sent the event.
    ChangeEnds();
  } catch (const char* text) {
    MatchLog("ChangeEnds: %s", text);
  }
}

void LoadRain() {
  ParticleDesc d;
  DescribeRain(d);
  Free(RainSystem);
  RainSystem = new ParticleSystem();
  if (!RainSystem->Load(d, ModelLoader)) throw "ps load failed";
}

// When both signs are equal their product is 1, and PlaceWorld puts world 2's room at z -5000;
// with opposite signs it is at +5000, and rain and waterfalls are not stepped.
bool Seen(int sign, int end) { return sign == end; }

}  // namespace

void DescribeRain(ParticleDesc& d) {
  // The preset comes first so that the values set below have the last word.
  d.SetPreset(9);
  d.interval = 0.003f;
  d.burstSize = 15;
  d.speed = 2500;
  d.width = 8;
  d.height = 80;
  std::snprintf(d.textureName, sizeof d.textureName, "Data\\Textures\\Game\\rain001.tga");
  EllipseDesc disc;
  disc.centre = D3DXVECTOR3(0, 2500, 5500);
  disc.radius1 = disc.radius2 = 1300;
  d.birthShape = new EmitterEllipse(disc);
  BoxDesc ground;
  ground.corner = D3DXVECTOR3(-3000, 0, 5500);
  ground.sizeX = 6000;
  ground.sizeY = 500;
  ground.sizeZ = 3000;
  d.killShape = new EmitterBox(ground);
}

void ListenToRally() {
  pendingEnds = 0;
  // Removing before adding keeps one registration when this runs again for another match.
  RallyEvents::Remove(RallyListener);
  RallyEvents::Add(RallyListener);
}

void LoadArenaObjects() {
  if (!ModelLoader || !MatchDevice) return;  // a match without a device has no scenery
  if (World == 2) {
    Free(WallModel);
    WallModel = HallModel("Klksa001.eff", "Klksa load failed");
    Free(SkyModel);
    SkyModel = HallModel("sky001.eff", "sky load failed");
    if (EffectsOn) {
      Free(FireModel);
      FireModel = HallModel("fire001.eff", "Error init fire");
      Free(Candles);
      Candles = new Svechi();
      if (!Candles->Load()) throw "Error init fire";
      Free(Storm);
      Storm = new Zipper();
      if (!Storm->Load(MainWindow)) throw "zipper load faild";
      LoadRain();
      FogMarker = &fogMarker;
      if (!InitWaterfalls()) throw "Error init waterfall";
    }
  } else if (World == 4) {
    Free(ClampModel);
    ClampModel = HallModel("krepl001.eff", "krepl load failed");
    if (EffectsOn) {
      Free(HallScreen);
      HallScreen = new Ekran();
      if (!HallScreen->Load()) throw "Ekran load failed";
      D3DXVECTOR3 p(0, -760, 0), f(0, 0, 1), u(0, 1, 0);
      HallScreen->Screen->SetFrame(&p, &f, &u);
    }
  }
}

// The listener goes first, so that no later event can change ends and create nets or steam again.
// The wall, sky, fire and clamp models are not freed here but in ReleaseHall.
void ReleaseArenaObjects() {
  RallyEvents::Remove(RallyListener);
  Free(Storm);
  Free(Candles);
  Free(HallScreen);
  for (Par*& p : SteamEmitters) Free(p);
  Free(RacketTrail);
  Free(TableNet);
  for (Setka*& n : ExtraNets) Free(n);
  ReleaseWaterfalls();
  ReleaseShadowPass();
  Free(BallGhosts);
  FogMarker = nullptr;
  Free(RainSystem);
}

void LoadNets() {
  if (!MatchDevice) return;
  auto make = [](Setka*& net) {
    Free(net);
    net = new Setka();
    if (World == 1) {
      net->Height = 15;
      net->Length = 173;
      net->Bottom = 0.25f;
      net->WaveScale = 0.01f;
    }
    net->Load(MatchDevice, D3DXVECTOR3(0, 0, 0));
  };
  make(TableNet);
  for (Setka*& n : ExtraNets) make(n);
}

// The place is given to a net when it loads, so moving one means building it anew. With tenth set,
// only the net's own sizes shrink: the caller passes a position already multiplied by 0.1.
void MakeExtraNet(int index, const D3DXVECTOR3& position, bool tenth) {
  if (!MatchDevice || index < 0 || index > 2) return;
  Free(ExtraNets[index]);
  Setka* net = new Setka();
  if (tenth) {
    net->Height = 15;
    net->Length = 173;
    net->Bottom = 0.25f;
    net->WaveScale = 0.01f;
  }
  net->Load(MatchDevice, position);
  ExtraNets[index] = net;
}

void PlaceBolt(const D3DXVECTOR3& position) {
  if (!Storm || !Storm->Bolt) return;
  D3DXVECTOR3 p = position, f(0, 1, 0), u(0, 0, -1);
  Storm->Bolt->SetFrame(&p, &f, &u);
}

GameModel* ArenaScreenModel() { return HallScreen ? HallScreen->Screen : nullptr; }

void MakeSteam(int index, const D3DXVECTOR3& position) {
  if (!MatchDevice || index < 0 || index > 3) return;
  Free(SteamEmitters[index]);
  SteamEmitters[index] = new Par();
  if (!SteamEmitters[index]->Load(position.x, position.y, position.z, 330, 50)) throw "Error init Par";
}

void LoadBallEffects() {
  // This stands before the effects test, so the ball gets its body with the effects option off
  // too.
  if (BallModel && BallModel->Loaded) {
    D3DXVECTOR3 at(0, -50, 0);
    BallModel->AttachBody(&ballBody, &at, nullptr);
    BallModel->SetBodyParams(0, 1, 0, 0, 0, 0, 0, 0);
  }
  if (!EffectsOn || !MatchDevice || !ModelLoader) return;
  Free(BallGhosts);
  // The global pointer has the same name as the class and hides it, so the word class is needed
  // here.
  BallGhosts = new class BallGhosts();
  if (!BallGhosts->Load(World == 1 ? 0.075f : 0.7f, World == 1 ? std::sqrt(0.9f) : 3.0f))
    throw "Ball load failed";
  Free(RacketTrail);
  ShleyfDesc d;
  d.model = PlayerRaketka;
  d.textureName = "Data\\Textures\\Game\\trail001.tga";
  if (World == 1) {
    d.edgeA = D3DXVECTOR3(0, 9.2f, 0);
    d.edgeB = D3DXVECTOR3(0, -18.7f, 0);
    d.threshold = 300;
  }
  RacketTrail = new Shleyf();
  // The trail loads while the racket model has its drawn size. The world is scaled back before the
  // result is tested, so a throw does not leave it small.
  if (World == 1) ScaleWorldDown();
  const bool ok = RacketTrail->Load(d, ModelLoader);
  if (World == 1) ScaleWorldUp();
  if (!ok) throw "Shleyf load failed";
}

void StartNetWave(float amplitude, float x) {
  if (!TableNet) return;
  const float length = 1730;
  // Turns the place along the net into a phase over one full turn: x -865 gives 0, the middle 3.14
  // and x 865 gives 6.28. The length is full size in world 1 too, as the ball is simulated at full
  // size.
  TableNet->StartWave(amplitude, (length / 2 + x) / length * 6.28f);
}

void UpdateRain(float dt) {
  if (RainSystem && EffectsOn && Seen(ScenerySignZ, SceneryEnd) && GameCamera)
    RainSystem->Update(2 * dt, *GameCamera);
}

void UpdateBallEffects(float dt) {
  if (!BallGhosts && !RacketTrail) return;
  // In world 1 the effects follow the models as they are drawn, at one tenth of the size.
  if (World == 1) ScaleWorldDown();
  if (BallGhosts && BallModel) BallGhosts->Update(dt, *BallModel);
  if (RacketTrail && PlayerRaketka) {
    const float (*h)[3] = PlayerModel.History;
    // Half the way over the last three steps divided by their time. Steps of 0.01 each and a
    // difference of 186 give 0.5 * 186 / 0.03 = 3100, enough to show the trail; 174 gives 2900,
    // which hides it without a reset. No recorded time counts as speed 0.
    const float time = h[0][1] + h[1][1] + h[2][1];
    const float u = time > 0 ? 0.5f * (h[0][2] - h[3][2]) / time : 0.0f;
    if (u < 2800) RacketTrail->Reset();
    trailShown = u >= 3000 && std::fabs(h[0][0]) >= 150;
    RacketTrail->Update(dt, trailShown);
  }
  if (World == 1) ScaleWorldUp();
}

void UpdateScenery(float dt) {
  if (Storm) {
    const int sky = Storm->Update(dt);
    // 0 leaves the light as it is, 1 lights the strike and any other value restores the hall. This
    // runs before the effects test, so a flash can still be taken back when the option is off.
    if (sky && MatchDevice && GameLights) {
      // A strike lights the whole hall; after it the hall returns to its own grey.
      const int g = sky == 1 ? 0xFA : WorldAmbientGrey;
      // The multiplication copies the grey into all four bytes: 0xFA becomes 0xFAFAFAFA.
      MatchDevice->SetRenderState(D3DRS_AMBIENT, DWORD(g) * 0x01010101u);
      GameLights->SetParam(0, LightSet::PARAM_RANGE, sky == 1 ? 500000.0f : 8000.0f);
    }
  }
  if (!EffectsOn) return;
  const D3DXVECTOR3 eye = GameCamera ? GameCamera->Eye : D3DXVECTOR3(0, 0, 0);
  if (World == 4) {
    for (Par* p : SteamEmitters)
      if (p) p->Update(dt, eye);
    if (HallScreen) HallScreen->Update(dt);
  }
  if (World == 2) {
    if (Candles) Candles->Update(eye, dt);
    if (Seen(ScenerySignZ, SceneryEnd)) UpdateWaterfalls(dt);
  }
}

void UpdateNets(float dt) {
  if (TableNet) TableNet->Update(dt);
}

void RenderStorm() {
  if (Storm) Storm->Render();
}

void RenderCandles() {
  if (Candles && ScenerySignZ == 1) Candles->Render();
}

void RenderWaterfallsAndScreen() {
  if (World == 2 && EffectsOn) RenderWaterfalls();
  if (World == 4 && EffectsOn && HallScreen) HallScreen->Render();
}

void RenderRacketTrail() {
  if (RacketTrail && trailShown) RacketTrail->Render();
}

void RenderNetsAndSteam() {
  // PlaceWorld sets the vents at z 6500 times SceneryEnd, so they are drawn only while they stand
  // at positive z.
  if (World == 4 && SceneryEnd == 1 && EffectsOn)
    for (Par* p : SteamEmitters)
      if (p) p->Render();
  if (TableNet) TableNet->Render();
  if (World == 1)
    for (Setka* n : ExtraNets)
      if (n) n->Render();
}

void RenderBallGhosts() {
  // The two horizontal speeds are added, not combined as a length: 1000 and 5500 show the ghosts,
  // 0 and 5900 do not. Vertical speed does not count.
  if (BallGhosts && std::fabs(Ball.Velocity[0]) + std::fabs(Ball.Velocity[2]) > 6000) BallGhosts->Render();
}

void RenderRain() {
  if (RainSystem && EffectsOn && Seen(ScenerySignZ, SceneryEnd)) RainSystem->Render();
}
