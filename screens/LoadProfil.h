// The load-profile screen, screen 1: every file of "Users" listed with its rank and lock
// icons; the chosen row's name, rank name and portrait; load it (its password first when it
// has one) or delete it (after a yes/no question and the password).
#pragma once
#include <string>
#include <vector>

#include "app/PlayerInfo.h"
#include "app/String260.h"
#include "gui/Screen.h"

class Button;
class Label;
class ListBox;
class Picture;

// The four rank names ("Interface.LoadProfil.Rangs", Rang1..Rang4).
extern String260 Rangi[4];

class LoadProfil : public Screen {
 public:
  LoadProfil() = default;
  ~LoadProfil() override { Release(); }
  bool Create() override;
  void Draw(int flag) override;
  int ProcessMouse(const FrameInput& input, Hint* hint) override;
  void ProcessKeys(const FrameInput& input) override;
  void Release() override;

  // Rebuilds the list from "Users"; returns the number of files seen.
  int Relist();
  // Shows the chosen row's name, rank and portrait.
  void ShowSelected();
  void OnLoad();
  void OnBack();
  void OnDelete();
  // Deletes the file of the profile whose deletion was confirmed, then relists.
  void DeleteProfil();

  // The file of "Users" behind each row (same order as the list's rows).
  const std::vector<std::string>& RowFiles() const { return rowFiles_; }

  Picture* background = nullptr;
  Label* namePanel = nullptr;
  ListBox* List = nullptr;
  Button* load = nullptr;
  Button* back = nullptr;
  Button* remove = nullptr;
  Label* Lab1 = nullptr;
  Label* Lab2 = nullptr;
  Picture* portraits[7] = {};
  int portraitShown = 0;  // 1..7, 0 none

 private:
  // Reads the chosen row's profile into pending_; false (with a message) when it cannot be.
  bool ReadChosen();
  bool DialogTakesInput(const FrameInput& input, Hint* hint, bool mouse);
  void ShowMessage(const char* key);

  std::vector<std::string> rowFiles_;
  PlayerInfo pending_;    // the chosen profile, kept out of PlayerProfil until it may enter
  std::string pendingFile_;
  int deletePending_ = 0;
  int askingPassword_ = 0;
  int askingDelete_ = 0;
  float lastX_ = -1, lastY_ = -1;
};

extern LoadProfil* MLoadProfil;
