// The referee's judgements of serves and rallies, the service rotation and the game end.
#include <gtest/gtest.h>
#include <initializer_list>
#include "match/MatchGlobals.h"
#include "platform/win32/Rand15.h"
#include "tests/match/MatchTestDir.h"

namespace {

// Feeds the global Referee short lists of table and racket events and checks what it decides: a
// result code, a point for one of the two sides, the rally state and who serves next. The referee
// judges inside AddEvent, so a test sets the sides and the state first, clears the events, adds
// new ones and then reads LastResult and the scores. All of this lives in globals that the tests
// share, which is why SetUp puts them back to a 0:0 game to 21 with side 1 serving.
struct RefereeFixture : ::testing::Test {
  void SetUp() override {
    DoublesFlag = 0;
    TrainingFlag = 0;
    GameSound = nullptr;
    // The fresh object replaces every field, so the match settings have to follow this line.
    Referee = Refery();
    Referee.PointsPerGame = 21;
    Referee.GamesPerMatch = 3;
    Referee.CurrentServer = Referee.GameFirstServer = 1;
    for (int s = 1; s <= 2; ++s) PlayerSlots[s].Points = PlayerSlots[s].PointsPlayed = PlayerSlots[s].Games = 0;
    LetPending = 0;
  }
  // A serve from side 1 with these events after the toss.
  int Serve(std::initializer_list<int> events, int netTouch = 0) {
    StrikerSide = 1, OtherSide = 2;
    RallyState = RALLY_SERVE;
    Referee.ClearEvents();
    // Has to be set before the first event, because a let is judged while the events come in.
    Referee.NetTouch = netTouch;
    int r = 0;
    // The result kept is the one after the last event; an empty list gives 0.
    for (int e : events) {
      Referee.AddEvent(e);
      r = Referee.LastResult;
    }
    return r;
  }
  // A rally stroke of side 1 with these events.
  int Rally(std::initializer_list<int> events) {
    StrikerSide = 1, OtherSide = 2;
    RallyState = RALLY_PLAY;
    Referee.ClearEvents();
    int r = 0;
    for (int e : events) {
      Referee.AddEvent(e);
      r = Referee.LastResult;
    }
    return r;
  }
};

TEST_F(RefereeFixture, ServeTable) {
  struct Case {
    std::initializer_list<int> events;
    // The first and the eighth case have the same events; only net = 1 turns the good serve into a
    // let without a point.
    int doubles, net, result, point1, point2, state;
  } cases[] = {
      {{EVENT_HIT, EVENT_BOUNCE_OWN, EVENT_BOUNCE_OTHER}, 0, 0, 0, 0, 0, RALLY_PLAY},
      {{EVENT_BOUNCE_OWN}, 0, 0, REFERY_NOT_HIT, 0, 1, RALLY_POINT_OVER},
      {{EVENT_HIT, EVENT_BOUNCE_OTHER}, 0, 0, REFERY_SERVE_OWN_HALF, 0, 1, RALLY_POINT_OVER},
      {{EVENT_HIT, EVENT_BOUNCE_OTHER}, 1, 0, REFERY_SERVE_OWN_HALF_DOUBLES, 0, 1, RALLY_POINT_OVER},
      {{EVENT_HIT, EVENT_BOUNCE_OWN, EVENT_BOUNCE_OWN}, 0, 0, REFERY_SERVE_OTHER_HALF, 0, 1, RALLY_POINT_OVER},
      {{EVENT_HIT, EVENT_BOUNCE_OWN, EVENT_BOUNCE_OWN}, 1, 0, REFERY_SERVE_OTHER_HALF_DOUBLES, 0, 1, RALLY_POINT_OVER},
      {{EVENT_HIT, EVENT_BOUNCE_OWN, EVENT_HIT_OTHER}, 0, 0, REFERY_VOLLEY, 1, 0, RALLY_POINT_OVER},
      {{EVENT_HIT, EVENT_BOUNCE_OWN, EVENT_BOUNCE_OTHER}, 0, 1, REFERY_LET, 0, 0, RALLY_POINT_OVER},
      {{EVENT_HIT, EVENT_WRONG_COURT}, 1, 0, REFERY_SERVE_OWN_HALF_DOUBLES, 0, 1, RALLY_POINT_OVER},
  };
  for (const Case& c : cases) {
    // The framework calls SetUp once per test, so each case clears the score itself; DoublesFlag
    // must come after it, since SetUp zeroes the flag.
    SetUp();
    DoublesFlag = c.doubles;
    int r = Serve(c.events, c.net);
    SCOPED_TRACE(testing::Message() << "case with result " << c.result);
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(PlayerSlots[1].Points, c.point1);
    EXPECT_EQ(PlayerSlots[2].Points, c.point2);
    EXPECT_EQ(RallyState, c.state);
  }
  // The last case leaves the global flag at 1, which would otherwise outlive this test.
  DoublesFlag = 0;
}

TEST_F(RefereeFixture, GoodServeHandsTheStrokeToTheReceiver) {
  Serve({EVENT_HIT, EVENT_BOUNCE_OWN, EVENT_BOUNCE_OTHER});
  EXPECT_EQ(StrikerSide, 2);
  EXPECT_EQ(OtherSide, 1);
  EXPECT_EQ(Referee.EventIndex, -1);
}

TEST_F(RefereeFixture, LetKeepsTheServerAndTheRotation) {
  // Serve does not reset these counters, so the let is judged with the sum still at 5.
  PlayerSlots[1].PointsPlayed = 2, PlayerSlots[2].PointsPlayed = 3;  // sum 5 would switch
  Serve({EVENT_HIT, EVENT_BOUNCE_OWN, EVENT_BOUNCE_OTHER}, 1);
  EXPECT_EQ(Referee.LastResult, REFERY_LET);
  EXPECT_EQ(Referee.CurrentServer, 1);
}

TEST_F(RefereeFixture, RallyTable) {
  struct Case {
    std::initializer_list<int> events;
    // Result 0 does not always mean an open rally: a lone EVENT_BOUNCE_OTHER gives side 2 the
    // point with result 0, so the points are checked as well.
    int result, point1, point2;
  } cases[] = {
      {{EVENT_HIT, EVENT_BOUNCE_OTHER}, 0, 0, 0},
      {{EVENT_LOW}, REFERY_NOT_HIT, 0, 1},
      {{EVENT_BOUNCE_OWN}, REFERY_MISSED, 0, 1},
      {{EVENT_WRONG_PARTNER}, REFERY_WRONG_PARTNER, 0, 1},
      {{EVENT_BOUNCE_OTHER}, 0, 0, 1},
      {{EVENT_HIT, EVENT_LOW}, REFERY_RETURN_OUT, 0, 1},
      {{EVENT_HIT, EVENT_HIT_OTHER}, REFERY_VOLLEY, 1, 0},
      {{EVENT_HIT, EVENT_HIT}, 0, 0, 0},  // one stroke touching on two frames counts once
  };
  for (const Case& c : cases) {
    SetUp();
    int r = Rally(c.events);
    SCOPED_TRACE(testing::Message() << "case with result " << c.result);
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(PlayerSlots[1].Points, c.point1);
    EXPECT_EQ(PlayerSlots[2].Points, c.point2);
  }
}

TEST_F(RefereeFixture, EventsAfterTheDecisionAreIgnored) {
  Rally({EVENT_LOW});
  // Either of these two events would cost side 1 a point in a fresh rally; here the score must
  // stay at 1.
  Referee.AddEvent(EVENT_LOW);
  Referee.AddEvent(EVENT_BOUNCE_OWN);
  EXPECT_EQ(PlayerSlots[2].Points, 1);
}

// Points to side `s` one by one, judged as faults of the other side.
void PointTo(int s) {
  // PointTo(1) makes side 2 the striker (3 - 1), and a low ball without a hit before it is that
  // side's fault.
  StrikerSide = 3 - s, OtherSide = s;
  // The point before this one was already decided and further events would be ignored, so play is
  // opened again each time.
  RallyState = RALLY_PLAY;
  Referee.ClearEvents();
  Referee.AddEvent(EVENT_LOW);
}

TEST_F(RefereeFixture, ServiceRotatesEveryFivePointsAndEveryPointAtDeuce) {
  int servers[45];
  for (int i = 0; i < 40; ++i) {
    PointTo(i % 2 ? 2 : 1);  // 20:20 after 40 points
    // Holds the server after i + 1 points, so servers[4] is the one after the fifth point.
    servers[i] = Referee.CurrentServer;
  }
  EXPECT_EQ(servers[3], 1);   // after 4 points
  EXPECT_EQ(servers[4], 2);   // after 5
  EXPECT_EQ(servers[9], 1);   // after 10
  EXPECT_EQ(PlayerSlots[1].Points, 20);
  EXPECT_EQ(PlayerSlots[2].Points, 20);
  int before = Referee.CurrentServer;
  PointTo(1);  // 21:20, no end, server switches
  EXPECT_FALSE(Referee.GameEnded);
  EXPECT_NE(Referee.CurrentServer, before);
  PointTo(1);  // 22:20 ends it
  EXPECT_TRUE(Referee.GameEnded);
  // Side 1 served first in this game, so side 2 opens the next one and is already the current
  // server.
  EXPECT_EQ(Referee.GameFirstServer, 2);
  EXPECT_EQ(Referee.CurrentServer, 2);
}

TEST_F(RefereeFixture, GameToElevenEndsAtElevenWithALeadOfTwo) {
  // Replaces the 21 from SetUp, so the end at 11:9 shows that the limit is read from this field.
  Referee.PointsPerGame = 11;
  for (int i = 0; i < 10; ++i) PointTo(1);
  for (int i = 0; i < 9; ++i) PointTo(2);
  EXPECT_FALSE(Referee.GameEnded);  // 10:9
  PointTo(1);
  EXPECT_TRUE(Referee.GameEnded);   // 11:9
}

TEST_F(RefereeFixture, StartMatchGivesBothSidesTheFirstServe) {
  MatchTestDir dir;
  // Indexed by side number, so entry 0 stays unused.
  bool seen[3] = {false, false, false};
  // No single seed is tied to a side; over the 39 seeds each side only has to come up at least
  // once.
  for (unsigned seed = 1; seed < 40; ++seed) {
    SeedRand15(seed);
    Referee.StartMatch();
    seen[Referee.CurrentServer] = true;
    EXPECT_EQ(Referee.CurrentServer, StrikerSide);
  }
  EXPECT_TRUE(seen[1]);
  EXPECT_TRUE(seen[2]);
}

}  // namespace
