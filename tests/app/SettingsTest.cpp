/*
 * Checks the settings record against the bytes it leaves on disk: what a first start writes, what
 * survives a save and reload, and what becomes of damaged files. The tests that touch files first
 * make a TempStartDir, which moves into a new folder and sets SettingsFileName to config.bin; the
 * Settings calls then work on that file. ExpectedDefaultImage builds the reference bytes by hand,
 * without Settings, so a moved field or changed default shows up as a difference. SettingsFileName
 * and ApplicationName are globals, so a changed value stays for the next test unless it is set
 * again.
 */
#include "app/Globals.h"
#include "app/Settings.h"
#include "app/StartupSteps.h"
#include "app/String260.h"
#include "tests/app/ShellTestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <string>

namespace {

// Copies the value in the machine's own byte order, as a raw write of the record would. The caller
// must leave four bytes from offset on inside the image.
void PutInt(std::string& image, size_t offset, int32_t v) { std::memcpy(&image[offset], &v, 4); }

// The file a first start writes, built from the documented offsets and defaults.
std::string ExpectedDefaultImage() {
  // Zero filled first, so bytes not listed below, such as the name at 68 or the fields at 592, 600
  // and 608, are expected to be zero in the file.
  std::string image(676, '\0');
  const struct { size_t offset; int32_t value; } fields[] = {
      {0, 800},  {4, 600},  {8, 60},   {12, 22},  {16, 0},   {20, 5000}, {24, 1},   {28, 1},  {32, 1},
      {36, 1},   {40, 1},   {44, 0},   {48, 1},   {52, 1},   {56, 0},    {60, 0},   {64, 0},  {588, 1},
      {596, 1},  {604, 1},  {612, 1},  {616, 1},  {620, 1},  {624, 1},   {628, 1},  {632, 3}, {636, 21},
      {640, 1},  {644, 2},  {648, 3},  {652, 1},
  };
  for (const auto& f : fields) PutInt(image, f.offset, f.value);
  return image;
}

}  // namespace

TEST(Settings, FirstStartWritesTheDefaultImage) {
  TempStartDir dir;
  Settings s;
  s.LoadOrCreate();
  std::string file = ReadFileBytes(dir.File("config.bin"));
  ASSERT_EQ(file.size(), 676u);
  EXPECT_EQ(file, ExpectedDefaultImage());
  EXPECT_EQ(s.Player1Name[0], 0);
  EXPECT_EQ(s.Width, 800);
}

TEST(Settings, RoundTripIsByteExactAndWritersKeepEachOthersFields) {
  TempStartDir dir;
  {
    Settings options;
    options.LoadOrCreate();
    options.Width = 1024;
    options.Height = 768;
    options.BonusCheck[3] = 0;
    options.GameSoundVolume = -1200;
    options.Save();
  }
  {
    Settings profile;  // another screen: reads first, changes its own fields only
    profile.LoadOrCreate();
    std::strcpy(profile.Player1Name, "Anna");
    profile.Player1Rang = 3;
    profile.PictureOrder[4] = 6;
    profile.Save();
  }
  Settings back;
  back.Load();
  EXPECT_EQ(back.Width, 1024);
  EXPECT_EQ(back.BonusCheck[3], 0);
  EXPECT_EQ(back.GameSoundVolume, -1200);
  EXPECT_STREQ(back.Player1Name, "Anna");
  EXPECT_EQ(back.Player1Rang, 3);
  std::string file = ReadFileBytes(dir.File("config.bin"));
  ASSERT_EQ(file.size(), sizeof(Settings));
  // Compares the whole record, not just the fields set above, so stray bytes behind a name's
  // terminator or in padding would count as a difference too.
  EXPECT_EQ(std::memcmp(file.data(), &back, sizeof back), 0);
  EXPECT_FALSE(PathExists(dir.File("config.bin.tmp")));
}

TEST(Settings, MissingFileLeavesTheRecordAndAnotherCaptionIsNotRead) {
  TempStartDir dir;
  Settings writer;
  writer.LoadOrCreate();
  writer.Width = 1280;
  writer.Save();  // config.bin

  // The global stays changed after this test; the next TempStartDir sets it back to config.bin.
  std::strcpy(SettingsFileName, "Other.bin");
  Settings reader;
  // 42 is neither the default 800 nor the saved 1280, so it shows that Load left the record alone.
  reader.Width = 42;
  reader.Load();  // Other.bin does not exist
  EXPECT_EQ(reader.Width, 42);
  reader.LoadOrCreate();
  EXPECT_EQ(reader.Width, 800);  // defaults of its own file, not config.bin's 1280
  EXPECT_TRUE(PathExists(dir.File("Other.bin")));
}

TEST(Settings, DamagedFilesGiveTheDefaultsKeepTheOldFileAsideAndLogWhy) {
  std::string good = ExpectedDefaultImage();
  std::string garbage = good;
  PutInt(garbage, 24, 77);    // an option check that is neither 0 nor 1
  std::string unterminated = good;
  std::memset(&unterminated[68], 'A', 260);  // a name without its terminator
  // The short file has 100 of the 676 bytes and the long one 681. The other two have the right
  // size, so only a check of their values can reject them.
  const struct { const char* what; std::string bytes; const char* logged; } cases[] = {
      {"short", good.substr(0, 100), "too short"},
      {"long", good + "extra", "too long"},
      {"garbage", garbage, "invalid values"},
      {"unterminated name", unterminated, "invalid values"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so that a .bad file or log text from the case before cannot
    // satisfy the checks. It must come before EnsureTestUtility, which names the log relative to
    // the current directory.
    TempStartDir dir;
    EnsureTestUtility();
    WriteFileBytes(dir.File("config.bin"), c.bytes);
    Settings s;
    s.LoadOrCreate();
    EXPECT_EQ(s.Width, 800);
    EXPECT_EQ(s.BonusCheck[0], 1);
    EXPECT_EQ(ReadFileBytes(dir.File("config.bin")), good);
    EXPECT_EQ(ReadFileBytes(dir.File("config.bin.bad")), c.bytes);
    EXPECT_NE(ReadLog().find(c.logged), std::string::npos) << ReadLog();
  }
}

TEST(Settings, ADamagedFileThatCannotBeKeptAsideIsLeftAsItIsAndTheLogSaysSo) {
  // As in a read-only start directory: neither the rename nor the new file can be made
  // (here a folder stands in the way of both, so it also holds for a privileged user).
  TempStartDir dir;
  EnsureTestUtility();
  std::string damaged = ExpectedDefaultImage().substr(0, 100);
  WriteFileBytes(dir.File("config.bin"), damaged);
  ASSERT_EQ(::mkdir(dir.File("config.bin.bad").c_str(), 0755), 0);
  // A file inside makes the folder non-empty, so a plain remove() cannot clear it out of the way
  // either.
  WriteFileBytes(dir.File("config.bin.bad/keep"), "x");
  ASSERT_EQ(::mkdir(dir.File("config.bin.tmp").c_str(), 0755), 0);
  WriteFileBytes(dir.File("config.bin.tmp/keep"), "x");
  // Only text logged from here on is examined below.
  size_t logBefore = ReadLog().size();
  Settings s;
  s.LoadOrCreate();
  EXPECT_EQ(s.Width, 800) << "the defaults are used";
  s.Save();
  EXPECT_EQ(ReadFileBytes(dir.File("config.bin")), damaged) << "the damaged file is not overwritten";
  std::string log = ReadLog().substr(logBefore);
  EXPECT_EQ(log.find(", kept as "), std::string::npos) << log;
  EXPECT_NE(log.find("could not be kept aside"), std::string::npos) << log;
  EXPECT_NE(log.find("cannot write the settings file"), std::string::npos) << log;
}

TEST(Settings, SavingKeepsTheFilesPermissions) {
  TempStartDir dir;
  Settings s;
  s.LoadOrCreate();
  ASSERT_EQ(::chmod(dir.File("config.bin").c_str(), 0444), 0);
  s.Width = 1024;
  s.Save();
  struct stat st;
  ASSERT_EQ(::stat(dir.File("config.bin").c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  Settings back;
  back.Load();
  EXPECT_EQ(back.Width, 1024);
}

TEST(Settings, FileNameComesFromTheCaptionCutToFitAndNeverAPath) {
  // The long caption is cut to 27 characters, which with ".bin" makes 31, or 32 with the
  // terminator. In the third one the leading dot, both slashes and the backslash become
  // underscores, while the second dot stays.
  const struct { const char* caption; const char* file; } cases[] = {
      {"Tennis", "Tennis.bin"},
      {"A caption far longer than the twenty-seven characters", "A caption far longer than t.bin"},
      {"../up/and\\away", "_._up_and_away.bin"},
      {"", "config.bin"},
  };
  for (const auto& c : cases) {
    CopyText(ApplicationName, sizeof ApplicationName, c.caption);
    MakeSettingsFileName();
    EXPECT_STREQ(SettingsFileName, c.file);
  }
  // No TempStartDir here resets the name, so it is put back by hand.
  std::strcpy(SettingsFileName, "config.bin");
}
