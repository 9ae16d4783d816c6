// Clocks for benchmarks that report rates: wall time, and the CPU time of the whole process
// (every thread: the software renderer draws on threads of its own).
#pragma once
#include <benchmark/benchmark.h>
#include <ctime>

inline double BenchSeconds(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Measures a stretch of frames: construct before the loop, Report after it.
class FrameClock {
 public:
  FrameClock() : wall_(BenchSeconds(CLOCK_MONOTONIC)), cpu_(BenchSeconds(CLOCK_PROCESS_CPUTIME_ID)) {}

  // fps: frames per second of wall time; cpu_ms_per_frame: process CPU per frame;
  // cores: process CPU seconds per second of wall time.
  void Report(benchmark::State& state, double frames) const {
    double wall = BenchSeconds(CLOCK_MONOTONIC) - wall_, cpu = BenchSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu_;
    if (frames <= 0 || wall <= 0) return;
    state.counters["fps"] = frames / wall;
    state.counters["cpu_ms_per_frame"] = cpu * 1000.0 / frames;
    state.counters["cores"] = cpu / wall;
  }

 private:
  double wall_, cpu_;
};
