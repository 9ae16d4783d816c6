/*
 * Logs the age of the process at the first logo frame and at the first splash frame: the frame
 * hook filters out other states and repeats, then subtracts the kernel's start time for the
 * process from the time since boot.
 */
#include "app/StartupTiming.h"
#include "app/GameState.h"
#include "app/Globals.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

double StartupTiming_MillisecondsSinceProcessStart() {
  // Field 22 of /proc/self/stat: start time in clock ticks after boot.
  FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return -1.0;
  char buffer[1024];
  size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
  std::fclose(f);
  buffer[n] = 0;
  const char* p = std::strrchr(buffer, ')');  // the command name may hold spaces
  if (!p) return -1.0;
  unsigned long long start = 0;
  int field = 2;
  // Counting begins at field 2, the name, and each space opens the next field.
  for (const char* q = p + 1; *q && field < 22; ++q)
    if (*q == ' ') {
      ++field;
      if (field == 22) start = std::strtoull(q + 1, nullptr, 10);
    }
  long ticks = sysconf(_SC_CLK_TCK);
  timespec now;
  clock_gettime(CLOCK_BOOTTIME, &now);
  double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + now.tv_nsec / 1e6;
  // 5000 ticks at 100 per second are 50000 ms; at 50250 ms since boot the result is 250.
  return nowMs - static_cast<double>(start) * 1000.0 / static_cast<double>(ticks > 0 ? ticks : 100);
}

void StartupTiming_FrameDrawn(int state) {
  static bool logoSeen = false, splashSeen = false;
  bool* seen = state == GAME_STATE_ZASTAVKA_DISCUS ? &logoSeen : state == GAME_STATE_ZASTAVKA ? &splashSeen : nullptr;
  if (!seen || *seen) return;
  *seen = true;
  if (Utility)
    Utility->Info("first %s frame presented %.0f ms after the process started",
                  state == GAME_STATE_ZASTAVKA_DISCUS ? "logo" : "splash", StartupTiming_MillisecondsSinceProcessStart());
}
