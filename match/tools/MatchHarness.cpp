// The headless match harness and its scripted near-side player.
#include "match/tools/MatchHarness.h"
#include <chrono>
#include <initializer_list>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include "app/Globals.h"
#include "app/PlayerInfo.h"
#include "app/Settings.h"
#include "app/XmlDocument.h"
#include "app/MenuData.h"
#include "match/MatchGlobals.h"
#include "match/bonus/BonusFrame.h"
#include "platform/vistrel/Vistrel.h"
#include "platform/win32/Rand15.h"
#include "scene/GameModel.h"
#include "scene/NSLoader.h"
#include "platform/d3d8/D3D8Linux.h"
#include "platform/vistrel/DeviceRenderer.h"
#include <SDL2/SDL.h>

namespace {

// The renderer of a drawn harness match: the match's dialogs take their device from it.
DeviceRenderer g_renderer;

MatchHarness* g_current = nullptr;
PointRecord g_point;

void Listen(int kind, int value, float extra) {
  MatchHarness* h = g_current;
  if (!h) return;
  switch (kind) {
    case RallyEvents::POINT_START:
      g_point = PointRecord();
      g_point.server = value;
      break;
    case RallyEvents::BALL_EVENT:
      g_point.events.push_back(value);
      break;
    case RallyEvents::JUDGEMENT:
      g_point.result = value;
      break;
    case RallyEvents::RACKET:
      g_point.strokes += 1;
      if (value == 2) h->NextReturn();
      break;
    case RallyEvents::POINT: {
      g_point.winner = value;
      g_point.result = Referee.LastResult;
      g_point.match = h->matchIndex;
      g_point.point = static_cast<int>(h->points.size()) + 1;
      g_point.score[0] = PlayerSlots[1].Points;
      g_point.score[1] = PlayerSlots[2].Points;
      g_point.games[0] = PlayerSlots[1].Games;
      g_point.games[1] = PlayerSlots[2].Games;
      if (Referee.GameEnded) g_point.games[PlayerSlots[1].Points > PlayerSlots[2].Points ? 0 : 1] += 1;
      h->points.push_back(g_point);
      break;
    }
    default:
      break;
  }
  (void)extra;
}

// Where the ball will be when it first comes down to `plane` (z) on the near side after its
// near-half bounce, stepping a copy of it; false when it does not get there within 2 s.
bool BallAtPlane(float plane, float* x, float* y) {
  const BallFlight saved = Ball;
  const float remainder = StepRemainder;
  bool bounced = Ball.LastBounceHalf == 1 && Ball.Velocity[2] < 0 && Ball.Position[2] < 0;
  Ball.LastBounceHalf = 0;
  bool found = false;
  for (int i = 0; i < 2200; ++i) {
    BallStep(0.001f, 1);
    if (Ball.LastBounceHalf == 1) bounced = true;
    if (Ball.LastBounceHalf == 2 && !bounced) break;
    if (bounced && Ball.Position[2] <= plane) {
      *x = Ball.Position[0];
      *y = Ball.Position[1];
      found = true;
      break;
    }
  }
  Ball = saved;
  StepRemainder = remainder;
  return found;
}

}  // namespace

MatchHarness::MatchHarness(const HarnessOptions& o) : options(o) {
  char tmpl[] = "/tmp/match_harness_XXXXXX";
  const char* made = ::mkdtemp(tmpl);
  directory = made ? made : "/tmp";
  std::snprintf(StartDirectory, sizeof StartDirectory, "%s", directory.c_str());
  Settings s;
  s.SetDefaults();
  s.GameSelection = o.doubles ? 0 : (o.game > 0 ? o.game : -1);
  s.OpponentNumber = o.level;
  s.Opponent2Number = o.level2;
  s.PartnerNumber = o.partnerLevel;
  s.GameSound = 0;
  s.OtherSound = 0;
  s.BonusCheck[2] = 0;
  s.TrainingExercise = o.training > 0 ? o.training : 1;
  std::snprintf(s.Player2Name, sizeof s.Player2Name, "Computer %d", o.level);
  s.Save();
  delete PlayerProfil;
  PlayerProfil = new PlayerInfo();
  std::snprintf(PlayerProfil->Name, sizeof PlayerProfil->Name, "Scripted");
  for (int i = 0; i < 4; ++i) PlayerProfil->Points[i] = o.points, PlayerProfil->Sets[i] = o.games;
  TrainingFlag = ChampionshipMatch = CompanyMatch = NetGameFlag = 0;
  TrainingFlag = o.training > 0 ? 1 : 0;
  MatchStepOverride = o.frameStep;
}

MatchHarness::~MatchHarness() {
  RallyEvents::Remove(Listen);
  if (g_current == this) g_current = nullptr;
  ReleaseGame();
  TrainingFlag = 0;
  MatchStepOverride = 0;
  if (menu_) {
    if (MenuXml == menu_) MenuXml = nullptr;
    delete menu_;
  }
  if (loader_) {
    ModelLoader = nullptr;
    delete loader_;
  }
  if (device) {
    if (Renderer == &g_renderer) Renderer = nullptr;
    g_renderer.device = nullptr;
    MatchDevice = nullptr;
    device->Release();
    if (window_) SDL_DestroyWindow(window_);
  }
  delete PlayerProfil;
  PlayerProfil = nullptr;
  std::string cmd = "rm -rf '" + directory + "'";
  if (directory.rfind("/tmp/match_harness_", 0) == 0) (void)std::system(cmd.c_str());
  StartDirectory[0] = 0;
}

bool MatchHarness::Start() {
  if (options.drawWidth > 0) {
    const char* game = std::getenv("GAME_DIR");
    if (game && ::chdir(game) != 0) std::fprintf(stderr, "harness: no game directory %s\n", game);
    if (!Utility) CreateUtility(IID_IPellam, (void**)&Utility);
    device = D3D8_CreateHiddenDevice(options.drawWidth, options.drawHeight, &window_);
    if (!device) return false;
    ScreenWidth = options.drawWidth, ScreenHeight = options.drawHeight;
    ScaleX = ScreenWidth / 1024.0f, ScaleY = ScreenHeight / 768.0f;
    MatchDevice = device;
    if (!Renderer) {
      g_renderer.device = device;
      Renderer = &g_renderer;
    }
    loader_ = new NSLoader::Loader();
    loader_->Init(device);
    for (const char* p : {"Data\\Models", "Data\\Textures\\game", "Data\\Textures\\Interface",
                          "Data\\Textures\\game\\Pictures"})
      loader_->AddPath(p);
    ModelLoader = loader_;
    // The dialogs of the match read their look from the menu data and their pictures from
    // the interface folder.
    if (!InterfaceFolder.GetText()[0]) InterfaceFolder = String260("data\\textures\\interface\\");
    if (!MenuXml) {
      menu_ = new XmlDocument;
      if (menu_->Load("data\\menu.xml")) MenuXml = menu_;
    }
  }
  g_current = this;
  RallyEvents::Add(Listen);
  if (!InitGame(nullptr, 0)) return false;
  if (TrainingFlag) {
    // A training session is its lesson in world 1: no match to start.
    SeedRand15(options.seed);
    return true;
  }
  // A single game takes the hall of the options; a network match keeps the court the lobby's
  // settings chose.
  if (options.game <= 0 && !NetGameFlag) World = options.world >= 1 && options.world <= 4 ? options.world : 1;
  SeedRand15(options.seed);
  // The bonus game's objects drew their places from the time-seeded generator of InitGame:
  // made again from the seed, the whole match follows from it.
  CreateBonusGame(0);
  missState_ = options.seed * 2654435761u + 1;
  missOffset_ = 0;
  points.clear();
  NewMatch();
  return true;
}

void MatchHarness::NextReturn() {
  // The scripted player's own generator, so that its misses leave the game's random numbers
  // alone: a miss puts the racket beside the ball's path.
  missState_ = missState_ * 1103515245u + 12345u;
  float u = ((missState_ >> 8) & 0xFFFF) / 65535.0f;
  missOffset_ = u < options.missChance ? (u < options.missChance / 2 ? 200.0f : -200.0f) : 0.0f;
}

void MatchHarness::Again() {
  ++matchIndex;
  matchOver = false;
  NewMatch();
}

void MatchHarness::ScriptInput(FrameInput& in) {
  in.Clear();
  if (!PlayerRaketka) return;
  D3DXVECTOR3 p, f, u;
  PlayerRaketka->GetFrame(&p, &f, &u);
  float tx = 0, tz = -1500;
  // Doubles: on the partner's turn the scripted player stands back on the side away from
  // where the partner goes.
  const bool aside = DoublesFlag && PartnerFlag &&
                     (RallyState == RALLY_WAIT_SERVE ? (Referee.CurrentServer == 1 ? Referee.DoublesServer
                                                                                   : Referee.DoublesReceiver) == 2
                                                     : Partner.Turn == 1);
  if (aside) {
    tx = Partner.Target[0] > 0 ? -800.0f : 800.0f, tz = -2100;
  } else if (RallyState == RALLY_WAIT_SERVE) {
    if (Referee.CurrentServer == 1) {
      waited_ += options.frameStep;
      // A soft serve: the lowest swing power, then the serve key. In doubles it is served
      // from the right half-court, turned to cross into the receiver's.
      in.AddKey(InputPressed, PlayerBinding(DoublesFlag ? KEY_POWER1 + 1 : KEY_POWER1));
      if (DoublesFlag) {
        // The serve waits until the racket has reached its place, then turns it a little.
        if (std::fabs(p.x - 400) > 40 || std::fabs(p.z + 1370) > 40) waited_ = 0;
        else if (waited_ <= 0.15f) in.AddKey(InputHeld, PlayerBinding(KEY_YAW_RIGHT));
      }
      if (waited_ >= options.serveDelay) {
        in.AddKey(InputPressed, PlayerBinding(KEY_SERVE));
        waited_ = 0;
      }
      tx = DoublesFlag ? 400.0f : 0.0f, tz = -1370;
    }
  } else if (RallyState == RALLY_SERVE && Referee.CurrentServer == 1 && Ball.StrokeCount == 0) {
    tx = p.x, tz = p.z;  // hold still under the tossed ball
  } else if (Ball.Velocity[2] < 0 || (Ball.Position[2] < 0 && RallyState == RALLY_PLAY)) {
    // Meet the ball a little behind its bounce, on its way up or at the top.
    float bounceZ = PlayerModel.StrokeBall[2];
    float plane = bounceZ - 350;
    if (plane > -450) plane = -450;
    if (plane < -2000) plane = -2000;
    float x, y;
    if (BallAtPlane(plane, &x, &y)) tx = x + missOffset_, tz = plane;
    else tx = Ball.Position[0], tz = p.z;
  }
  const float slider = PlayerSlider(0) * 3;
  const float maxStep = 120;  // mm per frame the scripted hand moves at most
  float dx = tx - p.x, dz = tz - p.z;
  dx = dx > maxStep ? maxStep : (dx < -maxStep ? -maxStep : dx);
  dz = dz > maxStep ? maxStep : (dz < -maxStep ? -maxStep : dz);
  in.MouseState[0] = static_cast<int>(std::lround(dx / slider));
  in.MouseState[1] = -static_cast<int>(std::lround(dz / slider));
}

int MatchHarness::Frame() {
  FrameInput in;
  ScriptInput(in);
  auto t0 = std::chrono::steady_clock::now();
  int r = CalculateGame(in);
  static const bool trace = std::getenv("MATCH_TRACE") != nullptr;  // one line per frame on stderr
  if (trace)
    std::fprintf(stderr, "f%d st%d ball %.0f %.0f %.0f v %.0f %.0f %.0f opp %.0f %.0f %.0f\n", frames, RallyState,
                 Ball.Position[0], Ball.Position[1], Ball.Position[2], Ball.Velocity[0], Ball.Velocity[1],
                 Ball.Velocity[2], Opponent.Target[0], Opponent.Target[1], Opponent.Target[2]);
  calculateSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ++frames;
  if (MatchWinner() && RallyState == RALLY_WAIT_SERVE) matchOver = true;
  if (r == 1) matchOver = true;
  return r;
}

bool MatchHarness::Draw(std::vector<unsigned>* pixels) {
  if (!device) return false;
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0);
  device->BeginScene();
  int ok = GameRender();
  device->EndScene();
  if (pixels) {
    pixels->assign(static_cast<size_t>(options.drawWidth) * options.drawHeight, 0);
    D3D8_ReadBackBuffer(device, 0, 0, options.drawWidth, options.drawHeight,
                        reinterpret_cast<DWORD*>(pixels->data()));
  }
  device->Present(nullptr, nullptr, nullptr, nullptr);
  return ok == 1;
}

int MatchHarness::PlayMatch(int maxFrames) {
  size_t before = points.size();
  for (int i = 0; i < maxFrames && !matchOver; ++i) Frame();
  return static_cast<int>(points.size() - before);
}

std::string PointJson(const PointRecord& p) {
  std::string events;
  for (size_t i = 0; i < p.events.size(); ++i) {
    if (i) events += ",";
    events += "\"";
    events += BallEventName(p.events[i]);
    events += "\"";
  }
  char head[128], tail[160];
  std::snprintf(head, sizeof head, "{\"match\":%d,\"point\":%d,\"server\":%d,\"events\":[", p.match, p.point,
                p.server);
  std::snprintf(tail, sizeof tail, "],\"result\":%d,\"winner\":%d,\"score\":[%d,%d],\"games\":[%d,%d]}", p.result,
                p.winner, p.score[0], p.score[1], p.games[0], p.games[1]);
  return head + events + tail;
}
