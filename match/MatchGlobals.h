// Every global of the match, in one place. There is one match at a time; its state lives
// here and is read and written by the rally code, the computer players, the bonus games, the
// in-game screens, the replay and the network receive thread.
//
// Objects whose classes come later (effects, scenery, bonus games, partner, training,
// replay, chat, HUD, result table, network) are declared here as null pointers. Every call
// site in CalculateGame, GameRender, BallStep, the referee and the serve tests the pointer
// and skips the step while it is null, so those objects plug in without changing the order.
//
// What happened in a rally reaches everyone else through one channel: the ball events and
// the referee results (RallyEvents below). Sounds, HUD, replay, bonus games and the network
// subscribe there instead of reaching into the simulation.
#pragma once
#include <cstdint>
#include "app/FrameInput.h"
#include "app/Globals.h"
#include "app/MatchEntry.h"
#include "app/Timer.h"
#include "platform/d3d8/d3d8.h"
#include "platform/win32/win32.h"

// ---------------------------------------------------------------------------------------
// Rally states, ball events and referee results.
enum RallyStateValue : int {
  RALLY_PLAY = 2,
  RALLY_LEAVE = 4,
  RALLY_WAIT_SERVE = 5,
  RALLY_SERVE = 6,
  RALLY_POINT_OVER = 7,
  RALLY_REPLAY = 10,
  RALLY_TRAINING = 11,
};

enum BallEvent : int {
  EVENT_BOUNCE_OWN = 0,
  EVENT_BOUNCE_OTHER = 1,
  EVENT_HIT = 2,
  EVENT_HIT_OTHER = 3,
  EVENT_LOW = 4,
  EVENT_WRONG_COURT = 6,
  EVENT_WRONG_PARTNER = 7,
};

enum RefereeResult : int {
  REFERY_NONE = 0,
  REFERY_NOT_HIT = 1,
  REFERY_SERVE_OWN_HALF = 2,
  REFERY_SERVE_OTHER_HALF = 3,
  REFERY_SERVE_OWN_HALF_DOUBLES = 4,
  REFERY_SERVE_OTHER_HALF_DOUBLES = 5,
  REFERY_LET = 6,
  REFERY_MISSED = 7,
  REFERY_VOLLEY = 8,
  REFERY_WRONG_PARTNER = 9,
  REFERY_RETURN_OUT = 10,
};

// The names of the ball events without their prefix ("BOUNCE_OWN"), "?" for other values.
const char* BallEventName(int event);

// ---------------------------------------------------------------------------------------
// The one channel of what happened. Every ball event the referee accepts, every judgement,
// racket and table contact and every decided point is told to the listeners in the order
// it happened. Listeners are plain function pointers (no allocation in a frame); at most
// RallyListenerMax of them. The sound of the match (GameSound), the HUD, the replay, the
// bonus games and the network add themselves when they are built.
struct RallyEvents {
  enum Kind : int {
    BALL_EVENT = 1,    // value: the BallEvent queued with the referee
    JUDGEMENT = 2,     // value: the RefereeResult of the judgement (0 included)
    POINT = 3,         // value: the side that won the point, 0 for a let
    GAME_OVER = 4,     // value: the side that won the game
    RACKET = 5,        // value: the side whose racket struck (1 near, 2 far); extra: stroke type
    TABLE = 6,         // extra: the impact 0..1 of the bounce
    NET = 7,           // extra: the wave amplitude of the net touch
    SERVE_TOSS = 8,    // value: the serving side
    POINT_START = 9,   // value: the serving side
    BONUS_POINTS = 10, // value: the side a bonus game gave points to (or took from); extra: how many
  };
  typedef void (*Listener)(int kind, int value, float extra);
  static constexpr int RallyListenerMax = 8;
  static void Add(Listener listener);
  static void Remove(Listener listener);
  static void Tell(int kind, int value, float extra = 0);
};

// ---------------------------------------------------------------------------------------
// Match-wide values.
extern int World;            // hall 1..4
extern int BonusGame;        // bonus game 1..12 of the level, 0 none
extern int DoublesFlag;      // two-on-two: a second far-end racket exists
extern int PartnerFlag;      // the near side has a computer partner (with DoublesFlag)
extern int MatchReady;       // 0 while InitGame runs and in training lesson 0, then 1
extern int RallyState;       // RallyStateValue
extern int StrikerSide;      // side whose stroke is judged (1 near, 2 far)
extern int OtherSide;
extern int RallyNumber;      // serves since the match began
extern float StrokeTimer;    // seconds since the last racket stroke
extern int ChatOpen;         // the chat input line is open
// The championship result of the match under way is in the profile's table (it is written
// once, when the match was decided or left); cleared when a new match begins, kept when the
// match is built again after a device reset.
extern int ChampionshipResultWritten;
// NetGameFlag, TrainingFlag, ChampionshipMatch, CompanyMatch: app/MatchEntry.h (stored in
// app/Globals.cpp, as the screens and the network read them too).
extern int NetRole;          // network match: host 1, client 0 (net/NetLobby.h)
// NetThread, the receive thread: net/NetReceiver.h.
extern CRITICAL_SECTION GameLock;
extern int GameLockReady;    // GameLock is initialised (network match)
extern float AliveTimer;     // seconds since the peer was last heard
extern int PeerLeft;
extern float PeerLeftTimer;
constexpr float PeerTimeout = 0.5f;
constexpr float AliveTimerCap = 10.0f;
constexpr float PeerLeftDelay = 4.0f;
extern Timer MatchTimer;     // each frame's time step is one lap
extern IDirect3DDevice8* MatchDevice;
extern int ShowMark;         // the landing mark is shown
extern int MarkOn;           // the landing mark may be drawn (option)
extern int EffectsOn, ShadowsOn, LightmapRooms;  // option copies
// GameSoundOn, GameSoundVolume, OtherSoundOn and OtherSoundVolume: app/Globals.h.
extern int ServeTossFlag;    // the far-end computer's serve is being prepared
extern int LastShotType;     // kind of the last near-side stroke: 2 soft, 3 normal, 5 strong
// The longest frame step the match simulates: a frame after a long pause (the window was in
// the background) is simulated as this much, so the ball never jumps and the camera eases.
constexpr float MaxFrameStep = 0.1f;
// When above 0, every frame of CalculateGame steps by this many seconds instead of the lap
// of MatchTimer (the headless harness and the tests play with a fixed frame step).
extern float MatchStepOverride;

// ---------------------------------------------------------------------------------------
// Scenery signs (the arena scenery sets them when it places the hall).
extern int ScenerySignX, ScenerySignZ, SceneryEnd;

// ---------------------------------------------------------------------------------------
// Objects owned by the match: null when absent, freed by ReleaseGame.
class Camera;
class LightSet;
class GameModel;
class YesNo;
extern LightSet* GameLights;
extern Camera* GameCamera;
extern YesNo* Continue;                  // the play-again question
extern GameModel* PlayerRaketka;         // near racket (side 1)
extern GameModel* OpponentRaketka;       // far racket (side 2)
extern GameModel* OpponentRaketka2;      // second far racket (doubles)
extern GameModel* PartnerRaketka;        // partner racket (doubles)
extern GameModel* Metka;                 // the landing mark
extern GameModel* BallModel;             // the drawn ball
extern GameModel* RoomParts[2];          // the two room parts of the hall
extern GameModel* WallPieces[2];         // world 2: the two "krshk002.eff" pieces
extern GameModel* WallModel;             // world 2: "Klksa001.eff"
extern GameModel* SkyModel;              // world 2: "sky001.eff"
extern GameModel* ClampModel;            // world 4: "krepl001.eff"
extern GameModel* FireModel;             // world 2: "fire001.eff"
extern void* FogMarker;                  // exists: fog on (world 2 with effects)
class GameSound;
extern class GameSound* GameSound;

// Objects of the effects, the arena scenery, the in-game screens, replay, training,
// chat and the bonus games. Declared by name; their own code defines the classes.
class Setka;
class Shleyf;
class Zipper;
class Svechi;
class Ekran;
class Par;
class Waterfall;
class ParticleSystem;
class BallGhosts;
class Replay;
class WinsMenu;
class GameScreen;
class Chat;
class TrainingGame;
class MatchStandings;  // gui/MatchStandings.h: the championship standings between matches
extern Setka* TableNet;
extern Setka* ExtraNets[3];
extern Shleyf* RacketTrail;
extern class BallGhosts* BallGhosts;
extern Zipper* Storm;
extern Svechi* Candles;
extern Ekran* HallScreen;
extern Par* SteamEmitters[4];
extern Waterfall* WaterfallSheets[15];
extern IDirect3DVertexBuffer8* WaterfallBuffer;
extern IDirect3DVertexBuffer8* ShadowQuad;
extern ParticleSystem* RainSystem;
extern class Replay* Replay;
extern class WinsMenu* WinsMenu;
extern class GameScreen* GameScreen;
extern class Chat* Chat;
extern class TrainingGame* TrainingGame;
extern MatchStandings* MChampionshipGame;

// The bonus games: one pointer per game, null unless it is the current game.
class Bonus1; class Bonus2; class Bonus3; class Bonus4; class Bonus5; class Bonus6;
class Bonus7; class Bonus8; class Bonus9; class Bonus10; class Bonus11; class Bonus12;
extern class Bonus1* Bonus1;
extern class Bonus2* Bonus2;
extern class Bonus3* Bonus3;
extern class Bonus4* Bonus4;
extern class Bonus5* Bonus5;
extern class Bonus6* Bonus6;
extern class Bonus7* Bonus7;
extern class Bonus8* Bonus8;
extern class Bonus9* Bonus9;
extern class Bonus10* Bonus10;
extern class Bonus11* Bonus11;
extern class Bonus12* Bonus12;

// ---------------------------------------------------------------------------------------
// Ball, table, rackets, referee, players and computer players: their records are in their
// own headers; the single instances are declared there and listed here for the reader.
//   BallFlight Ball; float StepRemainder; int NetSide; TableSize Table  (match/BallFlight.h)
//   RaketkaModel PlayerModel; RaketkaModel OpponentModel; BallFlight LastStroke
//                                                                      (match/RaketkaModel.h)
//   Refery Referee; int LetPending; PlayerSlot PlayerSlots[5]           (match/Refery.h)
//   OpponentControl Opponent; int ServeSide, SmashPlanned, SmashStroke, SmashCount
//                                                                      (match/OpponentControl.h)
//   PartnerControl Partner                                             (match/PartnerControl.h)
//   float CameraZ                                                      (match/CameraFollow.h)
//   uint8_t ReplaySoundCode; float ReplaySoundValue                    (match/GameSound.h)
#include "match/BallFlight.h"
#include "match/RaketkaModel.h"
#include "match/Refery.h"
#include "match/OpponentControl.h"
#include "match/PartnerControl.h"
#include "match/CameraFollow.h"

// ---------------------------------------------------------------------------------------
// The match's life and frame (the frame loop calls these through app/MatchEntry.h).
//   bool InitGame(HWND window, int keepOrder);  bool InitObjects(int keepOrder);
//   void NewMatch();  void ReleaseGame();
//   int CalculateGame(const FrameInput& input);  int GameRender();
bool InitObjects(int keepOrder);
void NewMatch();
void StartPoint();
void Serve(float dt, const FrameInput& input);
// The serve's toss: rally state 6, the ball thrown up, the referee's queue and the replay emptied.
void Toss();
void SetFog(DWORD colour, float start, float end);
// The question whether to leave the match (Escape): shown on the shell's yes/no dialog, and
// whether it is open (the save record keeps it across a device reset).
void ShowLeaveQuestion();
bool LeaveQuestionOpen();
// Forgets which of the match's dialogs waits for an answer: a new match (InitGame) starts
// with none, whatever was open when the last one went.
void ForgetMatchDialogs();

// The level table: world and bonus game of a numbered game (-1 single game, 0 two-on-two,
// 1..12); a selection outside the table gives world 1 without a bonus game.
void LevelTable(int selection, int* world, int* bonusGame);
// Points per game and games per match for the current mode from the profile or settings,
// checked: out-of-range values give 21 points and 3 games (two-on-two: the same) with a log line.
void TakePointsAndGames();
// Logs one line of the match (through the utility object when there is one).
void MatchLog(const char* format, ...);
