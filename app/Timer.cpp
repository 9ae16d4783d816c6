/*
 * Turns performance-counter ticks into seconds from two marks: laps move LastMark, while StartMark
 * stays put until Restart.
 */
#include "app/Timer.h"
#include "platform/win32/win32.h"

static int64_t CounterNow() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

Timer::Timer() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  // At 10000000 ticks per second, 5000000 ticks give 0.5 s; a zero frequency makes every result 0.
  SecondsPerTick = frequency.QuadPart > 0 ? 1.0 / static_cast<double>(frequency.QuadPart) : 0.0;
  StartMark = LastMark = CounterNow();
}

double Timer::GetLap() {
  int64_t now = CounterNow();
  double seconds = static_cast<double>(now - LastMark) * SecondsPerTick;
  LastMark = now;
  return seconds;
}

double Timer::GetElapsed() const { return static_cast<double>(CounterNow() - StartMark) * SecondsPerTick; }

void Timer::Restart() { StartMark = LastMark = CounterNow(); }
