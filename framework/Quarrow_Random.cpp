#include "Quarrow_Random.h"

#include <algorithm>
#include <cstdlib>

#include "Core_Random.h"

namespace Quarrow {
namespace {

// One draw as a fraction of the generator's range, 0 to 1 inclusive.
float DrawFraction() { return static_cast<float>(Core::Rand()) / static_cast<float>(Core::kRandMax); }

// Random over 64 bits, so that |n| and b - a of any 32-bit values fit; the
// float product may round past |n|, which the result never does.
int64_t RandomOf(int64_t n) {
    const int64_t magnitude = std::llabs(n);
    const float x = DrawFraction() * static_cast<float>(magnitude);
    int64_t result = static_cast<int64_t>(x);
    if (x - static_cast<float>(result) > 0.5f)
        ++result;
    result = std::min(result, magnitude);
    return n < 0 ? -result : result;
}

}  // namespace

int32_t Random(int32_t n) { return static_cast<int32_t>(RandomOf(n)); }

int32_t RandomInt(int32_t a, int32_t b) {
    return static_cast<int32_t>(a + RandomOf(static_cast<int64_t>(b) - a));
}

float RandomFloat(float a, float b) { return a + DrawFraction() * (b - a); }

}  // namespace Quarrow
