// The C runtime's classic generator, which the game's spawn sides are made of:
// state * 214013 + 2531011, bits 16 to 30 out, state 1 until seeded. It takes the
// place of the system library's rand, so every run spawns the same sides.
// <cstdlib> is left out on purpose: C libraries declare rand with or without noexcept,
// and this definition must agree with neither.
#include <cstdint>

namespace {
uint32_t gRandState = 1;
}

extern "C" int rand(void) noexcept {
  gRandState = gRandState * 214013u + 2531011u;
  return static_cast<int>((gRandState >> 16) & 0x7FFF);
}

extern "C" void srand(unsigned int seed) noexcept { gRandState = seed; }
