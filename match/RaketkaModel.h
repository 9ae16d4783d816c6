// The racket orientation model: a sideways lean that grows as the racket leaves the centre
// line, a turn (yaw) and a tilt (pitch), and the aim toward the far side's centre line; plus
// the local player's racket control and stroke.
#pragma once
#include "app/FrameInput.h"
#include "match/BallFlight.h"
#include "platform/d3dx8/d3dx8.h"

class GameModel;

class RaketkaModel {
 public:
  RaketkaModel();
  virtual ~RaketkaModel() = default;

  // Yaw and pitch 0, stroke flag 0, swing power 7500.
  void Reset();
  // Forward and up of a racket at `position` with the current yaw and pitch; sets Aim.
  void Orientation(const D3DXVECTOR3& position, D3DXVECTOR3* forward, D3DXVECTOR3* up);
  // The up vector of the lean alone, and `second` normalised.
  void Facing(float x, D3DXVECTOR3* up, D3DXVECTOR3* second);
  // Orientation with the yaw, then with yaw + aim (the second result is used); the yaw is
  // restored.
  void Orient(const D3DXVECTOR3& position, D3DXVECTOR3* forward, D3DXVECTOR3* up);
  // Fills the history with the racket at rest at x, z (a positive frame time), so the first
  // stroke of a point has a defined spin.
  void ClearHistory(float x, float z);

  float TiltWidth;
  float FaceHalfWidth;
  float FaceHalfHeight;
  float HalfThickness;
  float Reach;
  float SwingPower;
  float StrokeBall[3];
  float StrokeRacket[3];    // y: the rest height
  float History[4][3];      // {x, frame time, z}, newest first
  float Yaw;
  float Pitch;
  float Aim;
  float MouseAngleRate;
  float SpinFactor;
  float StrokeFlag;
  float PredictedVelocity[3];
  float PredictedTime;      // prediction time of the last near-half bounce
};

extern RaketkaModel PlayerModel;    // the local racket
extern RaketkaModel OpponentModel;  // the far racket model of the computer
extern BallFlight LastStroke;       // the ball after the last near-side stroke

// Key binding indexes of the profile.
enum PlayerKey : int {
  KEY_YAW_LEFT = 0, KEY_YAW_RIGHT = 1, KEY_PITCH_UP = 2, KEY_PITCH_DOWN = 3, KEY_SERVE = 4,
  KEY_POWER1 = 5, KEY_POWER5 = 9, KEY_RESET = 10, KEY_STRONG = 11, KEY_SOFT = 12,
};
// The profile's binding of a key index (the defaults when there is no profile or the value is
// outside 1..241).
int PlayerBinding(int index);
// The two control sliders of the profile (1.0 when absent or not finite).
float PlayerSlider(int index);

// One frame of the local player's racket: mouse and keys to position and angles, limits,
// history, and the stroke when the racket meets the ball.
void PlayerControl(float dt, const FrameInput& input);
// The stroke test of one ball sub-step.
void PlayerHit();
// The stroke itself: the ball leaves the racket toward the far side. perFrame: the frame's
// own stroke (the strong key adds its topspin there only).
void PlayerStroke(const D3DXVECTOR3& forward, bool perFrame);
// True when the ball lies on the face of a racket at `position` with `forward` and `up`:
// inside the face ellipse and closer to its plane than `tolerance`.
bool BallOnFace(const RaketkaModel& model, const D3DXVECTOR3& position, const D3DXVECTOR3& forward,
                const D3DXVECTOR3& up, float tolerance);
