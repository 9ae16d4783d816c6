/*
 * Pins down the player's record and its file in the Users folder by saving, loading and reading
 * the raw bytes. The file is the memory image of the record, 1236 bytes, so changing the struct
 * changes the format. Loading checks the image before the record is touched and names the record
 * after the file; saving turns a plain password into a salted check value. Tests that reach the
 * disk first make a temporary start directory, because profile paths are relative to it.
 */
#include "app/Globals.h"
#include "app/PlayerInfo.h"
#include "tests/app/ShellTestSupport.h"

#include <gtest/gtest.h>
#include <cstddef>
#include <cstring>
#include <string>

TEST(PlayerInfo, NewRecordHasTheConstructorValuesAndSurvivesARoundTrip) {
  TempStartDir dir;
  PlayerInfo p;
  EXPECT_EQ(p.Rang, 1);
  EXPECT_EQ(p.Training, 1);
  EXPECT_EQ(p.MainMenuActBut, 3);
  EXPECT_EQ(p.NetSets, 3);
  EXPECT_EQ(p.NetPoints, 21);
  EXPECT_EQ(p.SingleGameActBut, 3);
  EXPECT_EQ(p.Game2x2Picks[2], 2);
  // These are the codes InputState names: 0x39 is 57, Space, while 0xF0 and 0xF1 are 240 and 241,
  // the mouse buttons.
  const int32_t keys[13] = {0x1E, 0x20, 0x11, 0x1F, 0x39, 2, 3, 4, 5, 6, 0x1D, 0xF0, 0xF1};
  EXPECT_EQ(std::memcmp(p.KeyBindings, keys, sizeof keys), 0);
  EXPECT_FLOAT_EQ(p.ControlSliders[1], 1.0f);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(p.Sets[i], 3);
    EXPECT_EQ(p.Points[i], 21);
  }

  // No Users folder yet: saving creates it, and relative paths still work afterwards.
  std::strcpy(p.Name, "Boris");
  p.Gold = 2;
  p.OpponentStats[12][1] = 7;
  ASSERT_TRUE(p.SaveToFile());
  std::string file = ReadFileBytes(dir.File("Users/Boris.dat"));
  ASSERT_EQ(file.size(), 1236u);
  EXPECT_EQ(std::memcmp(file.data(), &p, sizeof p), 0);
  EXPECT_FALSE(PathExists(dir.File("Users/Boris.dat.tmp")));

  PlayerInfo back;
  ASSERT_TRUE(back.LoadFromFile("Boris"));
  EXPECT_EQ(std::memcmp(&back, &p, sizeof p), 0);
}

TEST(PlayerInfo, EmptyAndUnsafeNamesNeverTouchTheDisk) {
  TempStartDir dir;
  const char* names[] = {"", "../escape", "..", "a/b", "a\\b", ".hidden", "x:y", "what?", "tab\tname"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    PlayerInfo p;
    std::strcpy(p.Name, name);
    EXPECT_FALSE(p.SaveToFile());
    EXPECT_FALSE(p.LoadFromFile(name));
  }
  // Joined to the Users folder, "../escape" would land one level up as escape.dat. Users/b.dat
  // would appear if "a/b" were cut down to its last part instead of being refused.
  EXPECT_FALSE(PathExists(dir.File("escape.dat")));
  EXPECT_FALSE(PathExists(dir.File("Users/b.dat")));
  std::string longName(201, 'n');
  EXPECT_FALSE(PlayerInfo::IsValidName(longName.c_str()));
  EXPECT_TRUE(PlayerInfo::IsValidName("Anna Maria 2"));
}

TEST(PlayerInfo, HashedPasswordChecksAndRefusesTheWrongOne) {
  PlayerInfo p;
  p.SetPassword("secret pass");
  EXPECT_TRUE(p.HasHashedPassword());
  EXPECT_EQ(std::strstr(p.Password, "secret"), nullptr);  // never stored in the clear
  EXPECT_LT(std::strlen(p.Password), 260u);
  EXPECT_TRUE(p.CheckPassword("secret pass"));
  EXPECT_FALSE(p.CheckPassword("secret pasS"));
  EXPECT_FALSE(p.CheckPassword(""));

  PlayerInfo q;
  q.SetPassword("secret pass");
  // Because of the salt, comparing two Password fields cannot show whether the passwords are
  // equal; CheckPassword has to be asked.
  EXPECT_STRNE(p.Password, q.Password);  // a fresh salt each time
}

TEST(PlayerInfo, LegacyPlainPasswordIsComparedDirectlyAndHashedOnSave) {
  TempStartDir dir;
  PlayerInfo p;
  std::strcpy(p.Name, "Old");
  // The old form is built by hand, since SetPassword would hash the text at once.
  p.UsePassword = 1;
  std::strcpy(p.Password, "qwerty");
  EXPECT_FALSE(p.HasHashedPassword());
  EXPECT_TRUE(p.CheckPassword("qwerty"));
  EXPECT_FALSE(p.CheckPassword("qwert"));
  ASSERT_TRUE(p.SaveToFile());

  PlayerInfo back;
  ASSERT_TRUE(back.LoadFromFile("Old"));
  EXPECT_TRUE(back.HasHashedPassword());
  EXPECT_EQ(ReadFileBytes(dir.File("Users/Old.dat")).find("qwerty"), std::string::npos);
  EXPECT_TRUE(back.CheckPassword("qwerty"));
  EXPECT_FALSE(back.CheckPassword("QWERTY"));
}

TEST(PlayerInfo, ALongLegacyPasswordLeavesNoTailInTheFile) {
  TempStartDir dir;
  PlayerInfo p;
  std::strcpy(p.Name, "Long");
  p.UsePassword = 1;
  // Longer than the check value: the old text would stand after its terminator.
  std::string plain = std::string(200, 'x') + "SECRETTAIL";
  // 210 characters of plain text go straight into the field, so it is the save that has to convert
  // them.
  std::strcpy(p.Password, plain.c_str());
  ASSERT_TRUE(p.SaveToFile());
  std::string file = ReadFileBytes(dir.File("Users/Long.dat"));
  ASSERT_EQ(file.size(), sizeof(PlayerInfo));
  EXPECT_EQ(file.find("SECRETTAIL"), std::string::npos);
  EXPECT_EQ(file.find("xxxxxxxxxx"), std::string::npos);
  std::string field = file.substr(offsetof(PlayerInfo, Password), sizeof p.Password);
  size_t end = field.find('\0');
  ASSERT_NE(end, std::string::npos);
  // Every byte from the first zero to the end of the field must be zero. The two searches above
  // would miss a leftover of fewer than ten characters.
  EXPECT_EQ(field.find_first_not_of('\0', end), std::string::npos) << "bytes after the terminator";
  PlayerInfo back;
  ASSERT_TRUE(back.LoadFromFile("Long"));
  EXPECT_TRUE(back.CheckPassword(plain.c_str()));
}

TEST(PlayerInfo, ACopiedProfileIsSavedToTheFileItWasReadFrom) {
  TempStartDir dir;
  EnsureTestUtility();
  PlayerInfo bob;
  std::strcpy(bob.Name, "Bob");
  bob.MatchesPlayed = 5;
  ASSERT_TRUE(bob.SaveToFile());
  // The copied image still holds the name Bob inside; only the file's name differs.
  WriteFileBytes(dir.File("Users/Bob backup.dat"), ReadFileBytes(dir.File("Users/Bob.dat")));
  std::string original = ReadFileBytes(dir.File("Users/Bob.dat"));

  PlayerInfo copy;
  ASSERT_TRUE(copy.LoadFromFile("Bob backup"));
  // The file's name wins over the stored one. Had the record stayed Bob, the save below would have
  // gone to Users/Bob.dat and replaced the other profile.
  EXPECT_STREQ(copy.Name, "Bob backup");
  EXPECT_EQ(copy.MatchesPlayed, 5);
  copy.MatchesPlayed = 9;
  ASSERT_TRUE(copy.SaveToFile());
  EXPECT_EQ(ReadFileBytes(dir.File("Users/Bob.dat")), original) << "the other profile was overwritten";
  PlayerInfo back;
  ASSERT_TRUE(back.LoadFromFile("Bob backup"));
  EXPECT_EQ(back.MatchesPlayed, 9);
  EXPECT_NE(ReadLog().find("is named after its file"), std::string::npos);
}

TEST(PlayerInfo, DamagedProfileIsRefusedAndLeftAsItWas) {
  TempStartDir dir;
  EnsureTestUtility();
  PlayerInfo good;
  std::strcpy(good.Name, "Cleo");
  ASSERT_TRUE(good.SaveToFile());
  std::string image = ReadFileBytes(dir.File("Users/Cleo.dat"));
  std::string badRank = image;
  int32_t rank = 9;
  // 532 is the byte offset of the rank in the image, so this number has to follow any change of
  // the layout. The size stays right, which leaves the range check alone to refuse the file.
  std::memcpy(&badRank[532], &rank, 4);
  // The size must match exactly: 600 bytes and 1237 bytes are both refused, not padded or cut to
  // 1236.
  const struct { const char* what; std::string bytes; } cases[] = {
      {"short", image.substr(0, 600)}, {"long", image + "x"}, {"rank out of range", badRank}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(dir.File("Users/Cleo.dat"), c.bytes);
    PlayerInfo p;
    // Serves as a marker: a load that filled the record before finishing its checks could
    // overwrite the 5.
    p.Gold = 5;
    EXPECT_FALSE(p.LoadFromFile("Cleo"));
    EXPECT_EQ(p.Gold, 5);             // the record is unchanged
    EXPECT_EQ(p.Name[0], 0);
    EXPECT_EQ(ReadFileBytes(dir.File("Users/Cleo.dat")), c.bytes);  // and so is the file
  }
  EXPECT_NE(ReadLog().find("refused"), std::string::npos);

  // A file that does not exist follows the same rule as a damaged one: the load returns false and
  // the record keeps its values.
  PlayerInfo missing;
  missing.Gold = 3;
  EXPECT_FALSE(missing.LoadFromFile("Nobody"));
  EXPECT_EQ(missing.Gold, 3);
}
