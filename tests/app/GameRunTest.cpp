// The program itself, started in a start directory of its own on a private X server: the logo
// reaches the screen, a second start in the same folder raises the first and exits with 0,
// the menus come up, and the keyboard quits it through the exit question.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/ProcessWait.h"
#include "tests/app/XScreen.h"

namespace {

// How long a step may take on a plain build: the program on a busy machine (and, scaled, under
// a sanitizer) is many times slower than on an idle one, and every wait ends as soon as it is met.
const double kPatience = Patience(90);

unsigned long Pixel(const std::string& display, int x, int y) { return ScreenPixelOf(display.c_str(), x, y); }

pid_t StartGame(const std::string& exe, const std::string& dir, const std::string& display) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    int devnull = open("/dev/null", 0);
    if (devnull >= 0) dup2(devnull, 0);
    execl(exe.c_str(), "Tennis", static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// The program and its data tree are both in the game folder.
bool GameIsBuilt(const std::string& game) {
  struct stat st;
  return stat((game + "/Tennis").c_str(), &st) == 0 && stat((game + "/data/menu.xml").c_str(), &st) == 0;
}

}  // namespace

TEST(GameRun, LogoSecondStartMenusAndQuitAction) {
  const char* game = std::getenv("GAME_DIR");
  ASSERT_NE(game, nullptr);
  std::string exe = std::string(game) + "/Tennis";
  if (!GameIsBuilt(game)) GTEST_SKIP() << "the game or its data tree is not built";

  std::string dir = LinkedStartDir(game, "gamerun");
  ASSERT_FALSE(dir.empty()) << "the game's files could not be linked into a start directory";
  std::string log = dir + "/Tennis.log";

  PrivateDisplay display;
  ASSERT_FALSE(display.Name().empty()) << "this test's own X display could not start: " << display.Error();

  pid_t first = StartGame(exe, dir, display.Name());
  ASSERT_TRUE(WaitFor(log, "first logo frame presented", kPatience)) << Slurp(log);
  std::string text = Slurp(log);
  size_t at = text.find("first logo frame presented");
  std::printf("start-up: %s\n", text.substr(at, text.find('\n', at) - at).c_str());

  // A second start in the same folder raises the first one and ends with 0 at once.
  pid_t second = StartGame(exe, dir, display.Name());
  int status = -1;
  ASSERT_TRUE(WaitExit(second, kPatience, &status));
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  // The logo shows up on the screen (it fades in), the border stays black.
  unsigned long centre = 0;
  EXPECT_TRUE(WaitForPixel(display.Name().c_str(), 512, 384, IsLit, kPatience, &centre))
      << "the logo is not on the screen: 0x" << std::hex << centre;
  EXPECT_EQ(Pixel(display.Name(), 3, 3), 0u);

  EXPECT_TRUE(WaitFor(log, "another start in this folder raised the window", kPatience)) << Slurp(log);
  ASSERT_TRUE(WaitFor(log, "first splash frame presented", kPatience)) << Slurp(log);
  ASSERT_TRUE(WaitFor(log, "menus entered", kPatience)) << Slurp(log);
  unsigned long menu = 0;
  EXPECT_TRUE(WaitForPixel(display.Name().c_str(), 512, 100, IsLit, kPatience, &menu))
      << "the start screen is not on the screen: 0x" << std::hex << menu;

  // Escape from the keyboard on the start screen asks whether to leave; Left moves to Yes and
  // Enter answers it: the program shuts down in order and ends with the quit code 1. (Without
  // the XTEST extension a termination request closes the window instead, ending with 0.)
  int expected = 1;
  bool keyboard = FakeKeyPress(display.Name().c_str(), 0xff1b /* Escape */);
  for (unsigned long key : {0xff51ul /* Left */, 0xff0dul /* Return */}) {
    if (!keyboard) break;
    Pace(0.3);
    keyboard = FakeKeyPress(display.Name().c_str(), key);
  }
  std::printf("quit through %s\n", keyboard ? "the keyboard" : "a termination request");
  if (!keyboard) {
    expected = 0;
    kill(first, SIGTERM);
  }
  ASSERT_TRUE(WaitExit(first, kPatience, &status)) << Slurp(log);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), expected);
  EXPECT_NE(Slurp(log).find("log closed"), std::string::npos);
  EXPECT_EQ(Slurp(log).find("ERROR"), std::string::npos) << Slurp(log);
  // The settings file named after the caption, the record's 676 bytes.
  bool settings = false;
  struct stat st;
  DIR* d = opendir(dir.c_str());
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".bin") == 0 && stat((dir + "/" + n).c_str(), &st) == 0)
      settings = settings || st.st_size == 676;
  }
  closedir(d);
  EXPECT_TRUE(settings);

  ASSERT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
}

// A termination request while the logo shows ends the program at the next frame, in order:
// the start-up stops there and the menus are never built.
TEST(GameRun, TerminationDuringTheLogoEndsTheProgramInOrder) {
  const char* game = std::getenv("GAME_DIR");
  ASSERT_NE(game, nullptr);
  std::string exe = std::string(game) + "/Tennis";
  if (!GameIsBuilt(game)) GTEST_SKIP() << "the game or its data tree is not built";
  std::string dir = LinkedStartDir(game, "gamerun");
  ASSERT_FALSE(dir.empty()) << "the game's files could not be linked into a start directory";
  std::string log = dir + "/Tennis.log";
  PrivateDisplay display;
  ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
  pid_t pid = StartGame(exe, dir, display.Name());
  ASSERT_TRUE(WaitFor(log, "first logo frame presented", kPatience)) << Slurp(log);
  kill(pid, SIGTERM);
  int status = -1;
  ASSERT_TRUE(WaitExit(pid, kPatience, &status)) << Slurp(log);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string text = Slurp(log);
  EXPECT_NE(text.find("close request during start-up"), std::string::npos) << text;
  EXPECT_EQ(text.find("menus entered"), std::string::npos) << "the start went on to the menus";
  EXPECT_NE(text.find("log closed"), std::string::npos) << text;
  EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
  ASSERT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
}

TEST(GameRun, WithoutMenuDataThePlayerIsToldAndTheProgramEnds) {
  const char* game = std::getenv("GAME_DIR");
  ASSERT_NE(game, nullptr);
  std::string exe = std::string(game) + "/Tennis";
  struct stat st;
  if (stat(exe.c_str(), &st) != 0) GTEST_SKIP() << "the game is not built";
  char tmpl[] = "/tmp/gamerun.XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::string command = "cd '" + dir + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" + exe + "' 2>message.txt";
  int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(Slurp(dir + "/message.txt").find("Can't find or open menu.xml"), std::string::npos);
  EXPECT_NE(stat((dir + "/Tennis.log").c_str(), &st), 0);  // nothing else was started
  ASSERT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
}
