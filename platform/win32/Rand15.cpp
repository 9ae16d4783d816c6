#include "platform/win32/Rand15.h"
#include <cstdint>

// One generator state for the whole game. The game draws random numbers on the main
// thread; the network receive thread does not.
static uint32_t g_randState = 1;

int Rand15() {
  g_randState = g_randState * 214013u + 2531011u;
  return static_cast<int>((g_randState >> 16) & 0x7FFF);
}

void SeedRand15(unsigned int seed) { g_randState = seed; }
