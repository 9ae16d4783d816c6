// The create-profile screen, screen 2: a name, an optional password typed twice, a portrait
// and a racket chosen with arrows. The checks run in a fixed order, each refusal a message
// that leaves the fields as they were; the profile file is written only when all pass, and
// the new profile then opens the main menu.
#pragma once
#include "gui/Screen.h"

class Button;
class EditBox;
class Label;
class Picture;

class CreateProfil : public Screen {
 public:
  static constexpr int RacketCount = 7;

  CreateProfil() = default;
  ~CreateProfil() override { Release(); }
  bool Create() override;
  void Draw(int flag) override;
  int ProcessMouse(const FrameInput& input, Hint* hint) override;
  void ProcessKeys(const FrameInput& input) override;
  void Release() override;

  // Empties the fields: no name, the placeholders in the password boxes, unticked, portrait 1,
  // racket 1.
  void Clear();
  void OnCreate();
  void OnBack();
  void StepPortrait(int step);
  void StepRacket(int step);
  bool PasswordTicked() const { return passwordTicked_ != 0; }
  void SetPasswordTicked(bool on);

  Picture* background = nullptr;
  Picture* halo = nullptr;
  Label* namePanel = nullptr;
  Label* nameLabel = nullptr;
  Label* depLabel = nullptr;
  EditBox* nameBox = nullptr;
  EditBox* passwordBox = nullptr;
  EditBox* confirmBox = nullptr;
  Button* create = nullptr;
  Button* back = nullptr;
  Button* checkBox = nullptr;
  Button* portraitPrev = nullptr;
  Button* portraitNext = nullptr;
  Picture* portraits[7] = {};
  int PortraitNumber = 1;
  Button* racketPrev = nullptr;
  Button* racketNext = nullptr;
  Picture* rackets[RacketCount] = {};
  int RacketNumber = 1;
  Label* headers[3] = {};
  Label* enableLabel = nullptr;
  Label* passwordLabel = nullptr;
  Label* confirmLabel = nullptr;

 private:
  void Refuse(const char* key);
  void ColourPasswordTexts();

  int passwordTicked_ = 0;
  int haloShown_ = 0;
  char placeholder_[2][260] = {};
  unsigned enabledColor_ = 0xFFFFFFFF, disabledColor_ = 0xFF808080;
  float lastX_ = -1, lastY_ = -1;
};

extern CreateProfil* MCreateProfil;
