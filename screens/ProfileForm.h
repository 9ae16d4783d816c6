// The profile form shared by the create-profile and change-profile screens: a name, an optional
// password typed twice behind a check box, a portrait and a racket chosen with arrows, and the
// two corner buttons (Apply on the right, Back on the left). Each screen adds its own checks
// and its own buttons on top.
#pragma once
#include "gui/ControlCallbacks.h"
#include "gui/Screen.h"

class Button;
class EditBox;
class Label;
class Picture;

class ProfileForm : public Screen {
 public:
  static constexpr int RacketCount = 7;

  ~ProfileForm() override { ReleaseForm(); }
  int ProcessMouse(const FrameInput& input, Hint* hint) override;
  void ProcessKeys(const FrameInput& input) override;

  void StepPortrait(int step);
  void StepRacket(int step);
  bool PasswordTicked() const { return passwordTicked_ != 0; }
  void SetPasswordTicked(bool on);
  // The two password boxes back to their placeholder texts, unfocused.
  void ResetPasswordBoxes();
  // True when a password box no longer shows its placeholder (something was typed or it was
  // emptied by taking the focus).
  bool PasswordTyped() const;

  Picture* background = nullptr;
  Picture* halo = nullptr;
  Label* namePanel = nullptr;
  Label* nameLabel = nullptr;
  Label* depLabel = nullptr;
  EditBox* nameBox = nullptr;
  EditBox* passwordBox = nullptr;
  EditBox* confirmBox = nullptr;
  Button* apply = nullptr;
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

 protected:
  struct Callbacks {
    MouseCallback apply, back, hover, portraitPrev, portraitNext, racketPrev, racketNext;
  };
  // Builds the form from the screen's menu.xml section ("Interface.CreateProfil" ...) over
  // `backgroundFile`; false when a control cannot be made.
  bool CreateForm(const char* section, const char* backgroundFile, const Callbacks& callbacks);
  // Draws the form in its order (background first); the screen draws its own controls and the
  // message box after it.
  void DrawForm();
  void ReleaseForm();
  // The buttons Tab walks through and Enter presses: Apply, Back, then the screen's own
  // (screen order); they also take the mouse after the form's controls.
  void SetButtonGroup(Button* const* group, int count);
  // Esc, whether or not a box is being edited.
  virtual void OnEscape() = 0;
  // The message of menu.xml `key` in the message box with kind 0.
  void Refuse(const char* key);
  const char* Placeholder(int box) const { return placeholder_[box]; }
  // The check box flips with the move sound instead of the click.
  bool toggleWithMoveSound_ = false;

 private:
  void ColourPasswordTexts();

  Button* group_[4] = {};
  int groupCount_ = 0;
  int passwordTicked_ = 0;
  int haloShown_ = 0;
  char placeholder_[2][260] = {};
  unsigned enabledColor_ = 0xFFFFFFFF, disabledColor_ = 0xFF808080;
};
