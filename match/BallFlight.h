// The ball: one global state advanced in fixed 1 ms sub-steps with gravity, per-axis drag
// and spin, table bounces with a spin exchange, the net and the racket contacts; and the
// prediction of its next bounce on a given half for the landing mark and the computer.
// Units are millimetres and seconds; x across the table, y up (table top y = 0), z along it
// with the net at z = 0 and the near side (side 1) at z < 0.
#pragma once

class BallFlight {
 public:
  BallFlight();
  BallFlight(const BallFlight&) = default;
  BallFlight& operator=(const BallFlight&) = default;
  virtual ~BallFlight() = default;

  // The eight parameters to their values, the stroke flag to 0.
  void Reset();

  float Position[3];
  float Velocity[3];
  float Spin[3];
  float Orientation[16];  // row-major 4 x 4 rotation, as the ball model draws it
  float Gravity;
  float Radius;
  float DragSpeed;
  float Restitution;
  float Grip;
  float SubStep;
  float TimeScale;
  float SpinFactor;
  int StrokeFlag;
  int LastBounceHalf;     // 1 near half, 2 far half, 0 cleared
  int StrokePower;        // kept for the local player's stroke
  int StrokeCount;        // strokes since the toss
};

// The table: a record with a destructor only; one global instance.
class TableSize {
 public:
  virtual ~TableSize() = default;
  float Width = 1525;
  float Length = 2740;
  float NetHeight = 152.5f;
  float NetLength = 1830;
};

// One triangle of a collision mesh (25 floats): vertices, edge normals, face normal,
// centroid and bounding radius.
class CollisionTriangle {
 public:
  float P1[3], P2[3], P3[3];
  float EdgeNormal[3][3];
  float Normal[3];
  float Centroid[3];
  float Radius;
  void Clear();
  void Assign(const CollisionTriangle& other);
  void Build(const float* nineFloats);
  void EdgeNormals();
};
static_assert(sizeof(CollisionTriangle) == 25 * sizeof(float), "25 floats");

extern BallFlight Ball;
extern float StepRemainder;  // simulated time left over from the last call
extern int NetSide;          // -1 while the ball is on the near side of the net, +1 beyond it
extern TableSize Table;

// The z of the net: 0, except while a moving-net bonus game moves it.
float CurrentNetZ();

// Advances the ball by dt seconds of real time. predictOnly 1: only the flight, bounces and
// net, no rackets, referee, sounds or bonus games (the prediction's own step).
void BallStep(float dt, int predictOnly);

// Steps a copy of the ball to its next bounce on the near half (mode 1) or the far half
// (mode 2) within 2.0 s, places the landing mark there and hands the bounce to the racket
// model and the computer players; the ball itself is restored. Mode 0 only places the mark.
void PredictBall(int mode);

// Moves the ball body and the ball model to the ball state (when they exist).
void SyncBallModel();

// True when the position is finite and within 100 m of the table centre.
bool BallStateSane(const BallFlight& ball);
