// A start directory of its own for the game program, and waiting on the started program:
// its log file and its exit, each up to a time limit.
#pragma once
#include <dirent.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline double Now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

// A time limit for a step of a test that drives a whole program, in seconds on a plain
// build: the sanitizer builds run every test with TENNIS_TEST_PATIENCE, the factor by which
// their programs are slower (cmake/Sanitize.cmake). Every wait still ends as soon as it is met.
inline double Patience(double seconds) {
  const char* factor = getenv("TENNIS_TEST_PATIENCE");
  const double k = factor ? atof(factor) : 1.0;
  return seconds * (k > 1 ? k : 1.0);
}

// Lets a program driven through its input take what it was sent (a few of its frames), for
// input that has no answer to wait for; scaled like Patience.
inline void Pace(double seconds) { usleep(static_cast<useconds_t>(Patience(seconds) * 1e6)); }

// Waits until the file holds the text; false after the timeout.
inline bool WaitFor(const std::string& file, const std::string& text, double seconds) {
  double end = Now() + seconds;
  while (Now() < end) {
    if (Slurp(file).find(text) != std::string::npos) return true;
    usleep(20000);
  }
  return false;
}

// Waits for a child; false (and the child killed) after the timeout.
inline bool WaitExit(pid_t pid, double seconds, int* status) {
  double end = Now() + seconds;
  while (Now() < end) {
    if (waitpid(pid, status, WNOHANG) == pid) return true;
    usleep(20000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, status, 0);
  return false;
}

// A fresh start directory under /tmp with the built game's files linked in (not its written
// files: profiles, saves, settings, logs, dumps); empty when it cannot be made.
inline std::string LinkedStartDir(const std::string& game, const char* prefix) {
  std::string tmpl = std::string("/tmp/") + prefix + ".XXXXXX";
  if (!mkdtemp(&tmpl[0])) return std::string();
  DIR* d = opendir(game.c_str());
  if (!d) return std::string();
  bool ok = true;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == ".." || n == "Users" || n == "Save" || n.find(".log") != std::string::npos ||
        n.find(".bin") != std::string::npos || n.find(".dmp") != std::string::npos)
      continue;
    ok = symlink((game + "/" + n).c_str(), (tmpl + "/" + n).c_str()) == 0 && ok;
  }
  closedir(d);
  return ok ? tmpl : std::string();
}
