#pragma once
// Checks for the counts and sizes that collision records read from a stream:
// a saved game is outside input, so nothing read is used before it is known
// to fit.

#include <cstdint>

#include "Core_File.h"

namespace Collision2D {

// Reads an int32 count of records that each take at least the given number
// of bytes in the stream. False, with the stream marked failed, when the
// count is negative or more records than the stream still holds.
bool ReadRecordCount(Core::File& file, int32_t& count, uint64_t bytesPerRecord);

// Entries that a load creates without the stream carrying them (spare
// entries of a buffer, say) are drawn from an allowance, so that a few bytes
// of a damaged save cannot ask for gigabytes.
class LoadAllowance {
public:
    explicit LoadAllowance(int64_t entries) : remaining(entries) {}

    // False when fewer than that many entries are left (or the number is negative).
    bool Take(int64_t entries) {
        if (entries < 0 || entries > remaining)
            return false;
        remaining -= entries;
        return true;
    }

private:
    int64_t remaining;
};

}  // namespace Collision2D
