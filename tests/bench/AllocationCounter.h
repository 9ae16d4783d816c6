// Counts the program's heap allocations, for the checks that a frame's work allocates nothing.
// Replaces the global operator new and delete, so include it in exactly one file of a program.
#pragma once
#include <atomic>
#include <cstdlib>
#include <new>

namespace testalloc {
inline std::atomic<long> allocations{0};
}  // namespace testalloc

void* operator new(size_t n) {
  ++testalloc::allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
