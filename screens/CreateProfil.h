// The create-profile screen, screen 2: a name, an optional password typed twice, a portrait
// and a racket chosen with arrows. The checks run in a fixed order, each refusal a message
// that leaves the fields as they were; the profile file is written only when all pass, and
// the new profile then opens the main menu.
#pragma once
#include "screens/ProfileForm.h"

class CreateProfil : public ProfileForm {
 public:
  CreateProfil() = default;
  ~CreateProfil() override { Release(); }
  bool Create() override;
  void Draw(int flag) override;
  void Release() override { ReleaseForm(); }

  // Empties the fields: no name, the placeholders in the password boxes, unticked, portrait 1,
  // racket 1.
  void Clear();
  void OnCreate();
  void OnBack();

 protected:
  void OnEscape() override { OnBack(); }
};

extern CreateProfil* MCreateProfil;
