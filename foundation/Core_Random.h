#pragma once
// The engine's own pseudo-random generator: the classic 15-bit linear
// congruential sequence (0..32767), independent of the C library's rand().

#include <cstdint>

namespace Core {

constexpr int kRandMax = 32767;

void SeedRand(uint32_t seed);
int Rand();

}  // namespace Core
