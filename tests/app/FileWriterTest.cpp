#include "app/FileWriter.h"
#include "app/Globals.h"
#include "app/PlayerInfo.h"
#include "tests/app/ShellTestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstring>
#include <string>

// Every way a write can fail leaves the old file as it was, no temporary file behind, and a
// log line that names the file and the reason.
TEST(FileWriter, AFailedWriteKeepsTheOldFileAndIsLoggedWithItsReason) {
  const struct {
    const char* what;
    const char* file;       // in the start directory
    const char* folder;     // made first (a folder in the way), or null
    const char* reason;
  } cases[] = {
      {"a folder in the way of the temporary file", "a.bin", "a.bin.tmp", "Is a directory"},
      {"a folder in the way of the file itself", "b.bin", "b.bin", "Is a directory"},
      {"the file's folder is missing", "missing/c.bin", nullptr, "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempStartDir dir;
    EnsureTestUtility();
    std::string path = dir.File(c.file);
    if (c.folder) {
      ASSERT_EQ(::mkdir(dir.File(c.folder).c_str(), 0755), 0);
      WriteFileBytes(dir.File(c.folder) + "/keep", "x");  // not empty, so no rename replaces it
    } else if (std::strchr(c.file, '/') == nullptr) {
      WriteFileBytes(path, "old");
    }
    bool fileWasThere = !c.folder && PathExists(path);
    std::string old = fileWasThere ? ReadFileBytes(path) : "";
    size_t logBefore = ReadLog().size();
    EXPECT_FALSE(WriteFileReplacing(path, "new contents", 12, "the thing"));
    std::string log = ReadLog().substr(logBefore);
    EXPECT_NE(log.find("cannot write the thing " + path + ": " + c.reason), std::string::npos) << log;
    if (fileWasThere) {
      EXPECT_EQ(ReadFileBytes(path), old);
    }
    if (c.folder) {
      EXPECT_TRUE(PathExists(dir.File(c.folder) + "/keep")) << "the folder in the way was touched";
    }
    if (!c.folder || std::string(c.folder) != std::string(c.file) + ".tmp") {
      EXPECT_FALSE(PathExists(path + ".tmp")) << "the temporary file was left behind";
    }
  }
}

TEST(FileWriter, AReplacedFileHasTheNewContentsAndKeepsItsPermissions) {
  TempStartDir dir;
  std::string path = dir.File("d.bin");
  ASSERT_TRUE(WriteFileReplacing(path, "first", 5, "the thing"));
  EXPECT_EQ(ReadFileBytes(path), "first");
  ASSERT_EQ(::chmod(path.c_str(), 0440), 0);
  ASSERT_TRUE(WriteFileReplacing(path, "second", 6, "the thing"));
  EXPECT_EQ(ReadFileBytes(path), "second");
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0440u);
  EXPECT_FALSE(PathExists(path + ".tmp"));
}

// A profile (with the championship and ladder it holds) that cannot be written says so and
// why, and the profile on disk stays as it was.
TEST(FileWriter, AProfileThatCannotBeWrittenIsLoggedAndLeftAsItWas) {
  TempStartDir dir;
  EnsureTestUtility();
  PlayerInfo dana;
  std::strcpy(dana.Name, "Dana");
  dana.MatchesPlayed = 3;
  ASSERT_TRUE(dana.SaveToFile());
  std::string saved = ReadFileBytes(dir.File("Users/Dana.dat"));
  ASSERT_EQ(::mkdir(dir.File("Users/Dana.dat.tmp").c_str(), 0755), 0);
  dana.MatchesPlayed = 4;
  size_t logBefore = ReadLog().size();
  EXPECT_FALSE(dana.SaveToFile());
  std::string log = ReadLog().substr(logBefore);
  EXPECT_NE(log.find("cannot write the profile "), std::string::npos) << log;
  EXPECT_NE(log.find("Users/Dana.dat: Is a directory"), std::string::npos) << log;
  EXPECT_EQ(ReadFileBytes(dir.File("Users/Dana.dat")), saved);
}
