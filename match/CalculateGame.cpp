// One frame of the match: every animated object in a fixed order, the in-game dialogs, the
// keys of play, and the rally machine.
#include <cmath>
#include "app/Globals.h"
#include "app/MenuData.h"
#include "app/ChampionshipRules.h"
#include "app/PlayerInfo.h"
#include "app/Settings.h"
#include "gui/MatchStandings.h"
#include "gui/MsgBox.h"
#include "gui/YesNo.h"
#include "match/ArenaObjects.h"
#include "match/ArenaScenery.h"
#include "match/ShadowPass.h"
#include "match/GameScreen.h"
#include "match/GameSound.h"
#include "match/MatchGlobals.h"
#include "match/NetMatch.h"
#include "match/bonus/BonusFrame.h"
#include "match/Replay.h"
#include "match/TrainingGame.h"
#include "match/WinsMenu.h"

float MatchStepOverride = 0;

namespace {

// Which of the dialogs that the match opened is waiting for its answer.
int g_endMessageOpen = 0;   // the end-of-match message on the shell's message box
int g_leaveOpen = 0;        // the leave question on the shell's yes/no dialog
int g_continueOpen = 0;     // the play-again question

String260 MenuText(const char* key) {
  char text[260] = "";
  if (!GetMenuString(key, "Caption", text, sizeof text)) GetMenuString(key, "Text", text, sizeof text);
  for (char* c = text; *c; ++c)
    if (*c == '*') *c = '\n';
  return String260(text);
}

bool DialogOpen() {
  return (WinsMenu && WinsMenu->visible) || (MChampionshipGame && MChampionshipGame->visible) ||
         (MMsgBox && MMsgBox->open && g_endMessageOpen) ||
         (MYesNo && MYesNo->open && g_leaveOpen) || (Continue && Continue->open && g_continueOpen);
  // The help overlay is the frame loop's: while it is open the match is not stepped at all.
}

bool Side1Won() { return PlayerSlots[1].Games >= Referee.GamesPerMatch; }

// A championship match's result in the profile's table, once per match: the computer
// meetings of the round are decided, then the player's own meeting of the round takes the
// real result. The caller saves the profile.
void RecordChampionshipResult(bool won) {
  if (!ChampionshipMatch || !PlayerProfil || ChampionshipResultWritten) return;
  ChampionshipResultWritten = 1;
  int32_t* table = PlayerProfil->Championship;
  if (!ChampionshipDrawn(table) || !ChampionshipTableValid(table)) {
    MatchLog("Match: the profile's championship table is not usable; the result is not recorded");
    return;
  }
  const int round = ChampionshipCalcRound(table);
  if (round == ChampionshipNoRound) {
    MatchLog("Match: the championship has no round left; the result is not recorded");
    return;
  }
  const int p = ChampionshipPositionOf(table, 0);
  const int c = ((p - 1) ^ -round) + 1;  // the position meeting p in this round
  const int opponent = table[c];  // row 0: who holds position c
  Settings s;
  s.LoadOrCreate();
  if (s.OpponentNumber != opponent)
    MatchLog("Match: played opponent %d, the table's meeting is with %d; the meeting is recorded", s.OpponentNumber,
             opponent);
  ChampionshipRecordResult(table, opponent, won);
}

// A career match: a win is the next opponent of the ladder beaten.
void RecordCareerResult(bool won) {
  if (!CompanyMatch || !PlayerProfil || !won) return;
  CompanyMatch = 2;
  if (PlayerProfil->CompanyProgress < 0) PlayerProfil->CompanyProgress = 0;
  if (PlayerProfil->CompanyProgress < 12) PlayerProfil->CompanyProgress += 1;
}

// The match has been won: the profile's statistics.
void RecordMatch() {
  if (DoublesFlag || NetGameFlag || !PlayerProfil) return;
  const int won = Side1Won() ? 1 : 0;
  PlayerProfil->MatchesPlayed += 1;
  PlayerProfil->MatchesWon += won;
  Settings s;
  s.LoadOrCreate();
  const int n = s.OpponentNumber;
  if (n >= 0 && n <= 12) {
    auto& stats = BonusGame == 0 ? PlayerProfil->OpponentStats : PlayerProfil->BonusStats;
    stats[n][0] += 1;
    stats[n][1] += won;
  } else {
    MatchLog("Match: opponent number %d is outside 0..12; no opponent statistics", n);
  }
  // The interface reopens the championship or the ladder from the mode flags.
  RecordChampionshipResult(won != 0);
  RecordCareerResult(won != 0);
  PlayerProfil->SaveToFile();
}

// The end of the match: the message, or straight on when there is no message box.
void EndOfMatch() {
  if (MMsgBox && MatchDevice) {
    const bool won = PlayerSlots[1].Games >= Referee.GamesPerMatch;
    MMsgBox->Show(MenuText(won ? "Interface.MsgBox.Msg12" : "Interface.MsgBox.Msg11"), 1);
    g_endMessageOpen = 1;
    return;
  }
  RecordMatch();
  RallyState = RALLY_LEAVE;
}

// The standings take over, unless every round is played: then the match ends and the
// championship screen shows the end of the championship.
void ShowStandings() {
  const bool finished = !PlayerProfil || ChampionshipCurrentRound(PlayerProfil->Championship) == ChampionshipNoRound;
  if (MChampionshipGame && !finished) {
    MChampionshipGame->Load();
    MChampionshipGame->visible = 1;
    MChampionshipGame->NextMatch = 0;
  } else {
    RallyState = RALLY_LEAVE;
  }
}

void AfterEndMessage() {
  RecordMatch();
  if (NetGameFlag || BonusGame) {
    RallyState = RALLY_LEAVE;
    return;
  }
  if (ChampionshipMatch) {
    ShowStandings();
    return;
  }
  if (Continue && MatchDevice) {
    Continue->Show(MenuText("Interface.YesNo.Msg4"));
    g_continueOpen = 1;
  } else {
    RallyState = RALLY_LEAVE;
  }
}

void UpdateShadows() {
  // With ShadowsOn the shadow volumes of the rackets and the ball follow their models.
  UpdateShadowVolumes();
}

}  // namespace

void ShowLeaveQuestion() {
  if (!MYesNo || !MatchDevice) return;
  MYesNo->Show(MenuText("Interface.YesNo.Msg3"));
  g_leaveOpen = 1;
}

bool LeaveQuestionOpen() { return g_leaveOpen && MYesNo && MYesNo->open; }

void ForgetMatchDialogs() { g_endMessageOpen = g_leaveOpen = g_continueOpen = 0; }

int CalculateGame(const FrameInput& input) {
  float dt = MatchStepOverride > 0 ? MatchStepOverride : static_cast<float>(MatchTimer.GetLap());
  if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
  if (dt > MaxFrameStep) dt = MaxFrameStep;

  UpdateRain(dt);
  if (GameScreen) GameScreen->UpdateFades(dt);
  // F1 and the help overlay over the match are the frame loop's (app/GameState.cpp).
  const bool dialog = DialogOpen();
  if (!dialog) {
    UpdateBallEffects(dt);
    if (GameScreen) GameScreen->UpdateRefereeMessage(dt);
    // World 1's racket and ball at full scale for the
    // effects; BallGhosts; RacketTrail from the racket history; the bonus games' updates and,
    // on the host, their states to the client; the client's own bonus steps.
    BonusFrameUpdate(dt);
  }
  // Network match: RM_ALIVE, the peer's messages applied, the chat keys (grave, F4, Enter)
  // and Chat::Update. The keep-alive goes every frame, dialogs or not: a player reading the
  // result table does not freeze the peer's game.
  NetMatchFrame(dt, input, dialog);
  UpdateScenery(dt);
  UpdateNets(dt);
  if (GameSound) GameSound->Tick(dt);

  // Dialog routing: the first open dialog takes the input.
  if (WinsMenu && WinsMenu->visible) {
    WinsMenu->ProcessMouse(input, CursorHint);
    WinsMenu->ProcessKeys(input);
    if (WinsMenu->visible) return 0;
    // Closed: the match is over, or the next game begins. The key or click that closed the
    // table does nothing else in this frame.
    if (MatchWinner()) {
      EndOfMatch();
      return RallyState == RALLY_LEAVE ? 1 : 0;
    }
    if (GameScreen) GameScreen->UpdateTable();
    // The coins and picture bonus games' per-game resets.
    BonusNextGame();
    return 0;
  } else if (g_endMessageOpen && MMsgBox) {
    MMsgBox->ProcessMouse(input, CursorHint);
    MMsgBox->ProcessKeys(input);
    if (!MMsgBox->open) {
      g_endMessageOpen = 0;
      AfterEndMessage();
    }
    if (RallyState != RALLY_LEAVE) return 0;
  } else if (g_leaveOpen && MYesNo) {
    MYesNo->ProcessMouse(input, CursorHint);
    MYesNo->ProcessKeys(input);
    if (!MYesNo->open) {
      g_leaveOpen = 0;
      if (YesNoAnswer == 1) {
        RallyState = RALLY_LEAVE;
        NetMatchLeave();
        // A championship match left before it was decided counts as lost.
        if (ChampionshipMatch && PlayerProfil && !ChampionshipResultWritten && !MatchWinner()) {
          RecordChampionshipResult(Side1Won());
          PlayerProfil->SaveToFile();
        }
      }
    }
    if (RallyState != RALLY_LEAVE) return 0;
  } else if (MChampionshipGame && MChampionshipGame->visible) {
    MChampionshipGame->ProcessMouse(input, CursorHint);
    if (MChampionshipGame->visible) MChampionshipGame->ProcessKeys(input);
    if (MChampionshipGame->visible) return 0;
    if (MChampionshipGame->NextMatch) {
      NewMatch();
      RallyState = RALLY_WAIT_SERVE;
      return 0;
    }
    RallyState = RALLY_LEAVE;
  } else if (g_continueOpen && Continue) {
    Continue->ProcessMouse(input, CursorHint);
    Continue->ProcessKeys(input);
    if (!Continue->open) {
      g_continueOpen = 0;
      if (YesNoAnswer == 1) NewMatch();
      else RallyState = RALLY_LEAVE;
    }
    if (RallyState != RALLY_LEAVE) return 0;
  } else if (ChampionshipMatch && MatchWinner() && MChampionshipGame && RallyState != RALLY_LEAVE) {
    // A decided championship match built again after a device reset: its end comes back (the
    // standings once the result is written, else the end message that writes it).
    if (ChampionshipResultWritten) ShowStandings();
    else EndOfMatch();
    return RallyState == RALLY_LEAVE ? 1 : 0;
  } else {
    NetChatTyping(input);  // the chat line takes the keys while ChatOpen
    if (input.Pressed(0x01) && MYesNo && MatchDevice && !ChatOpen) {
      ShowLeaveQuestion();
      return 0;
    }
    if (PeerLeft) {
      PeerLeftTimer += dt;
      if (PeerLeftTimer > PeerLeftDelay) RallyState = RALLY_LEAVE;
    }
    // F2 starts or ends the instant replay: not in a network match, where the peer goes on.
    if (input.Pressed(0x3C) && !ChatOpen && !NetGameFlag && BonusGame == 0) {
      if (RallyState == RALLY_REPLAY) EndReplayEarly();
      else StartReplay();
    }
    if (NetGameFlag && RallyState != RALLY_REPLAY) {
      AliveTimer += dt;  // RM_ALIVE went to the peer in NetMatchFrame
      if (AliveTimer > AliveTimerCap) AliveTimer = AliveTimerCap;
    }
  }

  const bool play = !NetGameFlag || AliveTimer <= PeerTimeout || RallyState == RALLY_LEAVE ||
                    RallyState == RALLY_REPLAY || PeerLeft;
  if (!play) return 0;
  // The peer's messages were applied on this thread at the start of the frame (NetMatchFrame),
  // so the rally runs without GameLock and the receive thread never waits a whole frame.
  const bool computer = !NetGameFlag;
  switch (RallyState) {
    case RALLY_PLAY:
    case RALLY_SERVE:
      ReplayRecordTick(dt);
      CameraFollow(dt);
      PlayerControl(dt, input);
      if (computer) Opponent.Run(dt);
      Partner.Move(dt);
      BallStep(dt, 0);
      if (RallyState == RALLY_SERVE) Referee.PointOverTimer = 0;
      break;
    case RALLY_LEAVE:
      // A network match stops the receive thread between two datagrams (GameLock is not
      // held here), deletes GameLock and ends the session.
      NetMatchStop(true);
      return 1;
    case RALLY_WAIT_SERVE:
      CameraFollow(dt);
      if (computer) Opponent.Run(dt);
      Partner.Move(dt);
      PlayerControl(dt, input);
      Serve(dt, input);
      break;
    case RALLY_POINT_OVER:
      ReplayRecordTick(dt);
      CameraFollow(dt);
      if (computer) Opponent.Run(dt);
      Partner.Move(dt);
      PlayerControl(dt, input);
      BallStep(dt, 0);
      Referee.PointOverTimer += dt;
      if (Referee.PointOverTimer > Referee.PointOverDelay) {
        StartPoint();
        // With a result table the end of the match waits until the table is closed.
        if (MatchWinner() && !(WinsMenu && WinsMenu->visible)) EndOfMatch();
        if (RallyState == RALLY_LEAVE) return 1;
      }
      break;
    case RALLY_REPLAY:
      if (Replay) {
        Replay->AnimateOverlay(dt);
        Replay->Elapsed += dt;
        ReplayPlayStep(0);
      }
      CameraFollow(dt);
      break;
    case RALLY_TRAINING:
      // The lesson's script, its end menu, and its ball under the lesson's own rally state.
      TrainingFrame(dt, input);
      if (RallyState == RALLY_LEAVE) return 1;
      break;
    default:
      break;
  }
  // With the token bonus game the ball model takes its scale.
  BonusPlaceBallModel();
  UpdateShadows();
  return 0;
}
