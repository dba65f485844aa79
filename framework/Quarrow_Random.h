#pragma once
// The framework's random helpers over the engine's 15-bit generator
// (Core::Rand). Nothing seeds it, so every run draws the same sequence unless
// a script calls math.randomseed.

#include <cstdint>

namespace Quarrow {

// An integer in 0 .. |n| with the sign of n; both ends are reachable (the
// largest draw gives |n|). Rounds to nearest, an exact half rounding down.
int32_t Random(int32_t n);
// An integer between a and b inclusive.
int32_t RandomInt(int32_t a, int32_t b);
// A float between a and b inclusive.
float RandomFloat(float a, float b);

}  // namespace Quarrow
