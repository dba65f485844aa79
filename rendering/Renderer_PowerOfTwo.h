#pragma once
// Powers of two for texture sizes.

#include <cstdint>

namespace Renderer {

// Exactly one bit set.
bool IsPowerOfTwo(uint32_t value);
// 1 for 0; otherwise twice the highest set bit, or that bit itself when it is
// bit 31.
uint32_t NextPowerOfTwo(uint32_t value);
// 1 for 0 and 1; otherwise the highest set bit, or half of it when the value
// is exactly that power.
uint32_t PreviousPowerOfTwo(uint32_t value);
// The value itself when it is a power of two, else the closer of the
// previous and the next power, the larger one on a tie.
uint32_t NearestPowerOfTwo(uint32_t value);

}  // namespace Renderer
