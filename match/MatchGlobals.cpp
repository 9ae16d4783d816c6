// Definitions of the match's globals (declared and explained in match/MatchGlobals.h).
#include "match/MatchGlobals.h"
#include <cstdarg>
#include <cstdio>
#include "app/Globals.h"

// Storage for the state the match code shares, plus the rally event channel and the match log. The
// values here hold only until a match is built: InitGame and InitObjects then overwrite many of
// them, and ReleaseGame nulls the objects it deletes. Code that raises an event calls
// RallyEvents::Tell, which passes it to the functions registered in a fixed table.
int World = 1;
int BonusGame = 0;
int DoublesFlag = 0;
int PartnerFlag = 0;
int MatchReady = 0;
int RallyState = 0;
int StrikerSide = 1;
// Kept at 3 - StrikerSide, so the pair is 1 and 2 or 2 and 1; set both together.
int OtherSide = 2;
int RallyNumber = 0;
float StrokeTimer = 0;
int ChatOpen = 0;
// Enter it only while GameLockReady is nonzero, as MatchLock does.
CRITICAL_SECTION GameLock;
int GameLockReady = 0;
float AliveTimer = 0;
int PeerLeft = 0;
float PeerLeftTimer = 0;
Timer MatchTimer;
IDirect3DDevice8* MatchDevice = nullptr;
int ShowMark = 0;
int MarkOn = 1;
int EffectsOn = 0, ShadowsOn = 0, LightmapRooms = 0;
int ServeTossFlag = 0;
int LastShotType = 3;
int ScenerySignX = 1, ScenerySignZ = 1, SceneryEnd = 1;

LightSet* GameLights = nullptr;
Camera* GameCamera = nullptr;
YesNo* Continue = nullptr;
GameModel* PlayerRaketka = nullptr;
GameModel* OpponentRaketka = nullptr;
GameModel* OpponentRaketka2 = nullptr;
GameModel* PartnerRaketka = nullptr;
GameModel* Metka = nullptr;
GameModel* BallModel = nullptr;
GameModel* RoomParts[2] = {};
GameModel* WallPieces[2] = {};
GameModel* WallModel = nullptr;
GameModel* SkyModel = nullptr;
GameModel* ClampModel = nullptr;
GameModel* FireModel = nullptr;
void* FogMarker = nullptr;
// The variable hides the class of the same name, so the type needs the word class here and in new
// expressions.
class GameSound* GameSound = nullptr;

Setka* TableNet = nullptr;
Setka* ExtraNets[3] = {};
Shleyf* RacketTrail = nullptr;
class BallGhosts* BallGhosts = nullptr;
Zipper* Storm = nullptr;
Svechi* Candles = nullptr;
Ekran* HallScreen = nullptr;
Par* SteamEmitters[4] = {};
Waterfall* WaterfallSheets[15] = {};
IDirect3DVertexBuffer8* WaterfallBuffer = nullptr;
IDirect3DVertexBuffer8* ShadowQuad = nullptr;
ParticleSystem* RainSystem = nullptr;
class Replay* Replay = nullptr;
class WinsMenu* WinsMenu = nullptr;
class GameScreen* GameScreen = nullptr;
class Chat* Chat = nullptr;
class TrainingGame* TrainingGame = nullptr;
MatchStandings* MChampionshipGame = nullptr;
int ChampionshipResultWritten = 0;
class Bonus1* Bonus1 = nullptr;
class Bonus2* Bonus2 = nullptr;
class Bonus3* Bonus3 = nullptr;
class Bonus4* Bonus4 = nullptr;
class Bonus5* Bonus5 = nullptr;
class Bonus6* Bonus6 = nullptr;
class Bonus7* Bonus7 = nullptr;
class Bonus8* Bonus8 = nullptr;
class Bonus9* Bonus9 = nullptr;
class Bonus10* Bonus10 = nullptr;
class Bonus11* Bonus11 = nullptr;
class Bonus12* Bonus12 = nullptr;

const char* BallEventName(int event) {
  switch (event) {
    case EVENT_BOUNCE_OWN: return "BOUNCE_OWN";
    case EVENT_BOUNCE_OTHER: return "BOUNCE_OTHER";
    case EVENT_HIT: return "HIT";
    case EVENT_HIT_OTHER: return "HIT_OTHER";
    case EVENT_LOW: return "LOW";
    case EVENT_WRONG_COURT: return "WRONG_COURT";
    case EVENT_WRONG_PARTNER: return "WRONG_PARTNER";
    default: return "?";
  }
}

namespace {
RallyEvents::Listener g_listeners[RallyEvents::RallyListenerMax] = {};
}

void RallyEvents::Add(Listener listener) {
  // The whole table is searched for a duplicate before a slot is taken, because Remove leaves
  // gaps: with slot 0 freed and the listener in slot 1, a single pass would register it twice.
  for (auto& l : g_listeners)
    if (l == listener) return;
  for (auto& l : g_listeners)
    if (!l) { l = listener; return; }
  // A ninth distinct listener is dropped with only this log line; the caller gets no result.
  MatchLog("RallyEvents: no room for another listener");
}

void RallyEvents::Remove(Listener listener) {
  for (auto& l : g_listeners)
    if (l == listener) l = nullptr;
}

// Runs the listeners synchronously in slot order, which can differ from the order of adding once a
// freed slot is reused.
void RallyEvents::Tell(int kind, int value, float extra) {
  for (auto l : g_listeners)
    if (l) l(kind, value, extra);
}

void MatchLog(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  // Text beyond 511 characters is cut off.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // The finished text goes in as an argument, so a percent sign in it is not read as a format
  // again.
  if (Utility) Utility->Info("%s\n", text);
  else std::fprintf(stderr, "%s\n", text);
}
