// The settings record: display mode, options, sound and the set-up of the next match. It is
// stored whole as a 676-byte little-endian image in the settings file (SettingsFileName in
// StartDirectory). There is no global instance: construct one, LoadOrCreate (or Load), change
// your own fields, Save.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/vistrel/DisplayMode.h"

struct Settings {
  int32_t Width;             // display mode: width, height, refresh rate, back-buffer format
  int32_t Height;
  int32_t RefreshRate;
  int32_t Format;            // D3DFMT_X8R8G8B8 = 22
  int32_t RendererParam;     // fourth argument of Vistrel::Init
  int32_t Reserved;          // 5000 in the defaults, read by nobody
  int32_t BonusCheck[6];     // option checks: mark, effects, referee messages, shadows, lightmaps, renderer option
  int32_t GameSound;
  int32_t OtherSound;
  int32_t GameSoundVolume;   // -5000..+5000 (hundredths of a decibel)
  int32_t OtherSoundVolume;
  int32_t Illumination;      // -5000..+5000
  char Player1Name[260];
  char Player2Name[260];
  int32_t Player1Picture;
  int32_t OpponentIndex;
  int32_t Player1Raketka;
  int32_t Player2Raketka;
  int32_t Player1Rang;
  int32_t Player2Rang;
  int32_t GameSelection;     // -1 single game, 1..12 numbered games, 0 two-on-two
  int32_t NetScenerySigns[3];
  int32_t NetFirstServer;
  int32_t NetSets;
  int32_t NetPoints;
  int32_t OpponentNumber;
  int32_t Opponent2Number;
  int32_t PartnerNumber;
  int32_t TrainingExercise;
  int32_t PictureOrder[5];

  // Names empty, width and height 0; the defaults of the table for the other fields except
  // the display fields, RendererParam and Reserved. The fields the constructor does not set
  // (OpponentIndex, Player2Raketka, Player2Rang, PictureOrder) are zero, never stale memory.
  Settings();

  // Reads the settings file over the record. A missing file leaves the record as it was.
  // A file that is not exactly 676 bytes or holds values no screen can use is damaged: it is
  // kept aside as "<name>.bad", the defaults are used and written, and a log line says why.
  void Load();
  // Writes the record (through a temporary file renamed over the old one, so a crash while
  // writing leaves the old file intact). When the file cannot be written nothing changes.
  void Save();
  // When the settings file does not exist: fills the defaults (names kept) and saves; else Load.
  void LoadOrCreate();

  // The settings file's real path: SettingsFileName in StartDirectory (in the current
  // directory while StartDirectory is not set).
  static std::string FilePath();

  // The display-mode fields (the first four) as the renderer takes them, and back.
  DisplayMode Mode() const { return DisplayMode{Width, Height, RefreshRate, Format}; }
  void SetMode(const DisplayMode& mode) {
    Width = mode.Width;
    Height = mode.Height;
    RefreshRate = mode.RefreshRate;
    Format = mode.Format;
  }

  // The defaults of a first start (names kept).
  void SetDefaults();
  // True when every field holds a value the game can use (terminated names, checks 0/1,
  // volumes in range, numbers that index tables within their tables).
  bool IsValid() const;
};

// SettingsFileName from ApplicationName: "%s.bin" of at most 27 characters of the caption,
// with characters that would make it a path replaced by '_'; "config.bin" with no caption.
void MakeSettingsFileName();

static_assert(sizeof(Settings) == 676, "the settings file is the record's image");
static_assert(offsetof(Settings, RendererParam) == 16, "layout");
static_assert(offsetof(Settings, BonusCheck) == 24, "layout");
static_assert(offsetof(Settings, GameSound) == 48, "layout");
static_assert(offsetof(Settings, Illumination) == 64, "layout");
static_assert(offsetof(Settings, Player1Name) == 68, "layout");
static_assert(offsetof(Settings, Player2Name) == 328, "layout");
static_assert(offsetof(Settings, Player1Picture) == 588, "layout");
static_assert(offsetof(Settings, OpponentIndex) == 592, "layout");
static_assert(offsetof(Settings, Player2Rang) == 608, "layout");
static_assert(offsetof(Settings, GameSelection) == 612, "layout");
static_assert(offsetof(Settings, NetScenerySigns) == 616, "layout");
static_assert(offsetof(Settings, NetFirstServer) == 628, "layout");
static_assert(offsetof(Settings, OpponentNumber) == 640, "layout");
static_assert(offsetof(Settings, PartnerNumber) == 648, "layout");
static_assert(offsetof(Settings, TrainingExercise) == 652, "layout");
static_assert(offsetof(Settings, PictureOrder) == 656, "layout");
