// The private X display of the tests: it ends with the test program that started it, also when
// that program is killed and its destructors never run.
#include "tests/app/ProcessWait.h"
#include "tests/app/XScreen.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool Accepts(const std::string& name) {
  Display* d = XOpenDisplay(name.c_str());
  if (d) XCloseDisplay(d);
  return d != nullptr;
}

// The process has ended: gone, or a zombie nobody has reaped yet (it was reparented).
bool Ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z';
}

}  // namespace

TEST(PrivateDisplay, EndsWithItsTestProgramWhenThatIsKilled) {
  // A stand-in for a test program: it starts a display, reports it, and waits to be killed.
  int report[2];
  ASSERT_EQ(pipe(report), 0) << std::strerror(errno);
  pid_t program = fork();
  ASSERT_GE(program, 0) << std::strerror(errno);
  if (program == 0) {
    // Dies with this test, whatever ends it, so that no stand-in outlives a failed check.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    close(report[0]);
    PrivateDisplay display;
    std::string line = display.Name().empty() ? "! " + display.Error()
                                              : display.Name() + " " + std::to_string(display.ServerPid());
    line += "\n";
    if (write(report[1], line.data(), line.size()) < 0) _exit(1);
    for (;;) pause();
  }
  close(report[1]);
  // A check that fails before the end still ends the stand-in and its display.
  pid_t server = -1;
  struct Reaper {
    pid_t& program;
    pid_t& server;
    ~Reaper() {
      if (program > 0) kill(program, SIGKILL), waitpid(program, nullptr, 0);
      if (server > 0) kill(server, SIGTERM);
    }
  } reaper{program, server};
  std::string line;
  char c = 0;
  while (read(report[0], &c, 1) == 1 && c != '\n') line += c;
  close(report[0]);
  ASSERT_FALSE(line.empty()) << "the test program ended before it reported its display";
  if (line[0] == '!') FAIL() << "this test's own X display could not start: " << line.substr(2);
  const size_t space = line.find(' ');
  ASSERT_NE(space, std::string::npos) << line;
  const std::string name = line.substr(0, space);
  server = static_cast<pid_t>(std::atol(line.c_str() + space + 1));
  // A busy server may turn a client away for a moment: polled, as the display's start is.
  bool accepted = false;
  for (double end = Now() + Patience(30); !accepted && Now() < end; usleep(50000)) accepted = Accepts(name);
  ASSERT_TRUE(accepted) << name << " accepts no connection from the test";

  ASSERT_EQ(kill(program, SIGKILL), 0);
  ASSERT_EQ(waitpid(program, nullptr, 0), program);
  program = -1;
  bool gone = false;
  for (double end = Now() + Patience(60); !gone && Now() < end; usleep(50000)) gone = Ended(server);
  if (gone) server = -1;  // else the reaper ends it: no leftover server, whatever the outcome
  EXPECT_TRUE(gone) << "the display " << name << " (Xvfb " << server << ") outlived its killed test program";
}
