// Object reads through the class registry from a memory stream, untyped and
// typed: any registered class may be named, with any body.
#include "ObjectStreamFuzz.h"

QUARROW_FUZZ_SEEDS(ObjectStreamFuzz::WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    Core::MemoryFile file(data + 1, size - 1);
    ObjectStreamFuzz::ReadFrom(file, data[0]);
    return 0;
}
