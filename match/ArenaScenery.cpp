// The hall's room parts, their places and world 1's drawing scale.
#include "match/ArenaScenery.h"
#include <cstdio>
#include "app/Globals.h"
#include "app/Settings.h"
#include "match/ArenaObjects.h"
#include "match/MatchGlobals.h"
#include "match/TrainingGame.h"
#include "net/NetLobby.h"
#include "platform/win32/Rand15.h"
#include "scene/Camera.h"
#include "scene/GameModel.h"
#include "scene/NSLoader.h"

// Frees the old hall even when there is no device to load a new one. If the second part fails, the
// first stays in RoomParts until the next ReleaseHall.
void LoadHall() {
  ReleaseHall();
  if (!ModelLoader || !MatchDevice) return;
  // A world outside 1 to 4 gets the rooms of world 1. World 2's first part is "room021.eff", or
  // "roomsh021.tbm" with lightmaps.
  const int w = World >= 1 && World <= 4 ? World : 1;
  for (int part = 0; part < 2; ++part) {
    char name[32];
    std::snprintf(name, sizeof name, LightmapRooms ? "roomsh0%d%d.tbm" : "room0%d%d.eff", w, part + 1);
    auto* m = new GameModel();
    if (!m->Load(ModelLoader, name)) {
      delete m;
      throw "room load failed";
    }
    D3DXVECTOR3 p(0, -760, 0), f(0, 0, 1), u(0, 1, 0);
    m->SetFrame(&p, &f, &u);
    RoomParts[part] = m;
  }
  LoadArenaObjects();
}

void ReleaseHall() {
  for (auto*& m : RoomParts) {
    delete m;
    m = nullptr;
  }
  // The list holds the addresses of the globals, so that each global is nulled and not just a
  // copy. Storm, candles and the other effects are left to ReleaseArenaObjects.
  for (GameModel** m : {&WallPieces[0], &WallPieces[1], &WallModel, &SkyModel, &ClampModel, &FireModel}) {
    delete *m;
    *m = nullptr;
  }
}

namespace {

// A random sign: -1 for the lower half of the 15-bit range, +1 for the upper.
int RandomSign() { return Rand15() < 16383.5f ? -1 : 1; }

// A sign from outside (the settings written by the network lobby): -1, 0 or +1.
int CheckedSign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Changes only x, z and the facing; the height of -760 given at loading stays.
void PlaceAt(GameModel* m, float x, float z, const D3DXVECTOR3& forward) {
  if (!m) return;
  D3DXVECTOR3 p = m->FramePosition, up = m->FrameUp;
  p.x = x;
  p.z = z;
  m->SetFrame(&p, &forward, &up);
}

void TakeFrame(GameModel* m, const GameModel* from) {
  if (!m || !from) return;
  D3DXVECTOR3 p = from->FramePosition, f = from->FrameForward, u = from->FrameUp;
  m->SetFrame(&p, &f, &u);
}

}  // namespace

void PlaceScenery(int keep) {
  if (!keep) {
    if (NetGameFlag) {
      // Both instances build the same hall from the signs the lobby agreed on.
      Settings s;
      s.LoadOrCreate();
      ScenerySignX = CheckedSign(s.NetScenerySigns[0]);
      ScenerySignZ = CheckedSign(s.NetScenerySigns[1]);
      // Unlike the other two signs this one may not be 0: it multiplies the room offsets and is
      // the whole facing vector.
      SceneryEnd = CheckedSign(s.NetScenerySigns[2]) < 0 ? -1 : 1;
    } else if (World == 1) {
      ScenerySignX = RandomSign();
      ScenerySignZ = RandomSign();
      SceneryEnd = RandomSign();
    } else if (World == 2) {
      ScenerySignZ = RandomSign();
      ScenerySignX = 0;
      SceneryEnd = RandomSign();
      if (BonusGame == 2) ScenerySignZ = 1;
      if (BonusGame == 3) ScenerySignZ = -1;
    } else if (World == 3) {
      SceneryEnd = RandomSign();
      ScenerySignX = ScenerySignZ = 1;
    } else {
      ScenerySignX = RandomSign();
      ScenerySignZ = 0;
      SceneryEnd = RandomSign();
    }
  }
  // Runs for a kept hall too, so a change of ends left over from the last match is dropped.
  ListenToRally();
  PlaceWorld();
  // The client sees the hall from the other end (a kept hall already is).
  if (!keep && NetGameFlag && NetRole == 0) ChangeEnds();
}

void ChangeEnds() {
  // Offsets and facing are products with this sign, so negating it turns the hall half round the
  // table: in world 1 with both other signs 1, the room goes from (-2000, -3000) to (2000, 3000).
  SceneryEnd = -SceneryEnd;
  if (World == 3 || World == 4) ScenerySignX = ScenerySignZ = 1;
  PlaceWorld();
}

// Positions are worked out from the signs and not from the previous place, so calling this again
// does not add up.
void PlaceWorld() {
  const int X = ScenerySignX, Z = ScenerySignZ, E = SceneryEnd;
  const D3DXVECTOR3 facing(0, 0, float(E));
  float rx = 0, rz = 0;
  if (World == 1) rx = -2000.0f * X * E, rz = -3000.0f * Z * E;
  else if (World == 2) rz = -5000.0f * Z * E;
  else if (World == 3) rx = 1000.0f * X * E, rz = 1000.0f * Z * E;
  else rx = -2000.0f * X * E;
  for (GameModel* m : RoomParts) PlaceAt(m, rx, rz, facing);
  const GameModel* room = RoomParts[0];
  if (World == 1) {
    const float sx = float(-X * E), sz = float(-Z * E);
    // The other tables lie at twice the room's offset, so the room's middle is halfway between
    // them and the match table at 0. With all signs 1 the room is at x -2000 and the neighbour at
    // -4000.
    const D3DXVECTOR3 nets[3] = {{4000 * sx, 0, 0}, {4000 * sx, 0, 6000 * sz}, {0, 0, 6000 * sz}};
    for (int i = 0; i < 3; ++i) MakeExtraNet(i, nets[i] * 0.1f, true);
  } else if (World == 2) {
    MakeExtraNet(0, D3DXVECTOR3(0, 0, -10000.0f * Z * E), false);
    for (GameModel* m : {WallModel, SkyModel, FireModel}) TakeFrame(m, room);
    // The bolt keeps 10400 from the room in z: 5400 when the signs agree, 15400 when they differ.
    if (EffectsOn) PlaceBolt(D3DXVECTOR3(0, 940, 10400 - 5000.0f * Z * E));
  } else if (World == 4) {
    TakeFrame(ArenaScreenModel(), room);
    if (ClampModel && room) {
      // The clamp belongs to the table, so it takes the room's directions but not its x and z;
      // adding 760 brings the room's -760 back to height 0.
      D3DXVECTOR3 p(0, room->FramePosition.y + 760, 0), f = room->FrameForward, u = room->FrameUp;
      ClampModel->SetFrame(&p, &f, &u);
    }
    if (EffectsOn) {
      // Two vents on each side of the room's middle, at two heights: with both signs 1 they are at
      // x -4500 and 500, z 6500.
      const float x = -2000.0f * X * E, z = 6500.0f * E;
      const D3DXVECTOR3 vents[4] = {{-2500 + x, 440, z}, {2500 + x, 440, z}, {-2500 + x, -660, z}, {2500 + x, -660, z}};
      for (int i = 0; i < 4; ++i) MakeSteam(i, vents[i]);
    }
  }
}

void ScaleModelDown(Model* m) {
  if (!m) return;
  D3DXVECTOR3 p, f, u;
  m->GetFrame(&p, &f, &u);
  m->SetScale(0.1f, 0.1f, 0.1f);
  // The position shrinks with the model, which keeps the distances between models in proportion.
  p = p * 0.1f;
  m->SetFrame(&p, &f, &u);
}

void ScaleModelUp(Model* m) {
  if (!m) return;
  D3DXVECTOR3 p, f, u;
  m->GetFrame(&p, &f, &u);
  m->SetScale(1, 1, 1);
  // This multiplies what is there, so each scaling down needs exactly one scaling up; a second one
  // would put the model ten times too far away.
  p = p * 10.0f;
  m->SetFrame(&p, &f, &u);
}

namespace {
// One list serves both directions, so the same models are restored as were shrunk, provided
// DoublesFlag and TrainingGame do not change in between. Entries may be null, and f has to accept
// that.
template <class F>
void EachScaled(F f) {
  f(RoomParts[0]);
  f(RoomParts[1]);
  f(BallModel);
  f(PlayerRaketka);
  f(OpponentRaketka);
  f(Metka);
  if (DoublesFlag) {
    f(OpponentRaketka2);
    f(PartnerRaketka);
  }
  // The five models of a training lesson.
  if (TrainingGame) TrainingGame->EachModel(f);
}
}  // namespace

void ScaleWorldDown() {
  if (World != 1) return;
  EachScaled([](Model* m) { ScaleModelDown(m); });
  if (TrainingGame) TrainingGame->KeepAimScale(0.1f);
  if (GameCamera) {
    D3DXVECTOR3 eye, dir, up;
    GameCamera->GetView(&eye, &dir, &up);
    // Only the eye is a place; direction and up have no size to scale. With models and eye both at
    // a tenth, the view keeps its proportions.
    eye = eye * 0.1f;
    GameCamera->SetView(&eye, &dir, &up);
  }
}

void ScaleWorldUp() {
  if (World != 1) return;
  EachScaled([](Model* m) { ScaleModelUp(m); });
  if (TrainingGame) TrainingGame->KeepAimScale(1);
  if (GameCamera) {
    D3DXVECTOR3 eye, dir, up;
    GameCamera->GetView(&eye, &dir, &up);
    eye = eye * 10.0f;
    GameCamera->SetView(&eye, &dir, &up);
  }
}
