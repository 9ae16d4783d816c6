// The network lobby (screen 7): the hosts found on the local network, the match length and
// court, and the player's choice to join a listed host or to host a match. While it or its
// two waiting states (25 hosting, 26 joining) are shown, NetLobbyFrame runs the lobby's
// session step each frame.
#pragma once
#include <vector>

#include "app/FrameInput.h"
#include "gui/Screen.h"
#include "net/Datagram.h"

class Picture;
class Label;
class Button;
class EditBox;
class ListBox;
class Control;

class NetGame : public Screen {
 public:
  static constexpr int Courts = 13;
  static constexpr int Portraits = 7;

  NetGame() = default;
  ~NetGame() override { Release(); }
  bool Create() override;
  void Draw(int flag) override;
  int ProcessMouse(const FrameInput& input, Hint* hint) override;
  void ProcessKeys(const FrameInput& input) override;
  void Release() override;

  // Fills the screen from the current profile (portrait, name, sets, points, court).
  void Rename();
  void OnJoin();
  void OnCreate();
  void OnBack();
  void CheckSets();
  void CheckPoints();
  void OnPrevCourt();
  void OnNextCourt();
  // The client's host list, one row per host in list order (name and rank icon).
  void ShowHosts(const std::vector<HostRecord>& hosts);

  Picture* background = nullptr;
  Label* namePanel = nullptr;
  Label* sideCaptions[2] = {nullptr, nullptr};
  Label* setsCaption = nullptr;
  Label* pointsCaption = nullptr;
  EditBox* setsEdit = nullptr;
  EditBox* pointsEdit = nullptr;
  Label* playerName = nullptr;
  Button* joinButton = nullptr;
  Button* backButton = nullptr;
  Button* hostButton = nullptr;
  Picture* courtPictures[Courts] = {};
  Button* prevCourt = nullptr;
  Button* nextCourt = nullptr;
  int court = 0;
  ListBox* hostList = nullptr;
  Picture* portraits[Portraits] = {};
  int portraitIndex = 0;
  // The hosts behind the list's rows (the list box keeps only their names).
  std::vector<HostRecord> hosts;

 private:
  void Hover(Button* hovered, const FrameInput& input);
  void SaveChoicesToProfile();
  void AddRankIcons();
  int SetsValue() const;
  int PointsValue() const;
};

extern NetGame* MNetGame;
// The seed clock of the host's draws: made at program start and never restarted.
class Timer;
extern Timer LobbySeedTimer;

// The lobby's work for the interface manager, once per frame on screens 7, 25 and 26:
// the session step, the join request while joining, Escape and a failed join back to the
// lobby, and a host whose session ended back to the lobby with a fresh client.
void NetLobbyFrame(int currentScreen, const FrameInput& input);
// Hall signs of a hosted match on court 0..12 (X, Z, end), drawn as the hall's world wants.
void DrawScenerySigns(int court, int signs[3]);
// Six distinct picture numbers 1..6 for the picture bonus game.
void DrawPictureOrder(int order[6]);
