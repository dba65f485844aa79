/*
 * Rounds sizes to powers of two by finding the highest set bit and shifting it at most once, so
 * results run from 1 to bit 31.
 */
#include "Renderer_PowerOfTwo.h"

namespace Renderer {

namespace {

uint32_t HighestBit(uint32_t value) {
    uint32_t bit = 1;
    while (value >>= 1)
        bit <<= 1;
    return bit;
}

}  // namespace

bool IsPowerOfTwo(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

uint32_t NextPowerOfTwo(uint32_t value) {
    if (value == 0)
        return 1;
    const uint32_t highest = HighestBit(value);
    // Shifting bit 31 left would drop it and give 0.
    return highest == 0x80000000u ? highest : highest << 1;
}

uint32_t PreviousPowerOfTwo(uint32_t value) {
    if (value <= 1)
        return 1;
    const uint32_t highest = HighestBit(value);
    return highest == value ? highest >> 1 : highest;
}

uint32_t NearestPowerOfTwo(uint32_t value) {
    if (IsPowerOfTwo(value))
        return value;
    const uint32_t previous = PreviousPowerOfTwo(value);
    const uint32_t next = NextPowerOfTwo(value);
    // The next power stops at bit 31 and may then lie below the value.
    const uint64_t below = value > previous ? uint64_t(value) - previous : uint64_t(previous) - value;
    const uint64_t above = next > value ? uint64_t(next) - value : uint64_t(value) - next;
    // For 6 the neighbours 4 and 8 are both 2 away, and the strict comparison picks 8; for 5 the
    // distances 1 and 3 pick 4.
    return below < above ? previous : next;
}

}  // namespace Renderer
