/*
 * Gives a test a start directory of its own and plain access to the files in it. TempStartDir
 * changes process-wide state (the current directory, StartDirectory and SettingsFileName), so it
 * has to exist before the log is opened or read, as both use a relative name. LinkGameData fills
 * such a directory with links instead of copies.
 */
#include "tests/app/ShellTestSupport.h"
#include "app/Globals.h"
#include "app/String260.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

TempStartDir::TempStartDir() {
  char tmpl[] = "/tmp/shelltest.XXXXXX";
  char* dir = mkdtemp(tmpl);
  path_ = dir ? dir : "/tmp";
  char cwd[4096];
  // Read before the chdir below, since the destructor goes back to it.
  old_ = getcwd(cwd, sizeof cwd) ? cwd : "/";
  if (chdir(path_.c_str()) != 0) std::perror("chdir");
  CopyText(StartDirectory, sizeof StartDirectory, path_.c_str());
  CopyText(SettingsFileName, sizeof SettingsFileName, "config.bin");
}

TempStartDir::~TempStartDir() {
  // Leaves the folder before removing it, so the process is not left in a deleted directory.
  if (chdir(old_.c_str()) != 0) std::perror("chdir");
  std::string cmd = "rm -rf '" + path_ + "'";
  if (std::system(cmd.c_str()) != 0) std::perror("rm");
  StartDirectory[0] = 0;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool PathExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

void EnsureTestUtility() {
  if (!Utility) CreateUtility(IID_IPellam, reinterpret_cast<void**>(&Utility));
  Utility->OpenLog("Tennis.log");
}

std::string ReadLog() { return ReadFileBytes("Tennis.log"); }

void LinkGameData(const std::string& startDir) {
  const char* game = std::getenv("GAME_DIR");
  std::string from = std::string(game ? game : "") + "/data/textures/interface";
  std::string to = startDir + "/data/textures/interface";
  // This also makes startDir/data, which the sound link at the end needs as its parent.
  if (std::system(("mkdir -p '" + to + "'").c_str()) != 0) return;
  DIR* d = opendir(from.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == ".." || n == "mv_logo001.jpg") continue;
    if (symlink((from + "/" + n).c_str(), (to + "/" + n).c_str()) != 0) std::perror("symlink");
  }
  closedir(d);
  std::string sounds = std::string(game ? game : "") + "/data/sound";
  if (symlink(sounds.c_str(), (startDir + "/data/sound").c_str()) != 0) std::perror("symlink");
}
