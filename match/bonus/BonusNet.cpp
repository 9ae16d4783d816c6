/*
 * Carries the running bonus game from the host to the client and compares what the two ends show.
 * On the host, SendBonusState sends the moving objects of the game that exists, while the Tell
 * functions send single events as they happen. Taken pieces and tiles also enter a small repeat
 * queue that SendBonusState empties over the following frames, and a piece taken by the referee
 * waits until SendBonusScoreExtras. On the client, ApplyBonusEvent and ApplyBonusState write
 * straight into the game objects and their models, and a message for a game that is not running is
 * dropped. The last functions list the visible objects, turn them into text and back, and match
 * the two lists as mirror images.
 */
#include "match/bonus/BonusNet.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/Globals.h"
#include "app/MatchEntry.h"
#include "match/GameScreen.h"
#include "match/GameSound.h"
#include "match/MatchGlobals.h"
#include "match/bonus/Bonus1.h"
#include "match/bonus/Bonus10.h"
#include "match/bonus/Bonus11.h"
#include "match/bonus/Bonus12.h"
#include "match/bonus/Bonus2.h"
#include "match/bonus/Bonus3.h"
#include "match/bonus/Bonus4.h"
#include "match/bonus/Bonus5.h"
#include "match/bonus/Bonus6.h"
#include "match/bonus/Bonus7.h"
#include "match/bonus/Bonus8.h"
#include "match/bonus/Bonus9.h"
#include "match/bonus/BonusCommon.h"
#include "net/SysLog.h"
#include "scene/Cyfry.h"
#include "scene/GameModel.h"
#include "sound/tonbrel/ITonbrelSound.h"

namespace {

// Message ids are below 128: one flag each for "already logged as not for this game".
bool g_loggedStray[128] = {};
// The piece the referee took for a won point, sent before the score (-1 none).
int g_removedPiece = -1;

// A taken piece or tile is sent again on the next frames: a lost one would leave the client's
// table out of step until the next picture or point. Both are the same on receipt again.
constexpr int EventRepeats = 6;
// Left counts the sends still owed. An entry starts at 6, so with the immediate send in
// TellBonusEvent an event goes out seven times in all.
struct Repeat {
  uint16_t Id;
  int Value, Left;
};
Repeat g_repeats[16];
int g_repeatCount = 0;

// Only pieces and tiles are queued, because their receipt just clears a flag and may happen twice.
// A sound or a token kind would take effect again with each repeat.
void Remember(uint16_t id, int value) {
  if (id != RM_BONUS10_PIECE && id != RM_BONUS11_TILE) return;
  // A full queue loses its oldest entry, which has had the most repeats already, and the others
  // move down so that the order of taking is kept.
  if (g_repeatCount == 16) {  // the oldest goes
    for (int i = 1; i < 16; ++i) g_repeats[i - 1] = g_repeats[i];
    --g_repeatCount;
  }
  g_repeats[g_repeatCount++] = {id, value, EventRepeats};
}

// Sends each queued event once and closes the gaps in the same pass. kept never runs ahead of i,
// so an entry that has not been sent yet is never overwritten.
void SendRepeats() {
  int kept = 0;
  for (int i = 0; i < g_repeatCount; ++i) {
    Repeat& r = g_repeats[i];
    SendBonusEvent(r.Id, r.Value);
    if (--r.Left > 0) g_repeats[kept++] = r;
  }
  g_repeatCount = kept;
}

// The point's end brings every tile back: a tile taken before it must not go off again after.
void ForgetTiles() {
  // Pieces stay in the queue in their old order; only the tile entries are squeezed out.
  int kept = 0;
  for (int i = 0; i < g_repeatCount; ++i)
    if (g_repeats[i].Id != RM_BONUS11_TILE) g_repeats[kept++] = g_repeats[i];
  g_repeatCount = kept;
}

// Role 1 is the host. The send functions below start from this test, so the ball step may call
// them in a single game or on the client without effect.
bool Host() { return NetGameFlag && NetRole == 1; }

// True when the game the message is for is running; else the first of its kind is logged.
bool For(const void* game, uint16_t id) {
  // The id is tested against 128 before it indexes the flags; a larger id is ignored without a log
  // line.
  if (game) return true;
  if (id < 128 && !g_loggedStray[id]) {
    g_loggedStray[id] = true;
    NetLog.Line("The host sent bonus message " + std::to_string(id) +
                " for a game that is not running here; such messages are ignored");
  }
  return false;
}

NetVec Net(const D3DXVECTOR3& v) { return {v.x, v.y, v.z}; }
D3DXVECTOR3 Vec(const NetVec& v) { return D3DXVECTOR3(v.x, v.y, v.z); }
struct Frame {
  D3DXVECTOR3 P, F, U;
};
// Without a model the result is an upright frame at the origin looking along +z, so callers may
// pass a null pointer and still get usable vectors.
Frame FrameOf(const GameModel* m) {
  Frame f{D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(0, 1, 0)};
  if (m) m->GetFrame(&f.P, &f.F, &f.U);
  return f;
}
// The model keeps its own orientation.
void MoveTo(GameModel* m, const D3DXVECTOR3& p) {
  if (!m) return;
  Frame f = FrameOf(m);
  m->SetFrame(&p, &f.F, &f.U);
}

void StopTableSound() {
  if (GameSound && GameSound->TableSound) GameSound->TableSound->Stop();
}

}  // namespace

bool BonusSimulated() { return !NetGameFlag || NetRole == 1; }

// Dropping the queue and the waiting piece keeps a piece or tile of the last match from being
// taken out of the new one.
void ResetBonusNet() {
  for (bool& b : g_loggedStray) b = false;
  g_removedPiece = -1;
  g_repeatCount = 0;
}

// ---- the host ----

void SendBonusState() {
  // Everything below is handed over in the host's own coordinates. No mirroring is done here, and
  // the client's inbox already holds its own view.
  if (!Host()) return;
  SendRepeats();
  if (Bonus1)
    for (int i = 0; i < 8; ++i) SendBonus1Lid({Bonus1->LidX[i], Bonus1->LidY[i], Bonus1->LidZ[i]}, i);
  if (Bonus2)
    for (int i = 0; i < Bonus2::TOKENS; ++i)
      SendBonus2Token(i, Bonus2->Lifetime[i], Bonus2->Age[i], Bonus2->Visible[i],
                      {Bonus2->TokenX[i], 0, Bonus2->TokenZ[i]});
  // Index names the coin model now in use on each half, so the client needs both indices as well
  // as the places to move the right models.
  if (Bonus3) {
    const Frame a = FrameOf(Bonus3->Coins[Bonus3->Index[0]]), b = FrameOf(Bonus3->Coins[Bonus3->Index[1]]);
    SendBonus3Coins(Net(a.P), Net(a.F), Net(b.P), Net(b.F), Bonus3->Index[0], Bonus3->Index[1]);
  }
  if (Bonus4)
    SendBonus4Targets({Bonus4->TargetX[0], 0, Bonus4->TargetZ[0]}, {Bonus4->TargetX[1], 0, Bonus4->TargetZ[1]});
  // The message numbers the whirlwinds 1 and 2, hence i + 1, while the inbox arrays count from 0.
  if (Bonus6)
    for (int i = 0; i < 2; ++i) {
      const Frame base = FrameOf(Bonus6->Bases[i]), whirl = FrameOf(Bonus6->Whirls[i]);
      SendBonus6Whirl(Net(base.P), Net(base.F), Net(whirl.P), Net(whirl.F), i + 1);
    }
  if (Bonus7) SendBonus7Fans(Bonus7->FanZ[0], Bonus7->FanZ[1]);
  if (Bonus8) SendBonus8Net(Bonus8->NetZ);
  if (Bonus9) SendBonus9Barrier(Net(FrameOf(Bonus9->Barrier).P));
  if (Bonus12)
    for (int i = 0; i < Bonus12::FLAGS; ++i) {
      const Frame f = FrameOf(Bonus12->Flags[i]);
      SendBonus12Flag(Net(f.P), Net(f.F), Net(f.U), i, Bonus12->Angle[i]);
    }
}

// The first send is immediate; Remember then decides by the id whether the event is also repeated
// on later frames.
void TellBonusEvent(uint16_t id, int value) {
  if (!Host()) return;
  SendBonusEvent(id, value);
  Remember(id, value);
}

void TellBonusRingHit(const float* ball, int score, int slot) {
  if (Host()) SendBonus4Hit({ball[0], ball[1], ball[2]}, score, slot);
}

// Nothing is sent yet. The piece waits for SendBonusScoreExtras, and a second call before that
// replaces the first piece.
void TellBonusPieceRemoved(int piece) {
  if (Host()) g_removedPiece = piece;
}

// Must run before the score message. The tile repeats are dropped first, even when no piece is
// waiting, because every point's end restores the tiles.
void SendBonusScoreExtras() {
  if (!Host()) return;
  ForgetTiles();
  if (g_removedPiece < 0) return;
  SendBonusEvent(RM_BONUS10_PIECE, g_removedPiece);
  Remember(RM_BONUS10_PIECE, g_removedPiece);
  // Back to none, so the next score does not announce the same piece again; the queue now looks
  // after its repeats.
  g_removedPiece = -1;
}

// ---- the client ----

void ApplyBonusEvent(const BonusEvent& e) {
  switch (e.Id) {
    case RM_BONUS3_SOUND:
      if (!For(Bonus3, e.Id)) return;
      StopTableSound();
      bonus::Play(Bonus3->Sound);
      return;
    case RM_BONUS10_PIECE:
      if (!For(Bonus10, e.Id)) return;
      StopTableSound();
      // The sound depends on the piece still being present, so a repeated message does not play it
      // again. The flag must therefore be cleared after this test.
      if (Bonus10->Present[e.Value]) bonus::Play(Bonus10->Sound);
      Bonus10->Present[e.Value] = 0;
      return;
    case RM_BONUS2_TAKEN:
      if (!For(Bonus2, e.Id)) return;
      // The token under our ball goes (its stars and sound); the ball takes the host's kind.
      // Our ball may be a frame away from the host's bounce: the sound plays anyway.
      if (!Bonus2->HitTest(Ball.Position)) bonus::Play(Bonus2->Sound);
      Bonus2->ApplyToken(e.Value);
      return;
    case RM_BONUS9_SOUND:
      if (!For(Bonus9, e.Id)) return;
      Bonus9->Glow = 0;
      bonus::Play(Bonus9->Sound);
      return;
    case RM_BONUS4_HIT:
      if (!For(Bonus4, e.Id)) return;
      // The score counts from 1 and the digit entries from 0: a hit worth 5 shows entry 4.
      if (Bonus4->Digits && MatchDevice) Bonus4->Digits->Show(e.Slot, Vec(e.Position), e.Value - 1);
      bonus::Play(Bonus4->Sound);
      if (GameScreen) GameScreen->UpdateTable();
      return;
    case RM_BONUS11_TILE:
      if (!For(Bonus11, e.Id)) return;
      // The fade starts only when the tile was still there. A repeat finds On already 0 and leaves
      // the running fade alone, which is why On is cleared last.
      if (Bonus11->On[e.Value]) Bonus11->Fade[e.Value] = 0;
      Bonus11->On[e.Value] = 0;
      return;
    case RM_BONUS11_SOUND:
      if (For(Bonus11, e.Id)) bonus::Play(Bonus11->Sound);
      return;
    case RM_BONUS5_SOUND:
      if (For(Bonus5, e.Id)) bonus::Play(Bonus5->Sound);
      return;
    case RM_BONUS1_SOUND:
      if (!For(Bonus1, e.Id)) return;
      // Code 2 is the host's near half, which is our far half (and 1 our near half).
      bonus::Play(Bonus1->Sounds[e.Value == 2 ? 1 : 0]);
      // The flag records that the sound may have to be stopped, and RM_BONUS1_STOP acts only while
      // it is set.
      if (OtherSoundOn) Bonus1->SoundFlag = 1;
      return;
    case RM_BONUS1_STOP:
      // For comes first so that a stop for a game that is not running is still logged; with the
      // game running but no flag set, the message does nothing.
      if (!For(Bonus1, e.Id) || !Bonus1->SoundFlag) return;
      Bonus1->SoundFlag = 0;
      for (ITonbrelSound* s : Bonus1->Sounds) bonus::Stop(s);
      return;
    default:
      return;
  }
}

void ApplyBonusState(const BonusInbox& in) {
  // The fresh flag is tested before For, here and below. The other way round, each frame would
  // count as a stray message for the games that are not running. Objects without fresh data stay
  // where they are.
  for (int i = 0; i < 8; ++i) {
    if (!in.Lid[i] || !For(Bonus1, RM_BONUS1_LID)) continue;
    const NetVec& p = in.LidPos[i];
    Bonus1->LidX[i] = p.x, Bonus1->LidY[i] = p.y, Bonus1->LidZ[i] = p.z;
    bonus::Place(Bonus1->Lids[i], Vec(p));
    if (i >= 6) {
      // The extra lid sinks 300 while it fades out: its depth gives its opacity.
      const int h = i - 6;
      // At y = -150 sunk is 0.5, which gives opacity 0.5 and timer 0.5. At y = 0 the lid rests
      // with timer 2 and full opacity, and at -300 or deeper it is fully transparent.
      float sunk = -p.y / 300;
      sunk = sunk < 0 ? 0 : (sunk > 1 ? 1 : sunk);
      Bonus1->Resting[h] = sunk == 0;
      Bonus1->SinkTimer[h] = sunk == 0 ? 2 : sunk;
      Bonus1->ExtraOpacity[h] = 1 - sunk;
      bonus::SetOpacity(Bonus1->Lids[i], Bonus1->ExtraOpacity[h]);
    }
  }
  for (int i = 0; i < 18; ++i) {
    if (!in.Token[i] || !For(Bonus2, RM_BONUS2_TOKEN)) continue;
    // The new lifetime and age are stored before TokenOpacity is asked for the opacity further
    // down.
    Bonus2->Lifetime[i] = in.TokenLifetime[i];
    Bonus2->Age[i] = in.TokenAge[i];
    Bonus2->Visible[i] = in.TokenVisible[i] != 0;
    Bonus2->TokenX[i] = in.TokenPos[i].x, Bonus2->TokenZ[i] = in.TokenPos[i].z;
    bonus::Place(Bonus2->Tokens[i], Vec(in.TokenPos[i]));
    bonus::SetOpacity(Bonus2->Tokens[i], Bonus2->TokenOpacity(i));
  }
  if (in.Coins && For(Bonus3, RM_BONUS3_COINS)) {
    for (int h = 0; h < 2; ++h) {
      // The index may differ from the last one, so the received model is placed and not the one
      // used before. Its shadow follows in x and z but stays at height 2, whatever the coin's
      // height.
      const int model = in.CoinModel[h];
      const D3DXVECTOR3 p = Vec(in.CoinPos[h]), f = Vec(in.CoinDir[h]), up(0, 1, 0);
      Bonus3->Index[h] = model;
      Bonus3->CoinX[h] = p.x, Bonus3->CoinZ[h] = p.z;
      bonus::Place(Bonus3->Coins[model], p, f, up);
      bonus::Place(Bonus3->Shadows[model], D3DXVECTOR3(p.x, 2, p.z), f, up);
    }
  }
  if (in.Targets && For(Bonus4, RM_BONUS4_TARGETS)) {
    for (int i = 0; i < 2; ++i) {
      Bonus4->TargetX[i] = in.TargetPos[i].x, Bonus4->TargetZ[i] = in.TargetPos[i].z;
      bonus::Place(Bonus4->Targets[i], Vec(in.TargetPos[i]));
    }
  }
  for (int i = 0; i < 2; ++i) {
    if (!in.Whirl[i] || !For(Bonus6, RM_BONUS6_WHIRL)) continue;
    const D3DXVECTOR3 up(0, 1, 0);
    bonus::Place(Bonus6->Bases[i], Vec(in.WhirlPos[i][0]), Vec(in.WhirlDir[i][0]), up);
    bonus::Place(Bonus6->Whirls[i], Vec(in.WhirlPos[i][1]), Vec(in.WhirlDir[i][1]), up);
    Bonus6->WhirlX[i] = in.WhirlPos[i][1].x, Bonus6->WhirlZ[i] = in.WhirlPos[i][1].z;
  }
  if (in.Fans && For(Bonus7, RM_BONUS7_FANS)) {
    Bonus7->FanZ[0] = in.FanZ[0], Bonus7->FanZ[1] = in.FanZ[1];
    Bonus7->Update(0, 0);  // the fans stand at their new z at once
  }
  // The net has no single model to move; its cloth is rebuilt from NetZ, which must therefore be
  // set first.
  if (in.Net && For(Bonus8, RM_BONUS8_NET)) {
    Bonus8->NetZ = in.NetZ;
    Bonus8->Rebuild();
  }
  if (in.Barrier && For(Bonus9, RM_BONUS9_BARRIER)) {
    // Only x and y are taken from the message. The barrier stands at z = 0 and MoveTo keeps its
    // orientation.
    Bonus9->X = in.BarrierPos.x;
    MoveTo(Bonus9->Barrier, D3DXVECTOR3(in.BarrierPos.x, in.BarrierPos.y, 0));
  }
  for (int i = 0; i < Bonus12::FLAGS; ++i) {
    if (!in.Flag[i] || !For(Bonus12, RM_BONUS12_FLAG)) continue;
    const NetFrame& f = in.FlagFrame[i];
    bonus::Place(Bonus12->Flags[i], Vec(f.Position), Vec(f.Forward), Vec(f.Up));
    // The bar hangs where the middle flag hangs.
    if (i == 2) {
      // RowX follows the middle flag, index 2 of 0 to 4, and the bar is only moved, so it does not
      // tilt with the swinging flag.
      Bonus12->RowX = f.Position.x;
      MoveTo(Bonus12->Bar, Vec(f.Position));
    }
  }
}

// The client's side of ForgetTiles: the host stops repeating the old tiles and the client puts
// them all back.
void BonusClientPointOver() {
  if (Bonus11) Bonus11->RefreshTiles();
}

// ---- what the player sees ----

std::vector<BonusObject> BonusObjects() {
  std::vector<BonusObject> out;
  // Places are read from the models and not from the games' fields, so a model that was never
  // moved shows up as a difference.
  auto place = [&](const char* kind, const GameModel* m) {
    const D3DXVECTOR3 p = FrameOf(m).P;
    out.push_back({kind, true, {p.x, p.y, p.z}});
  };
  auto value = [&](const char* kind, float v) { out.push_back({kind, false, {v, 0, 0}}); };
  if (Bonus1) {
    for (int i = 0; i < 6; ++i) place("lid", Bonus1->Lids[i]);
    // An extra lid at 5 percent opacity or less counts as not shown. Otherwise a tiny difference
    // in the fade could make one end list a lid that the other leaves out.
    for (int h = 0; h < 2; ++h)
      if (Bonus1->ExtraOpacity[h] > 0.05f) place("extralid", Bonus1->Lids[6 + h]);
  }
  if (Bonus2) {
    for (int i = 0; i < Bonus2::TOKENS; ++i)
      if (Bonus2->Visible[i]) place("token", Bonus2->Tokens[i]);
    value("tokenkind", static_cast<float>(Bonus2->Kind));
  }
  if (Bonus3)
    for (int h = 0; h < 2; ++h) {
      // The coin's value becomes part of the kind, so coins of different value never match even at
      // the same place.
      const int i = Bonus3->Index[h];
      const std::string value = std::to_string(Bonus3::Value(i));
      out.push_back({"coin" + value, true, {}});
      const D3DXVECTOR3 p = FrameOf(Bonus3->Coins[i]).P, s = FrameOf(Bonus3->Shadows[i]).P;
      out.back().V[0] = p.x, out.back().V[1] = p.y, out.back().V[2] = p.z;
      out.push_back({"coinshadow", true, {s.x, s.y, s.z}});
    }
  if (Bonus4)
    for (GameModel* m : Bonus4->Targets) place("target", m);
  if (Bonus6)
    for (int i = 0; i < 2; ++i) place("whirlbase", Bonus6->Bases[i]), place("whirl", Bonus6->Whirls[i]);
  if (Bonus7)
    for (int i = 0; i < 2; ++i) place("fan", Bonus7->Bodies[i]), place("blades", Bonus7->Blades[i]);
  if (Bonus8) out.push_back({"net", true, {0, 0, Bonus8->NetZ}});
  if (Bonus9) place("barrier", Bonus9->Barrier);
  if (Bonus10) {
    for (int j = 0; j < Bonus10::PIECES; ++j)
      if (Bonus10->Present[j]) place("piece", Bonus10->Pieces[j]);
    value("picture", static_cast<float>(Bonus10->CurrentPicture()));
  }
  if (Bonus11)
    for (int j = 0; j < Bonus11::TILES; ++j)
      if (Bonus11->On[j]) place("tile", Bonus11->Tiles[j]);
  if (Bonus12) {
    place("flagbar", Bonus12->Bar);
    for (GameModel* m : Bonus12->Flags) {
      place("flag", m);
      // The blade's hanging direction, as a point below the pivot.
      const Frame f = FrameOf(m);
      // The pivots agree even if the blades swing differently, so a second point shows the angle.
      // With U = (0, 1, 0) and the pivot at height 200 it lies at height 100.
      out.push_back({"flagtip", true, {f.P.x - 100 * f.U.x, f.P.y - 100 * f.U.y, f.P.z - 100 * f.U.z}});
    }
  }
  return out;
}

// Kinds must not contain spaces, because the parser splits at white space. A token gives, for
// example, "token p 120.000 0.000 -300.000".
std::string BonusObjectsText(const std::vector<BonusObject>& objects) {
  std::string text;
  char line[160];
  for (const BonusObject& o : objects) {
    std::snprintf(line, sizeof line, "%s %s %.3f %.3f %.3f\n", o.Kind.c_str(), o.Place ? "p" : "v", o.V[0], o.V[1],
                  o.V[2]);
    text += line;
  }
  return text;
}

std::vector<BonusObject> ParseBonusObjects(const std::string& text) {
  std::vector<BonusObject> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    BonusObject o;
    std::string how;
    // All five fields must be readable and the second must be p or v; anything after the third
    // number is ignored.
    if (!(l >> o.Kind >> how >> o.V[0] >> o.V[1] >> o.V[2]) || (how != "p" && how != "v")) continue;
    o.Place = how == "p";
    out.push_back(o);
  }
  return out;
}

bool BonusMirrorAgrees(const std::vector<BonusObject>& host, const std::vector<BonusObject>& client,
                       float tolerance, std::string* why) {
  auto fail = [&](const std::string& text) {
    if (why) *why = text;
    return false;
  };
  // Each client object may answer for one host object only, so two equal tokens on the host need
  // two on the client. A host token at (120, 0, -300) looks for one at (-120, 0, 300).
  std::vector<bool> used(client.size(), false);
  for (const BonusObject& h : host) {
    // Seen from the client's end: x and z negated.
    const float want[3] = {h.Place ? -h.V[0] : h.V[0], h.V[1], h.Place ? -h.V[2] : h.V[2]};
    bool found = false;
    for (size_t i = 0; i < client.size() && !found; ++i) {
      const BonusObject& c = client[i];
      if (used[i] || c.Kind != h.Kind || c.Place != h.Place) continue;
      // The tolerance holds for each axis separately, not for the distance, and a difference of
      // exactly the tolerance still passes.
      if (std::fabs(c.V[0] - want[0]) <= tolerance && std::fabs(c.V[1] - want[1]) <= tolerance &&
          std::fabs(c.V[2] - want[2]) <= tolerance)
        used[i] = found = true;
    }
    if (!found) {
      char text[200];
      std::snprintf(text, sizeof text, "the host's %s at (%.1f, %.1f, %.1f) is not at (%.1f, %.1f, %.1f) on the client",
                    h.Kind.c_str(), h.V[0], h.V[1], h.V[2], want[0], want[1], want[2]);
      return fail(text);
    }
  }
  // Every host object has found its partner by now, so an unused entry is something only the
  // client shows.
  for (size_t i = 0; i < client.size(); ++i)
    if (!used[i]) return fail("the client shows a " + client[i].Kind + " the host does not");
  return true;
}
