// Training: a session in world 1 without an opponent, in which the player works through six
// lessons. Lesson 1 teaches the serve; in lessons 2 to 6 a ball machine behind the far end
// fires balls at the player. Each lesson is a fixed script of steps (match/LessonScripts.cpp);
// every step shows up to 20 instruction lines from data\menu.xml beside the trainer's
// portrait and waits for its condition (a click, the racket on a floor target, a number of
// serves or machine balls). After the last step an end menu offers Repeat, Next and Leave;
// Next and Leave raise the profile's training progress, which opens the next exercise of the
// training menu.
//
// The match runs the lesson in rally state 11: TrainingFrame below is that state's frame.
// The lesson's state lives in the plain fields of the one TrainingGame object (the global
// pointer of match/MatchGlobals.h) and in the lesson globals below, so that the match save
// can copy it.
#pragma once
#include "app/FrameInput.h"
#include "app/String260.h"
#include "gui/Screen.h"

class Button;
class Control;
class GameModel;
class Hint;
class Label;
class Model;
class Picture;
class TextWriter;
struct ITonbrelSound;

// ---------------------------------------------------------------------------------------
// Globals of the lesson, shared with the end-menu callbacks.
extern int NextLesson;           // lesson the script switches to at the start of the next frame
extern int NextStep;             // step the script switches to; writing it ends a step
extern float GunSpeed;           // muzzle speed of the ball machine, mm/s
extern float ServeTarget[3];     // the lesson-1 floor target; x changes sign at every toss
extern float GunAimFrom[3];      // the machine turns from this direction ...
extern float GunAimTo[3];        // ... to this one
extern float GunTurnTime;        // seconds since the turn began
extern float AimScale;           // uniform scale of the floor target
extern int SpinKeysPressed;      // a spin key was pressed in the current serve step of lesson 1
extern unsigned TrainingTextColor;  // colour of the lesson lines

constexpr int kLessonCount = 6;
constexpr int kLessonLines = 20;
// The number of steps of a lesson (11, 8, 5, 6, 6, 10); the end-menu step is one more. 0 for
// a number that names no lesson.
int LessonStepCount(int lesson);

// Fixed values of the lessons (millimetres, mm/s, seconds).
constexpr float kMuzzleOffset = 660;
constexpr float kOnTargetDistance = 250;
constexpr float kBallInPlayTime = 2;
constexpr float kGunSpeed = 9000;
constexpr float kLobSpeed = 3357;
extern const float kGunStraight[3];
extern const float kGunWide[3];
extern const float kGunLob[3];

class TrainingGame : public Screen {
 public:
  TrainingGame();
  ~TrainingGame() override;
  TrainingGame(const TrainingGame&) = delete;
  TrainingGame& operator=(const TrainingGame&) = delete;

  // Builds the overlay, the end menu, the five models and the sounds on MatchDevice (without
  // a device only the models' bare frames: the headless match). Reads the lesson from the
  // settings file (Settings::TrainingExercise, 1..6). False when a control or model fails;
  // a failing sound object throws its creation text.
  bool Create() override;
  void Draw(int) override { Draw3D(); }
  // The lesson's models, in the 3D pass of the match frame.
  void Draw3D();
  // Title, lines, trainer portrait and the end menu, after the in-game display.
  void DrawOverlay();
  // The end menu (nothing while it is closed). Return 1.
  int ProcessMouse(const FrameInput& input, Hint* hint) override;
  void ProcessKeys(const FrameInput& input) override;
  void Release() override;

  // The per-frame script: the step switch, the current step, the floor target and the
  // machine's targets. dt above 0.3 s counts as 0.29 s.
  void LessonScript(float dt, const FrameInput& input);
  // The lines and the title of the current lesson and step.
  void LoadLessonText();
  // A bounce of the lesson's ball at (x, y, z): 1 when it lies on the active target (the
  // target flashes).
  int HitTarget(float x, float y, float z);
  // The sound of a target hit (the table's sound stops).
  void PlayHit();
  // After a saved lesson was read back: lesson and step checked, the step globals and the
  // machine's speed follow them.
  void SyncStepGlobals();
  // The frame's input without what the lesson used up (a consumed click or key list).
  const FrameInput& Remaining(const FrameInput& input);

  // The five models, for world 1's drawing at one tenth of the size.
  void EachModel(void (*f)(Model*));
  // The floor target keeps its own scale through world 1's scaling (factor 0.1 or 1).
  void KeepAimScale(float worldFactor);

  // How the machine chooses the direction of its next ball in a series: straight with a
  // random spread, wide to alternating sides, within 15 or 5 degrees of the table's axis, lob.
  enum Rule { RULE_STRAIGHT_RANDOM, RULE_WIDE, RULE_15, RULE_5, RULE_LOB };

  // End-menu callbacks (the buttons' OnPress; Enter runs them too) and the hover rule.
  static void OnRepeat(Control* control, float x, float y);
  static void OnNext(Control* control, float x, float y);
  static void OnExit(Control* control, float x, float y);
  static void OnButtonHover(Control* control, float x, float y);

  ITonbrelSound* HitSound = nullptr;
  float LineHeight = 0;
  Button* TitleButton = nullptr;
  TextWriter* TextPen = nullptr;
  Picture* TrainerPicture = nullptr;
  GameModel* Aim = nullptr;
  int AimShown = 0;
  GameModel* Gun = nullptr;
  GameModel* GunStand = nullptr;
  int GunShown = 0;
  GameModel* VerticalAim = nullptr;
  GameModel* FlatAim = nullptr;
  float FlashTime = 0;
  int BallInPlay = 0;
  float InPlayTime = 0;
  int LessonRallyState = 0;
  int LineCount = 0;
  String260 Lines[kLessonLines];
  int Lesson = 1;
  int Step = 1;
  int ShotCount = 0;
  int MoveAllowed = 0;
  float StepTime = 0;
  int MenuOpen = 0;
  Picture* MenuPanel = nullptr;
  Label* MenuLabel = nullptr;
  Button* RepeatButton = nullptr;
  Button* NextButton = nullptr;
  Button* ExitButton = nullptr;

 private:
  // The current step of the lesson tables (match/LessonScripts.cpp).
  void RunStep(float dt, const FrameInput& input);
  void RunLesson1(const FrameInput& input);
  // Lesson 2's steps of its own: meeting the machine (1 to 4) and the last step (8).
  void RunLesson2Own(const FrameInput& input);
  // Step actions.
  void HoldAtRacket();
  void HoldAtMuzzle();
  void Toss();
  void TurnGun(float dt);
  void Fire();
  void AimStraight(bool turnModel);
  void NextDirection(Rule rule, float* out) const;
  void StartWide();
  // A series of `count` balls by `rule`; at its end the step becomes `next`. firstScale 0
  // leaves the flight's time scale alone at the first ball. True in the frame the step ended.
  bool Series(float dt, const FrameInput& input, int count, Rule rule, int next, float firstScale, bool autoScale,
              bool spin);
  // The end menu opens at the last step's click.
  void OpenMenu();
  bool LeftClicked(const FrameInput& input);
  void UseKeys() { keysUsed_ = true; }
  bool RacketOn(const float* target, float distance) const;
  void RacketAt(float x, float y, float z);
  void GunForward(float* out) const;
  void SetGunForward(const float* d);
  void SelectOnly(Button* button);
  static void Sound(ITonbrelSound* sound, bool other);
  void Leave(int nextLesson);
  // What every end-menu choice does first; null when there is no open menu to act on.
  static TrainingGame* BeginMenuAction();

  bool madeSounds_ = false;
  bool clickUsed_ = false;
  bool keysUsed_ = false;
  int menuActions_ = 0;  // end-menu handlers run, so that one Enter acts once
  FrameInput remaining_;
};

// Rally state 11 of the match frame: the lesson's script, the end menu, and unless the menu is
// open the lesson's ball (2 s per ball), the camera and the player's racket under the lesson's
// own rally state.
void TrainingFrame(float dt, const FrameInput& input);
