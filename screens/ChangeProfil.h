// The change-profile screen, screen 14: the current profile's name, password, portrait and
// racket edited and saved with Apply, and the ways on to the key bindings and the statistics.
// A rename writes the profile under the new name (the old file stays) and never over another
// profile's file.
#pragma once
#include "screens/ProfileForm.h"

class ChangeProfil : public ProfileForm {
 public:
  ChangeProfil() = default;
  ~ChangeProfil() override { Release(); }
  bool Create() override;
  void Draw(int flag) override;
  void Release() override;

  // Fills the fields from the current profile; the password boxes show their placeholders
  // (the stored check value is never shown).
  void Clear();

  static void OnApply(Control* control, float x, float y);
  static void OnBack(Control* control, float x, float y);
  static void OnControl(Control* control, float x, float y);
  static void OnStatistics(Control* control, float x, float y);
  static void OnHover(Control* control, float x, float y);
  static void OnPortraitPrev(Control* control, float x, float y);
  static void OnPortraitNext(Control* control, float x, float y);
  static void OnRacketPrev(Control* control, float x, float y);
  static void OnRacketNext(Control* control, float x, float y);

  // Apply: checks the fields, writes the profile and the settings record; true when saved.
  bool Apply();

  Button* control = nullptr;     // BControl, the key bindings
  Button* statistics = nullptr;  // BStatist

 protected:
  void OnEscape() override;
};

extern ChangeProfil* MChangeProfil;
