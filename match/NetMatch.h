// The match's side of network play: what the peer's messages do to the match, the receive
// thread's start and stop around the match, and the messages this side sends each frame.
//
// The receive thread hands every checked message to the match's sink under GameLock; the
// sink only keeps it (the newest racket and ball frames and keep-alive, and the other
// messages in their order). The main thread applies them at the start of its frame update
// (NetMatchFrame), so the models, the score display, the chat, the sounds and the replay are
// only ever touched by the main thread, and drawing never sees a half-written frame.
#pragma once
#include "app/FrameInput.h"

class NetMatchSink;

// The sink the receive thread of the match writes to.
NetMatchSink& MatchNetSink();

// The last step of InitGame in a network match: GameLock and the receive thread.
void NetMatchStart();
// Stops the receive thread (between two datagrams) and deletes GameLock; with endSession the
// session ends too (EndServer or EndClient) and NetGameFlag is cleared. Never called while
// holding GameLock. Does nothing outside a network match.
void NetMatchStop(bool endSession);

// Once per frame of a network match, before the dialogs: RM_ALIVE (and the repeats of the last
// serve and score), the peer's messages applied, the silence clock, the chat keys (not while a
// dialog is open) and the chat's ageing.
void NetMatchFrame(float dt, const FrameInput& input, bool dialogOpen);
// While the chat line is open it takes the keys; true when it is open.
bool NetChatTyping(const FrameInput& input);
// The match is left: RM_LEAVE to the peer.
void NetMatchLeave();

// PlayerControl's last step in a network match: the far racket takes the peer's newest frame
// and this side's racket frame goes to the peer.
void NetRacketExchange();
// Serve's last step: while the peer serves the ball follows its frame, while this side serves
// the ball's frame goes to the peer.
void NetServeBall();
// The client's ball step: the ball shows the host's newest frame, pushed out of the own racket
// face when it lies inside it.
void NetClientBall();
// The host's ball step: the ball's frame and velocity to the client.
void NetSendBall();
// PredictBall in a network match with the bounce within a second: the mark shows at once and
// goes to the peer.
void NetSendMark();
// The end of a stroke of the own racket: the racket sound to the peer, and on the client the
// ball after the stroke (RM_HIT_BALL).
void NetStrokeMade(int strokeType);
// The host's test, in each ball sub-step, of the client's racket (the far racket): on contact
// the ball is turned back, the referee hears the stroke and the client is told to make it.
void OpponentHit();
// The client's stroke when the host reports the contact: the own racket's stroke, whose ball
// goes to the host.
void ClientPlayerHit();
// The host's referee: the score state to the client (pointOver 1 after a decided point).
void SendScoreState(int pointOver);

// Seconds without a keep-alive after which the peer counts as gone (PeerLeft): a peer whose
// program ended without RM_LEAVE (a crash, a pulled cable) no longer freezes the match for
// good. Before the first message the peer may still be building its match.
constexpr float PeerGoneSeconds = 20.0f;
constexpr float PeerFirstContactSeconds = 40.0f;
// How many frames a serve and a score are sent again (a lost one would leave the peer out of
// step for the rest of the match).
constexpr int ScoreRepeats = 6;
