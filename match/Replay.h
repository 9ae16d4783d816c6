// The instant replay of the last rally. While a rally is played the rackets, the ball and the
// sound of the moment are written 60 times a second of match time to "Save\Replay.rpl",
// which is emptied at every serve toss. F2 while the next serve is awaited plays the frames
// back with their sounds and net waves under a pulsing "REPLAY" sign, then the live state
// comes back.
#pragma once
#include <cstdint>
#include <cstdio>

class Picture;

// One record of the replay file: 228 bytes, little-endian, no header.
struct ReplayFrame {
  float Rackets[4][9];       // near, far, second far, partner racket: position, forward, up
  float BallPosition[3];
  float BallOrientation[16];
  int8_t Rally;              // the low 8 bits of the rally number
  uint8_t Event;             // 0 none, 1 racket sound, 2 table sound, 3 net hit
  uint8_t Padding[2];
  float EventValue;          // the player number, the impact 0..1, the net wave amplitude
};
static_assert(sizeof(ReplayFrame) == 228, "a replay frame is 228 bytes");

// The frame the recorder fills and the player reads into; the sound functions and the net
// contact set its event between two frames (ReplaySoundCode and ReplaySoundValue).
extern ReplayFrame ReplayBuffer;

class Replay {
 public:
  static constexpr float Interval = 1.0f / 60.0f;

  Replay() = default;
  virtual ~Replay();
  Replay(const Replay&) = delete;
  Replay& operator=(const Replay&) = delete;

  // Empties both files, opens the recording for appending and builds the sign; false when
  // the sign cannot be built (no device: the replay records and plays without it).
  bool Start();
  void WriteFrame(const ReplayFrame& frame);
  // Empties the recording on disk and leaves no file open (the serve toss).
  void Clear();
  bool ResumeRecording();
  // Reads the next frame; true while it belongs to an earlier rally than the current one.
  bool ReadFrame(ReplayFrame* frame);
  bool StartPlayback();
  void AnimateOverlay(float dt);
  void DrawOverlay();
  // True when a frame's rally byte is before `rally` (8-bit wrap-around, so it keeps
  // working past 127 and 255 rallies).
  static bool EarlierRally(int8_t frameRally, int rally);

  float Elapsed = 0;
  float OverlayAngle = 0;
  FILE* Recording = nullptr;
  FILE* Second = nullptr;
  float KeptFrames[4][9] = {};
  float KeptBallPosition[3] = {};
  float KeptBallOrientation[16] = {};
  int32_t KeptPoints[2] = {};
  int32_t KeptFarPlayer = 0;
  Picture* Overlay = nullptr;
  int32_t Active = 0;

 private:
  void CloseRecording();
};

// Writes the frames of the time step (nothing in a bonus game).
void ReplayRecordTick(float dt);
// Plays the frames of the time step; at the end of the rally the live state comes back.
void ReplayPlayStep(int mode);
// F2 in the wait for the serve: keeps the live state and starts playing (rally state 10).
void StartReplay();
// F2 while a replay plays: the live state comes back at once.
void EndReplayEarly();
