// A player's profile: one 1236-byte little-endian image per player in "Users\<name>.dat",
// relative to the current directory (the start directory). The current profile is the
// global PlayerProfil (app/Globals.h).
#pragma once
#include <cstddef>
#include <cstdint>

struct PlayerInfo {
  char Name[260];
  int32_t Picture;
  int32_t UsePassword;
  char Password[260];  // the password check value (see SetPassword), or a legacy plain password
  int32_t Raketka;
  int32_t Rang;  // 1..4
  int32_t Training;
  int32_t CompanyProgress;
  int32_t Championship[81];  // 9 x 9
  int32_t ChampionshipAwarded;  // 1 once the finished championship table was awarded
  int32_t Gold;
  int32_t Silver;
  int32_t Bronze;
  int32_t MatchesPlayed;
  int32_t MatchesWon;
  int32_t OpponentStats[13][2];  // {played, won} per opponent, without a bonus game
  int32_t BonusStats[13][2];     // {played, won} per opponent, with a bonus game
  int32_t Championships;
  int32_t MainMenuActBut;
  int32_t NetCourt;
  int32_t NetSets;
  int32_t NetPoints;
  int32_t SingleGameActBut;
  int32_t Game2x2Picks[3];
  int32_t SelectGameOpponent;
  int32_t SelectGameActBut;
  int32_t KeyBindings[13];
  float ControlSliders[2];
  int32_t Sets[4];    // sets per match by mode: career, championship, doubles, other
  int32_t Points[4];  // points per set, same order

  // The constructor values: empty texts, Rang 1, Training 1, MainMenuActBut 3, NetSets 3,
  // NetPoints 21, SingleGameActBut 3, picks 0, 1, 2, the default key bindings, sliders 1.0,
  // Sets 3 and Points 21 for every mode; everything else 0.
  PlayerInfo();

  // Writes "Users\<Name>.dat" (creating "Users" when missing). Nothing happens when the name
  // is empty or not a valid profile name. A legacy plain password is replaced by its hashed
  // form first. The file is written to a temporary name and renamed over the old one, so a
  // crash while writing leaves the old profile intact. Returns true when written.
  bool SaveToFile();
  // Reads "Users\<name>.dat" over the record. A missing file leaves the record unchanged and
  // reports nothing; a file of the wrong size or with unusable values is refused with a log
  // line (record and file unchanged); an invalid name reads nothing. True when read.
  bool LoadFromFile(const char* name);

  // Stores a new check value for the password: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>"
  // with a random 16-byte salt (PBKDF2-HMAC-SHA256). UsePassword is left to the caller.
  void SetPassword(const char* password);
  // True when the typed password matches the stored value (hashed form: recomputed with the
  // stored salt and compared in constant time; any other stored text is a legacy plain
  // password and compared directly).
  bool CheckPassword(const char* typed) const;
  // True when Password holds the hashed form.
  bool HasHashedPassword() const;

  // A name that can be a profile file in "Users": 1..200 characters, no path separators,
  // no ':' '*' '?' '"' '<' '>' '|', no control characters, not starting with '.', no "..".
  static bool IsValidName(const char* name);
  // "Users\<name>.dat" for a valid name into out (260 bytes); false for an invalid name.
  static bool ProfilePath(const char* name, char* out, size_t outSize);
};

static_assert(sizeof(PlayerInfo) == 1236, "the profile file is the record's image");
static_assert(offsetof(PlayerInfo, Picture) == 260, "layout");
static_assert(offsetof(PlayerInfo, Password) == 268, "layout");
static_assert(offsetof(PlayerInfo, Raketka) == 528, "layout");
static_assert(offsetof(PlayerInfo, Championship) == 544, "layout");
static_assert(offsetof(PlayerInfo, ChampionshipAwarded) == 868, "layout");
static_assert(offsetof(PlayerInfo, Gold) == 872, "layout");
static_assert(offsetof(PlayerInfo, OpponentStats) == 892, "layout");
static_assert(offsetof(PlayerInfo, BonusStats) == 996, "layout");
static_assert(offsetof(PlayerInfo, Championships) == 1100, "layout");
static_assert(offsetof(PlayerInfo, MainMenuActBut) == 1104, "layout");
static_assert(offsetof(PlayerInfo, SingleGameActBut) == 1120, "layout");
static_assert(offsetof(PlayerInfo, Game2x2Picks) == 1124, "layout");
static_assert(offsetof(PlayerInfo, SelectGameActBut) == 1140, "layout");
static_assert(offsetof(PlayerInfo, KeyBindings) == 1144, "layout");
static_assert(offsetof(PlayerInfo, ControlSliders) == 1196, "layout");
static_assert(offsetof(PlayerInfo, Sets) == 1204, "layout");
static_assert(offsetof(PlayerInfo, Points) == 1220, "layout");
