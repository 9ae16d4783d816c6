// The whole program on a private X server, played through XTEST as a player would: create a
// profile with the keyboard and the mouse, go through the main menu and the single-game ring
// to game selection, start a match (or learn that it cannot start), come back, and quit. A
// screenshot of every screen is kept in the test's build folder.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/ProcessWait.h"
#include "tests/app/XScreen.h"
#include "tests/screens/XPointer.h"

namespace {

class Player {
 public:
  explicit Player(const std::string& display) : display_(display) {}

  // Waits until the screen shows something new (the game drew the answer to the input),
  // then lets a few frames pass. The limits are a plain build's, scaled for a sanitizer's.
  void Settle(uint64_t before) {
    double end = Now() + Patience(10);
    while (Now() < end && ScreenHash(display_.c_str()) == before) usleep(30000);
    Pace(0.25);
  }
  bool Key(unsigned long keysym) {
    uint64_t before = ScreenHash(display_.c_str());
    bool ok = FakeKeyPress(display_.c_str(), keysym);
    Settle(before);
    return ok;
  }
  bool Text(const char* text) {
    for (const char* c = text; *c; ++c)
      if (!Key(static_cast<unsigned long>(*c))) return false;
    return true;
  }
  // Waits until the game has drawn `count` new frames (the screen changed that often, each
  // up to a limit): input sent before has then been taken by a frame that began after it.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      uint64_t before = ScreenHash(display_.c_str());
      double end = Now() + Patience(2);
      while (Now() < end && ScreenHash(display_.c_str()) == before) usleep(20000);
    }
  }
  // Moves the game's pointer to a point of the 1024 x 768 design space (the game draws at
  // 800 x 600): first to the corner, then there in small steps. The game adds up a frame's
  // motion before it keeps the pointer on the screen, so the way back to the corner is taken
  // in frames of its own before the way out, and the pointer stands there before a click.
  bool PointAt(float x, float y) {
    for (int i = 0; i < 4; ++i) {
      if (!FakeRelativeMotion(display_.c_str(), -400, -300)) return false;
      Pace(0.06);
    }
    Frames(2);
    int tx = static_cast<int>(x * 800 / 1024), ty = static_cast<int>(y * 600 / 768);
    while (tx > 0 || ty > 0) {
      int dx = tx > 100 ? 100 : tx, dy = ty > 100 ? 100 : ty;
      if (!FakeRelativeMotion(display_.c_str(), dx, dy)) return false;
      tx -= dx;
      ty -= dy;
      Pace(0.06);
    }
    Frames(2);
    return true;
  }
  bool ClickAt(float x, float y) {
    if (!PointAt(x, y)) return false;
    uint64_t before = ScreenHash(display_.c_str());
    bool ok = FakeClick(display_.c_str(), 1);
    Settle(before);
    return ok;
  }
  void Shot(const std::string& name) {
    char path[512];
    std::snprintf(path, sizeof path, "%s/path-%02d-%s.png", SHOT_DIR, ++shots_, name.c_str());
    std::string cmd = "import -display " + display_ + " -window root '" + path + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) std::printf("no screenshot %s\n", path);
  }

 private:
  std::string display_;
  int shots_ = 0;
};

// Waits until the log holds the text at least `count` times.
bool WaitForCount(const std::string& log, const std::string& text, int count, double seconds) {
  for (double end = Now() + seconds; Now() < end; usleep(50000)) {
    std::string s = Slurp(log);
    int n = 0;
    for (size_t at = s.find(text); at != std::string::npos; at = s.find(text, at + 1)) ++n;
    if (n >= count) return true;
  }
  return false;
}

}  // namespace

TEST(WholePath, CreateProfileReachGameSelectionStartAMatchAndQuit) {
  const char* game = std::getenv("GAME_DIR");
  ASSERT_NE(game, nullptr);
  std::string exe = std::string(game) + "/Tennis";
  struct stat st;
  if (stat(exe.c_str(), &st) != 0 || stat((std::string(game) + "/data/menu.xml").c_str(), &st) != 0)
    GTEST_SKIP() << "the game or its data tree is not built";

  std::string dir = LinkedStartDir(game, "wholepath");
  ASSERT_FALSE(dir.empty());
  std::string log = dir + "/Tennis.log";

  PrivateDisplay display;
  ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
  bool xtest = false;
  for (double end = Now() + Patience(10); !xtest && Now() < end; usleep(100000))
    xtest = FakeRelativeMotion(display.Name().c_str(), 0, 0);
  if (!xtest) GTEST_SKIP() << "the private display " << display.Name() << " offers no XTEST";

  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("DISPLAY", display.Name().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    execl(exe.c_str(), "Tennis", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_TRUE(WaitFor(log, "menus entered", Patience(60))) << Slurp(log);
  Player player(display.Name());
  Pace(0.8);
  player.Shot("start");

  // No profile yet: the focus is on create.
  ASSERT_TRUE(player.Key(0xff0d));  // Return
  player.Shot("create");
  ASSERT_TRUE(player.ClickAt(511, 287));  // the name box
  ASSERT_TRUE(player.Text("tester"));
  ASSERT_TRUE(player.ClickAt(293, 511));  // the next portrait (the name box loses the focus)
  player.Shot("create-filled");
  ASSERT_TRUE(player.Key(0xff0d));  // create
  player.Shot("main-menu");
  EXPECT_TRUE(stat((dir + "/Users/tester.dat").c_str(), &st) == 0 && st.st_size == 1236) << "no profile file";

  ASSERT_TRUE(player.Key(0xff0d));  // OK on the single-game item
  player.Shot("single-game");
  ASSERT_TRUE(player.Key(0xff53));  // Right: championship
  ASSERT_TRUE(player.Key(0xff53));  // Right: game selection
  ASSERT_TRUE(player.Key(0xff0d));
  player.Shot("select-game");
  ASSERT_TRUE(player.ClickAt(297, 433));  // the next opponent
  player.Shot("select-game-opponent2");

  ASSERT_TRUE(player.Key(0xff0d));  // OK: the match
  std::string text;
  for (double end = Now() + Patience(90); Now() < end; usleep(50000)) {
    text = Slurp(log);
    if (text.find("match entered") != std::string::npos ||
        text.find("the match could not be started") != std::string::npos)
      break;
  }
  bool noMatch = text.find("the match could not be started") != std::string::npos;
  ASSERT_TRUE(noMatch || text.find("match entered") != std::string::npos) << "neither a match nor its message\n" << text;
  player.Settle(ScreenHash(display.Name().c_str()));  // the first frames of the match or the message
  player.Shot("match-or-message");
  std::printf("match %s\n", noMatch ? "could not be started: back on game selection" : "started");
  if (noMatch) {
    ASSERT_TRUE(player.Key(0xff0d));  // closes the message
  } else {
    ASSERT_TRUE(player.Key(0xffbe));  // F1: the help overlay over the standing match
    Pace(1);
    player.Shot("match-help");
    ASSERT_TRUE(player.Key(0xff1b));  // Escape closes the overlay
    Pace(0.5);
    ASSERT_TRUE(player.Key(0xff1b));  // Escape in the match
    Pace(1);
    player.Shot("match-leave");
    ASSERT_TRUE(player.Key(0xff51));
    ASSERT_TRUE(player.Key(0xff0d));
    ASSERT_TRUE(WaitForCount(log, "menus entered", 2, Patience(60))) << Slurp(log);
  }
  player.Shot("back-in-menus");

  // Back out to the start screen (after a match the menus open there) and leave.
  for (int i = 0; i < (noMatch ? 4 : 1); ++i) ASSERT_TRUE(player.Key(0xff1b));
  player.Shot("exit-question");
  ASSERT_TRUE(player.Key(0xff51));  // Left: Yes
  FakeKeyPress(display.Name().c_str(), 0xff0d);
  int status = -1;
  ASSERT_TRUE(WaitExit(pid, Patience(60), &status)) << Slurp(log);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(Slurp(log).find("ERROR"), std::string::npos) << Slurp(log);
  ASSERT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
}
