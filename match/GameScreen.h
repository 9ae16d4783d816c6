// The head-up display of a match: both players' portraits and name plates with the score of
// the current game (tilting like a balance with the score), the stroke-power meter, the
// referee's picture with his message after a decision, the pause and left-game notices of a
// network match and the two timed hint lines at the bottom of the screen.
#pragma once
#include "app/String260.h"
#include "gui/OverlayScreen.h"
#include "gui/TextWriter.h"

class Label;
class Picture;

class GameScreen : public OverlayScreen {
 public:
  static constexpr int MessageLinesMax = 5;  // lines read from menu.xml
  static constexpr int PowerPictures = 5;

  GameScreen() = default;
  ~GameScreen() override { Release(); }
  GameScreen(const GameScreen&) = delete;
  GameScreen& operator=(const GameScreen&) = delete;

  bool Create() override;
  void Draw(int flag) override;
  int ProcessMouse(const FrameInput&, Hint*) override { return 1; }
  void ProcessKeys(const FrameInput&) override {}
  void Release() override;
  // The OverlayScreen update: refreshes the score texts and the plates' tilt.
  int Update(float) override { return UpdateTable(); }

  // Score texts of both slots ("%" appended in the picture puzzle) and the balance tilt.
  int UpdateTable();
  // Chooses the power picture for a swing power.
  void SetPower(int power);
  // Reads and shows the referee's lines for a result about `side`'s stroke; nothing for 0.
  void ShowRefereeMessage(int result, int side);
  void UpdateRefereeMessage(float dt);
  void UpdateFades(float dt);
  // The shown power picture for a swing power (0 = "Power005.tga" ... 4 = "Power001.tga").
  static int PowerIndex(int power);
  // The plates' shift in design units for the points of both sides: positive lifts side 1.
  static float Tilt(int points1, int points2, int pointsPerGame);
  // Opacity of the referee's message at a time on its timer (1 while held).
  static float MessageOpacity(float t);

  // Drawn by the match frame (GameRender) by its own rules.
  void DrawHints(int showF2);
  void DrawNotices(int peerLeft, int paused);

  Label* NamePlate[2] = {};
  Label* Score[2] = {};
  Picture* Portrait[2] = {};
  Picture* PlatePanel[2] = {};
  Picture* Corner[2] = {};
  Picture* RefereePicture = nullptr;
  int MessageLineCount = 0;
  String260 MessageLines[6];
  TextWriter MessageWriter;
  float MessageLineHeight = 0;
  float RefereeMessageTimer = 4.0f;
  Picture* Power[PowerPictures] = {};
  int PowerShown = 0;
  Label* PauseNotice = nullptr;
  Label* LeftGameNotice = nullptr;
  Label* HintF2 = nullptr;
  Label* HintMessageControl = nullptr;
  float HintF2Timer = 0;
  float HintMessageControlTimer = 0;
  unsigned RefereeMessageColour = 0xFFFFFFFF;

 private:
  void PlaceTilted(float g);
  bool created_ = false;
};
