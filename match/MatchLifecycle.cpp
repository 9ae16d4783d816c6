// A match's life: InitGame builds it, NewMatch starts another in the same hall, ReleaseGame
// frees everything in its order.
#include <cstdio>
#include <cstring>
#include "app/Globals.h"
#include "app/PlayerInfo.h"
#include "app/Settings.h"
#include "gui/MatchStandings.h"
#include "gui/YesNo.h"
#include "match/ArenaObjects.h"
#include "match/ArenaScenery.h"
#include "match/GameScreen.h"
#include "match/GameSound.h"
#include "match/ShadowPass.h"
#include "match/MatchGlobals.h"
#include "match/Chat.h"
#include "match/NetMatch.h"
#include "match/bonus/BonusFrame.h"
#include "match/Replay.h"
#include "match/TrainingGame.h"
#include "match/WinsMenu.h"
#include "platform/vistrel/Vistrel.h"
#include "platform/win32/Rand15.h"
#include "scene/Camera.h"
#include "scene/GameModel.h"
#include "scene/LightSet.h"
#include "scene/NSLoader.h"

namespace {

const char* kNoText = "";

template <class T>
void Delete(T*& p) {
  delete p;
  p = nullptr;
}

// A number with a "0" in front below 10: 7 -> "07", 11 -> "11".
void TwoDigits(char* out, size_t size, int n) { std::snprintf(out, size, n < 10 ? "0%d" : "%d", n); }

// A model of the match: loaded through the loader, or a bare frame when the match runs
// without a device (the headless harness).
GameModel* MakeModel(const char* file, const char* failure) {
  auto* m = new GameModel();
  if (ModelLoader && MatchDevice && !m->Load(ModelLoader, file)) {
    delete m;
    throw failure;
  }
  return m;
}

void Skin(GameModel* racket, const char* prefix, int number) {
  if (!racket || !ModelLoader || !MatchDevice || racket->MaterialCount < 1) return;
  char nn[16], name[128];
  TwoDigits(nn, sizeof nn, number);
  std::snprintf(name, sizeof name, "Data\\Textures\\Game\\%s0%s.jpg", prefix, nn);
  TextureRef skin;
  if (ModelLoader->LoadTexture(name, skin)) racket->Materials[0].Texture.Assign(skin);
  else MatchLog("InitObjects: no racket skin %s", name);
}

// A level number from the settings (1..12), checked.
int CheckedLevel(int level, const char* what) {
  if (level >= 1 && level <= 12) return level;
  MatchLog("Match: %s %d is outside 1..12; 1 is taken", what, level);
  return 1;
}

int CheckedRacket(int n) {
  if (n >= 0 && n <= 99) return n;
  MatchLog("Match: racket number %d is outside 0..99; 1 is taken", n);
  return 1;
}

void SetNames(const Settings& s) {
  PlayerSlots[1].Name = String260(PlayerProfil ? PlayerProfil->Name : "Player");
  char name[260];
  std::memcpy(name, s.Player2Name, sizeof name);
  name[259] = 0;
  PlayerSlots[2].Name = String260(name);
}

}  // namespace

void LevelTable(int selection, int* world, int* bonusGame) {
  static const int kTable[12][2] = {{2, 3}, {3, 12}, {4, 8}, {3, 10}, {2, 2}, {4, 6},
                                    {4, 9}, {3, 4},  {2, 11}, {3, 5}, {2, 1}, {4, 7}};
  *world = 1;
  *bonusGame = 0;
  if (selection >= 1 && selection <= 12) {
    *world = kTable[selection - 1][0];
    *bonusGame = kTable[selection - 1][1];
  } else if (selection != -1 && selection != 0) {
    MatchLog("Match: game selection %d is not in the level table; a single game in world 1", selection);
  }
}

void TakePointsAndGames() {
  Settings s;
  s.LoadOrCreate();
  int points = 21, games = 3;
  if (NetGameFlag) {
    points = s.NetPoints, games = s.NetSets;
  } else {
    int mode = 3;
    if (DoublesFlag) mode = 2;
    if (ChampionshipMatch) mode = 1;
    if (CompanyMatch) mode = 0;
    if (PlayerProfil) points = PlayerProfil->Points[mode], games = PlayerProfil->Sets[mode];
  }
  // Games beyond three do not fit the result table or the players' game records.
  if (points < 1 || points > 100) {
    MatchLog("Match: %d points per game is outside 1..100; 21 is taken", points);
    points = 21;
  }
  if (games < 1 || games > 3) {
    MatchLog("Match: %d games per match is outside 1..3; 3 is taken", games);
    games = 3;
  }
  Referee.PointsPerGame = points;
  Referee.GamesPerMatch = games;
}

bool InitObjects(int keepOrder) {
  try {
    const float L = Table.Length;
    // Hall objects of the world; the arena scenery places them.
    LoadHall();
    // The bonus-game object of BonusGame (Bonus1..Bonus12, their Load).
    CreateBonusGame(keepOrder);
    LoadNets();
    Settings s;
    s.LoadOrCreate();
    const D3DXVECTOR3 fwd(0, 0, 1), up(0, 1, 0);
    D3DXVECTOR3 near(0, 200, -L / 2), far(0, 200, L / 2);
    Delete(PlayerRaketka);
    PlayerRaketka = MakeModel("Raket001.eff", "Raketka load failed");
    PlayerRaketka->SetFrame(&near, &fwd, &up);
    Skin(PlayerRaketka, "we_rak", CheckedRacket(PlayerProfil ? PlayerProfil->Raketka : 1));
    Delete(OpponentRaketka);
    OpponentRaketka = MakeModel("Raket001.eff", "Raketka load failed");
    OpponentRaketka->SetFrame(&far, &fwd, &up);
    if (!NetGameFlag) Skin(OpponentRaketka, "op_rak", CheckedLevel(s.OpponentNumber, "opponent"));
    if (DoublesFlag) {
      Delete(OpponentRaketka2);
      OpponentRaketka2 = MakeModel("Raket001.eff", "Raketka load failed");
      OpponentRaketka2->SetFrame(&far, &fwd, &up);
      Skin(OpponentRaketka2, "op_rak", CheckedLevel(s.Opponent2Number, "second opponent"));
      Delete(PartnerRaketka);
      PartnerRaketka = MakeModel("Raket001.eff", "Raketka load failed");
      D3DXVECTOR3 partner(300, 200, -L / 2);
      PartnerRaketka->SetFrame(&partner, &fwd, &up);
      Skin(PartnerRaketka, "op_rak", CheckedLevel(s.PartnerNumber, "partner"));
    }
    // (The ball ghosts and the racket trail come with the arena objects.)
    Delete(Metka);
    Metka = MakeModel("metka001.eff", "Metka load failed");
    ShowMark = 0;
    StrokeTimer = 0;
    Delete(BallModel);
    BallModel = MakeModel("ball001.eff", "Ball load failed");
    LoadBallEffects();  // the ball's rigid body, its ghosts and the racket trail

    Ball.Position[0] = 0, Ball.Position[1] = -10000, Ball.Position[2] = -700;
    for (int i = 0; i < 3; ++i) Ball.Velocity[i] = Ball.Spin[i] = 0;
    StepRemainder = 0;
    NetSide = -1;
    SyncBallModel();

    for (int side = 1; side <= 2; ++side) {
      PlayerSlots[side].Points = PlayerSlots[side].Games = PlayerSlots[side].PointsPlayed = 0;
      std::memset(PlayerSlots[side].GameScores, 0, sizeof PlayerSlots[side].GameScores);
    }
    SetNames(s);
    Opponent.Level = CheckedLevel(s.OpponentNumber, "opponent");
    Opponent.Level2 = DoublesFlag ? CheckedLevel(s.Opponent2Number, "second opponent") : 1;
    Opponent.SetSpeeds();
    Partner.Level = DoublesFlag ? CheckedLevel(s.PartnerNumber, "partner") : Partner.Level;
    Partner.Turn = 0;
    Ball.Reset();
    if (!NetGameFlag) Referee.StartMatch();
    Referee.ShowMessages = s.BonusCheck[2];
    Referee.GameEnded = 0;
    if (DoublesFlag) Opponent.PlaceRackets();
    AlignDoublesOrder();
    if (Replay) Replay->KeptFarPlayer = Opponent.ActivePlayer;
    PlaceScenery(0);
    StrikerSide = Referee.CurrentServer;
    OtherSide = 3 - StrikerSide;
    RallyNumber = 0;
    return true;
  } catch (const char* text) {
    if (Utility) Utility->Checkpoint(text);
    MatchLog("InitObjects: %s", text);
    return false;
  }
}

bool InitGame(HWND window, int keepOrder) {
  try {
    SeedRand15(static_cast<unsigned>(MatchTimer.GetElapsed() * 100));
    MatchTimer.Restart();
    Settings s;
    s.LoadOrCreate();
    MarkOn = s.BonusCheck[0];
    EffectsOn = s.BonusCheck[1];
    ShadowsOn = s.BonusCheck[3];
    LightmapRooms = s.BonusCheck[4];
    GameSoundOn = s.GameSound;
    GameSoundVolume = s.GameSoundVolume;
    OtherSoundOn = s.OtherSound;
    OtherSoundVolume = s.OtherSoundVolume;

    ChatOpen = 0;
    MatchReady = 0;
    PeerLeft = 0;
    BonusGame = 0;
    const int selection = TrainingFlag ? -1 : s.GameSelection;
    DoublesFlag = PartnerFlag = selection == 0 ? 1 : 0;
    TakePointsAndGames();
    if (NetGameFlag) {
      // The lobby's court number: S - 1 in the table, else world S without a bonus game.
      int S = selection;
      if (S - 1 >= 1 && S - 1 <= 12) LevelTable(S - 1, &World, &BonusGame);
      else World = (S >= 1 && S <= 4) ? S : 1, BonusGame = 0;
    } else {
      LevelTable(selection, &World, &BonusGame);
    }
    ServeTossFlag = 0;

    // Without a renderer (tools and tests drawing on a device of their own) a device set
    // beforehand is kept.
    if (Renderer) MatchDevice = Renderer->GetDevice();
    if (MatchDevice) {
      MatchDevice->SetRenderState(D3DRS_LIGHTING, TRUE);
      MatchDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
    }
    // A network match's GameLock and receive thread come last of all (below), once every
    // object the peer's messages reach exists.

    Delete(GameLights);
    GameLights = new LightSet();
    GameLights->SetDevice(MatchDevice);
    if (MatchDevice) {
      int index = 0;
      if (FAILED(GameLights->AddLight(D3DLIGHT_POINT, &index))) throw "Error create light";
      GameLights->SetColor(index, LightSet::COLOR_DIFFUSE, 1, 1, 1, 1);
      GameLights->SetColor(index, LightSet::COLOR_SPECULAR, 1, 1, 1, 1);
      GameLights->SetParam(index, LightSet::PARAM_RANGE, 8000);
      GameLights->SetParam(index, LightSet::PARAM_ATTENUATION0, 1);
      GameLights->SetParam(index, LightSet::PARAM_ATTENUATION1, 0);
      GameLights->SetParam(index, LightSet::PARAM_ATTENUATION2, 0);
      D3DXVECTOR3 lp(0, 3000, -3000);
      GameLights->SetVector(index, LightSet::VEC_POSITION, &lp);
      GameLights->Enable(index, true);
      MatchDevice->SetRenderState(D3DRS_AMBIENT, 0x78787878);
      MatchDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    }
    SetWorldLighting(0);

    Delete(GameCamera);
    GameCamera = new Camera();
    GameCamera->SetDevice(MatchDevice);
    GameCamera->SetProjection(1.0471976f, 0.8028515f, 0.0001f, 100);
    D3DXVECTOR3 eye(700, 1200, -2800), dir(-700, -1200, 2800), up(0, 1, 0);
    D3DXVec3Normalize(&dir, &dir);
    GameCamera->SetView(&eye, &dir, &up);
    Delete(Replay);
    Replay = new class Replay();
    if (!Replay->Start()) throw "Error init replays";

    if (!InitObjects(keepOrder)) throw "Error init objects";

    // The result table and the score display exist only where the match is drawn: a
    // headless match has nobody to close the table.
    Delete(WinsMenu);
    Delete(GameScreen);
    Delete(MChampionshipGame);
    // A match built again after a device reset (keepOrder) is the same match: its result, when
    // written, stays written. A new one waits for no answer to the last match's dialogs.
    if (!keepOrder) {
      ChampionshipResultWritten = 0;
      ForgetMatchDialogs();
    }
    if (MatchDevice) {
      WinsMenu = new class WinsMenu();
      if (!WinsMenu->Create()) throw "Error init WinsMenu";
      if (ChampionshipMatch && CreateMatchStandings) {
        MChampionshipGame = CreateMatchStandings();
        if (!MChampionshipGame->Create()) throw "Error init Campionship menu";
        MChampionshipGame->visible = 0;
      }
      GameScreen = new class GameScreen();
      if (!GameScreen->Create()) throw "Error init GameScreen";
    }
    Delete(Chat);
    if (MatchDevice) {
      Chat = new class Chat();
      if (!Chat->Create()) throw "Error init Chat";
    }
    Delete(Continue);
    Continue = new YesNo();
    // A tool or test drawing without the program's interface (no renderer) goes on without it.
    if (MatchDevice && !Continue->Create()) {
      if (Renderer) throw "Error init Continue";
      MatchLog("InitGame: no play-again question without the interface");
    }
    Delete(GameSound);
    GameSound = new class GameSound();
    // Without a window (the headless harness) the sounds stay silent objects.
    if (MatchDevice && window && !GameSound->Load(window)) throw "Error init GameSound";
    if (ShadowsOn) CreateShadowVolumes();
    Delete(TrainingGame);
    if (TrainingFlag) {
      TrainingGame = new class TrainingGame();
      if (!TrainingGame->Create()) throw "error create training";
    }

    StartPoint();
    // Motion of the mouse before the match counts for nothing: the frame input of the next
    // frame is the first one the racket reads.
    for (int i = 0; i < 100; ++i) CameraFollow(1.0f);

    if (NetGameFlag) {
      int first = s.NetFirstServer == 2 ? 2 : 1;
      if (NetRole == 0) first = 3 - first;
      Referee.CurrentServer = StrikerSide = Referee.GameFirstServer = first;
      OtherSide = 3 - first;
      AliveTimer = 10;
      NetMatchStart();
    }
    MatchReady = 1;
    MatchTimer.Restart();
    if (TrainingFlag) RallyState = RALLY_TRAINING;
    MatchTimer.GetLap();
    return true;
  } catch (const char* text) {
    // A network match that cannot be built ends its session: the menus come back without it.
    if (NetGameFlag) NetMatchStop(true);
    if (Utility) {
      Utility->Checkpoint("Fatal error!");
      Utility->Checkpoint(text);
      Utility->Error("Fatal error! %s\n", text);
    } else {
      MatchLog("Fatal error! %s", text);
    }
    return false;
  }
}

void NewMatch() {
  ChampionshipResultWritten = 0;
  for (int side = 1; side <= 2; ++side) {
    for (int g = 0; g < 5; ++g) PlayerSlots[side].GameScores[g] = 0;
    PlayerSlots[side].Games = PlayerSlots[side].Points = PlayerSlots[side].PointsPlayed = 0;
  }
  if (WinsMenu) WinsMenu->ClearScores();
  Settings s;
  s.LoadOrCreate();
  Skin(OpponentRaketka, "op_rak", CheckedLevel(s.OpponentNumber, "opponent"));
  StrokeTimer = 0;
  SetNames(s);
  Opponent.Level = CheckedLevel(s.OpponentNumber, "opponent");
  if (DoublesFlag) {
    // The last match may have ended with the second far player at the first racket: both far
    // players get their own level and skin back before the speeds and skins are taken.
    Skin(OpponentRaketka2, "op_rak", CheckedLevel(s.Opponent2Number, "second opponent"));
    Opponent.Level2 = CheckedLevel(s.Opponent2Number, "second opponent");
  }
  Opponent.SetSpeeds();
  Ball.Reset();
  if (!NetGameFlag) Referee.StartMatch();
  Referee.GameEnded = 0;
  PlaceScenery(0);
  StrikerSide = Referee.CurrentServer;
  OtherSide = 3 - StrikerSide;
  RallyNumber = 0;
  StartPoint();
  BonusNewMatch();
  TakePointsAndGames();
  if (GameScreen) GameScreen->UpdateTable();
}

void ReleaseGame() {
  // The receive thread ends before anything it reaches goes (also on a device reset, after
  // which ContinueGame starts it again on the same session); a match being left ends its
  // session too.
  NetMatchStop(RallyState == RALLY_LEAVE);
  Delete(WinsMenu);
  Delete(GameScreen);
  Delete(MChampionshipGame);
  Delete(BallModel);
  ReleaseHall();
  ReleaseArenaObjects();
  ReleaseBonusGame();
  Delete(Continue);
  Delete(Chat);
  Delete(TrainingGame);
  Delete(PlayerRaketka);
  Delete(OpponentRaketka);
  Delete(OpponentRaketka2);
  Delete(PartnerRaketka);
  // The far players' skins belong to the match's textures, which go with the device.
  Opponent.Skin1.Release();
  Opponent.Skin2.Release();
  Delete(Metka);
  Delete(GameCamera);
  Delete(GameLights);
  Delete(GameSound);
  Delete(Replay);  // closes the replay's files with the match
  if (Renderer) MatchDevice = nullptr;
  (void)kNoText;
}
