// The game's random generator: the classic 15-bit linear congruential generator, so that
// every formula written for a 0..32767 rand() gets that range on Linux as well.
#pragma once
#define RAND15_MAX 32767
// Next value in 0..32767.
int Rand15();
// Seeds the generator (what srand does for the C library's rand).
void SeedRand15(unsigned int seed);
