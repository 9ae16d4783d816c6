/*
 * Looks up profile files in the Users folder and carries profile and opponent data into the saved
 * settings record. EnterProfile ties the parts together: it fills PlayerProfil first, because the
 * settings and the main menu are then updated from that copy, and it asks for the main menu last.
 */
#include "screens/Profiles.h"
#include "app/Globals.h"
#include "app/PlayerInfo.h"
#include "app/Settings.h"
#include "platform/win32/Kernel.h"
#include "platform/win32/Path.h"
#include "screens/InterfaceManager.h"
#include "screens/MainMenu.h"
#include "screens/SelectGame.h"
#include "screens/StartMenu.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstring>

void EnsureUsersFolder() {
  std::string path = ResolvePath("Users");
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) CreateDirectory("Users", nullptr);
}

bool ProfileFileExists(const char* name) {
  char gamePath[260];
  if (!PlayerInfo::ProfilePath(name, gamePath, sizeof gamePath)) return false;
  struct stat st;
  return ::stat(ResolvePath(gamePath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool AnyProfileFile() {
  WIN32_FIND_DATA data;
  HANDLE h = FindFirstFile("Users\\*.dat", &data);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool any = false;
  do {
    // A folder whose name ends in .dat also matches the pattern, so it does not count; the loop
    // ends at the first real file.
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) any = true;
  } while (!any && FindNextFile(h, &data));
  FindClose(h);
  return any;
}

std::vector<std::string> UserFiles() {
  std::vector<std::string> files;
  WIN32_FIND_DATA data;
  HANDLE h = FindFirstFile("Users\\*.*", &data);
  if (h == INVALID_HANDLE_VALUE) return files;
  do {
    // In a do-while loop, continue still runs the FindNextFile test, so a skipped folder does not
    // end the scan.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    files.emplace_back(data.cFileName);
  } while (FindNextFile(h, &data));
  FindClose(h);
  return files;
}

std::string ListedName(const std::string& file) {
  // The cut goes by length alone: "Anna.dat" lists as "Anna", while ".dat" is too short and gives
  // an empty name.
  if (file.size() < 5) return std::string();
  return file.substr(0, file.size() - 4);
}

bool EndsWithDat(const std::string& file) {
  return file.size() > 4 && strcasecmp(file.c_str() + file.size() - 4, ".dat") == 0;
}

bool ProfileNameTaken(const char* name) {
  for (const std::string& file : UserFiles()) {
    std::string listed = ListedName(file);
    if (!listed.empty() && strcasecmp(listed.c_str(), name) == 0) return true;
  }
  return false;
}

void StoreProfileInSettings(const PlayerInfo& profile) {
  Settings settings;
  // Loading first lets the fields not set here keep their stored values when the record is saved.
  settings.LoadOrCreate();
  CopyText(settings.Player1Name, sizeof settings.Player1Name, profile.Name);
  settings.Player1Picture = profile.Picture;
  settings.Player1Raketka = profile.Raketka;
  settings.Player1Rang = profile.Rang;
  settings.Save();
}

void StoreNextOpponent(int n) {
  // Opponent 5 uses OpponentNames[4], so a number outside 1..12 must leave before the table is
  // read. LoadOpponentNames has to have filled the table by then.
  if (n < 1 || n > 12) return;
  Settings settings;
  settings.LoadOrCreate();
  settings.OpponentNumber = n;
  CopyText(settings.Player2Name, sizeof settings.Player2Name, OpponentNames[n - 1].GetText());
  settings.OpponentIndex = n - 1;
  settings.GameSelection = -1;
  settings.Save();
}

void EnterProfile(const PlayerInfo& profile) {
  if (!PlayerProfil) PlayerProfil = new PlayerInfo;
  // The caller may pass PlayerProfil's own object, and then there is nothing to copy.
  if (PlayerProfil != &profile) *PlayerProfil = profile;
  StoreProfileInSettings(*PlayerProfil);
  if (MMainMenu) MMainMenu->Shaw(ClampField(PlayerProfil->MainMenuActBut, 1, 5));
  if (MStartMenu) MStartMenu->Rebuild();
  NextScreen = ScreenMainMenu;
}

int ClampField(int value, int lo, int hi) { return value < lo ? lo : value > hi ? hi : value; }

bool IsSafeProfileName(const char* name) {
  if (!PlayerInfo::IsValidName(name)) return false;
  size_t n = std::strlen(name);
  if (n > 24 || name[0] == ' ' || name[n - 1] == ' ') return false;
  for (size_t i = 0; i < n; ++i) {
    // Where char is signed, byte 200 would read as -56 and fail the c >= 192 test without this
    // cast.
    unsigned char c = static_cast<unsigned char>(name[i]);
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
              c == '_' || c >= 192;
    if (!ok) return false;
  }
  return true;
}
