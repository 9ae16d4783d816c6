// The match's side of network play: the sink of the receive thread, the messages applied on
// the main thread, the sends of each frame, and the two strokes that cross the wire (the
// host's contact test of the client's racket, OpponentHit, and the client's stroke when the
// host reports that contact, ClientPlayerHit).
#include "match/NetMatch.h"

#include <cmath>
#include <cstring>

#include "app/Globals.h"
#include "gui/EditBox.h"
#include "gui/Label.h"
#include "match/Chat.h"
#include "match/GameScreen.h"
#include "match/GameSound.h"
#include "match/MatchGlobals.h"
#include "match/bonus/BonusNet.h"
#include "net/MatchMessages.h"
#include "net/NetLobby.h"
#include "net/NetReceiver.h"
#include "net/SysLog.h"
#include "scene/GameModel.h"

namespace {

// One message kept for the main thread, in arrival order.
struct Kept {
  uint16_t Id;
  NetVec A, B, C;
  int Value, Slot;
  float Amount;
  NetScore Score;
};
constexpr int KeptMax = 256;

// Everything here is written by the receive thread and read by the main thread, both
// holding GameLock.
class MatchSink : public NetMatchSink {
 public:
  void Reset() {
    HaveFarRacket = HaveBallFrame = FreshBallFrame = FreshVelocity = Alive = false;
    Count = Lost = 0;
    Bonus = BonusInbox();
  }

  NetFrame FarRacket{}, BallFrame{};
  NetVec Velocity{};
  bool HaveFarRacket = false, HaveBallFrame = false, FreshBallFrame = false, FreshVelocity = false;
  bool Alive = false;
  Kept Queue[KeptMax];
  int Count = 0, Lost = 0;
  // The newest place of each bonus object the host sends every frame.
  BonusInbox Bonus;

  void OnAlive() override { Alive = true; }
  void OnRacket(const NetFrame& f) override { FarRacket = f, HaveFarRacket = true; }
  void OnBallFrame(const NetFrame& f) override { BallFrame = f, HaveBallFrame = FreshBallFrame = true; }
  void OnBallVelocity(const NetVec& v) override { Velocity = v, FreshVelocity = true; }
  void OnServe() override { Keep(RM_SERVE); }
  void OnScore(const NetScore& s) override {
    if (Kept* k = Keep(RM_SCORE)) k->Score = s;
  }
  void OnYourHit() override { Keep(RM_YOUR_HIT); }
  void OnHitBall(const NetVec& p, const NetVec& v, const NetVec& s) override {
    if (Kept* k = Keep(RM_HIT_BALL)) k->A = p, k->B = v, k->C = s;
  }
  void OnMark(const NetFrame& f) override {
    if (Kept* k = Keep(RM_MARK)) k->A = f.Position, k->B = f.Forward, k->C = f.Up;
  }
  void OnRally() override { Keep(RM_RALLY); }
  void OnTableSound(float impact) override {
    if (Kept* k = Keep(RM_TABLE_SOUND)) k->Amount = impact;
  }
  void OnRacketSound(int stroke) override {
    if (Kept* k = Keep(RM_RACKET_SOUND)) k->Value = stroke;
  }
  void OnLeave() override { Keep(RM_LEAVE); }
  void OnRacketReset() override { Keep(RM_RACKET_RESET); }

  // The bonus objects' places: the newest of each.
  void OnBonus1Lid(const NetVec& p, int lid) override { Bonus.Lid[lid] = true, Bonus.LidPos[lid] = p; }
  void OnBonus2Token(int i, float lifetime, float age, int visible, const NetVec& p) override {
    Bonus.Token[i] = true;
    Bonus.TokenLifetime[i] = lifetime, Bonus.TokenAge[i] = age, Bonus.TokenVisible[i] = visible;
    Bonus.TokenPos[i] = p;
  }
  void OnBonus3Coins(const NetVec& pa, const NetVec& da, const NetVec& pb, const NetVec& db, int ma,
                     int mb) override {
    Bonus.Coins = true;
    Bonus.CoinPos[0] = pa, Bonus.CoinDir[0] = da, Bonus.CoinPos[1] = pb, Bonus.CoinDir[1] = db;
    Bonus.CoinModel[0] = ma, Bonus.CoinModel[1] = mb;
  }
  void OnBonus4Targets(const NetVec& a, const NetVec& b) override {
    Bonus.Targets = true;
    Bonus.TargetPos[0] = a, Bonus.TargetPos[1] = b;
  }
  void OnBonus6Whirl(const NetVec& pa, const NetVec& da, const NetVec& pb, const NetVec& db, int side) override {
    const int i = side - 1;
    Bonus.Whirl[i] = true;
    Bonus.WhirlPos[i][0] = pa, Bonus.WhirlDir[i][0] = da, Bonus.WhirlPos[i][1] = pb, Bonus.WhirlDir[i][1] = db;
  }
  void OnBonus7Fans(float a, float b) override { Bonus.Fans = true, Bonus.FanZ[0] = a, Bonus.FanZ[1] = b; }
  void OnBonus8Net(float z) override { Bonus.Net = true, Bonus.NetZ = z; }
  void OnBonus9Barrier(const NetVec& b) override { Bonus.Barrier = true, Bonus.BarrierPos = b; }
  void OnBonus12Flag(const NetVec& p, const NetVec& f, const NetVec& u, int flag) override {
    Bonus.Flag[flag] = true;
    Bonus.FlagFrame[flag] = {p, f, u};
  }
  // The bonus events, in their order among the other messages.
  void OnBonus3Sound() override { Keep(RM_BONUS3_SOUND); }
  void OnBonus10Piece(int piece) override { KeepValue(RM_BONUS10_PIECE, piece); }
  void OnBonus2Taken(int kind) override { KeepValue(RM_BONUS2_TAKEN, kind); }
  void OnBonus9Sound() override { Keep(RM_BONUS9_SOUND); }
  void OnBonus4Hit(const NetVec& p, int score, int slot) override {
    if (Kept* k = Keep(RM_BONUS4_HIT)) k->A = p, k->Value = score, k->Slot = slot;
  }
  void OnBonus11Tile(int tile) override { KeepValue(RM_BONUS11_TILE, tile); }
  void OnBonus11Sound() override { Keep(RM_BONUS11_SOUND); }
  void OnBonus5Sound() override { Keep(RM_BONUS5_SOUND); }
  void OnBonus1Sound(int which) override { KeepValue(RM_BONUS1_SOUND, which); }
  void OnBonus1Stop() override { Keep(RM_BONUS1_STOP); }
  // These two come on the main thread (NetReceiver::DeliverScreenMessages).
  void OnReferee(int side, int result) override;
  void OnChat(const char* text) override;

 private:
  Kept* Keep(uint16_t id) {
    if (Count >= KeptMax) {
      ++Lost;
      return nullptr;
    }
    Kept& k = Queue[Count++];
    k = Kept{};
    k.Id = id;
    return &k;
  }
  void KeepValue(uint16_t id, int value) {
    if (Kept* k = Keep(id)) k->Value = value;
  }
};

MatchSink g_sink;
// The main thread's copies, taken under the lock at the start of each frame.
Kept g_applying[KeptMax];
BonusInbox g_bonus;
NetFrame g_farRacket{}, g_ballFrame{};
bool g_haveFarRacket = false, g_haveBallFrame = false;
// The peer's silence, and whether it was heard at all in this match.
float g_silence = 0;
bool g_heard = false;
// The host's numbering of its score messages and the last one, sent again a few frames; the
// client's last number applied.
int g_scoreSequence = 0, g_scoreRepeats = 0, g_lastScoreApplied = 0;
NetScore g_lastScore{};
// The chat line was opened in this frame: its key is not typed into it.
bool g_chatJustOpened = false;

D3DXVECTOR3 Vec(const NetVec& v) { return D3DXVECTOR3(v.x, v.y, v.z); }
NetVec Net(const D3DXVECTOR3& v) { return {v.x, v.y, v.z}; }
NetFrame FrameOf(GameModel* m) {
  D3DXVECTOR3 p, f, u;
  m->GetFrame(&p, &f, &u);
  return {Net(p), Net(f), Net(u)};
}
void PlaceModel(GameModel* m, const NetFrame& frame) {
  D3DXVECTOR3 p = Vec(frame.Position), f = Vec(frame.Forward), u = Vec(frame.Up);
  m->SetFrame(&p, &f, &u);
}

// The ball moved onto the racket's face plane and `distance` beyond it along forward.
D3DXVECTOR3 BeyondFace(const D3DXVECTOR3& ball, const D3DXVECTOR3& racket, const D3DXVECTOR3& forward,
                       float distance) {
  D3DXVECTOR3 e = racket - ball;
  const float n = D3DXVec3Dot(&forward, &e);
  return ball + forward * (n + distance);
}

const float* OwnColour() {
  static const float white[4] = {1, 1, 1, 1};
  if (!Chat) return white;
  return NetRole == 1 ? Chat->serverColor : Chat->clientColor;
}
const float* PeerColour() {
  static const float white[4] = {1, 1, 1, 1};
  if (!Chat) return white;
  return NetRole == 1 ? Chat->clientColor : Chat->serverColor;
}

// The table sound of a bounce goes to the client.
void TellTable(int kind, int value, float extra) {
  (void)value;
  if (kind == RallyEvents::TABLE && NetGameFlag && NetRole == 1) SendTableSound(extra);
}

// The peer tossed its serve. The same message comes on several frames, so it counts only
// while the peer's serve is awaited; a point-over wait of our own still running is cut short.
void PeerServed() {
  if (Referee.CurrentServer != 2) return;
  if (RallyState == RALLY_POINT_OVER) StartPoint();
  if (RallyState != RALLY_WAIT_SERVE) return;
  Ball.StrokeCount = 0;
  Referee.NetTouch = 0;
  Toss();
}

void ApplyScore(const NetScore& s) {
  if (s.Sequence != 0 && s.Sequence == g_lastScoreApplied) return;  // a repeat
  g_lastScoreApplied = s.Sequence;
  PlayerSlots[1].Points = s.NearPoints;
  PlayerSlots[2].Points = s.FarPoints;
  Referee.CurrentServer = s.CurrentServer;
  if (s.SecondServe) Referee.GameFirstServer = s.SecondServe;
  if (s.StrikerSide) StrikerSide = s.StrikerSide, OtherSide = 3 - s.StrikerSide;
  if (s.GameOver) Referee.GameEnded = 1;  // the next point start records the game
  SendScoreState(s.PointOver);
  if (GameScreen) GameScreen->UpdateTable();
}

void Apply(const Kept& k) {
  switch (k.Id) {
    case RM_SERVE:
      PeerServed();
      break;
    case RM_SCORE:
      ApplyScore(k.Score);
      break;
    case RM_YOUR_HIT:
      ClientPlayerHit();
      break;
    case RM_HIT_BALL:
      for (int i = 0; i < 3; ++i) {
        Ball.Position[i] = (&k.A.x)[i];
        Ball.Velocity[i] = (&k.B.x)[i];
        Ball.Spin[i] = (&k.C.x)[i];
      }
      PredictBall(1);
      SyncBallModel();
      break;
    case RM_MARK:
      if (Metka) PlaceModel(Metka, {k.A, k.B, k.C});
      ShowMark = 1;
      break;
    case RM_RALLY:
      RallyState = RALLY_PLAY;
      break;
    case RM_TABLE_SOUND:
      if (GameSound) GameSound->PlayTable(k.Amount);
      break;
    case RM_RACKET_SOUND:
      if (GameSound) GameSound->PlayRacket(k.Value);
      break;
    case RM_LEAVE:
      if (!PeerLeft) NetLog.Line("The opponent has left the match");
      PeerLeft = 1;
      break;
    case RM_RACKET_RESET:
      PlayerModel.Reset();
      break;
    case RM_BONUS3_SOUND:
    case RM_BONUS10_PIECE:
    case RM_BONUS2_TAKEN:
    case RM_BONUS9_SOUND:
    case RM_BONUS4_HIT:
    case RM_BONUS11_TILE:
    case RM_BONUS11_SOUND:
    case RM_BONUS5_SOUND:
    case RM_BONUS1_SOUND:
    case RM_BONUS1_STOP: {
      BonusEvent e;
      e.Id = k.Id, e.Position = k.A, e.Value = k.Value, e.Slot = k.Slot;
      ApplyBonusEvent(e);
      break;
    }
    default:
      break;
  }
}

void ChatKeys(const FrameInput& input) {
  g_chatJustOpened = false;
  if (!Chat) return;
  if (Chat->inputLine) Chat->inputLine->visible = ChatOpen;  // the input line shows while open
  if (input.Pressed(0x29) && !ChatOpen) {  // grave accent
    if (Chat->prompt) Chat->prompt->caption = PlayerSlots[1].Name.Concat(":");
    ChatOpen = 1;
    g_chatJustOpened = true;
  }
  if (input.Pressed(0x3E))  // F4: every line at once out of sight
    for (float& age : Chat->ages) age = Chat->fadeTime + 1.0f;
  if (input.Pressed(0x1C) && ChatOpen && Chat->inputLine) {  // Enter
    const String260 text = Chat->inputLine->text;
    Chat->AddMessage(text, PlayerSlots[1].Name, OwnColour());
    SendChat(text.GetText());
    Chat->inputLine->Clear();
    if (Chat->prompt) Chat->prompt->caption = String260("");
    Chat->inputLine->visible = Chat->inputLine->focused = 0;
    ChatOpen = 0;
  }
}

}  // namespace

void MatchSink::OnReferee(int side, int result) {
  StrikerSide = side;
  OtherSide = 3 - side;
  if (GameScreen && Referee.ShowMessages) GameScreen->ShowRefereeMessage(result, side);
}

void MatchSink::OnChat(const char* text) {
  if (Chat) Chat->AddMessage(String260(text), PlayerSlots[2].Name, PeerColour());
}

NetMatchSink& MatchNetSink() { return g_sink; }

void NetMatchStart() {
  if (!NetGameFlag) return;
  InitializeCriticalSection(&GameLock);
  GameLockReady = 1;
  g_sink.Reset();
  g_haveFarRacket = g_haveBallFrame = false;
  g_silence = 0;
  g_heard = false;
  g_scoreSequence = g_scoreRepeats = g_lastScoreApplied = 0;
  g_chatJustOpened = false;
  g_bonus = BonusInbox();
  ResetBonusNet();
  PeerLeftTimer = 0;
  RallyEvents::Remove(TellTable);
  RallyEvents::Add(TellTable);
  NetSession& session = NetRole == 1 ? NetServer : NetClient;
  if (!NetThread.Start(session, NetRole == 1, g_sink, GameLock))
    NetLog.Line("The match's receive thread did not start: the session has no socket");
}

void NetMatchStop(bool endSession) {
  // The thread is stopped between two datagrams; it may be waiting for the lock, so the lock
  // must not be held here.
  NetThread.Stop();
  RallyEvents::Remove(TellTable);
  if (GameLockReady) {
    DeleteCriticalSection(&GameLock);
    GameLockReady = 0;
  }
  if (endSession && NetGameFlag) {
    if (NetRole == 1) EndServer();
    else EndClient();
    NetGameFlag = 0;
    ChatOpen = 0;
  }
}

void NetMatchFrame(float dt, const FrameInput& input, bool dialogOpen) {
  if (!NetGameFlag) return;
  SendAlive();
  if (g_scoreRepeats > 0) {
    --g_scoreRepeats;
    SendScore(g_lastScore);
  }
  // Our serve, until the racket meets the ball: the peer takes the first that arrives.
  if (RallyState == RALLY_SERVE && Referee.CurrentServer == 1 && Ball.StrokeCount == 0) SendServe();

  int count = 0;
  bool alive = false;
  if (GameLockReady) {
    EnterCriticalSection(&GameLock);
    alive = g_sink.Alive;
    g_sink.Alive = false;
    if (g_sink.HaveFarRacket) g_farRacket = g_sink.FarRacket, g_haveFarRacket = true;
    if (g_sink.FreshBallFrame) g_ballFrame = g_sink.BallFrame, g_haveBallFrame = true;
    g_sink.FreshBallFrame = false;
    if (g_sink.FreshVelocity && NetRole == 0) {
      Ball.Velocity[0] = g_sink.Velocity.x, Ball.Velocity[1] = g_sink.Velocity.y, Ball.Velocity[2] = g_sink.Velocity.z;
    }
    g_sink.FreshVelocity = false;
    count = g_sink.Count;
    std::memcpy(g_applying, g_sink.Queue, sizeof(Kept) * count);
    g_sink.Count = 0;
    g_bonus = g_sink.Bonus;
    g_sink.Bonus = BonusInbox();
    if (g_sink.Lost) {
      NetLog.Line("The match fell behind: " + std::to_string(g_sink.Lost) + " messages of the peer were dropped");
      g_sink.Lost = 0;
    }
    NetThread.DeliverScreenMessages(g_sink);
    LeaveCriticalSection(&GameLock);
  }
  for (int i = 0; i < count; ++i) Apply(g_applying[i]);
  if (NetRole == 0) ApplyBonusState(g_bonus);

  if (alive) {
    AliveTimer = 0;
    g_silence = 0;
    g_heard = true;
  } else {
    g_silence += dt;
  }
  if (!PeerLeft && g_silence > (g_heard ? PeerGoneSeconds : PeerFirstContactSeconds)) {
    NetLog.Line("The opponent has not been heard for " + std::to_string(static_cast<int>(g_silence)) +
                " seconds: the match ends");
    PeerLeft = 1;
  }
  if (!dialogOpen) ChatKeys(input);
  if (!dialogOpen && Chat) Chat->Update(dt);
}

bool NetChatTyping(const FrameInput& input) {
  if (!ChatOpen || !Chat) return false;
  if (!g_chatJustOpened) Chat->ProcessKeys(input);
  return true;
}

void NetMatchLeave() {
  if (!NetGameFlag) return;
  // Sent three times at once: a lost one would leave the peer waiting for its silence clock.
  for (int i = 0; i < 3; ++i) SendLeave();
}

void NetRacketExchange() {
  if (!NetGameFlag) return;
  if (g_haveFarRacket && OpponentRaketka) PlaceModel(OpponentRaketka, g_farRacket);
  if (PlayerRaketka) SendRacketFrame(FrameOf(PlayerRaketka));
}

void NetServeBall() {
  if (!NetGameFlag || !BallModel) return;
  if (StrikerSide == 2) {
    if (!g_haveBallFrame) return;
    Ball.Position[0] = g_ballFrame.Position.x, Ball.Position[1] = g_ballFrame.Position.y;
    Ball.Position[2] = g_ballFrame.Position.z;
    PlaceModel(BallModel, g_ballFrame);
  } else {
    SendBallFrame(FrameOf(BallModel));
    g_haveBallFrame = false;  // the host's frames of the last point are stale now
  }
}

void NetClientBall() {
  if (!BallModel) return;
  if (g_haveBallFrame) {
    Ball.Position[0] = g_ballFrame.Position.x, Ball.Position[1] = g_ballFrame.Position.y;
    Ball.Position[2] = g_ballFrame.Position.z;
    PlaceModel(BallModel, g_ballFrame);
  }
  // The host's ball can lie inside our racket for a frame or two before our stroke comes back
  // from it: it is drawn in front of the face instead.
  if (!PlayerRaketka) return;
  D3DXVECTOR3 p, f, u;
  PlayerRaketka->GetFrame(&p, &f, &u);
  PlayerModel.Orient(p, &f, &u);
  const float r = Ball.Radius;
  if (!BallOnFace(PlayerModel, p, f, u, PlayerModel.HalfThickness + r + 5)) return;
  D3DXVECTOR3 ball(Ball.Position[0], Ball.Position[1], Ball.Position[2]), bf, bu;
  D3DXVECTOR3 drawn = BeyondFace(ball, p, f, std::fabs(PlayerModel.HalfThickness + r + 50));
  BallModel->GetFrame(&ball, &bf, &bu);
  BallModel->SetFrame(&drawn, &bf, &bu);
}

void NetSendBall() {
  if (!BallModel) return;
  SendBallFrame(FrameOf(BallModel));
  SendBallVelocity({Ball.Velocity[0], Ball.Velocity[1], Ball.Velocity[2]});
}

void NetSendMark() {
  if (!Metka) return;
  ShowMark = 1;
  SendMark(FrameOf(Metka));
}

void NetStrokeMade(int strokeType) {
  if (!NetGameFlag) return;
  SendRacketSound(strokeType);
  if (NetRole == 0)
    SendHitBall({Ball.Position[0], Ball.Position[1], Ball.Position[2]},
                {Ball.Velocity[0], Ball.Velocity[1], Ball.Velocity[2]}, {Ball.Spin[0], Ball.Spin[1], Ball.Spin[2]});
}

void SendScoreState(int pointOver) {
  if (!NetGameFlag) return;
  if (NetRole == 1) {
    SendBonusScoreExtras();  // a puzzle piece the referee took goes first
    g_lastScore = NetScore{PlayerSlots[1].Points, PlayerSlots[2].Points, Referee.CurrentServer,
                           Referee.GameFirstServer, StrikerSide, Referee.GameEnded ? 1 : 0, pointOver ? 1 : 0,
                           ++g_scoreSequence};
    SendScore(g_lastScore);
    g_scoreRepeats = ScoreRepeats;
    return;
  }
  if (pointOver) {
    RallyState = RALLY_POINT_OVER;
    Referee.PointOverTimer = 0;
    BonusClientPointOver();
  }
}

void OpponentHit() {
  // Only a ball on its way to the far end (or tossed straight up there) meets the far racket;
  // the ball the contact turned back does not meet it again.
  if (!OpponentRaketka || Ball.Velocity[2] < 0) return;
  D3DXVECTOR3 p, f, u;
  OpponentRaketka->GetFrame(&p, &f, &u);
  const float r = Ball.Radius;
  if (!BallOnFace(PlayerModel, p, f, u, PlayerModel.HalfThickness + r + 25)) return;
  D3DXVECTOR3 ball(Ball.Position[0], Ball.Position[1], Ball.Position[2]);
  D3DXVECTOR3 out = BeyondFace(ball, p, f, std::fabs(PlayerModel.HalfThickness + r + 50));
  Ball.Position[0] = out.x, Ball.Position[1] = out.y, Ball.Position[2] = out.z;
  // Turned back until the client's stroke arrives.
  for (float& v : Ball.Velocity) v = -v;
  SyncBallModel();
  if (BallModel) SendBallFrame(FrameOf(BallModel));
  Referee.AddEvent(StrikerSide == 2 ? EVENT_HIT : EVENT_HIT_OTHER);
  SendYourHit();
  RallyEvents::Tell(RallyEvents::RACKET, 2, 1.0f);
}

void ClientPlayerHit() {
  if (!PlayerRaketka) return;
  // The stroke meets the ball where the host's contact put it.
  if (g_haveBallFrame) {
    Ball.Position[0] = g_ballFrame.Position.x, Ball.Position[1] = g_ballFrame.Position.y;
    Ball.Position[2] = g_ballFrame.Position.z;
  }
  D3DXVECTOR3 p, f, u;
  PlayerRaketka->GetFrame(&p, &f, &u);
  PlayerModel.Orient(p, &f, &u);
  PlayerStroke(f, false);  // sends the racket sound and the ball after the stroke (NetStrokeMade)
}
