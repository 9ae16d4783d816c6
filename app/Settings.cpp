#include "app/Settings.h"
#include "app/FileWriter.h"
#include "app/Globals.h"
#include "app/String260.h"
#include "platform/win32/Path.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string SettingsPath() {
  return InStartDirectory(SettingsFileName[0] ? SettingsFileName : "config.bin");
}

bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

}  // namespace

// The option, sound and match fields that both a new record and the defaults of a first
// start hold.
static void SetSharedDefaults(Settings& s) {
  for (int i = 0; i < 5; ++i) s.BonusCheck[i] = 1;
  s.BonusCheck[5] = 0;
  s.GameSound = 1;
  s.OtherSound = 1;
  s.GameSoundVolume = 0;
  s.OtherSoundVolume = 0;
  s.Illumination = 0;
  s.Player1Picture = 1;
  s.Player1Raketka = 1;
  s.Player1Rang = 1;
  s.GameSelection = 1;
  s.NetScenerySigns[0] = s.NetScenerySigns[1] = s.NetScenerySigns[2] = 1;
  s.NetFirstServer = 1;
  s.NetSets = 3;
  s.NetPoints = 21;
  s.OpponentNumber = 1;
  s.Opponent2Number = 2;
}

Settings::Settings() {
  std::memset(static_cast<void*>(this), 0, sizeof *this);
  SetSharedDefaults(*this);
  PartnerNumber = 3;
  TrainingExercise = 1;
}

void Settings::SetDefaults() {
  Width = 800;
  Height = 600;
  RefreshRate = 60;
  Format = 22;
  RendererParam = 0;
  Reserved = 5000;
  SetSharedDefaults(*this);
}

bool Settings::IsValid() const {
  if (!std::memchr(Player1Name, 0, sizeof Player1Name) || !std::memchr(Player2Name, 0, sizeof Player2Name))
    return false;
  if (!InRange(Width, 0, 16384) || !InRange(Height, 0, 16384) || !InRange(RefreshRate, 0, 1000)) return false;
  for (int32_t c : BonusCheck) if (!InRange(c, 0, 1)) return false;
  if (!InRange(GameSound, 0, 1) || !InRange(OtherSound, 0, 1)) return false;
  if (!InRange(GameSoundVolume, -5000, 5000) || !InRange(OtherSoundVolume, -5000, 5000) ||
      !InRange(Illumination, -5000, 5000))
    return false;
  if (!InRange(GameSelection, -1, 13)) return false;
  if (!InRange(OpponentNumber, 0, 13) || !InRange(Opponent2Number, 0, 13) || !InRange(PartnerNumber, 0, 13))
    return false;
  if (!InRange(Player1Rang, 0, 4)) return false;
  if (!InRange(NetSets, 0, 99) || !InRange(NetPoints, 0, 999) || !InRange(NetFirstServer, 0, 2)) return false;
  return true;
}

void Settings::Load() {
  std::string path = SettingsPath();
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return;  // a missing file leaves the record as it was
  Settings read;
  size_t n = std::fread(&read, 1, sizeof read, f);
  int extra = std::fgetc(f);
  std::fclose(f);
  if (n == sizeof read && extra == EOF && read.IsValid()) {
    std::memcpy(static_cast<void*>(this), &read, sizeof read);
    return;
  }
  // Damaged: keep it aside for whoever wants to look, start again from the defaults.
  const char* why = n != sizeof read ? "settings file too short" : extra != EOF ? "settings file too long"
                                                                              : "settings file holds invalid values";
  std::string aside = path + ".bad";
  if (std::rename(path.c_str(), aside.c_str()) != 0) {
    // The damaged file stays where it is, untouched: the defaults are used for this run only.
    int error = errno;
    if (Utility)
      Utility->Info("%s (%s); it could not be kept aside as %s (%s), so it is left as it is; using the defaults",
                    why, path.c_str(), aside.c_str(), std::strerror(error));
    SetDefaults();
    return;
  }
  if (Utility) Utility->Info("%s (%s), kept as %s; using the defaults", why, path.c_str(), aside.c_str());
  SetDefaults();
  Save();
}

void Settings::Save() { WriteFileReplacing(SettingsPath(), this, sizeof *this, "the settings file"); }

std::string Settings::FilePath() { return SettingsPath(); }

void Settings::LoadOrCreate() {
  std::string path = SettingsPath();
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    SetDefaults();
    Save();
  } else {
    Load();
  }
}

// The settings file stem: the caption, at most 27 characters (so "%s.bin" fits the 32-byte
// name), with characters that would make it a path replaced.
void MakeSettingsFileName() {
  char stem[28];
  CopyText(stem, sizeof stem, ApplicationName);
  for (char* p = stem; *p; ++p)
    if (*p == '/' || *p == '\\' || *p == ':' || (*p == '.' && p == stem)) *p = '_';
  // With no caption the name would be ".bin", a hidden file that is easy to lose: the stem
  // "config" keeps a name that works (it is also the name before menu.xml is read).
  std::snprintf(SettingsFileName, sizeof SettingsFileName, "%s.bin", stem[0] ? stem : "config");
}
