/*
 * Reads a record count and fails the stream if the bytes left could not hold that many records.
 */
#include "Collision_StreamSupport.h"

namespace Collision2D {

bool ReadRecordCount(Core::File& file, int32_t& count, uint64_t bytesPerRecord) {
    file >> count;
    if (file.HasFailed())
        return false;
    // The sign is tested first, since the cast would turn -1 into a huge unsigned value.
    if (count < 0 || static_cast<uint64_t>(count) * bytesPerRecord > file.GetBytesLeft()) {
        file.SetFailed();
        return false;
    }
    return true;
}

}  // namespace Collision2D
