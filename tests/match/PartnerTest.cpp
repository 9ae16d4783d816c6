// The computer partner of a doubles match: its turns with the player, its court limits and
// keep-away from the player's racket, its serve follow and strokes; the doubles serve courts;
// and whole doubles games through the harness with the serve order's rotation.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "match/MatchGlobals.h"
#include "match/tools/MatchHarness.h"
#include "platform/win32/Rand15.h"
#include "scene/GameModel.h"

namespace {

D3DXVECTOR3 PositionOf(GameModel& m) {
  D3DXVECTOR3 p, f, u;
  m.GetFrame(&p, &f, &u);
  return p;
}
void Place(GameModel& m, const D3DXVECTOR3& p) {
  D3DXVECTOR3 f(0, 0, 1), u(0, 1, 0);
  m.SetFrame(&p, &f, &u);
}
float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  D3DXVECTOR3 d = a - b;
  return D3DXVec3Length(&d);
}
void Set3(float* o, float x, float y, float z) { o[0] = x, o[1] = y, o[2] = z; }

struct PartnerFixture : ::testing::Test {
  GameModel partner, player, far, far2;
  void SetUp() override {
    SeedRand15(5);
    DoublesFlag = PartnerFlag = 1;
    NetGameFlag = TrainingFlag = 0;
    GameSound = nullptr;
    Metka = nullptr;
    Ball = BallFlight();
    Referee = Refery();
    PartnerRaketka = &partner;
    PlayerRaketka = &player;
    OpponentRaketka = &far;
    OpponentRaketka2 = &far2;
    Place(partner, D3DXVECTOR3(300, 200, -1370));
    Place(player, D3DXVECTOR3(-600, 100, -1800));
    Place(far, D3DXVECTOR3(0, 150, 1600));
    Place(far2, D3DXVECTOR3(-1200, 150, 1600));
    Partner = PartnerControl();
    Partner.Level = 7;
    Opponent.Level = 6, Opponent.Level2 = 3, Opponent.ActivePlayer = 1;
    RallyState = RALLY_PLAY;
    StrikerSide = 1, OtherSide = 2;
    LastShotType = 3;
  }
  void TearDown() override {
    PartnerRaketka = PlayerRaketka = OpponentRaketka = OpponentRaketka2 = nullptr;
    DoublesFlag = PartnerFlag = 0;
  }
  // Runs the partner for `seconds` in frames of 1/60 s with the ball out of the way.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) Partner.Move(1.0f / 60);
  }
};

TEST_F(PartnerFixture, StartMoveTakesTurnsAndSendsTheRacketToItsPlace) {
  const float restZ = -2740.0f / 2 - 100;
  struct Case {
    int doubles, partner, rally, turnBefore;
    float x;
    int turnAfter;
    float tx, tz;  // the target; NAN: unchanged
  } cases[] = {
      {1, 0, RALLY_PLAY, 0, 300, 0, NAN, NAN},        // no partner: nothing happens
      {0, 1, RALLY_PLAY, 0, 300, 1, NAN, NAN},        // outside doubles only the turn is set
      {0, 1, RALLY_PLAY, 1, 300, 1, NAN, NAN},
      {1, 1, RALLY_PLAY, 0, 300, 1, 300, -1370},      // its turn: to the centre
      {1, 1, RALLY_PLAY, 1, 300, 0, 1500, restZ},     // the player's turn: aside, on its side
      {1, 1, RALLY_PLAY, 1, -40, 0, -1500, restZ},
      {1, 1, RALLY_WAIT_SERVE, 1, 300, 0, -1500, restZ},  // before a serve always to the left
  };
  for (const Case& c : cases) {
    DoublesFlag = c.doubles, PartnerFlag = c.partner, RallyState = c.rally;
    Partner.Turn = c.turnBefore;
    Partner.MoveTime = 1;
    Set3(Partner.Target, 7, 7, 7);
    Place(partner, D3DXVECTOR3(c.x, 200, -1400));
    Partner.StartMove();
    EXPECT_EQ(Partner.Turn, c.turnAfter) << c.turnBefore << " x " << c.x;
    if (std::isnan(c.tx)) {
      EXPECT_EQ(Partner.Target[0], 7);
      EXPECT_EQ(Partner.MoveTime, 1);
    } else {
      EXPECT_EQ(Partner.Target[0], c.tx);
      EXPECT_FLOAT_EQ(Partner.Target[2], c.tz);
      EXPECT_EQ(Partner.Start[0], c.x);
      EXPECT_EQ(Partner.MoveTime, 0);
    }
  }
}

TEST_F(PartnerFixture, KeepsToItsCourt) {
  // Targets beyond every limit: the racket stops at the limit.
  struct Case { float x, y, z, ex, ez; } cases[] = {
      {0, 200, -100, 0, -187},            // never nearer the net than 187 mm
      {0, 200, -4000, 0, -3014},          // nor beyond 1.1 table lengths
      {1400, 200, -1500, 1296.25f, -1500},  // nor wider than 0.85 table widths
      {-1400, 200, -1500, -1296.25f, -1500},
  };
  for (const Case& c : cases) {
    Place(player, D3DXVECTOR3(0, 100, 3000));  // far out of the way
    Place(partner, D3DXVECTOR3(0, 200, -1400));
    Set3(Partner.Start, 0, 200, -1400);
    Set3(Partner.Target, c.x, c.y, c.z);
    Partner.MoveTime = 0;
    Run(3);
    D3DXVECTOR3 p = PositionOf(partner);
    EXPECT_NEAR(p.x, c.ex, 0.01f) << c.x << "," << c.z;
    EXPECT_NEAR(p.z, c.ez, 0.01f) << c.x << "," << c.z;
  }
  // Too low for its tilted face: lifted above the table.
  Set3(Partner.Start, 600, -300, -1400);
  Set3(Partner.Target, 600, -300, -1400);
  Partner.Move(1.0f / 60);
  D3DXVECTOR3 p, f, u;
  partner.GetFrame(&p, &f, &u);
  const float h = std::fmax(187 * u.y, 83.25f * std::sqrt(1 - u.y * u.y));
  EXPECT_NEAR(p.y, h + 10, 0.01f);
  EXPECT_GT(p.y, 0);
}

TEST_F(PartnerFixture, GoesRoundThePlayerOrWaits) {
  // The player's racket stands on the partner's path: the partner goes round it, never
  // nearer than the keep-away distance, and gets to its target.
  Place(player, D3DXVECTOR3(0, 200, -1400));
  Place(partner, D3DXVECTOR3(1200, 200, -1400));
  Set3(Partner.Start, 1200, 200, -1400);
  Set3(Partner.Target, -1200, 200, -1400);
  Partner.MoveTime = 0;
  float closest = 1e9f;
  for (int i = 0; i < 180; ++i) {
    Partner.Move(1.0f / 60);
    closest = std::fmin(closest, Distance(PositionOf(partner), PositionOf(player)));
  }
  EXPECT_GE(closest, 316.2277f);
  EXPECT_LT(closest, 400.0f);  // round, close by
  EXPECT_NEAR(PositionOf(partner).x, -1200, 0.01f);
  EXPECT_NEAR(PositionOf(partner).z, -1400, 0.01f);

  // Its target lies within reach of the player's racket: it comes up to the limit and waits
  // there; the frames it waits do not count as moving.
  Place(partner, D3DXVECTOR3(1200, 200, -1400));
  Set3(Partner.Start, 1200, 200, -1400);
  Set3(Partner.Target, 100, 200, -1400);
  Partner.MoveTime = 0;
  closest = 1e9f;
  for (int i = 0; i < 120; ++i) {
    Partner.Move(1.0f / 60);
    closest = std::fmin(closest, Distance(PositionOf(partner), PositionOf(player)));
  }
  EXPECT_GE(closest, 316.2277f);
  EXPECT_LT(closest, 316.2277f + 2000.0f / 60 + 1);
  EXPECT_LT(Partner.MoveTime, 1.0f);
  // The player's racket steps back: the partner goes on to its target.
  Place(player, D3DXVECTOR3(0, 200, -2400));
  Run(1);
  EXPECT_NEAR(PositionOf(partner).x, 100, 0.01f);

  // Rackets that already stand too close can part (the partner is built 300 mm from the
  // player's racket), but neither comes nearer.
  Place(player, D3DXVECTOR3(0, 200, -1370));
  Place(partner, D3DXVECTOR3(300, 200, -1370));
  Set3(Partner.Start, 300, 200, -1370);
  Set3(Partner.Target, 1500, 200, -1470);
  Partner.MoveTime = 0;
  Partner.Move(1.0f / 60);
  EXPECT_GT(PositionOf(partner).x, 300);
  EXPECT_TRUE(Partner.KeepsAway(D3DXVECTOR3(-100, 200, -1370), D3DXVECTOR3(150, 200, -1370)));
  EXPECT_FALSE(Partner.KeepsAway(D3DXVECTOR3(150, 200, -1370), D3DXVECTOR3(100, 200, -1370)));
  EXPECT_FALSE(Partner.KeepsAway(D3DXVECTOR3(-900, 200, -1370), D3DXVECTOR3(-800, 200, -1370)));
  PartnerFlag = 0;
  EXPECT_FALSE(Partner.KeepsAway(D3DXVECTOR3(-100, 200, -1370), D3DXVECTOR3(150, 200, -1370)));
}

TEST_F(PartnerFixture, FollowsItsOwnTossedServe) {
  struct Case { int rally, side, turn; float vy, y, z; bool follows; } cases[] = {
      {RALLY_SERVE, 1, 1, -500, 280, -1450, true},
      {RALLY_SERVE, 1, 1, 500, 280, -1450, false},   // still rising
      {RALLY_SERVE, 1, 0, -500, 280, -1450, false},  // the player's serve
      {RALLY_SERVE, 2, 1, -500, 280, -1450, false},  // the far side serves
      {RALLY_PLAY, 1, 1, -500, 280, -1450, false},
      {RALLY_SERVE, 1, 1, -500, 400, -1450, false},  // not yet down at the racket
      {RALLY_SERVE, 1, 1, -500, 280, -1300, false},  // not behind the end line
  };
  for (const Case& c : cases) {
    RallyState = c.rally, StrikerSide = c.side, Partner.Turn = c.turn;
    Place(partner, D3DXVECTOR3(550, 250, -1600));
    Set3(Partner.Start, 550, 250, -1600);
    Set3(Partner.Target, 550, 250, -1600);
    Partner.MoveTime = 3;
    Set3(Ball.Position, 560, c.y, c.z);
    Ball.Velocity[1] = c.vy;
    Partner.Move(1.0f / 60);
    EXPECT_EQ(Partner.Target[0] == 560 && Partner.Target[2] == c.z, c.follows) << c.rally << c.side << c.turn << c.vy
                                                                               << " " << c.y << " " << c.z;
  }
}

TEST_F(PartnerFixture, ItsStrokeIsReportedOnlyOnItsTurn) {
  struct Case { int side, turn, queued; int turnAfter, eventIndex; } cases[] = {
      {1, 1, 0, 0, 0},   // its turn: the turn passes, the referee hears the stroke
      {1, 0, 0, 1, -1},  // out of turn: the ball goes all the same, no event, the turn flips
      {1, 1, 1, 1, 0},   // a second touch of the same stroke: nothing more
      {2, 1, 0, 1, -1},  // the far side is to strike: nothing for the referee
  };
  for (const Case& c : cases) {
    Referee = Refery();
    StrikerSide = c.side, OtherSide = 3 - c.side;
    if (c.queued) Referee.AddEvent(EVENT_HIT);
    RallyState = RALLY_PLAY;
    Partner.Turn = c.turn;
    Place(partner, D3DXVECTOR3(200, 250, -1500));
    Set3(Ball.Position, 200, 250, -1500 + 20);
    Set3(Ball.Velocity, 0, 0, -4000);
    Partner.Strike();
    EXPECT_EQ(Partner.Turn, c.turnAfter) << c.side << c.turn << c.queued;
    EXPECT_EQ(Referee.EventIndex, c.eventIndex) << c.side << c.turn << c.queued;
    if (c.eventIndex == 0) {
      EXPECT_EQ(Referee.Events[0], EVENT_HIT);
    }
    EXPECT_GT(Ball.Velocity[2], 0) << "the ball goes back to the far side";
    EXPECT_NEAR(Ball.Position[2], -1500 + 10 + 19 + 10, 1);
    EXPECT_EQ(Partner.MoveTime, 0);
  }
  // A ball beside the face or too far in front of it is not struck.
  for (float dx : {0.0f, 120.0f}) {
    Set3(Ball.Position, 200 + dx, 250, -1500 + (dx == 0 ? 40.0f : 0.0f));
    Set3(Ball.Velocity, 0, 0, -4000);
    Partner.Strike();
    EXPECT_EQ(Ball.Velocity[2], -4000) << dx;
  }
}

TEST_F(PartnerFixture, PlayerAndPartnerTakeTurns) {
  // The player strikes: on the player's turn the turn passes to the partner; on the partner's
  // turn the stroke is the wrong player's and the point goes to the far side.
  struct Case { int turn; int event, turnAfter; } cases[] = {
      {0, EVENT_HIT, 1},
      {1, EVENT_WRONG_PARTNER, 0},
  };
  for (const Case& c : cases) {
    Referee = Refery();
    PlayerSlots[1].Points = PlayerSlots[2].Points = 0;
    Referee.PointsPerGame = 21;
    RallyState = RALLY_PLAY;
    StrikerSide = 1, OtherSide = 2;
    Partner.Turn = c.turn;
    Set3(Ball.Position, -600, 200, -1780);
    PlayerStroke(D3DXVECTOR3(0, 0, 1), true);
    EXPECT_EQ(Referee.Events[0], c.event) << c.turn;
    EXPECT_EQ(Partner.Turn, c.turnAfter) << c.turn;
    if (c.event == EVENT_WRONG_PARTNER) {
      EXPECT_EQ(Referee.LastResult, REFERY_WRONG_PARTNER);
      EXPECT_EQ(PlayerSlots[2].Points, 1);
    }
  }
}

TEST_F(PartnerFixture, StrokeVariants) {
  const float W = 1525, L = 2740;
  const float ball[3] = {100, 300, -1400}, racket[3] = {100, 250, -1420};
  // The serve: first bounce in its own right half-court, at 6000..8000 mm/s, no spin.
  RallyState = RALLY_SERVE;
  for (int level = 1; level <= 12; ++level)
    for (int i = 0; i < 20; ++i) {
      ShotRecipe s = PartnerRecipe(level, ball, racket, 0);
      EXPECT_GE(s.X, 0.1f * W - 0.01f);
      EXPECT_LE(s.X, 0.3f * W + 0.01f);
      EXPECT_GE(s.Z, -0.325f * L - 0.01f);
      EXPECT_LE(s.Z, -0.2f * L + 0.01f);
      EXPECT_GE(s.V, 6000);
      EXPECT_LE(s.V, 8000);
      EXPECT_EQ(s.Spin[0] + s.Spin[1] + s.Spin[2], 0);
    }
  // In a rally every level sends the ball onto the far half: the far-end recipe mirrored
  // (at level 3 the same draws give exactly the mirrored target).
  RallyState = RALLY_PLAY;
  for (int level = 1; level <= 12; ++level) {
    int far = 0;
    for (int i = 0; i < 40; ++i) far += PartnerRecipe(level, ball, racket, 0).Z > 0;
    EXPECT_GE(far, 38) << level;
  }
  SeedRand15(77);
  ShotRecipe o = OpponentRecipe(3, ball, racket, 0);
  SeedRand15(77);
  ShotRecipe p = PartnerRecipe(3, ball, racket, 0);
  EXPECT_FLOAT_EQ(p.X, -o.X);
  EXPECT_FLOAT_EQ(p.Z, -o.Z);
  EXPECT_FLOAT_EQ(p.V, o.V);
  // Levels 1 and 2 hit at 5000..10000 mm/s.
  float fastest = 0;
  for (int level : {1, 2})
    for (int i = 0; i < 200; ++i) fastest = std::fmax(fastest, PartnerRecipe(level, ball, racket, 0).V);
  EXPECT_GT(fastest, 8000);
  EXPECT_LE(fastest, 10000);
  // Level 11 plays away from the far player: with the far racket at x 500 it mostly aims at
  // the other side of the far half.
  Place(far, D3DXVECTOR3(500, 150, 1600));
  int away = 0;
  for (int i = 0; i < 100; ++i) away += PartnerRecipe(11, ball, racket, 0).X < 0;
  EXPECT_GE(away, 75);
  // Level 12: a high ball near the net is smashed.
  const float high[3] = {0, 600, -500};
  float top = 0;
  for (int i = 0; i < 30; ++i) top = std::fmax(top, PartnerRecipe(12, high, racket, 0).V);
  EXPECT_GE(top, 14000);
}

TEST_F(PartnerFixture, AimErrorByLevel) {
  struct Case { int level; float sigma; } cases[] = {{1, 45}, {2, 45}, {3, 45}, {4, 0}, {5, 40}, {6, 0}, {12, 0}};
  for (const Case& c : cases) {
    Partner.Level = c.level;
    double sum2 = 0;
    const int n = 300;
    for (int i = 0; i < n; ++i) {
      D3DXVECTOR3 e = Partner.AimError();
      sum2 += e.x * e.x + e.y * e.y + e.z * e.z;
    }
    EXPECT_NEAR(std::sqrt(sum2 / (3 * n)), c.sigma, c.sigma * 0.15 + 0.001) << c.level;
  }
}

TEST_F(PartnerFixture, ThePlayersOfBothSidesFollowTheServeOrder) {
  // server side, serving player, receiving player -> partner's turn, far player at the first
  // racket.
  struct Case { int server, doublesServer, doublesReceiver, turn, farActive; } cases[] = {
      {1, 1, 1, 0, 1}, {1, 2, 1, 1, 1}, {1, 1, 2, 0, 2}, {1, 2, 2, 1, 2},
      {2, 1, 1, 0, 1}, {2, 2, 1, 0, 2}, {2, 1, 2, 1, 1}, {2, 2, 2, 1, 2},
  };
  for (const Case& c : cases)
    for (int startTurn = 0; startTurn < 2; ++startTurn)
      for (int startActive = 1; startActive <= 2; ++startActive) {
        Partner.Turn = startTurn;
        if (Opponent.ActivePlayer != startActive) Opponent.SwitchPlayer();
        Referee.CurrentServer = c.server;
        Referee.DoublesServer = c.doublesServer, Referee.DoublesReceiver = c.doublesReceiver;
        AlignDoublesOrder();
        EXPECT_EQ(Partner.Turn, c.turn) << c.server << c.doublesServer << c.doublesReceiver;
        EXPECT_EQ(Opponent.ActivePlayer, c.farActive) << c.server << c.doublesServer << c.doublesReceiver;
      }
}

TEST_F(PartnerFixture, DoublesServeCourtsByQuadrant) {
  // A serve's bounce at (x, z): the server's right half-court first, then diagonally the
  // receiver's; anything else is the wrong court.
  struct Case { int server; float x, z; int event; } cases[] = {
      {1, 300, -600, EVENT_BOUNCE_OWN},   {1, -300, 600, EVENT_BOUNCE_OTHER},
      {1, -300, -600, EVENT_WRONG_COURT}, {1, 300, 600, EVENT_WRONG_COURT},
      {2, -300, 600, EVENT_BOUNCE_OWN},   {2, 300, -600, EVENT_BOUNCE_OTHER},
      {2, 300, 600, EVENT_WRONG_COURT},   {2, -300, -600, EVENT_WRONG_COURT},
  };
  PartnerFlag = 0;  // the partner stays out of this
  OpponentRaketka = OpponentRaketka2 = PlayerRaketka = nullptr;
  for (const Case& c : cases) {
    Referee = Refery();
    RallyState = RALLY_SERVE;
    StrikerSide = c.server, OtherSide = 3 - c.server;
    Set3(Ball.Position, c.x, 60, c.z);
    Set3(Ball.Velocity, 0, -1000, 0);
    Set3(Ball.Spin, 0, 0, 0);
    StepRemainder = 0;
    for (int i = 0; i < 20 && Referee.EventIndex < 0; ++i) BallStep(1.0f / 60, 0);
    ASSERT_EQ(Referee.EventIndex, 0) << c.server << " " << c.x << "," << c.z;
    EXPECT_EQ(Referee.Events[0], c.event) << c.server << " " << c.x << "," << c.z;
  }
}

// Whole doubles games: the scripted player and its computer partner against two computer
// players.
struct PointStart {
  int server, doublesServer, doublesReceiver, turn, farActive, games;
};
std::vector<PointStart> g_starts;
int g_partnerStrokes = 0, g_nearStrokes = 0;
void Watch(int kind, int value, float) {
  if (kind == RallyEvents::POINT_START)
    g_starts.push_back({value, Referee.DoublesServer, Referee.DoublesReceiver, Partner.Turn, Opponent.ActivePlayer,
                        PlayerSlots[1].Games + PlayerSlots[2].Games});
  if (kind == RallyEvents::RACKET && value == 1 && PartnerRaketka && PlayerRaketka) {
    ++g_nearStrokes;
    D3DXVECTOR3 b(Ball.Position[0], Ball.Position[1], Ball.Position[2]);
    D3DXVECTOR3 p, f, u, q;
    PartnerRaketka->GetFrame(&p, &f, &u);
    PlayerRaketka->GetFrame(&q, &f, &u);
    if (Distance(b, p) < Distance(b, q)) ++g_partnerStrokes;
  }
}

TEST(DoublesGame, TheServeOrderRotatesAndThePartnerPlaysItsTurns) {
  HarnessOptions o;
  o.doubles = true;
  o.level = 4, o.level2 = 2, o.partnerLevel = 7;
  o.points = 11, o.games = 2;
  o.seed = 3;
  MatchHarness h(o);
  ASSERT_TRUE(h.Start());
  ASSERT_EQ(DoublesFlag, 1);
  ASSERT_EQ(PartnerFlag, 1);
  EXPECT_EQ(Partner.Level, 7);
  g_starts.clear();
  g_partnerStrokes = g_nearStrokes = 0;
  RallyEvents::Add(Watch);
  float prevDistance = -1;
  const float W = 1525, L = 2740;
  int frames = 0;
  for (; frames < 60 * 60 * 40 && !h.matchOver; ++frames) {
    h.Frame();
    // Every frame: the partner inside its court, and never nearer the player's racket than
    // the keep-away distance unless the two are parting.
    D3DXVECTOR3 p, q, f, u;
    PartnerRaketka->GetFrame(&p, &f, &u);
    PlayerRaketka->GetFrame(&q, &f, &u);
    ASSERT_LE(p.z, -187.0f + 0.01f);
    ASSERT_GE(p.z, -1.1f * L - 0.01f);
    ASSERT_LE(std::fabs(p.x), 0.85f * W + 0.01f);
    const float d = Distance(p, q);
    if (prevDistance >= 0 && d < 316.2277f) ASSERT_GE(d, prevDistance - 0.01f) << "frame " << frames;
    prevDistance = d;
  }
  RallyEvents::Remove(Watch);
  ASSERT_TRUE(h.matchOver) << "the doubles match did not end";
  ASSERT_GE(g_starts.size(), 2u * 11);

  // Each point starts with the players the order names; the order rotates with each change of
  // server and at each new game.
  for (size_t i = 0; i < g_starts.size(); ++i) {
    const PointStart& s = g_starts[i];
    const int nearPlayer = s.server == 1 ? s.doublesServer : s.doublesReceiver;
    const int farPlayer = s.server == 1 ? s.doublesReceiver : s.doublesServer;
    EXPECT_EQ(s.turn, nearPlayer == 2 ? 1 : 0) << "point " << i;
    EXPECT_EQ(s.farActive, farPlayer) << "point " << i;
    if (i == 0) continue;
    const PointStart& b = g_starts[i - 1];
    if (s.games != b.games) continue;  // checked below
    if (s.server != b.server) {
      EXPECT_EQ(s.doublesServer, b.doublesReceiver) << "point " << i;
      EXPECT_EQ(s.doublesReceiver, 3 - b.doublesServer) << "point " << i;
    } else {
      EXPECT_EQ(s.doublesServer, b.doublesServer) << "point " << i;
      EXPECT_EQ(s.doublesReceiver, b.doublesReceiver) << "point " << i;
    }
  }
  // The second game: the other side serves first, its first server the first game's first
  // receiver, receiving the partner of the first game's first server.
  size_t second = 0;
  while (second < g_starts.size() && g_starts[second].games == 0) ++second;
  ASSERT_LT(second, g_starts.size()) << "a second game was played";
  EXPECT_NE(g_starts[second].server, g_starts[0].server);
  EXPECT_EQ(g_starts[second].doublesServer, g_starts[0].doublesReceiver);
  EXPECT_EQ(g_starts[second].doublesReceiver, 3 - g_starts[0].doublesServer);

  // Both near players struck; the scripted player kept to its turns.
  EXPECT_GT(g_partnerStrokes, 5);
  EXPECT_GT(g_nearStrokes - g_partnerStrokes, 5);
  int wrongPartner = 0, rallies = 0;
  for (const PointRecord& p : h.points) {
    wrongPartner += p.result == REFERY_WRONG_PARTNER;
    rallies += p.strokes >= 3;
  }
  EXPECT_EQ(wrongPartner, 0);
  EXPECT_GT(rallies, 5);
}

}  // namespace

namespace {

TEST(DoublesGame, PlayingAgainKeepsEachFarPlayersLevel) {
  HarnessOptions o;
  o.doubles = true;
  o.level = 4, o.level2 = 2;
  o.points = 3, o.games = 1, o.seed = 8;
  MatchHarness h(o);
  ASSERT_TRUE(h.Start());
  // The match ends with either far player at the first racket; the next one starts from the
  // settings again, each player with its own level, whoever serves first.
  for (int round = 0; round < 2; ++round) {
    if (round == 1 && Opponent.ActivePlayer == 1) Opponent.SwitchPlayer();
    h.Again();
    const bool first = Opponent.ActivePlayer == 1;
    EXPECT_EQ(Opponent.Level, first ? 4 : 2) << round;
    EXPECT_EQ(Opponent.Level2, first ? 2 : 4) << round;
  }
}

}  // namespace
