// Elapsed seconds from the high-resolution performance counter.
#pragma once
#include <cstdint>

class Timer {
 public:
  int64_t LastMark;
  int64_t StartMark;
  double SecondsPerTick;

  Timer();
  // Seconds since the previous lap (or restart / construction); then a new lap starts.
  double GetLap();
  // Seconds since the last Restart (or construction).
  double GetElapsed() const;
  void Restart();
};
